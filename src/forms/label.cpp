// The label over a QLabel, sized to its text's extent.
#include "label.h"

#include <QLabel>

#include "control_impl.h"
#include "form.h"

namespace {

std::unique_ptr<TControl::TImpl> NewLabel(TForm& owner) {
  auto* label = new QLabel(WidgetOf(owner));
  // Qt would otherwise guess the format and render a caption that looks like markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // SetBounds gives the widget just the text's extent, which leaves no room for a margin or
  // indent.
  label->setMargin(0);
  label->setIndent(0);
  label->setFocusPolicy(Qt::NoFocus);
  return std::make_unique<TControl::TImpl>(TControl::TImpl{label});
}

}  // namespace

TLabel::TLabel(TForm& owner, std::string name) : TControl(std::move(name), NewLabel(owner)) {}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  static_cast<QLabel*>(WidgetOf(*this))->setText(QString::fromStdString(caption));
  // Comes after `caption_` is stored, as the size is measured from it.
  AdjustSize();
}

void TLabel::SetBounds(int left, int top, int, int) {
  const TSize extent = TextExtent(Font(), caption_);
  TControl::SetBounds(left, top, extent.Width, extent.Height);
}

// SetBounds drops the size passed here and measures anew.
void TLabel::AdjustSize() { SetBounds(Left(), Top(), Width(), Height()); }
