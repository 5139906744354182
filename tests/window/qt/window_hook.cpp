// The window tests' hook on Qt: the offscreen platform, locales by name,
// Qt Test's waiting and keyboard, and the widgets' own grabs.
#include "window_hook.h"

#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "application.h"
#include "control_impl.h"

namespace {

/// The offscreen platform with one screen of 1280 x 1024, where the design's
/// place fits, as on the screens the window was made for (the platform's own
/// is 800 x 800, where the window is moved to stay on it).
void UseOffscreenScreen() {
  static const QString config = QDir::temp().filePath(QStringLiteral("electron-offscreen-screen.json"));
  // Written whole and renamed into place: test programs running side by
  // side read it while another writes it.
  QSaveFile file(config);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(R"({"screens": [{"name": "design", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
               R"( "logicalDpiX": 96, "logicalDpiY": 96}]})");
    file.commit();
  }
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
}

}  // namespace

void StartToolkit(int& argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") UseOffscreenScreen();
  Application->Initialize(argc, argv);
}

// The locales' own separators; the tests compile these locales (LOCPATH).
void UseDecimalSeparator(const std::string& separator) {
  const char* locale = separator == "." ? "C" : separator == "," ? "ru_RU.UTF-8" : "ar_EG.UTF-8";
  qputenv("LC_ALL", locale);
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

void ShowAndWait(TForm& form) {
  form.Show();
  if (!QTest::qWaitForWindowExposed(WidgetOf(form))) qWarning("the window was never exposed");
}

std::optional<TShownBox> ClickAndReadBox(TButton& button) {
  std::optional<TShownBox> shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // The text without the line breaks the box put into long runs to fit them.
    const QString text = box->text().remove(QChar(QChar::LineSeparator));
    shown = TShownBox{box->windowTitle().toStdString(), text.toStdString(), box->icon() == QMessageBox::Critical,
                      box->icon() == QMessageBox::Information, box->standardButtons() == QMessageBox::Ok};
    box->button(QMessageBox::Ok)->click();
  });
  poll.start(10);
  button.Click();
  return shown;
}

TShownPicture ShownPicture(TControl& control) {
  const QImage image = WidgetOf(control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  TShownPicture picture{image.width(), image.height(), {}};
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) picture.Pixels.push_back(line[x] & 0xFFFFFF);
  }
  return picture;
}

void PressTab(TForm&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

void PressEnter(TForm&, bool keypad) {
  QTest::keyClick(QApplication::focusWidget(), keypad ? Qt::Key_Enter : Qt::Key_Return,
                  keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

int PaintsDuring(TControl& control, const std::function<void()>& action) {
  struct TPaintCounter : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      Count += e->type() == QEvent::Paint;
      return false;
    }
  } counter;
  WidgetOf(control)->installEventFilter(&counter);
  action();
  WidgetOf(control)->removeEventFilter(&counter);
  return counter.Count;
}

void WhenLoopRuns(std::function<void()> action, int limitMs) {
  QTimer::singleShot(0, std::move(action));
  QTimer::singleShot(limitMs, [] { QCoreApplication::exit(1); });
}

bool BoxesKeepNul() { return true; }

std::size_t LongTextLength() { return 1 << 20; }
