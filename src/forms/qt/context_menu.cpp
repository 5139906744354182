// The picture menu over a QMenu.
#include "context_menu.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>

#include "paint_box.h"
#include "picture_menu.h"

namespace {

/// The application's palette with the style's own greyed text: the layer
/// sets its system colours for every state, which would show a greyed
/// item as an active one.
QPalette MenuPalette() {
  QPalette palette = QApplication::palette();
  const QPalette standard = QApplication::style()->standardPalette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(QPalette::Disabled, role, standard.color(QPalette::Disabled, role));
  return palette;
}

}  // namespace

void ShowPictureMenu(TPaintBox& box, const QPoint& where) {
  QMenu menu;
  menu.setPalette(MenuPalette());
  for (const TPictureMenuItem& item : PictureMenu) {
    QAction* action = menu.addAction(QString::fromUtf8(item.Caption.data(), qsizetype(item.Caption.size())));
    action->setData(int(item.Command));
    action->setEnabled(PictureCommandEnabled(box, item.Command));
    action->setCheckable(item.Check);
    action->setChecked(PictureCommandChecked(box, item.Command));
  }
  if (const QAction* chosen = menu.exec(where)) RunPictureCommand(box, TPictureCommand(chosen->data().toInt()));
}

bool PictureKey(QWidget& button, const TForm& form, const QKeyEvent& event) {
  TPaintBox* box = PictureArea(form);
  if (!box) return false;
  const bool menuKey = event.key() == Qt::Key_Menu && event.modifiers() == Qt::NoModifier;
  const bool shiftF10 = event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier;
  if (menuKey || shiftF10) {
    if (!event.isAutoRepeat()) ShowPictureMenu(*box, button.mapToGlobal(button.rect().center()));
    return true;
  }
  if (event.matches(QKeySequence::Copy)) {
    RunPictureCommand(*box, TPictureCommand::Copy);
    return true;
  }
  return false;
}
