// The save dialog over QFileDialog: the desktop's own dialog where the
// platform offers one, Qt's otherwise.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "picture_backend.h"
#include "picture_menu.h"

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

std::optional<TPictureFileChoice> AskPictureFileName(const std::string& folder, const std::string& proposed,
                                                     std::span<const TPictureFileType> types) {
  QFileDialog dialog(QApplication::activeWindow(), FromUtf8(SavePictureTitle));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const TPictureFileType& type : types) filters << FromUtf8(type.Description);
  dialog.setNameFilters(filters);
  // No default suffix: Qt would take "B=0.05 U=50" for a name of type
  // ".05 U=50"; the shared rule appends the chosen type's.
  if (!folder.empty()) dialog.setDirectory(FromUtf8(folder));
  dialog.selectFile(FromUtf8(proposed));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  return TPictureFileChoice{dialog.selectedFiles().first().toStdString(),
                            types[std::size_t(std::max<qsizetype>(chosen, 0))].Type};
}

std::string PicturesFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return folder.isEmpty() || !QDir(folder).exists() ? std::string() : folder.toStdString();
}
