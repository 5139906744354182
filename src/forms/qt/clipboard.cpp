// The picture on Qt's clipboard as an image, which the window system offers
// in its image formats (image/png among them on X11).
#include <QClipboard>
#include <QGuiApplication>

#include "control_impl.h"
#include "picture_backend.h"

void PutPictureOnClipboard(const TCanvas& picture) {
  // A copy: the clipboard keeps the image after the canvas has changed.
  QGuiApplication::clipboard()->setImage(PictureOf(picture).copy());
}
