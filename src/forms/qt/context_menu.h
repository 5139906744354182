// The picture menu on Qt: a QMenu of the layer's items, opened by a
// right-click on a drawing area or by the keyboard on a button.
#pragma once

#include <QKeyEvent>
#include <QPoint>
#include <QWidget>

class TForm;
class TPaintBox;

/// Shows the menu of `box` at `where` (global coordinates) and runs the
/// command chosen, if any.
void ShowPictureMenu(TPaintBox& box, const QPoint& where);

/// A key on `button`, a button of `form`: the menu key and Shift+F10 open
/// the menu of the form's picture at the button, Ctrl+C copies the picture.
/// True when it was one of these keys.
bool PictureKey(QWidget& button, const TForm& form, const QKeyEvent& event);
