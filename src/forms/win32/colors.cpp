// The program's colours on the screen: the system colours follow the
// user's settings, as the program's own names for them promise.
#include "backend.h"
#include "control_impl.h"

namespace {

/// clMenuText has the value of clWindowText (both black on a default
/// desktop), so it reads as COLOR_WINDOWTEXT, listed first.
struct TSystemColor {
  TColor Value;
  int Index;
};
constexpr TSystemColor SystemColors[] = {
    {clBtnFace, COLOR_BTNFACE},
    {cl3DLight, COLOR_3DLIGHT},
    {clGradientActiveCaption, COLOR_GRADIENTACTIVECAPTION},
    {clWindow, COLOR_WINDOW},
    {clWindowText, COLOR_WINDOWTEXT},
    {clMenuText, COLOR_MENUTEXT},
    {clHighlight, COLOR_HIGHLIGHT},
};

}  // namespace

COLORREF ScreenColorRef(TColor color) {
  for (const TSystemColor& system : SystemColors)
    if (system.Value == color) return GetSysColor(system.Index);
  return COLORREF(color);  // the same layout, 0x00BBGGRR
}

TColor ScreenColor(TColor color) { return TColor(ScreenColorRef(color)); }
