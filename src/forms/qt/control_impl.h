// The Qt widget behind a control, for the layer's own code only.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "canvas.h"
#include "control.h"

struct TControl::TImpl {
  /// Owned by the control; its Qt parent is the window.
  QPointer<QWidget> Widget;
};

inline QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

/// The Qt widget of a control (for the layer and its tests).
inline QWidget* WidgetOf(TControl& control) { return control.Impl().Widget; }
inline const QWidget* WidgetOf(const TControl& control) { return control.Impl().Widget; }

/// A canvas's picture as a Qt image that borrows its pixels: valid while the
/// canvas lives and keeps its size.
QImage PictureOf(const TCanvas& canvas);
