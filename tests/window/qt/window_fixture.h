// Helpers for driving the main window in tests: regional settings, the
// message box a click raises, and the picture of the drawing area.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <string>

#include "application.h"
#include "canvas.h"
#include "colors.h"
#include "control_impl.h"

/// Switches the numbers' locale and announces it as the system would.
inline void UseLocale(const char* locale) {
  qputenv("LC_ALL", locale);
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

/// What a message box showed.
struct TShownBox {
  QString Caption, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
};

/// Clicks `button`; a message box it opens is read and closed with OK.
inline std::optional<TShownBox> ClickAndReadBox(TButton& button) {
  std::optional<TShownBox> shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = TShownBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    box->button(QMessageBox::Ok)->click();
  });
  poll.start(10);
  button.Click();
  return shown;
}

/// The drawing area as the screen shows it: the widget painted afresh.
inline QImage OnScreen(TControl& area) {
  return WidgetOf(area)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline bool SameAsCanvas(const QImage& shown, const TCanvas& canvas) {
  return shown == PictureOf(canvas);
}
