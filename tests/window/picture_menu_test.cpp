// The drawing area's picture on both toolkits: shown stretched on a scaled
// screen, copied and saved through the context menu in the design's pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Unit1.h"
#include "form_description.h"
#include "picture_menu.h"
#include "plot.h"
#include "png_file.h"
#include "read_file.h"
#include "scratch_folder.h"
#include "stretch.h"
#include "window_hook.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> MenuItems = {"Copy", "Save Picture As\u2026"};

std::vector<std::uint32_t> PixelsOf(const TCanvas& canvas) {
  return {canvas.Bits(), canvas.Bits() + std::size_t(canvas.Width()) * std::size_t(canvas.Height())};
}

TEST(Stretch, EachScreenPixelShowsThePicturePixelUnderItsCentre) {
  const struct {
    int Target, TargetSize, SourceSize, Source;
  } cases[] = {
      {0, 449, 449, 0}, {448, 449, 449, 448},                                          // the same size: pixel for pixel
      {0, 674, 449, 0}, {1, 674, 449, 0},     {2, 674, 449, 1}, {673, 674, 449, 448},  // 1.5
      {0, 553, 449, 0}, {552, 553, 449, 448}, {4, 553, 449, 3},                        // 120 dpi: 16/13
      {0, 898, 449, 0}, {1, 898, 449, 0},     {2, 898, 449, 1}, {897, 898, 449, 448},  // twice
      {0, 2, 5, 1},     {1, 2, 5, 3},  // fewer screen pixels: every other
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Source, NearestSource(c.Target, c.TargetSize, c.SourceSize))
        << c.Target << " of " << c.TargetSize << " over " << c.SourceSize;
}

TEST(Stretch, APictureBecomesBlocksOfItsPixels) {
  const std::uint32_t picture[] = {1, 2, 3,  //
                                   4, 5, 6};
  std::vector<std::uint32_t> shown;
  StretchNearest(picture, 3, 2, 5, 3, shown);
  EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 2, 3, 3,  //
                                        4, 4, 5, 6, 6,  //
                                        4, 4, 5, 6, 6}),
            shown);
  StretchNearest(picture, 3, 2, 3, 2, shown);
  EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}), shown);
  StretchNearest(picture, 3, 2, 0, 0, shown);
  EXPECT_TRUE(shown.empty());
}

TEST(ScaledPicture, ThePaintBoxShowsTheDesignsPictureStretchedToItsSize) {
  // A window font of 16-pixel text height on a layout designed for 13: the
  // area grows on the screen, its picture keeps the design's size.
  struct TScaledForm : TForm {
    TPaintBox* Box = nullptr;
    TScaledForm() : TForm("Scaled") {
      static const TControlRow<TScaledForm> rows[] = {{&TScaledForm::Box, "Box", {8, 8, 40, 30}, "", std::nullopt}};
      LoadForm(*this, {"Scaled", {0, 0, 200, 150}, clBtnFace, {"MS Sans Serif", -14}, 13},
               std::span<const TControlRow<TScaledForm>>(rows));
    }
  } form;
  ShowAndWait(form);
  TCanvas& picture = form.Box->Canvas();
  ASSERT_EQ(40, picture.Width());
  ASSERT_EQ(30, picture.Height());
  ASSERT_GT(form.Box->Width(), 40);
  picture.Ellipse(2, 2, 38, 28);
  for (int x = 3; x < 37; x += 3) picture.Pixels(x, 15) = PathColor;
  const TShownPicture shown = ShownPicture(*form.Box);
  ASSERT_EQ(form.Box->Width(), shown.Width);
  ASSERT_EQ(form.Box->Height(), shown.Height);
  std::vector<std::uint32_t> want;
  StretchNearest(picture.Bits(), 40, 30, shown.Width, shown.Height, want);
  EXPECT_EQ(want, shown.Pixels);
}

class PictureMenu : public testing::Test {
 protected:
  void SetUp() override {
    UseDecimalSeparator(",");
    form_ = std::make_unique<TForm1>();
    ShowAndWait(*form_);
  }

  void Start() { EXPECT_FALSE(ClickAndReadBox(*form_->Button1)); }
  const TCanvas& Area() { return form_->PaintBox1->Canvas(); }
  std::string Path(const std::string& name) const { return folder_.File(name); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
    return names;
  }

  std::unique_ptr<TForm1> form_;
  const TScratchFolder folder_{"picture-menu"};
};

TEST_F(PictureMenu, OpensOnTheDrawingAreaAndByTheKeyboardOnAButton) {
  const struct {
    const char* Name;
    TMenuWay Way;
    const char* Control;
  } cases[] = {
      {"right-click on the drawing area", TMenuWay::RightClick, "PaintBox1"},
      {"the menu key on Start", TMenuWay::MenuKey, "Button1"},
      {"Shift+F10 on Close", TMenuWay::ShiftF10, "Button3"},
  };
  for (const auto& c : cases) {
    TControl& control = *form_->FindComponent(c.Control);
    control.SetFocus();
    EXPECT_EQ(MenuItems, VisitPictureMenu(control, c.Way, "").Items) << c.Name;
  }
  // A box keeps its own menu.
  form_->Edit1->SetFocus();
  EXPECT_NE(MenuItems, VisitPictureMenu(*form_->Edit1, TMenuWay::ShiftF10, "").Items);
}

TEST_F(PictureMenu, CopyPutsTheDesignsPictureOnTheClipboard) {
  Start();
  const struct {
    const char* Name;
    std::function<void()> Copy;
  } cases[] = {
      {"Copy in the menu", [&] { VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, "Copy"); }},
      {"Copy in the menu from Clear",
       [&] {
         form_->Button2->SetFocus();
         VisitPictureMenu(*form_->Button2, TMenuWay::MenuKey, "Copy");
       }},
      {"Ctrl+C on Start",
       [&] {
         form_->Button1->SetFocus();
         PressCopy(*form_);
       }},
  };
  for (const auto& c : cases) {
    SetClipboardText("before");
    c.Copy();
    const std::optional<TShownPicture> copied = ClipboardPicture();
    ASSERT_TRUE(copied) << c.Name;
    EXPECT_EQ(449, copied->Width) << c.Name;
    EXPECT_EQ(425, copied->Height) << c.Name;
    EXPECT_TRUE(copied->Pixels == PixelsOf(Area())) << c.Name;
  }
  // Escape copies nothing.
  SetClipboardText("kept");
  VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, "");
  EXPECT_EQ("kept", ClipboardText());
}

TEST_F(PictureMenu, CtrlCInABoxCopiesItsText) {
  form_->Edit7->SetFocus();  // its text selected
  SetClipboardText("before");
  PressCopy(*form_);
  EXPECT_EQ("10", ClipboardText());
  EXPECT_FALSE(ClipboardPicture());
}

TEST_F(PictureMenu, SaveWritesThePictureAsTheToolsPng) {
  Start();
  // A name without a type gets the PNG's.
  const TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], Path("path"));
  ASSERT_TRUE(visit.Dialog);
  EXPECT_EQ("Save Picture As", visit.DialogTitle);
  EXPECT_NE(std::string::npos, visit.DialogType.find("*.png")) << visit.DialogType;
  EXPECT_FALSE(visit.Box) << visit.Box->Text;
  const std::vector<char> png = PngBytes(Area());
  EXPECT_EQ(std::string(png.begin(), png.end()), ReadFile(Path("path.png")));
  EXPECT_EQ(std::vector<std::string>{"path.png"}, Files());
}

TEST_F(PictureMenu, ACancelledDialogWritesNothing) {
  const TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], "");
  EXPECT_TRUE(visit.Dialog);
  EXPECT_FALSE(visit.Box);
  EXPECT_TRUE(Files().empty());
}

TEST_F(PictureMenu, AFileThatCannotBeWrittenGetsTheErrorBoxWithTheReason) {
  Start();
  const std::vector<std::uint32_t> before = PixelsOf(Area());
  const std::string path = Path("missing") + std::string(1, fs::path::preferred_separator) + "path.png";
  const TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], path);
  ASSERT_TRUE(visit.Box);
  EXPECT_EQ("Cannot write the PNG file '" + path + "': No such file or directory.", visit.Box->Text);
  EXPECT_TRUE(visit.Box->ErrorIcon);
  EXPECT_TRUE(before == PixelsOf(Area()));
  EXPECT_TRUE(Files().empty());
}

}  // namespace
