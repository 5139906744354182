// The save dialog over QFileDialog: the desktop's own dialog where the
// platform offers one, Qt's otherwise.
#include <QApplication>
#include <QFileDialog>

#include "picture_backend.h"
#include "picture_menu.h"

std::optional<std::string> AskPictureFileName() {
  const QString title = QString::fromUtf8(SavePictureTitle.data(), qsizetype(SavePictureTitle.size()));
  QFileDialog dialog(QApplication::activeWindow(), title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PNG image (*.png)"));
  dialog.setDefaultSuffix(QStringLiteral("png"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}
