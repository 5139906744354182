// The paint box over a QWidget that copies its canvas's image when it paints,
// as Qt's Scribble example does; on a scaled screen the picture stretched
// by the layer's rule, drawn pixel for pixel of the screen.
#include "paint_box.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>

#include "context_menu.h"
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
    // The area's size in the screen's pixels, whatever Qt's scale.
    const qreal ratio = devicePixelRatioF();
    const QSize screen = (QSizeF(size()) * ratio).toSize();
    QImage picture(reinterpret_cast<const uchar*>(box_.ScreenPixels(screen.width(), screen.height())), screen.width(),
                   screen.height(), qsizetype(screen.width()) * 4, QImage::Format_RGB32);
    if (ratio == 1.0) {
      const QRect dirty = event->rect();
      painter.drawImage(dirty, picture, dirty);
      return;
    }
    // An image of the screen's own ratio is copied without a second stretch.
    picture.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, 0), picture);
  }

  void contextMenuEvent(QContextMenuEvent* event) override { ShowPictureMenu(box_, event->globalPos()); }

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
