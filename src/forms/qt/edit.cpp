// The box over a QLineEdit.
#include "edit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <limits>

#include "control_impl.h"
#include "form.h"

namespace {

/// Selects the whole text whenever the focus arrives, not only by Tab.
class TLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) selectAll();
  }
};

QLineEdit& LineEdit(const TControl& control) {
  return *static_cast<QLineEdit*>(const_cast<QWidget*>(WidgetOf(control)));
}

}  // namespace

TEdit::TEdit(TForm& owner, std::string name)
    : TControl(std::move(name),
               std::make_unique<TImpl>(TImpl{new TLineEdit(WidgetOf(owner))})) {
  // A pasted long number reaches the conversion whole rather than cut at the
  // toolkit's default of 32767 characters.
  LineEdit(*this).setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Text() const { return LineEdit(*this).text().toStdString(); }
void TEdit::SetText(const std::string& text) { LineEdit(*this).setText(QString::fromStdString(text)); }
std::string TEdit::SelText() const { return LineEdit(*this).selectedText().toStdString(); }
