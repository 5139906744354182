// The paint box over a QWidget that copies its canvas's image when it paints
// (as Qt's Scribble example does). While a long command runs without the
// event loop, the picture is pushed to the screen every 30 ms or so.
#include "paint_box.h"

#include <QPaintEvent>
#include <QPainter>

#include "control_impl.h"
#include "form.h"
#include "fp_errors.h"

namespace {

/// Changes between looks at the clock: a few microseconds of plotting, so
/// the count costs a pixel next to nothing.
constexpr std::uint32_t ChangesPerClockCheck = 4096;
constexpr auto ShowInterval = std::chrono::milliseconds(30);

class TPaintArea : public QWidget {
 public:
  TPaintArea(QWidget* parent, TPaintBox& box) : QWidget(parent), box_(box) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    box_.Paint();
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawImage(dirty, PictureOf(box_.Canvas()), dirty);
  }

 private:
  TPaintBox& box_;
};

}  // namespace

QImage PictureOf(const TCanvas& canvas) {
  // The canvas's pixels are laid out as Format_RGB32: the image borrows them.
  return QImage(reinterpret_cast<const uchar*>(canvas.Bits()), canvas.Width(), canvas.Height(),
                qsizetype(canvas.Width()) * 4, QImage::Format_RGB32);
}

TPaintBox::TPaintBox(TForm& owner, std::string name)
    : TControl(std::move(name), std::make_unique<TImpl>(TImpl{new TPaintArea(WidgetOf(owner), *this)})) {
  NewCanvas(Width(), Height());
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::NewCanvas(int width, int height) {
  canvas_ = std::make_unique<TCanvas>(width, height, Color());
  canvas_->Brush.Color = Color();
  canvas_->OnChange = [this] { Changed(); };
}

void TPaintBox::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  if (width != canvas_->Width() || height != canvas_->Height()) NewCanvas(width, height);
}

void TPaintBox::SetColor(TColor color) {
  TControl::SetColor(color);
  canvas_->Brush.Color = color;
}

void TPaintBox::Erase() {
  canvas_->Brush.Color = Color();
  canvas_->FillRect(0, 0, canvas_->Width(), canvas_->Height());
}

void TPaintBox::Paint() {
  updatePending_ = false;
  canvas_->Brush.Color = Color();
}

/// Called for every pixel drawn: asks the event loop for one paint, and in a
/// run that keeps the loop waiting shows the picture at intervals.
void TPaintBox::Changed() {
  if (!updatePending_) {
    updatePending_ = true;
    TFloatingPointGuard guard;
    WidgetOf(*this)->update();
  }
  if (++changes_ % ChangesPerClockCheck != 0) return;
  if (std::chrono::steady_clock::now() - lastShown_ >= ShowInterval) ShowNow();
}

/// A synchronous repaint handles no input, and the window system's backing
/// store sends the picture to the server at once. The toolkit's arithmetic
/// runs inside the guard so that it neither raises nor clears the model's errors.
void TPaintBox::ShowNow() {
  TFloatingPointGuard guard;
  WidgetOf(*this)->repaint();
  lastShown_ = std::chrono::steady_clock::now();
}
