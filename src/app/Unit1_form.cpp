// The main window's description: the window, then its controls in their
// creation order. Places are in the client area; labels size themselves to
// their text, and their sizes here are their extents at design time.
#include "Unit1_form.h"

#include "default_texts.h"

namespace {

// Holds the main window as data: one record for the window itself and a table with one row per
// control, tying a TForm1 member to its name, place, text and font. Two helpers build the fonts,
// so a row states only what differs. Sizes here are design values; TForm::LoadProperties takes the
// window's record and scales its size and font to the screen.
TFont Times(int height, TColor color, TFontCharset charset, TFontStyles style = fsBold) {
  return {"Times New Roman", height, style, color, charset};
}
TFont SansSerif(int height, TColor color) {
  return {"MS Sans Serif", height, 0, color, DEFAULT_CHARSET};
}
// A row that gives this has no font of its own, unlike the rows that name one.
constexpr std::nullopt_t WindowFont = std::nullopt;

// Tab order is separate from row order: Edit1 comes first with 0, then the three buttons with 1 to
// 3, then Edit6, Edit7 and Edit2. Rows that stop after the font give neither a tab order nor a
// handler.
const TControlRow<TForm1> Controls[] = {
    // field            name         left, top, w, h      text  font  tab order  handler
    {&TForm1::Label1, "Label1", {96, 80, 9, 15}, "B", Times(-13, clWindowText, RUSSIAN_CHARSET)},
    {&TForm1::PaintBox1, "PaintBox1", {248, 64, 449, 425}, "", SansSerif(-20, clMenuText)},
    {&TForm1::Label6, "Label6", {80, 176, 34, 17}, "Угол", Times(-15, clMenuText, RUSSIAN_CHARSET)},
    {&TForm1::Label7, "Label7", {88, 144, 18, 17}, "Vo", Times(-15, clWindowText, RUSSIAN_CHARSET)},
    {&TForm1::Label2, "Label2", {96, 112, 11, 17}, "U", Times(-15, clWindowText, RUSSIAN_CHARSET)},
    {&TForm1::Label3, "Label3", {104, 248, 63, 25}, "Ra=5 мм", Times(-16, clWindowText, RUSSIAN_CHARSET)},
    {&TForm1::Label4, "Label4", {104, 216, 64, 19}, "Rk=1 мм", Times(-16, clWindowText, RUSSIAN_CHARSET)},
    {&TForm1::Label5, "Label5", {168, 24, 498, 24}, "Движение электрона в цилиндрическом конденсаторе",
     SansSerif(-20, clGradientActiveCaption)},
    {&TForm1::Label8, "Label8", {184, 88, 13, 13}, "Тл", WindowFont},
    {&TForm1::Label9, "Label9", {184, 120, 7, 13}, "В", WindowFont},
    {&TForm1::Label10, "Label10", {184, 152, 21, 13}, "М/С", WindowFont},
    {&TForm1::Label11, "Label11", {184, 184, 40, 13}, "Degrees", WindowFont},
    {&TForm1::Edit1, "Edit1", {120, 80, 57, 21}, DefaultBText, WindowFont, 0},
    {&TForm1::Button1, "Button1", {56, 304, 161, 41}, "Start", Times(-21, cl3DLight, ANSI_CHARSET, 0), 1,
     &TForm1::Button1Click},
    {&TForm1::Button2, "Button2", {56, 360, 161, 41}, "Clear", SansSerif(-19, clWindowText), 2,
     &TForm1::Button2Click},
    {&TForm1::Button3, "Button3", {56, 416, 161, 41}, "Close", SansSerif(-19, clWindowText), 3,
     &TForm1::Button3Click},
    {&TForm1::Edit6, "Edit6", {120, 176, 57, 21}, DefaultAngleText, WindowFont, 4},
    {&TForm1::Edit7, "Edit7", {120, 144, 57, 21}, DefaultVoText, WindowFont, 5},
    {&TForm1::Edit2, "Edit2", {120, 112, 57, 21}, DefaultUText, SansSerif(-15, clWindowText), 6},
};

}  // namespace

// LoadProperties scales the width, height and font height but passes the left and top on
// unchanged.
const TFormProperties Form1Properties{
    "Form1", {170, 103, 757, 571}, clBtnFace, SansSerif(-11, clMenuText), 13};

// The span only points at the table, which has static storage and so outlives its users.
const std::span<const TControlRow<TForm1>> Form1Controls = Controls;
