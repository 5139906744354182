// What only the Win32 backend can be asked about: the window's outer bounds
// as the system keeps them, the taskbar's window with the application's
// title, the icon, the system colours on the screen, the buttons' faces, a
// window kept on the work area and the message box's size.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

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
  const auto icon =
      static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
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
  EXPECT_TRUE(Shows(*form_->Button1, GetSysColor(COLOR_3DLIGHT)));               // the pale Start caption
  EXPECT_FALSE(Shows(*form_->Button1, GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_TRUE(Shows(*form_->Button2, GetSysColor(COLOR_WINDOWTEXT)));
}

TEST_F(Win32Window, DarkFacesKeepTheElectrodesAndThePathReadable) {
  UseDecimalSeparator(",");
  const int indices[] = {COLOR_BTNFACE, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT};
  COLORREF saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = GetSysColor(indices[i]);
  const struct {
    const char* Name;
    COLORREF Face, Text, Highlight;
    TColor Electrode, Path;
  } schemes[] = {
      {"black button face", RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 255), clWhite, clRed},
      {"dark grey: red unreadable", RGB(64, 64, 64), RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 255, 0),
       RGB(0, 255, 255)},
  };
  for (const auto& scheme : schemes) {
    const COLORREF colours[] = {scheme.Face, scheme.Text, scheme.Highlight};
    SetSysColors(3, indices, colours);
    EXPECT_FALSE(ClickAndReadBox(*form_->Button1));
    const TCanvas& area = form_->PaintBox1->Canvas();
    EXPECT_EQ(TColor(scheme.Face), area.GetPixel(0, 0)) << scheme.Name;
    EXPECT_EQ(scheme.Electrode, area.GetPixel(200, 0)) << scheme.Name << ": the anode's top";
    EXPECT_EQ(scheme.Path, area.GetPixel(240, 200)) << scheme.Name << ": the path's first pixel";
  }
  SetSysColors(3, indices, saved);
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

TEST_F(Win32Window, ButtonsHaveAFlatFaceOfTheButtonFaceColour) {
  // Below the caption and above it, clear of the edges: the face alone.
  for (TButton* button : {form_->Button1, form_->Button2, form_->Button3}) {
    const TShownPicture face = ShownPicture(*button);
    int others = 0;
    TColor other = GetSysColor(COLOR_BTNFACE);
    for (int x = 12; x < face.Width - 12; x += 7) {
      for (const int y : {6, face.Height - 7}) {
        if (face.At(x, y) == TColor(GetSysColor(COLOR_BTNFACE))) continue;
        ++others;
        other = face.At(x, y);
      }
    }
    EXPECT_EQ(0, others) << button->Name() << "'s face shows " << std::hex << other;
  }
  // The pale caption on that face, inside the frame (whose edge has the colour too).
  const TShownPicture start = ShownPicture(*form_->Button1);
  int pale = 0;
  for (int y = 6; y < start.Height - 6; ++y)
    for (int x = 12; x < start.Width - 12; ++x) pale += start.At(x, y) == TColor(GetSysColor(COLOR_3DLIGHT));
  EXPECT_GT(pale, 20) << "the Start caption in the light 3-D edge colour";
}

/// The work area of the primary monitor, as the system reports it.
RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

TEST(Win32PlacedWindow, ShowsWithinTheWorkArea) {
  const RECT work = WorkArea();
  const int workWidth = int(work.right - work.left), workHeight = int(work.bottom - work.top);
  const struct {
    const char* Name;
    int Left, Top, Width, Height;
    int KeptLeft, KeptTop;  ///< where it shows
  } cases[] = {
      {"fits: stays", 170, 103, 757, 571, 170, 103},
      {"past the right and bottom: moved left and up", int(work.right) - 300, int(work.bottom) - 200, 757, 571,
       int(work.right) - 757, int(work.bottom) - 571},
      {"larger than the area: at its corner", int(work.left) + 60, int(work.top) + 40, workWidth + 100,
       workHeight + 100, int(work.left), int(work.top)},
  };
  for (const auto& c : cases) {
    TForm form("Placed");
    form.SetBounds(c.Left, c.Top, c.Width, c.Height);
    ShowAndWait(form);
    RECT outer{};
    GetWindowRect(HandleOf(form), &outer);
    EXPECT_EQ(c.KeptLeft, outer.left) << c.Name;
    EXPECT_EQ(c.KeptTop, outer.top) << c.Name;
  }
}

/// What a message box looked like while it was open.
struct TBoxShape {
  RECT Outer{}, Client{}, Text{}, Ok{};  ///< on the screen
  int CaptionWidth = 0;                  ///< of its caption in the caption font
  SIZE TextNeeds{};                      ///< its text wrapped at the text control's width
};

std::optional<TBoxShape> boxShape;

TBoxShape ShapeOf(HWND box) {
  TBoxShape shape;
  GetWindowRect(box, &shape.Outer);
  GetClientRect(box, &shape.Client);
  MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&shape.Client), 2);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HDC dc = GetDC(box);
  HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont);
  HGDIOBJ old = SelectObject(dc, captionFont);
  const std::wstring caption = WindowText(box);
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
  shape.CaptionWidth = int(size.cx);
  GetWindowRect(GetDlgItem(box, IDOK), &shape.Ok);
  HWND text = GetDlgItem(box, 0xFFFF);
  GetWindowRect(text, &shape.Text);
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
  const std::wstring shown = WindowText(text);
  RECT wrapped{0, 0, shape.Text.right - shape.Text.left, 0};
  // As a static control wraps its text: at spaces, and inside words too
  // with SS_EDITCONTROL, as an edit control does.
  const bool asEdit = GetWindowLongW(text, GWL_STYLE) & SS_EDITCONTROL;
  DrawTextW(dc, shown.c_str(), int(shown.size()), &wrapped,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | (asEdit ? DT_EDITCONTROL : 0));
  shape.TextNeeds = {wrapped.right, wrapped.bottom};
  SelectObject(dc, old);
  DeleteObject(captionFont);
  ReleaseDC(box, dc);
  return shape;
}

void CALLBACK MeasureBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowW(L"#32770", nullptr);
  if (!box || !IsWindowVisible(box)) return;
  KillTimer(nullptr, timer);
  boxShape = ShapeOf(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(Win32Window, MessageBoxHoldsItsCaptionAndItsText) {
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"short", "Overflow."},
      {"a giant number", std::string(300, '7')},
      {"giant words", std::string(60, 'x') + " " + std::string(240, 'y')},
  };
  for (const auto& c : cases) {
    boxShape.reset();
    SetTimer(nullptr, 0, 10, MeasureBox);
    Application->ShowInformation(c.Text);
    ASSERT_TRUE(boxShape) << c.Name;
    const TBoxShape& box = *boxShape;
    // The caption beside the close button, inside the frame.
    const int frame = int((box.Outer.right - box.Outer.left) - (box.Client.right - box.Client.left));
    EXPECT_GE(box.Outer.right - box.Outer.left, box.CaptionWidth + GetSystemMetrics(SM_CXSIZE) + frame) << c.Name;
    // The text, wrapped, lies inside its control, and the control in the box.
    EXPECT_LE(box.TextNeeds.cx, box.Text.right - box.Text.left) << c.Name;
    EXPECT_LE(box.TextNeeds.cy, box.Text.bottom - box.Text.top) << c.Name;
    EXPECT_LE(box.Text.right, box.Client.right) << c.Name;
    EXPECT_LE(box.Outer.right, GetSystemMetrics(SM_CXSCREEN)) << c.Name;
    // OK in the middle of the box (Wine sets its own a few pixels off), below the text.
    EXPECT_NEAR((box.Client.left + box.Client.right) / 2, (box.Ok.left + box.Ok.right) / 2, 5) << c.Name;
    EXPECT_GE(box.Ok.top, box.Text.bottom) << c.Name;
    EXPECT_LE(box.Ok.bottom, box.Client.bottom) << c.Name;
  }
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
