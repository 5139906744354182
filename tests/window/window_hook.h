// The little a window test needs of the toolkit behind the widget layer,
// beyond the layer's own API: one implementation per backend (qt/, win32/).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "button.h"
#include "colors.h"
#include "form.h"

/// Starts the toolkit and the application for a test program; on Qt the
/// offscreen platform unless QT_QPA_PLATFORM says otherwise.
void StartToolkit(int& argc, char** argv);

/// Sets the regional settings' decimal separator ("," "." or "\u066b") and
/// announces the change as the system does.
void UseDecimalSeparator(const std::string& separator);

/// Shows the form and waits until the screen shows it.
void ShowAndWait(TForm& form);

/// What a message box showed.
struct TShownBox {
  std::string Caption, Text;
  bool ErrorIcon = false;
  bool InformationIcon = false;
  bool OkOnly = false;    ///< OK is its one button
  bool Question = false;  ///< the buttons Yes and No; the hook answers No
};

/// Clicks `button`; a message box it opens is read and closed with OK.
std::optional<TShownBox> ClickAndReadBox(TButton& button);

/// A control as the screen shows it, painted afresh: 0x00RRGGBB pixels,
/// rows top to bottom.
struct TShownPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  TColor At(int x, int y) const {
    const std::uint32_t p = Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
    return RGB(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
  }
};
TShownPicture ShownPicture(TControl& control);

/// How the user opens the drawing area's context menu.
enum class TMenuWay { RightClick, MenuKey, ShiftF10 };

/// What a visit to the context menu showed.
struct TMenuVisit {
  std::vector<std::string> Items;  ///< the menu's, in order; empty when none opened
  std::vector<bool> Enabled;       ///< whether each item could be chosen
  bool Dialog = false;             ///< a save dialog opened
  std::string DialogTitle;
  std::string DialogType;                ///< the file type it offered first, as the dialog names it
  std::vector<std::string> DialogTypes;  ///< every type it offered
  std::string DialogName;                ///< the name it proposed
  std::optional<TShownBox> Box;          ///< a message box that followed, read and closed with OK (or No)
};

/// Opens the context menu as the user would: a right-click in the middle of
/// `control`, or a key with the focus on it. Chooses `item` (empty: closes
/// the menu with Escape). A save dialog the choice opens gets `fileName`
/// typed and accepted (an empty name cancels it), with the type whose
/// description starts with `fileType` chosen first when one is given.
TMenuVisit VisitPictureMenu(TControl& control, TMenuWay way, const std::string& item, const std::string& fileName = "",
                            const std::string& fileType = "");

/// What assistive technology hears of a control: its accessible name and
/// description as the toolkit's accessibility interface reports them.
struct TAccessibleText {
  std::string Name, Description;
  /// False where the system's accessibility service did not take the
  /// layer's texts (Wine's): they are then the ones the layer handed it.
  bool FromSystem = true;
};
TAccessibleText AccessibleText(TControl& control);

/// Presses Ctrl+C where the focus is.
void PressCopy(TForm& form);

/// The picture on the clipboard, none when it holds no image.
std::optional<TShownPicture> ClipboardPicture();
/// The clipboard's image/svg+xml (Windows: the format registered by that
/// name), empty when it holds none.
std::string ClipboardSvg();
/// The text on the clipboard.
std::string ClipboardText();
/// Puts `text` on the clipboard, which then holds no picture.
void SetClipboardText(const std::string& text);

/// Presses Tab where the focus is, as the keyboard does.
void PressTab(TForm& form);

/// Presses Enter, or the keypad's Enter, where the focus is, as the keyboard does.
void PressEnter(TForm& form, bool keypad);

/// How many times the control was painted while `action` ran.
int PaintsDuring(TControl& control, const std::function<void()>& action);

/// Handles the event loop's events (timers among them) until `done` holds
/// or `limitMs` have passed; whether `done` held.
bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs);

/// Runs `action` once the application's event loop runs; the loop is ended
/// after `limitMs` should `action` not end it, so a hang fails.
void WhenLoopRuns(std::function<void()> action, int limitMs);

/// The length of the longest texts the tests paste into a box: beyond the
/// toolkits' default limit of 32767 characters, and a megabyte where the box
/// takes it in reasonable time.
std::size_t LongTextLength();

/// Whether a box keeps a NUL character of its text (Windows' edit controls
/// end the text there).
bool BoxesKeepNul();
