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

// A path built from a plain std::string is read in the platform's narrow encoding, which on
// Windows need not be UTF-8. Going through char8_t fixes the encoding, so the Cyrillic file name
// below names the same file on every platform.
fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// The tests pick items by index (0 copies, 1 saves, 2 tells the details, 3 toggles slow motion),
// so the order here must follow the menu's.
const std::vector<std::string> MenuItems = {"&Copy", "Save Picture &As\u2026", "&Details\u2026", "Slow &Motion"};

// A copy, so it stays as it was while the canvas is drawn on again. It reads width times height
// values in one run, which relies on rows that follow each other without padding.
std::vector<std::uint32_t> PixelsOf(const TCanvas& canvas) {
  return {canvas.Bits(), canvas.Bits() + std::size_t(canvas.Width()) * std::size_t(canvas.Height())};
}

// The source pixel is (Target + 0.5) * SourceSize / TargetSize, rounded down. Pixel 4 of 553 over
// 449 gives 4.5 * 449 / 553 = 3.65, so 3; pixel 0 of 2 over 5 gives 1.25, so 1, not the edge pixel
// 0.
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

// Five columns over three have their centres at 0.3, 0.9, 1.5, 2.1 and 2.7, hence columns 0 0 1 2
// 2. Three rows over two have theirs at 0.33, 1.0 and 1.67: the middle one lies right on the
// border and takes the lower row.
TEST(Stretch, APictureBecomesBlocksOfItsPixels) {
  const std::uint32_t picture[] = {1, 2, 3,  //
                                   4, 5, 6};
  std::vector<std::uint32_t> shown;
  StretchNearest(picture, 3, 2, 5, 3, shown);
  EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 2, 3, 3,  //
                                        4, 4, 5, 6, 6,  //
                                        4, 4, 5, 6, 6}),
            shown);
  // The same vector goes in again with 15 values from the call before, so the result must be cut
  // to 6, and to none for the zero size that follows.
  StretchNearest(picture, 3, 2, 3, 2, shown);
  EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}), shown);
  StretchNearest(picture, 3, 2, 0, 0, shown);
  EXPECT_TRUE(shown.empty());
}

TEST(ScaledPicture, ThePaintBoxShowsTheDesignsPictureStretchedToItsSize) {
  // A window font of 16-pixel text height on a layout designed for 13: the
  // area grows on the screen, its picture keeps the design's size.
  struct TScaledForm : TForm {
    // Null until LoadForm fills it through the member pointer in the row.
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
  // Without growth the stretch would be one to one, and the comparison at the end would prove
  // nothing about scaling.
  ASSERT_GT(form.Box->Width(), 40);
  picture.Ellipse(2, 2, 38, 28);
  // Single dots three columns apart show any shift in which columns are doubled, which the ellipse
  // alone could hide.
  for (int x = 3; x < 37; x += 3) picture.Pixels(x, 15) = PathColor;
  const TShownPicture shown = ShownPicture(*form.Box);
  ASSERT_EQ(form.Box->Width(), shown.Width);
  ASSERT_EQ(form.Box->Height(), shown.Height);
  std::vector<std::uint32_t> want;
  // The expected picture comes from StretchNearest, whose rule the tests above pin down with
  // numbers; here only its use by the control is in question.
  StretchNearest(picture.Bits(), 40, 30, shown.Width, shown.Height, want);
  EXPECT_EQ(want, shown.Pixels);
}

class PictureMenu : public testing::Test {
 protected:
  // The comma shows up in later expectations, such as "B=0,05" in the proposed file name and
  // "0,09864" in the details.
  void SetUp() override {
    UseDecimalSeparator(",");
    form_ = std::make_unique<TForm1>();
    ShowAndWait(*form_);
  }

  // A Start that raises a message box fails the test here, before its picture is compared with
  // anything.
  void Start() { EXPECT_FALSE(ClickAndReadBox(*form_->Button1)); }
  // This is the live canvas, not a copy: to compare before and after, keep PixelsOf(Area()).
  const TCanvas& Area() { return form_->PaintBox1->Canvas(); }
  std::string Path(const std::string& name) const {
    const std::u8string path = (folder_.Path() / FromUtf8(name)).u8string();
    return std::string(path.begin(), path.end());
  }
  // Directory order is unspecified, so comparing this list with a literal works only while one
  // name at most is expected.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) {
      const std::u8string name = entry.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    return names;
  }
  // Binary mode keeps the PNG's bytes from newline translation on Windows. A file that cannot be
  // opened reads as an empty string, so the comparison fails instead of the read.
  static std::string Read(const std::string& path) {
    std::ifstream file(FromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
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
    // The keyboard ways act on the control with the focus, so it is set before the menu is asked
    // for.
    control.SetFocus();
    // An empty item name chooses nothing: the visit only reads the captions and closes the menu.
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
      {"Copy in the menu", [&] { VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[0]); }},
      {"Copy in the menu from Clear",
       [&] {
         form_->Button2->SetFocus();
         // The menu opened from a button still copies the drawing area, and focusing Clear does
         // not click it.
         VisitPictureMenu(*form_->Button2, TMenuWay::MenuKey, MenuItems[0]);
       }},
      {"Ctrl+C on Start",
       [&] {
         form_->Button1->SetFocus();
         PressCopy(*form_);
       }},
  };
  for (const auto& c : cases) {
    // Text replaces the picture left by the case before, so a Copy that does nothing cannot pass
    // on the old one.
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
  // The same keys copy the picture when Start has the focus; in a box the text wins, and no
  // picture may appear beside it.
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
  // The streamed text is evaluated only when the check fails, that is, when there is a box to
  // read.
  EXPECT_FALSE(visit.Box) << visit.Box->Text;
  const std::vector<char> png = PngBytes(Area());
  EXPECT_EQ(std::string(png.begin(), png.end()), ReadFile(Path("path.png")));
  EXPECT_EQ(std::vector<std::string>{"path.png"}, Files());
}

TEST_F(PictureMenu, ATypedNameGetsTheChosenTypeUnlessItEndsWithIt) {
  // SVG is offered only after a run, so the cases that choose it need this Start.
  Start();
  const std::vector<char> png = PngBytes(Area());
  const struct {
    const char* Typed;
    const char* Type;  ///< the type chosen in the dialog; empty: the first, PNG
    const char* File;
  } cases[] = {
      {"pic", "", "pic.png"},
      {"B=0.05 U=50", "", "B=0.05 U=50.png"},  // a dot inside is no type
      {"pic.PNG", "", "pic.PNG"},
      {"slide.jpg", "", "slide.jpg.png"},  // PNG bytes never go under another type's name
      {"pic", "SVG", "pic.svg"},
      {"pic.Svg", "SVG", "pic.Svg"},
      {"pic.png", "SVG", "pic.png.svg"},
      {"\u0440\u0438\u0441", "", "\u0440\u0438\u0441.png"},
  };
  for (const auto& c : cases) {
    const TMenuVisit visit =
        VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], Path(c.Typed), c.Type);
    ASSERT_TRUE(visit.Dialog) << c.Typed;
    if (*c.Type) {
      EXPECT_EQ(2u, visit.DialogTypes.size()) << c.Typed;
    }
    EXPECT_FALSE(visit.Box) << c.Typed << ": " << visit.Box->Text;
    // The name is compared to the letter: "pic.PNG" already ends with the type, whatever the case,
    // and keeps its capitals, while "pic.png" saved as SVG becomes "pic.png.svg".
    EXPECT_EQ(std::vector<std::string>{c.File}, Files()) << c.Typed;
    const std::string written = Read(Path(c.File));
    if (std::string(c.Type) == "SVG") {
      EXPECT_EQ(0u, written.find("<?xml")) << c.Typed;
      EXPECT_NE(std::string::npos, written.find("<svg")) << c.Typed;
      EXPECT_NE(std::string::npos, written.find("<polyline")) << c.Typed;
    } else {
      EXPECT_EQ(std::string(png.begin(), png.end()), written) << c.Typed;
    }
    // The next case expects its file to be the only one, and a leftover "pic.png" could raise the
    // question about replacing it. Files() lists the names in full before the first is removed.
    for (const std::string& name : Files()) fs::remove(FromUtf8(Path(name)));  // a wrong one too
  }
}

TEST_F(PictureMenu, TheDialogProposesANameFromTheInputsAndOffersSvgAfterAStart) {
  TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], "");
  EXPECT_EQ("electron.png", visit.DialogName);
  EXPECT_EQ(std::vector<std::string>{"PNG image (*.png)"}, visit.DialogTypes);  // no vector picture yet
  Start();
  visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], "");
  EXPECT_EQ("electron B=0,05 U=50 Vo=10 Angle=0.png", visit.DialogName);
  EXPECT_EQ((std::vector<std::string>{"PNG image (*.png)", "SVG image (*.svg)"}), visit.DialogTypes);
}

TEST_F(PictureMenu, AFileTheAppendedTypeWouldReplaceIsAskedAbout) {
  Start();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // dialog opens. The typed "pic" itself exists nowhere; only the name with the type added
  // collides.
  std::ofstream(FromUtf8(Path("pic.png"))) << "kept";
  const TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], Path("pic"));
  ASSERT_TRUE(visit.Box);
  EXPECT_TRUE(visit.Box->Question);
  EXPECT_EQ("pic.png already exists.\nDo you want to replace it?", visit.Box->Text);
  EXPECT_EQ("kept", Read(Path("pic.png")));  // answered No
}

TEST_F(PictureMenu, CopyOffersTheToolsSvgBesideTheBitmap) {
  Start();
  SetClipboardText("before");
  VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[0]);
  const std::string svg = ClipboardSvg();
  EXPECT_EQ(0u, svg.find("<?xml")) << svg.substr(0, 80);
  EXPECT_NE(std::string::npos, svg.find("<polyline"));
  EXPECT_TRUE(ClipboardPicture());
}

TEST_F(PictureMenu, DetailsTellTheLastRunAndAreGreyedWithoutOne) {
  // Opens the menu without choosing anything; the size is compared first so that index 2 exists.
  const auto detailsEnabled = [&] {
    const TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, "");
    return visit.Enabled.size() == MenuItems.size() && visit.Enabled[2];
  };
  EXPECT_FALSE(detailsEnabled()) << "before the first Start";
  Start();
  EXPECT_TRUE(detailsEnabled()) << "after a Start";
  const TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[2]);
  ASSERT_TRUE(visit.Box);
  EXPECT_TRUE(visit.Box->InformationIcon);
  // The comma has two roles here: it groups thousands in "9,864" passes and is the decimal mark in
  // "0,09864".
  for (const char* part :
       {"B = 0,05 \u0422\u043b, U = 50 \u0412, Vo = 10 \u041c/\u0421, Angle = 0 Degrees",
        "The electron passed the anode after 9,864 passes.", "Flight time: 0,09864", "E at the start", "L at the start",
        "Cutoff B (conservation laws): ", "this B is below it", "Energy: moved by "})
    EXPECT_NE(std::string::npos, visit.Box->Text.find(part)) << part << " in\n" << visit.Box->Text;
  // Clearing the area also drops the run that the details would tell.
  form_->Button2->Click();
  EXPECT_FALSE(detailsEnabled()) << "after Clear";
}

TEST_F(PictureMenu, SlowMotionRevealsTheSamePictureWhileTheWindowWorks) {
  form_->Edit1->SetText("0");  // a straight path of 161 pixels: revealed in under three seconds
  Start();
  // Taken before slow motion is switched on: the reference that each reveal must end in.
  const std::vector<std::uint32_t> atOnce = PixelsOf(Area());
  VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[3]);
  ASSERT_TRUE(form_->PaintBox1->SlowMotion());
  const auto revealed = [&] { return !form_->Revealing(); };
  const struct {
    const char* Name;
    std::function<void()> During;  ///< done while the path is revealed
    bool Blank;                    ///< the area is left blank
  } cases[] = {
      {"left alone", [] {}, false},
      {"Clear", [&] { form_->Button2->Click(); }, true},
      {"a second Start", [&] { Start(); }, false},
      {"the menu's Copy", [&] { VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[0]); }, false},
  };
  for (const auto& c : cases) {
    Start();
    EXPECT_TRUE(form_->Revealing()) << c.Name;
    EXPECT_FALSE(PixelsOf(Area()) == atOnce) << c.Name << ": not all at once";
    // The condition is never true, so events run until the limit of 300 is up. The reveal is then
    // under way but not over, and During interrupts it in the middle.
    ProcessEventsUntil([] { return false; }, 300);
    c.During();
    ASSERT_TRUE(ProcessEventsUntil(revealed, 30000)) << c.Name;
    if (c.Blank) {
      // Blank means that every pixel equals the corner one, which needs no knowledge of the
      // background colour.
      EXPECT_EQ(Area().Width() * Area().Height(), CountPixels(Area(), Area().GetPixel(0, 0))) << c.Name;
    } else {
      EXPECT_TRUE(PixelsOf(Area()) == atOnce) << c.Name << ": the final picture";
    }
  }
  // The item is a toggle: choosing it again switches slow motion off.
  VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[3]);
  EXPECT_FALSE(form_->PaintBox1->SlowMotion());
}

TEST_F(PictureMenu, ACancelledDialogWritesNothing) {
  // An empty path cancels the dialog, so it must have opened and yet leave neither a box nor a
  // file.
  const TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], "");
  EXPECT_TRUE(visit.Dialog);
  EXPECT_FALSE(visit.Box);
  EXPECT_TRUE(Files().empty());
}

TEST_F(PictureMenu, AFileThatCannotBeWrittenGetsTheErrorBoxWithTheReason) {
  Start();
  const std::vector<std::uint32_t> before = PixelsOf(Area());
  // The folder "missing" is never created, so opening the file fails. The name already ends in
  // ".png", so nothing is appended and the message quotes this very path.
  const std::string path = Path("missing") + std::string(1, fs::path::preferred_separator) + "path.png";
  const TMenuVisit visit = VisitPictureMenu(*form_->PaintBox1, TMenuWay::RightClick, MenuItems[1], path);
  ASSERT_TRUE(visit.Box);
  EXPECT_EQ("Cannot write the PNG file '" + path + "': No such file or directory.", visit.Box->Text);
  EXPECT_TRUE(visit.Box->ErrorIcon);
  EXPECT_TRUE(before == PixelsOf(Area()));
  // The failed save must not have created the folder either.
  EXPECT_TRUE(Files().empty());
}

}  // namespace
