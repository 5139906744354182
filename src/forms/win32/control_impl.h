// The window behind a control, for the layer's own code and its tests only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "control.h"
#include "windows_api.h"

class TForm;

struct TControl::TImpl {
  HWND Handle = nullptr;         ///< destroyed with the control
  HFONT Font = nullptr;          ///< the control's font, owned
  HBRUSH Background = nullptr;   ///< of the control's colour, owned
  COLORREF BackgroundColor = 0;  ///< the brush's, as the screen showed the colour
  /// The control's notifications (BN_CLICKED, EN_SETFOCUS...), which the
  /// window receives in WM_COMMAND.
  std::function<void(WORD code)> Command;
  /// Paints an owner-drawn control.
  std::function<void(const DRAWITEMSTRUCT& item)> Draw;
  /// A form's: the control that had the focus when the window was deactivated.
  HWND LastFocus = nullptr;
  /// What assistive technology is told, as last set, and whether the
  /// system's annotation service took it.
  std::string AccessibleName, AccessibleDescription;
  bool Annotated = false;
};

inline HWND HandleOf(const TControl& control) { return control.Impl().Handle; }
/// The control a window of the layer belongs to, or nullptr.
TControl* ControlOf(HWND handle);

/// Creates the window of a control inside the form, of a class of the
/// system (EDIT, BUTTON, STATIC) or of the layer's own.
std::unique_ptr<TControl::TImpl> NewChildWindow(TForm& owner, const wchar_t* windowClass, DWORD style,
                                                DWORD exStyle = 0);

/// The screen colour for a colour of the program: a system colour's value
/// gives the system's current setting (GetSysColor), any other its RGB.
COLORREF ScreenColorRef(TColor color);

/// A window's text, UTF-16.
std::wstring WindowText(HWND handle);

/// A brush of the control's colour as the screen shows it now.
HBRUSH BackgroundBrush(TControl& control);

/// A GDI font for the layer's font; the caller deletes it.
HFONT NewGdiFont(const TFont& font);

/// Registers one of the layer's window classes, with the program's icon and
/// the arrow cursor where asked; its atom, 0 when the system refused it.
ATOM RegisterLayerClass(const wchar_t* name, WNDPROC procedure, bool icon, bool arrow);

/// The window classes of the layer, registered once.
const wchar_t* FormWindowClass();
const wchar_t* PaintBoxWindowClass();

/// The application's window, which holds the taskbar button and owns the
/// forms; nullptr before the application is initialised.
HWND ApplicationWindow();
/// The program's icon MAINICON (or the system's default), large or small.
HICON ApplicationIcon(bool small);
/// Minimises the application to its taskbar button; false when it has none shown.
bool MinimizeApplication();

/// One message of the event loop, with the keyboard's dialog navigation
/// (Tab, Shift+Tab) for the layer's forms.
void ProcessMessage(MSG& message);
