// The button over a QPushButton.
#include "button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "context_menu.h"
#include "control_impl.h"
#include "form.h"

namespace {

/// A push button that Enter (and the keypad's Enter) presses when it has the
/// focus, as Space does; its keys for the window's picture menu.
class TPushButton : public QPushButton {
 public:
  explicit TPushButton(TForm& form) : QPushButton(WidgetOf(form)), form_(form) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (PictureKey(*this, form_, *event)) return;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (enter && (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier)) {
      if (!event->isAutoRepeat()) click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }

 private:
  TForm& form_;
};

QPushButton& PushButton(const TControl& control) {
  return *static_cast<QPushButton*>(const_cast<QWidget*>(WidgetOf(control)));
}
}  // namespace

TButton::TButton(TForm& owner, std::string name)
    : TControl(std::move(name), std::make_unique<TImpl>(TImpl{new TPushButton(owner)})) {
  QObject::connect(&PushButton(*this), &QPushButton::clicked, [this] { Dispatch(); });
}

std::string TButton::Caption() const { return PushButton(*this).text().toStdString(); }
void TButton::SetCaption(const std::string& caption) {
  PushButton(*this).setText(QString::fromStdString(caption));
}

void TButton::Click() { PushButton(*this).click(); }
