// The main window through the widget layer, on whichever toolkit stands
// behind it: its layout, the three commands, the error display, the focus
// and the picture the screen shows. What only one toolkit can be asked
// about is in qt/ and win32/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "form_description.h"
#include "inputs.h"
#include "plot.h"
#include "window_hook.h"

namespace {

// How many distinct pixels hold PathColor after a Start with the default boxes (0,05, 50, 0 and
// 10). It counts pixels, not passes: that run takes 9,864 passes, and many of them land on a pixel
// already coloured. The tests compare it exactly, so a change to the integration or the plotting
// that moves a single pixel can break several of them.
constexpr int DefaultPathPixels = 332;

// Copies the canvas's pixels, so that the picture can still be compared after a later Start or
// Clear has redrawn the same canvas. It reads Width x Height values in one run from Bits(), which
// therefore has to hold its rows without gaps.
std::vector<std::uint32_t> PictureOf(const TCanvas& canvas) {
  return {canvas.Bits(), canvas.Bits() + std::size_t(canvas.Width()) * std::size_t(canvas.Height())};
}

// The sizes are compared first because std::equal reads as many values from the canvas as the
// shown picture holds; with a larger picture it would run past the canvas's end.
bool SameAsCanvas(const TShownPicture& shown, const TCanvas& canvas) {
  if (shown.Width != canvas.Width() || shown.Height != canvas.Height()) return false;
  const std::uint32_t* bits = canvas.Bits();
  return std::equal(shown.Pixels.begin(), shown.Pixels.end(), bits);
}

// Each test gets a form of its own, already on the screen. The tests put texts in its boxes, click
// its buttons through the hook, then look at two pictures: the canvas the program draws on (Area)
// and what the screen shows (ShownPicture). Both are checked because a right canvas may still be
// shown wrongly or not at all.
class Window : public testing::Test {
 protected:
  void SetUp() override {
    // The separator belongs to the application, not to the form, so a test that changed it would
    // affect the next one. It is set to the comma before each form is made, because the default B,
    // "0,05", converts only under a comma.
    UseDecimalSeparator(",");
    // A fatal failure here leaves SetUp before form_ is made; GoogleTest then skips the test's
    // body, which would otherwise use a null form.
    ASSERT_EQ(",", Application->DecimalSeparator());
    form_ = std::make_unique<TForm1>();
    ShowAndWait(*form_);
  }

  // Gives the form's own canvas, not a copy: a reference kept from before a Start shows the new
  // drawing after it. PictureOf takes a copy that stays as it was.
  TCanvas& Area() { return form_->PaintBox1->Canvas(); }
  /// The window's colour as the screen shows it, at a spot no control covers.
  TColor Background() { return ShownPicture(*form_).At(8, 8); }
  // The order is B, U, Angle, Vo, the order in which Start converts the boxes. TSimInput and
  // ConvertInputs take Vo before Angle, so the two cannot be filled from the same list.
  void SetBoxes(const std::string& b, const std::string& u, const std::string& angle, const std::string& vo) {
    form_->Edit1->SetText(b);
    form_->Edit2->SetText(u);
    form_->Edit6->SetText(angle);
    form_->Edit7->SetText(vo);
  }
  // For runs that must end without a word: a message box is a failure, reported with its text. The
  // text is read only when the check fails, so an empty optional is not dereferenced. A Start that
  // is expected to open a box has to call ClickAndReadBox itself.
  void Start() {
    const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button1);
    EXPECT_FALSE(box) << box->Text;
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(Window, KeepsItsDesignedPlaceAndFont) {
  EXPECT_EQ("Form1", form_->Caption());
  EXPECT_EQ(170, form_->Left());
  EXPECT_EQ(103, form_->Top());
  EXPECT_EQ(clBtnFace, form_->Color());
  EXPECT_EQ((TFont{"MS Sans Serif", -11, 0, clMenuText, DEFAULT_CHARSET}), form_->Font());
  // The stand-in font keeps the design's text height, so nothing is scaled.
  EXPECT_EQ(13, TextExtent(form_->Font(), "0").Height);
  // No control may reach beyond the client area on the right or at the bottom. PaintBox1, for one,
  // ends at 248 + 449 = 697 and 64 + 425 = 489.
  for (const auto& control : form_->Components()) {
    SCOPED_TRACE(control->Name());
    EXPECT_LE(control->Left() + control->Width(), form_->ClientWidth());
    EXPECT_LE(control->Top() + control->Height(), form_->ClientHeight());
  }
}

// One control as the design has it, compared field by field in ControlsAsDesigned. A TabOrder of
// -1 marks what Tab passes over: the labels and the drawing area.
struct TLayoutRow {
  const char* Name;
  const char* Class;
  int Left, Top, Width, Height;
  // Applies to the width and the height alike, while the position must be exact. Label5's 498 with
  // a slack of 8 accepts 490 to 506; a slack of 0 demands the stored size.
  int Slack;  ///< labels take the stand-in font's extent
  const char* Text;
  const char* Font;  ///< empty: the window's font
  int FontHeight;
  bool Bold;
  TColor Color;
  int Charset;
  int TabOrder;
};

// The rows stand in creation order, but the test looks each control up by name, so their order
// here decides nothing. ControlsInCreationOrder checks the order itself.
const TLayoutRow Layout[] = {
    {"Label1", "TLabel", 96, 80, 9, 15, 1, "B", "Times New Roman", -13, true, clWindowText, 204, -1},
    {"PaintBox1", "TPaintBox", 248, 64, 449, 425, 0, "", "MS Sans Serif", -20, false, clMenuText, 1, -1},
    {"Label6", "TLabel", 80, 176, 34, 17, 2, "Угол", "Times New Roman", -15, true, clMenuText, 204, -1},
    {"Label7", "TLabel", 88, 144, 18, 17, 1, "Vo", "Times New Roman", -15, true, clWindowText, 204, -1},
    {"Label2", "TLabel", 96, 112, 11, 17, 1, "U", "Times New Roman", -15, true, clWindowText, 204, -1},
    // Its stored height, 25, is more than its font gives (Label4's 19 with the same font).
    {"Label3", "TLabel", 104, 248, 63, 25, 6, "Ra=5 мм", "Times New Roman", -16, true, clWindowText, 204, -1},
    {"Label4", "TLabel", 104, 216, 64, 19, 1, "Rk=1 мм", "Times New Roman", -16, true, clWindowText, 204, -1},
    {"Label5", "TLabel", 168, 24, 498, 24, 8, "Движение электрона в цилиндрическом конденсаторе", "MS Sans Serif", -20,
     false, clGradientActiveCaption, 1, -1},
    {"Label8", "TLabel", 184, 88, 13, 13, 1, "Тл", "", -11, false, clMenuText, 1, -1},
    {"Label9", "TLabel", 184, 120, 7, 13, 1, "В", "", -11, false, clMenuText, 1, -1},
    {"Label10", "TLabel", 184, 152, 21, 13, 1, "М/С", "", -11, false, clMenuText, 1, -1},
    {"Label11", "TLabel", 184, 184, 40, 13, 2, "Degrees", "", -11, false, clMenuText, 1, -1},
    {"Edit1", "TEdit", 120, 80, 57, 21, 0, "0,05", "", -11, false, clMenuText, 1, 0},
    {"Button1", "TButton", 56, 304, 161, 41, 0, "Start", "Times New Roman", -21, false, cl3DLight, 0, 1},
    {"Button2", "TButton", 56, 360, 161, 41, 0, "Clear", "MS Sans Serif", -19, false, clWindowText, 1, 2},
    {"Button3", "TButton", 56, 416, 161, 41, 0, "Close", "MS Sans Serif", -19, false, clWindowText, 1, 3},
    {"Edit6", "TEdit", 120, 176, 57, 21, 0, "0", "", -11, false, clMenuText, 1, 4},
    {"Edit7", "TEdit", 120, 144, 57, 21, 0, "10", "", -11, false, clMenuText, 1, 5},
    {"Edit2", "TEdit", 120, 112, 57, 21, 0, "50", "MS Sans Serif", -15, false, clWindowText, 1, 6},
};

// A control that is neither label, edit nor button gives an empty text, which is what PaintBox1's
// row expects.
std::string TextOf(TControl& control) {
  if (auto* label = dynamic_cast<TLabel*>(&control)) return label->Caption();
  if (auto* edit = dynamic_cast<TEdit*>(&control)) return edit->Text();
  if (auto* button = dynamic_cast<TButton*>(&control)) return button->Caption();
  return "";
}

TEST_F(Window, ControlsAsDesigned) {
  for (const TLayoutRow& row : Layout) {
    SCOPED_TRACE(row.Name);
    TControl* control = form_->FindComponent(row.Name);
    // Stops the test at a missing control, since the lines below go through the pointer.
    ASSERT_TRUE(control);
    EXPECT_STREQ(row.Class, control->ClassName());
    EXPECT_EQ(row.Left, control->Left());
    EXPECT_EQ(row.Top, control->Top());
    EXPECT_NEAR(row.Width, control->Width(), row.Slack);
    EXPECT_NEAR(row.Height, control->Height(), row.Slack);
    EXPECT_EQ(row.Text, TextOf(*control));
    // The slack only bridges the design's font and the one in use. Against the font in use a
    // label's width must be exactly that of its caption, so a label that kept its stored width
    // would fail here even within its slack.
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      EXPECT_EQ(TextExtent(control->Font(), label->Caption()).Width, control->Width());
    }
    const std::string font = row.Font;
    // An empty font name in the row also claims that the control takes its font from the window.
    // Edit2 names "MS Sans Serif", the window's own font, because it has a font of its own with a
    // different height, -15 instead of -11.
    EXPECT_EQ(font.empty(), control->ParentFont());
    const TFont& f = control->Font();
    EXPECT_EQ(font.empty() ? "MS Sans Serif" : font, f.Name);
    EXPECT_EQ(row.FontHeight, f.Height);
    EXPECT_EQ(row.Bold, (f.Style & fsBold) != 0);
    EXPECT_EQ(row.Color, f.Color);
    EXPECT_EQ(row.Charset, int(f.Charset));
    EXPECT_EQ(row.TabOrder, control->TabOrder());
  }
}

TEST_F(Window, ControlsInCreationOrder) {
  std::string names;
  for (const auto& control : form_->Components()) names += (names.empty() ? "" : " ") + control->Name();
  EXPECT_EQ(
      "Label1 PaintBox1 Label6 Label7 Label2 Label3 Label4 Label5 Label8 Label9 "
      "Label10 Label11 Edit1 Button1 Button2 Button3 Edit6 Edit7 Edit2",
      names);
}

TEST_F(Window, FocusStartsInEdit1AndTabFollowsTheTabOrder) {
  EXPECT_TRUE(form_->Edit1->Focused());
  // Getting the focus selects the box's whole text, so typing replaces it. The last check of this
  // test expects the same when Tab comes back to the box.
  EXPECT_EQ("0,05", form_->Edit1->SelText());
  std::string visited;
  // There are seven tab stops, so the seventh press closes the round and lands on Edit1 again.
  for (int i = 0; i < 7; ++i) {
    PressTab(*form_);
    for (const auto& control : form_->Components())
      if (control->Focused()) visited += (visited.empty() ? "" : " ") + control->Name();
  }
  // Labels and the drawing area are passed over.
  EXPECT_EQ("Button1 Button2 Button3 Edit6 Edit7 Edit2 Edit1", visited);
  EXPECT_EQ("0,05", form_->Edit1->SelText());
}

TEST_F(Window, EnterOnTheFocusedStartDrawsTheDefaultPath) {
  // Each round begins with Clear, so the second count comes from the keypad's Enter and not from
  // the path the first Enter left.
  for (const bool keypad : {false, true}) {
    form_->Button2->Click();  // Clear
    form_->Button1->SetFocus();
    PressEnter(*form_, keypad);
    EXPECT_EQ(DefaultPathPixels, CountPixels(Area(), PathColor)) << (keypad ? "the keypad's Enter" : "Enter");
  }
  // In a box Enter starts nothing.
  form_->Button2->Click();
  form_->Edit1->SetFocus();
  PressEnter(*form_, false);
  EXPECT_EQ(0, CountPixels(Area(), PathColor));
}

TEST_F(Window, StartDrawsTheElectrodesAndTheDefaultPath) {
  // Read before Start, as the colour that the area and the filled electrodes must show afterwards.
  const TColor background = Background();
  Start();
  const TCanvas& area = Area();
  EXPECT_EQ(PathColor, area.GetPixel(271, 13));   // the last pixel
  EXPECT_EQ(PathColor, area.GetPixel(240, 200));  // the start on the cathode
  EXPECT_EQ(DefaultPathPixels, CountPixels(area, PathColor));
  // The electrodes: black outlines filled with the window's colour.
  for (auto [x, y] : {std::pair{0, 200}, {200, 0}, {399, 200}, {200, 399}, {160, 200}, {200, 160}})
    EXPECT_EQ(clBlack, area.GetPixel(x, y)) << x << ", " << y;
  // The first point is the centre of both circles, inside the cathode. The second, (100, 300),
  // lies about 141 pixels from it: beyond the cathode's radius of 40 and within the anode's 200.
  EXPECT_EQ(background, area.GetPixel(200, 200));
  EXPECT_EQ(background, area.GetPixel(100, 300));
  EXPECT_EQ(background, area.GetPixel(400, 200));  // the box's right edge is not painted
  EXPECT_TRUE(SameAsCanvas(ShownPicture(*form_->PaintBox1), area));
}

struct TErrorCase {
  const char* Name;
  const char* Separator;
  const char* Boxes[4];  ///< B, U, Angle, Vo
  std::string Message;
  bool Electrodes;  ///< drawn before the error
};

// The text goes into the message as it was typed, markup and ampersands included; an empty box
// gives ''.
std::string NotValid(const std::string& text) { return "'" + text + "' is not a valid floating point value."; }

// The first bad box in the order B, U, Angle, Vo decides the message, so "all four bad" names only
// b. Conversion comes before any drawing: 1e400 is beyond a double and fails there, leaving the
// area blank. 1e306 still converts and overflows only in the run, when the electrodes are already
// drawn.
const TErrorCase ErrorCases[] = {
    {"the default under '.'", ".", {"0,05", "50", "0", "10"}, NotValid("0,05"), false},
    {"all four bad", ",", {"b", "u", "a", "v"}, NotValid("b"), false},
    {"U before Angle", ",", {"0", "u", "a", "v"}, NotValid("u"), false},
    {"Angle before Vo", ",", {"0", "1", "a", "v"}, NotValid("a"), false},
    {"Vo last", ",", {"0", "1", "0", "v"}, NotValid("v"), false},
    {"an empty box", ",", {"0,05", "", "0", "10"}, NotValid(""), false},
    {"markup shown as typed", ",", {"<b>1</b>", "50", "0", "10"}, NotValid("<b>1</b>"), false},
    {"an ampersand shown as typed", ",", {"&1", "50", "0", "10"}, NotValid("&1"), false},
    {"1e400", ",", {"0,05", "1e400", "0", "10"}, "Floating point overflow.", false},
    {"1e400 after a bad box", ",", {"x", "1e400", "0", "10"}, NotValid("x"), false},
    {"an overflow in the run", ",", {"1e306", "50", "0", "10"}, "Floating point overflow.", true},
};

TEST_F(Window, AnErrorIsShownInTheBoxOrderAndNothingIsDrawn) {
  for (const TErrorCase& c : ErrorCases) {
    SCOPED_TRACE(c.Name);
    // Clears what an earlier case may have drawn, so that the pixel checks below speak of this
    // case alone.
    form_->Button2->Click();
    UseDecimalSeparator(c.Separator);
    const TColor background = Background();
    SetBoxes(c.Boxes[0], c.Boxes[1], c.Boxes[2], c.Boxes[3]);
    const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button1);
    ASSERT_TRUE(box);
    EXPECT_EQ(c.Message, box->Text);
    EXPECT_EQ(Application->Title(), box->Caption);
    EXPECT_TRUE(box->ErrorIcon);
    EXPECT_TRUE(box->OkOnly);
    EXPECT_EQ(0, CountPixels(Area(), PathColor));
    // (0, 200) is on the anode's outline: black once the electrodes are drawn, otherwise still the
    // background.
    EXPECT_EQ(c.Electrodes ? clBlack : background, Area().GetPixel(0, 200));
    EXPECT_EQ(c.Boxes[1], form_->Edit2->Text());  // the boxes keep their texts
  }
}

TEST_F(Window, AnyHandlerErrorReachesTheDisplay) {
  // Whatever a handler throws is shown and stays out of the event loop.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[] { throw EZeroDivide(); }, "Floating point division by zero."},
      {[] { throw std::runtime_error("disk full"); }, "disk full."},
      {[] { throw 42; }, "Unknown exception."},
  };
  // The display closes a message with a full stop, so "disk full" is shown as "disk full.";
  // something thrown that is no exception object, like 42, gets a fixed text.
  for (const auto& [raise, shown] : cases) {
    form_->Button2->OnClick = [&raise](TObject*) { raise(); };
    const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button2);
    ASSERT_TRUE(box);
    EXPECT_EQ(shown, box->Text);
  }
}

TEST_F(Window, UsableAfterAnError) {
  Start();
  form_->Edit7->SetText("ten");
  EXPECT_TRUE(ClickAndReadBox(*form_->Button1).has_value());
  // "ten" fails in the conversion, before Start touches the area, so the earlier path is still
  // complete.
  EXPECT_EQ(DefaultPathPixels, CountPixels(Area(), PathColor));  // the drawing stays
  EXPECT_TRUE(SameAsCanvas(ShownPicture(*form_->PaintBox1), Area()));
  EXPECT_EQ("ten", form_->Edit7->Text());
  form_->Edit7->SetText("10");
  Start();
  EXPECT_EQ(DefaultPathPixels, CountPixels(Area(), PathColor));
}

TEST_F(Window, TheSeparatorFollowsTheSettings) {
  UseDecimalSeparator(".");
  EXPECT_EQ(".", Application->DecimalSeparator());
  // The form was filled under the comma, and its "0,05" is an error under the point, so the boxes
  // are written anew before Start.
  SetBoxes("0.05", "50", "0", "10");
  Start();
  EXPECT_EQ(DefaultPathPixels, CountPixels(Area(), PathColor));
  UseDecimalSeparator(",");
  EXPECT_EQ(",", Application->DecimalSeparator());
}

TEST_F(Window, ClearWipesTheDrawing) {
  const TColor background = Background();
  const int all = Area().Width() * Area().Height();
  Start();
  form_->Button2->Click();
  // Counts the whole area, 449 x 425 = 190,825 pixels, so a left-over piece of an outline fails as
  // well as a piece of the path.
  EXPECT_EQ(all, CountPixels(Area(), background));
  EXPECT_TRUE(SameAsCanvas(ShownPicture(*form_->PaintBox1), Area()));
  EXPECT_EQ("0,05", form_->Edit1->Text());
  form_->Button2->Click();  // on an empty area
  EXPECT_EQ(all, CountPixels(Area(), background));
  Start();
  EXPECT_EQ(DefaultPathPixels, CountPixels(Area(), PathColor));
}

TEST_F(Window, ASecondStartLeavesOnlyTheSecondPath) {
  form_->Edit1->SetText("0,1");  // curls back inside the anode, a path of its own
  Start();
  EXPECT_NE(PathColor, Area().GetPixel(240, 150));
  // The first path has to be longer than the second's 161 pixels; otherwise the exact count after
  // the second Start would say little about whether the first was wiped.
  EXPECT_GT(CountPixels(Area(), PathColor), 161);
  form_->Edit1->SetText("0");  // B = 0: a straight line along row 200
  Start();
  // From the cathode's edge at x = 240 to x = 400, both included: 400 - 240 + 1 = 161 pixels.
  EXPECT_EQ(161, CountPixels(Area(), PathColor));
  for (int x = 240; x <= 400; ++x) EXPECT_EQ(PathColor, Area().GetPixel(x, 200)) << x;
}

struct TSecondStartCase {
  const char* Name;
  const char* First[4];       ///< B, U, Angle, Vo of the earlier Start
  const char* Second[4];      ///< and of the Start compared
  std::pair<int, int> Stray;  ///< a pixel of the earlier path beyond the anode's filled disc
};

// Both stray pixels lie just outside the anode's radius of 200 around (200, 200): (309, 32) at
// about 200.3 and (272, 13) at about 200.4. Filling the electrodes again does not cover them, so
// they vanish only if Start wipes the whole area.
const TSecondStartCase SecondStartCases[] = {
    {"a tangential launch, then the defaults", {"0,05", "50", "1,5707963", "10"}, {"0,05", "50", "0", "10"}, {309, 32}},
    {"the defaults, then B = 0", {"0,05", "50", "0", "10"}, {"0", "50", "0", "10"}, {272, 13}},
};

TEST_F(Window, ASecondStartShowsWhatClearThenStartShows) {
  for (const TSecondStartCase& c : SecondStartCases) {
    SCOPED_TRACE(c.Name);
    form_->Button2->Click();
    SetBoxes(c.Second[0], c.Second[1], c.Second[2], c.Second[3]);
    Start();
    // The reference: the second inputs drawn on a cleared area. It has to be a copy, because the
    // steps below draw on the same canvas.
    const std::vector<std::uint32_t> alone = PictureOf(Area());

    form_->Button2->Click();
    SetBoxes(c.First[0], c.First[1], c.First[2], c.First[3]);
    ClickAndReadBox(*form_->Button1);  // the tangential launch drifts, and says so
    // Guards the case itself: if the earlier path did not reach this pixel, its absence after the
    // second Start would prove nothing.
    ASSERT_EQ(PathColor, Area().GetPixel(c.Stray.first, c.Stray.second)) << "the earlier path is not where expected";
    SetBoxes(c.Second[0], c.Second[1], c.Second[2], c.Second[3]);
    Start();
    EXPECT_NE(PathColor, Area().GetPixel(c.Stray.first, c.Stray.second));
    EXPECT_TRUE(alone == PictureOf(Area())) << CountPixels(Area(), PathColor) << " path pixels";
    EXPECT_TRUE(SameAsCanvas(ShownPicture(*form_->PaintBox1), Area()));
  }
}

TEST_F(Window, TheDrawingSurvivesHideAndShow) {
  Start();
  form_->Hide();
  ShowAndWait(*form_);
  EXPECT_TRUE(SameAsCanvas(ShownPicture(*form_->PaintBox1), Area()));
  EXPECT_EQ(DefaultPathPixels, CountPixels(Area(), PathColor));
}

TEST_F(Window, ThePathIsShownDuringALongRun) {
  // Nothing moves and the pass bound ends the run: long enough for several
  // intermediate showings, which can only be the run's own repaints.
  // What the window says of a run the bound ended is not this test's concern.
  SetBoxes("0,05", "0", "0", "0");
  const int paints = PaintsDuring(*form_->PaintBox1, [this] { ClickAndReadBox(*form_->Button1); });
  EXPECT_GE(paints, 2);
  // With no field, no voltage and no speed the electron stays at its start, so all the passes
  // colour the same pixel.
  EXPECT_EQ(1, CountPixels(Area(), PathColor));
}

TEST_F(Window, ARunThePassBoundEndsSaysSoAndKeepsItsPath) {
  // B 0, U 0,00001, Vo 0: half-way to the anode after 20,000,000 passes.
  SetBoxes("0", "0,00001", "0", "0");
  const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button1);
  ASSERT_TRUE(box) << "a picture cut short must say so";
  EXPECT_EQ(Application->Title(), box->Caption);
  EXPECT_EQ("The run was stopped after 20,000,000 passes: the electron had reached neither electrode.", box->Text);
  EXPECT_TRUE(box->InformationIcon);
  EXPECT_FALSE(box->ErrorIcon);
  EXPECT_TRUE(box->OkOnly);
  // A full straight path from cathode to anode has 161 pixels, so this asks for a good part of it
  // to be still there once the box is closed.
  EXPECT_GT(CountPixels(Area(), PathColor), 90) << "the path stays";
  // A run that ends by itself says nothing at the end.
  SetBoxes("0,05", "50", "0", "10");
  Start();
}

TEST_F(Window, ADriftedRunSaysSoWithTheEnergyKeepingMethodsOutcome) {
  struct TCase {
    std::array<const char*, 4> Boxes;  // B, U, Angle, Vo
    // The same numbers in TSimInput's order, B, U, Vo, Angle: the boxes "10", "50", "0", "10"
    // become 10, 50, 10, 0.
    TSimInput Input;
    std::string Text;
  };
  const TCase cases[] = {
      {{"10", "50", "0", "10"},
       {10, 50, 10, 0},
       "During this run the energy grew by 10 %: the path shows the time step's error, not the physics. With a "
       "step that keeps the energy, the electron falls back on the cathode in pass 55."},
      // Cyclotron radius 1.7e-7: the electron is back on the cathode at once.
      {{"100000", "50", "0", "10"},
       {100000, 50, 10, 0},
       "The magnetic field turns the velocity too far in each time step, so the energy grew by 5.9e+12 %: the path "
       "shows the time step's error, not the physics. With a step that keeps the energy, the electron falls back on "
       "the cathode in pass 2."},
  };
  for (const TCase& c : cases) {
    SetBoxes(c.Boxes[0], c.Boxes[1], c.Boxes[2], c.Boxes[3]);
    const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button1);
    ASSERT_TRUE(box) << c.Boxes[0] << ": a drifted run must say so";
    EXPECT_EQ(c.Text, box->Text);
    EXPECT_TRUE(box->InformationIcon);
    EXPECT_TRUE(box->OkOnly);
    // The drawing stays the exact method's: its path pixels are the run's
    // alone (the background is the toolkit's own colour, so only the path).
    TCanvas alone = NewDrawingArea();
    // Runs the same input once more on a canvas apart from the window, to learn which pixels the
    // path must have.
    DrawElectrodes(alone, Ratio());
    auto plot = [&alone](double X, double Y) { PlotPoint(alone, X, Y); };
    RunTrajectory(c.Input, TPositionCallback::From(plot));
    EXPECT_EQ(CountPixels(alone, PathColor), CountPixels(Area(), PathColor)) << c.Boxes[0];
    // With the counts equal, finding each path pixel of the separate canvas in the window's area
    // means that the two paths are the same set of pixels.
    for (int x = 0; x < alone.Width(); ++x) {
      for (int y = 0; y < alone.Height(); ++y) {
        if (alone.GetPixel(x, y) == PathColor) {
          EXPECT_EQ(PathColor, Area().GetPixel(x, y)) << x << ", " << y;
        }
      }
    }
  }
  // A run whose energy held says nothing.
  SetBoxes("0,05", "50", "0", "10");
  Start();
}

TEST_F(Window, StartsPictureIsTheToolsForTheSameInputs) {
  // The tool's picture on the screen's button face: the tool's to the byte
  // where that face is the design's 240, 240, 240 (Qt; a default Windows),
  // its background alone differing elsewhere (Wine's default scheme).
  const TColor face = Area().GetPixel(0, 0);
  const struct {
    const char *B, *U, *Angle, *Vo;
  } runs[] = {{"0,05", "50", "0", "10"}, {"0,1", "50", "0", "10"}, {"0", "50", "0,5", "10"}};
  for (const auto& run : runs) {
    SetBoxes(run.B, run.U, run.Angle, run.Vo);
    Start();
    TCanvas tool = NewDrawingArea();
    DrawElectrodes(tool, Ratio());
    auto plot = [&tool](double X, double Y) { PlotPoint(tool, X, Y); };
    RunTrajectory(ConvertInputs({run.B, run.U, run.Vo, run.Angle}, ","), TPositionCallback::From(plot));
    std::vector<std::uint32_t> want = PictureOf(tool);
    // Only the background colour is exchanged, both around the electrodes and in their filling.
    // The outlines and the path must agree as they are.
    std::replace(want.begin(), want.end(), std::uint32_t(DrawingAreaColor), std::uint32_t(face));
    EXPECT_TRUE(want == PictureOf(Area())) << "B " << run.B << ", Angle " << run.Angle;
  }
}

TEST_F(Window, AssistiveTechnologyHearsEachBoxsRowAndWhatTheAreaShows) {
  const struct {
    TEdit* Box;
    const char* Name;
  } boxes[] = {
      {form_->Edit1, "B, \u0422\u043b"},
      {form_->Edit2, "U, \u0412"},
      {form_->Edit7, "Vo, \u041c/\u0421"},
      {form_->Edit6, "\u0423\u0433\u043e\u043b, Degrees"},
  };
  // A box's name joins the caption on its left and the unit on its right: Label1's "B" and
  // Label8's "Тл" make "B, Тл".
  for (const auto& b : boxes) EXPECT_EQ(b.Name, AccessibleText(*b.Box).Name) << b.Box->Name();
  const TAccessibleText blank = AccessibleText(*form_->PaintBox1);
  if (!blank.FromSystem) std::printf("the system's accessibility service took no texts; the layer's are checked\n");
  EXPECT_EQ("Electron path", blank.Name);
  EXPECT_EQ("Nothing drawn yet: Start draws the electrodes and the electron's path.", blank.Description);
  const struct {
    const char* Name;
    const char *B, *U, *Angle, *Vo;
    const char* Description;
  } runs[] = {
      {"the default run", "0,05", "50", "0", "10",
       "The electrodes and the electron's path; the electron passed the anode after 9,864 passes; its energy moved "
       "by 0.07432201523300956 % of its scale, within 1 %."},
      {"a field above the cutoff", "0,1", "50", "0", "10", "the electron fell back on the cathode after "},
      {"a tangential launch between the two cutoffs", "0,06", "50", "1,5707963", "10", "drifted by "},
      {"90 radians, pointing inward", "0,05", "50", "90", "10", "the electron fell back on the cathode after 1 pass;"},
      {"a speed beyond reason", "0,05", "50", "0", "1e200", "the electron passed the anode after 1 pass"},
  };
  // The descriptions are looked for inside the full text, so a row may give only the part that
  // matters. The row "drifted by " is also recognised by exactly that string to expect a message
  // box; with other wording it would go through Start(), which fails on a box.
  for (const auto& run : runs) {
    SetBoxes(run.B, run.U, run.Angle, run.Vo);
    // A drifted run also says so in a message box, which is answered here.
    if (std::string(run.Description) == "drifted by ") EXPECT_TRUE(ClickAndReadBox(*form_->Button1)) << run.Name;
    else Start();
    const std::string description = AccessibleText(*form_->PaintBox1).Description;
    EXPECT_NE(std::string::npos, description.find(run.Description)) << run.Name << ": " << description;
  }
  // Clear has to bring back the description of the blank area, or a listener would hear of a path
  // that is gone.
  form_->Button2->Click();
  EXPECT_EQ(blank.Description, AccessibleText(*form_->PaintBox1).Description) << "after Clear";
}

// In the main window the tab order and the creation order coincide, from Edit1 to Edit2, so a Tab
// that followed creation would pass there. This form sets them apart: created A, D, B, C, with the
// tab orders 0, none, 2 and 1.
TEST(TabOrderWindow, TabFollowsTheTabOrderNotTheCreationOrder) {
  struct TTabForm : TForm {
    TEdit *A = nullptr, *B = nullptr, *C = nullptr;
    TButton* D = nullptr;
    TTabForm() : TForm("Tabs") {
      static const TControlRow<TTabForm> rows[] = {{&TTabForm::A, "A", {8, 8, 60, 21}, "a", std::nullopt, 0},
                                                   {&TTabForm::D, "D", {8, 40, 60, 25}, "d", std::nullopt, NoTabStop},
                                                   {&TTabForm::B, "B", {8, 72, 60, 21}, "b", std::nullopt, 2},
                                                   {&TTabForm::C, "C", {8, 104, 60, 21}, "c", std::nullopt, 1}};
      LoadForm(*this, {"Tabs", {100, 100, 200, 200}, clBtnFace, {}, 13}, std::span<const TControlRow<TTabForm>>(rows));
    }
  } form;
  ShowAndWait(form);
  EXPECT_TRUE(form.A->Focused());
  std::string visited;
  // Three stops and four presses: the round C, B, A is closed and begins again with C.
  for (int i = 0; i < 4; ++i) {
    PressTab(form);
    for (const auto& control : form.Components())
      if (control->Focused()) visited += control->Name();
  }
  // Not the creation order's round (A B C), and the button outside the
  // tab order is passed over.
  EXPECT_EQ("CBAC", visited);
}

TEST(ScaledWindow, FollowsTheTextHeightOfItsFont) {
  // A window font of 16-pixel text height on a layout designed for 13.
  struct TScaledForm : TForm {
    TEdit* Edit1 = nullptr;
    TScaledForm() : TForm("Scaled") {
      static const TControlRow<TScaledForm> rows[] = {
          {&TScaledForm::Edit1, "Edit1", {130, 26, 65, 13}, "x", std::nullopt, 0}};
      LoadForm(*this, {"Scaled", {0, 0, 400, 300}, clBtnFace, {"MS Sans Serif", -14}, 13},
               std::span<const TControlRow<TScaledForm>>(rows));
    }
  } scaled;
  // The sizes expected below hold only for a ratio of 16 to 13. Should the font measure otherwise,
  // the test stops here instead of reporting wrong sizes.
  ASSERT_EQ(16, TextExtent({"MS Sans Serif", -14}, "0").Height);
  // Each size times 16 / 13, rounded half away from zero.
  EXPECT_EQ(160, scaled.Edit1->Left());         // 130 x 16 / 13 = 160
  EXPECT_EQ(80, scaled.Edit1->Width());         // 65 x 16 / 13 = 80
  // The height's sign is kept while its size is scaled: -14 becomes -17.
  EXPECT_EQ(-17, scaled.Edit1->Font().Height);  // 14 x 16 / 13 = 17.23
  EXPECT_EQ(492, scaled.Width());               // 400 x 16 / 13 = 492.31
}

// The title is the program's own name, which differs between the test programs; that is why the
// message box tests compare captions with Application->Title() and not with a fixed text.
TEST(Title, OfThisProgram) { EXPECT_EQ("window_tests", Application->Title()); }

}  // namespace
