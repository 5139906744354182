// The base of the controls over a Qt widget.
#include "control_impl.h"

#include "backend.h"
#include "font_qt.h"

// Forwards a control's geometry, font, colours, focus and accessible texts to the Qt widget in
// impl_. The font, colour and tab order are also stored in the control, before the widget gets
// them. Position and size are not stored: they are read back from the widget.
TControl::TControl(std::string name, std::unique_ptr<TImpl> impl) : name_(std::move(name)), impl_(std::move(impl)) {
  impl_->Widget->setObjectName(QString::fromStdString(name_));
}

// The parent window may have deleted the widget already; the QPointer is then null and the delete
// does nothing.
TControl::~TControl() { delete impl_->Widget.data(); }

int TControl::Left() const { return impl_->Widget->x(); }
int TControl::Top() const { return impl_->Widget->y(); }
int TControl::Width() const { return impl_->Widget->width(); }
int TControl::Height() const { return impl_->Widget->height(); }

void TControl::SetBounds(int left, int top, int width, int height) {
  impl_->Widget->setGeometry(left, top, width, height);
}

// Edits a copy of the widget's own palette, so a background from SetColor survives. FontChanged
// comes last, once font_ and the widget agree.
void TControl::SetFont(const TFont& font) {
  font_ = font;
  QWidget& w = *impl_->Widget;
  w.setFont(ToQFont(font));
  QPalette palette = w.palette();
  const QColor text = ToQColor(font.Color);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(role, text);
  w.setPalette(palette);
  FontChanged();
}

void TControl::SetColor(TColor color) {
  color_ = color;
  QWidget& w = *impl_->Widget;
  QPalette palette = w.palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  w.setPalette(palette);
}

// NoTabStop also keeps a click from giving focus. The number itself does not reach Qt here;
// ChainTabOrder links the widgets.
void TControl::SetTabOrder(int order) {
  tabOrder_ = order;
  impl_->Widget->setFocusPolicy(order == NoTabStop ? Qt::NoFocus : Qt::StrongFocus);
}

void TControl::SetAccessibleName(const std::string& name) {
  impl_->Widget->setAccessibleName(QString::fromStdString(name));
}

// Qt sends the change to assistive technology itself.
void TControl::SetAccessibleDescription(const std::string& description) {
  impl_->Widget->setAccessibleDescription(QString::fromStdString(description));
}

bool TControl::Focused() const { return impl_->Widget->hasFocus(); }
void TControl::SetFocus() { impl_->Widget->setFocus(Qt::OtherFocusReason); }

// Only schedules a paint: calls made before the event loop runs merge into one.
void RequestRepaint(TControl& control) { WidgetOf(control)->update(); }

// A synchronous repaint handles no input, and the window system's backing
// store sends the picture to the server at once.
void RepaintNow(TControl& control) { WidgetOf(control)->repaint(); }
