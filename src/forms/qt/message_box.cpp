// The message box over QMessageBox: the program's errors and notices, at
// least as wide as its caption, a long run without spaces broken inside a
// line's width.
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

#include "backend.h"
#include "layer_constants.h"

namespace {

/// `text` with a line break wherever a run without spaces would be wider
/// than a line: the line separator U+2028, which takes no room of its own
/// and tells these breaks from the text's.
QString WrappedForBox(const QString& text) {
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  QString wrapped, run;
  auto flush = [&] {
    wrapped += run;
    run.clear();
  };
  for (const QChar c : text) {
    if (c == u' ' || c == u'\n') {
      flush();
      wrapped += c;
      continue;
    }
    if (!run.isEmpty() && metrics.horizontalAdvance(run + c) > MessageBoxLineWidth) {
      flush();
      wrapped += QChar(QChar::LineSeparator);
    }
    run += c;
  }
  flush();
  return wrapped;
}

/// The width a title bar needs for `caption` beside its buttons.
int CaptionRoom(const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);  // window managers draw the active title in bold
  const int captionHeight = QFontMetrics(font).height() + 8;
  return QFontMetrics(font).horizontalAdvance(caption) + 4 * captionHeight + 24;
}

QMessageBox::Icon IconOf(TBoxIcon icon) {
  switch (icon) {
    case TBoxIcon::Error:
      return QMessageBox::Critical;
    case TBoxIcon::Question:
      return QMessageBox::Question;
    default:
      return QMessageBox::Information;
  }
}

}  // namespace

bool ShowMessageBox(const std::string& caption, const std::string& text, TBoxIcon icon) {
  const QString title = QString::fromStdString(caption);
  const bool question = icon == TBoxIcon::Question;
  QMessageBox box(IconOf(icon), title, WrappedForBox(QString::fromUtf8(text.data(), qsizetype(text.size()))),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QApplication::activeWindow());
  if (question) box.setDefaultButton(QMessageBox::No);
  box.setTextFormat(Qt::PlainText);  // a typed "<b>" is shown, not obeyed
  // The box sizes itself to its text; a title bar narrower than the caption
  // would shorten it, so a row at the bottom holds the box that wide.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(CaptionRoom(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                  0, 1, grid->columnCount());
  }
  const int answer = box.exec();
  return !question || answer == QMessageBox::Yes;
}
