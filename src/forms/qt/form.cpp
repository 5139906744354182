// The form over a top-level QWidget.
#include "form.h"

#include <QCloseEvent>
#include <QScreen>
#include <algorithm>

#include "application.h"
#include "backend.h"
#include "control_impl.h"
#include "edit.h"

namespace {

/// The frame of a window of the design's era (4-pixel sizing borders and a
/// 19-pixel caption): outer bounds less this frame give the client area.
constexpr int FrameBorder = 4, CaptionHeight = 19;

QMargins Frame(const QWidget& w);

/// Moves the window, frame included, within its screen's available area.
void KeepOnScreen(QWidget& w) {
  const QScreen* screen = w.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = Frame(w);
  const TBounds outer{w.x(), w.y(), w.width() + frame.left() + frame.right(),
                      w.height() + frame.top() + frame.bottom()};
  const TBounds kept = KeptWithin(outer, {area.x(), area.y(), area.width(), area.height()});
  if (kept.Left != outer.Left || kept.Top != outer.Top) w.move(kept.Left, kept.Top);
}

class TFormWidget : public QWidget {
 public:
  explicit TFormWidget(TForm& form) : form_(form) { setAutoFillBackground(true); }

  /// Keep the window on the screen once the window manager has framed it.
  void KeepOnScreenWhenFramed() { framePending_ = true; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    if (event->isAccepted() && Application->MainForm() == &form_) Application->Terminate();
  }
  // The frame's size is known only once the window manager has put its frame
  // around the window, which it does after the window shows.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    FramedNow();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    FramedNow();
  }

 private:
  void FramedNow() {
    if (!framePending_ || frameGeometry() == geometry()) return;
    framePending_ = false;
    KeepOnScreen(*this);
  }

  TForm& form_;
  bool framePending_ = false;
};

std::unique_ptr<TControl::TImpl> NewWindow(TForm& form) {
  return std::make_unique<TControl::TImpl>(TControl::TImpl{new TFormWidget(form)});
}

/// The frame around the client area: the window system's once it has drawn
/// one, the design's until then.
QMargins Frame(const QWidget& w) {
  const QRect outer = w.frameGeometry(), inner = w.geometry();
  if (outer != inner)
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
  return {FrameBorder, FrameBorder + CaptionHeight, FrameBorder, FrameBorder};
}

}  // namespace

TForm::TForm(std::string name) : TControl(std::move(name), NewWindow(*this)) {}

std::string TForm::Caption() const { return WidgetOf(*this)->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& caption) {
  WidgetOf(*this)->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetBounds(int left, int top, int width, int height) {
  QWidget& w = *WidgetOf(*this);
  w.move(left, top);  // a window's position is its frame's
  w.resize(std::max(width - 2 * FrameBorder, 0), std::max(height - CaptionHeight - 2 * FrameBorder, 0));
}

int TForm::Width() const {
  const QMargins frame = Frame(*WidgetOf(*this));
  return ClientWidth() + frame.left() + frame.right();
}

int TForm::Height() const {
  const QMargins frame = Frame(*WidgetOf(*this));
  return ClientHeight() + frame.top() + frame.bottom();
}

int TForm::ClientWidth() const { return WidgetOf(*this)->width(); }
int TForm::ClientHeight() const { return WidgetOf(*this)->height(); }

void TForm::SetColor(TColor color) {
  TControl::SetColor(color);
  QWidget& w = *WidgetOf(*this);
  QPalette palette = w.palette();
  palette.setColor(QPalette::Button, ToQColor(color));
  w.setPalette(palette);
}

void TForm::Show() {
  QWidget& w = *WidgetOf(*this);
  // Window lists show the application's title, not the window's caption.
  w.setWindowIconText(QString::fromStdString(Application->Title()));
  KeepOnScreen(w);  // with the design's frame until the window manager's is known
  static_cast<TFormWidget&>(w).KeepOnScreenWhenFramed();
  w.show();
  w.activateWindow();  // the keyboard goes to the new window, also without a window manager
  if (TControl* first = ActiveControl()) first->SetFocus();
}

void TForm::Hide() { WidgetOf(*this)->hide(); }
void TForm::Close() { WidgetOf(*this)->close(); }

void ChainTabOrder(std::span<TControl* const> order) {
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(WidgetOf(*order[i - 1]), WidgetOf(*order[i]));
}
