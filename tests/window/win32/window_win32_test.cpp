// What only the Win32 backend can be asked about: the window's outer bounds
// as the system keeps them, the taskbar's window with the application's
// title, the icon, and the system colours on the screen.
#include <gtest/gtest.h>

#include <memory>

#include "Unit1.h"
#include "application.h"
#include "control_impl.h"
#include "wide.h"
#include "window_hook.h"

namespace {

class Win32Window : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    ShowAndWait(*form_);
  }
  std::unique_ptr<TForm1> form_;
};

TEST_F(Win32Window, OuterBoundsAreTheDesignsExactly) {
  RECT outer{};
  GetWindowRect(HandleOf(*form_), &outer);
  EXPECT_EQ(170, outer.left);
  EXPECT_EQ(103, outer.top);
  EXPECT_EQ(757, outer.right - outer.left);
  EXPECT_EQ(571, outer.bottom - outer.top);
  EXPECT_EQ(757, form_->Width());
  EXPECT_EQ(571, form_->Height());
}

TEST_F(Win32Window, TheTaskbarsWindowHasTheApplicationsTitle) {
  HWND owner = GetWindow(HandleOf(*form_), GW_OWNER);
  ASSERT_TRUE(owner);
  EXPECT_EQ("window_win32_tests", Utf8(WindowText(owner)));
  EXPECT_EQ(L"Form1", WindowText(HandleOf(*form_)));
  // Only the application's window goes on the taskbar: it has no owner and
  // is no tool window; the form is owned.
  EXPECT_EQ(nullptr, GetWindow(owner, GW_OWNER));
  EXPECT_EQ(0, GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(0, GetWindowLongW(HandleOf(*form_), GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

TEST_F(Win32Window, ShowsTheProgramsIcon) {
  const int size = GetSystemMetrics(SM_CXICON);
  const auto icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
  ASSERT_TRUE(icon) << "the test program carries the window program's resources";
  EXPECT_EQ(icon, reinterpret_cast<HICON>(GetClassLongPtrW(HandleOf(*form_), GCLP_HICON)));
  EXPECT_EQ(icon, reinterpret_cast<HICON>(GetClassLongPtrW(GetWindow(HandleOf(*form_), GW_OWNER), GCLP_HICON)));
}

/// Whether a control shows a pixel of exactly `color`.
bool Shows(TControl& control, COLORREF color) {
  const TShownPicture picture = ShownPicture(control);
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x)
      if (picture.At(x, y) == TColor(color)) return true;
  return false;
}

TEST_F(Win32Window, ColoursAreTheSystemsOnTheScreen) {
  EXPECT_EQ(TColor(GetSysColor(COLOR_BTNFACE)), ShownPicture(*form_).At(8, 8));
  EXPECT_EQ(TColor(GetSysColor(COLOR_BTNFACE)), form_->PaintBox1->Canvas().GetPixel(0, 0));
  EXPECT_TRUE(Shows(*form_->Label5, GetSysColor(COLOR_GRADIENTACTIVECAPTION)));  // the title
  EXPECT_TRUE(Shows(*form_->Button1, GetSysColor(COLOR_3DLIGHT)));  // the pale Start caption
  EXPECT_FALSE(Shows(*form_->Button1, GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_TRUE(Shows(*form_->Button2, GetSysColor(COLOR_WINDOWTEXT)));
}

TEST_F(Win32Window, AnnouncementsOfOtherSettingsLeaveTheSeparator) {
  UseDecimalSeparator(",");
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
  SendMessageW(ApplicationWindow(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"WindowMetrics"));
  EXPECT_EQ(",", Application->DecimalSeparator());
  SendMessageW(ApplicationWindow(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  EXPECT_EQ(".", Application->DecimalSeparator());
}

TEST_F(Win32Window, EnterOnAFocusedButtonClicksIt) {
  int clicks = 0;
  form_->Button2->OnClick = [&clicks](TObject*) { ++clicks; };
  form_->Button2->SetFocus();
  MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {}};
  ProcessMessage(enter);
  EXPECT_EQ(1, clicks);
  form_->Edit1->SetFocus();
  enter.hwnd = GetFocus();
  ProcessMessage(enter);
  EXPECT_EQ(1, clicks) << "Enter in a box clicks nothing";
}

// Last: it runs the application's event loop and destroys its forms.
TEST(Win32ApplicationLoop, MinimisingTheMainFormMinimisesTheApplication) {
  Application->CreateForm(Form1);
  bool hidden = false, iconic = false, restored = false;
  WhenLoopRuns(
      [&] {
        HWND form = HandleOf(*Form1), application = GetWindow(form, GW_OWNER);
        SendMessageW(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        hidden = !IsWindowVisible(form);
        iconic = IsIconic(application) != 0;
        SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
        restored = IsWindowVisible(form) != 0;
        Form1->Close();
      },
      10000);
  Application->Run();
  EXPECT_TRUE(hidden) << "the form goes with the application";
  EXPECT_TRUE(iconic) << "the application's window, the taskbar's, is minimised";
  EXPECT_TRUE(restored) << "restoring the application shows the form again";
  EXPECT_EQ(nullptr, Form1);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  StartToolkit(argc, argv);
  return RUN_ALL_TESTS();
}
