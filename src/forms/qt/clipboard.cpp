// The picture on Qt's clipboard as an image, which the window system offers
// in its image formats (image/png among them on X11), and as SVG beside it.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "control_impl.h"
#include "picture_backend.h"

void PutPictureOnClipboard(const TCanvas& picture, const std::string& svg) {
  auto data = std::make_unique<QMimeData>();
  // A copy: the clipboard keeps the image after the canvas has changed.
  data->setImageData(PictureOf(picture).copy());
  if (!svg.empty()) data->setData(QStringLiteral("image/svg+xml"), QByteArray(svg.data(), qsizetype(svg.size())));
  QGuiApplication::clipboard()->setMimeData(data.release());
}
