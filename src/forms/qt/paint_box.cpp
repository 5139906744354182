// The paint box over a QWidget that copies its canvas's image when it paints,
// as Qt's Scribble example does.
#include "paint_box.h"

#include <QPaintEvent>
#include <QPainter>

#include "control_impl.h"
#include "form.h"

namespace {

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
