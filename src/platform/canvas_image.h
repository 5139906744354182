// The Qt image behind a canvas, for the layer's own widgets only.
#pragma once

#include <QImage>

#include "canvas.h"

struct TCanvas::TImage {
  QImage Picture;
};
