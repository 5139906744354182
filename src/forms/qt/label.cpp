// The label over a QLabel, sized to its text's extent.
#include "label.h"

#include <QLabel>

#include "control_impl.h"
#include "form.h"

namespace {

std::unique_ptr<TControl::TImpl> NewLabel(TForm& owner) {
  auto* label = new QLabel(WidgetOf(owner));
  // Qt's default, AutoText, would take a caption such as "<b>x</b>" for markup and hide its tags.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setMargin(0);
  label->setIndent(0);
  label->setFocusPolicy(Qt::NoFocus);
  return std::make_unique<TControl::TImpl>(TControl::TImpl{label});
}

}  // namespace

TLabel::TLabel(TForm& owner, std::string name) : TControl(std::move(name), NewLabel(owner)) {}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  // The unchecked cast holds because NewLabel made this control's widget a QLabel.
  static_cast<QLabel*>(WidgetOf(*this))->setText(QString::fromStdString(caption));
  // Comes last, so the size follows the new caption.
  AdjustSize();
}
