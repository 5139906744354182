// The application object over QApplication.
#include "application.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>

#include "backend.h"
#include "control_impl.h"
#include "desktop_session.h"
#include "font_qt.h"
#include "layer_constants.h"
#include "numbers_locale.h"
#include "regional.h"

namespace {

/// Watches for the system's announcement of new regional settings.
class TSettingsWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
      Application->ReadRegionalSettings();
    return false;
  }
};

/// The system colours' default values, so the toolkit's own drawing (button
/// faces, box backgrounds) matches the window.
QPalette SystemColours() {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Window, ToQColor(clBtnFace));
  palette.setColor(QPalette::Button, ToQColor(clBtnFace));
  palette.setColor(QPalette::Base, ToQColor(clWindow));
  palette.setColor(QPalette::WindowText, ToQColor(clWindowText));
  palette.setColor(QPalette::ButtonText, ToQColor(clWindowText));
  palette.setColor(QPalette::Text, ToQColor(clWindowText));
  return palette;
}

}  // namespace

struct TApplication::TImpl {
  int Argc = 0;
  std::unique_ptr<QApplication> Qt;
  TSettingsWatcher Watcher;
};

TApplication::TApplication() : impl_(std::make_unique<TImpl>()) {}

// Run shuts the toolkit down. Without it (or when the toolkit calls exit, as
// on a lost display) the toolkit and the forms would be torn down after main,
// when the toolkit's own statics are gone; they are left to the process's end.
TApplication::~TApplication() {
  if (impl_->Qt) {
    for (TOwnedForm& owned : forms_) static_cast<void>(owned.Form.release());
    static_cast<void>(impl_.release());
    return;
  }
  DestroyForms();
}

void TApplication::Initialize(int& argc, char** argv) {
  impl_->Argc = argc;
  if (!QApplication::instance()) RequireDesktopSession(argc, argv);
  StartReadingFonts();
  if (!QApplication::instance()) {
    const TToolkitStart watch(argc > 0 ? argv[0] : "");
    impl_->Qt = std::make_unique<QApplication>(impl_->Argc, argv);
  }
  InstallFontSubstitutes();
  // Flat button faces in the button-face colour, as the design's captions
  // (the pale Start) were drawn for; the style's gradients would hide them.
  if (QStyle* flat = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(flat);
  QApplication::setPalette(SystemColours());
  // Window lists match the window to the installed desktop entry of this name.
  QGuiApplication::setDesktopFileName(QString::fromStdString(Title()));
  QCoreApplication::instance()->installEventFilter(&impl_->Watcher);
  ReadRegionalSettings();
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  // The icon is decoded once the window is on its way to the screen; the
  // window system takes it for the window as soon as it is set.
  if (QFile::exists(":/MAINICON")) QApplication::setWindowIcon(QIcon(":/MAINICON"));
  QApplication::exec();
  DestroyForms();
  impl_->Qt.reset();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::ReadRegionalSettings() {
  // The toolkit's reading of the settings, so the window follows what the
  // desktop's other programs show.
  decimalSeparator_ = SingleCharacterOrDot(SystemNumbersLocale().decimalPoint().toStdString());
}

TColor ScreenColor(TColor color) { return color; }

TBounds AvailableScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {0, 0, 1 << 20, 1 << 20};
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

TScale LeastDesignScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  constexpr int per = 1000;  // the ratio to a thousandth
  const int ratio = screen ? int(std::lround(screen->devicePixelRatio() * per)) : per;
  return {per, std::max(ratio, 1)};
}

std::string ExecutableFileName() { return QCoreApplication::applicationFilePath().toStdString(); }

// Qt's coordinates are device-independent pixels: it scales for the screen itself.
int ScreenPixelsPerInch() { return DesignPixelsPerInch; }
