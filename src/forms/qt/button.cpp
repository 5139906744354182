// The button over a QPushButton.
#include "button.h"

#include <QPushButton>

#include "application.h"
#include "control_impl.h"
#include "form.h"

namespace {
QPushButton& PushButton(const TControl& control) {
  return *static_cast<QPushButton*>(const_cast<QWidget*>(WidgetOf(control)));
}
}  // namespace

TButton::TButton(TForm& owner, std::string name)
    : TControl(std::move(name), std::make_unique<TImpl>(TImpl{new QPushButton(WidgetOf(owner))})) {
  QObject::connect(&PushButton(*this), &QPushButton::clicked, [this] { Dispatch(); });
}

std::string TButton::Caption() const { return PushButton(*this).text().toStdString(); }
void TButton::SetCaption(const std::string& caption) {
  PushButton(*this).setText(QString::fromStdString(caption));
}

void TButton::Click() { PushButton(*this).click(); }

void TButton::Dispatch() {
  try {
    if (OnClick) OnClick(this);
  } catch (...) {
    Application->HandleException(this);
  }
}
