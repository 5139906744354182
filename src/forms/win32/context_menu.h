// The picture menu on Win32: a popup menu of the layer's items, opened by a
// right-click on a drawing area or by the keyboard on a button.
#pragma once

#include "windows_api.h"

class TPaintBox;

/// Shows the menu of `box` at `where` on the screen and runs the command
/// chosen, if any.
void ShowPictureMenu(TPaintBox& box, POINT where);

/// A key for a button of a form: the menu key and Shift+F10 open the menu
/// of the form's picture at the button, Ctrl+C copies the picture. True
/// when the message was one of these keys, which is then handled.
bool PictureKey(const MSG& message);
