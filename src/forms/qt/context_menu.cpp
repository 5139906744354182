// The picture menu over a QMenu.
#include "context_menu.h"

#include <QMenu>

#include "paint_box.h"
#include "picture_menu.h"

void ShowPictureMenu(TPaintBox& box, const QPoint& where) {
  QMenu menu;
  for (const TPictureMenuItem& item : PictureMenu) {
    QAction* action = menu.addAction(QString::fromUtf8(item.Caption.data(), qsizetype(item.Caption.size())));
    action->setData(int(item.Command));
    action->setEnabled(PictureCommandEnabled(box, item.Command));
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
