// The window tests' hook on Qt: the offscreen platform, locales by name,
// Qt Test's waiting and keyboard, and the widgets' own grabs.
#include "window_hook.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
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

TShownPicture PictureOf(const QImage& shown) {
  const QImage image = shown.convertToFormat(QImage::Format_RGB32);
  TShownPicture picture{image.width(), image.height(), {}};
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) picture.Pixels.push_back(line[x] & 0xFFFFFF);
  }
  return picture;
}

/// What the box shows; the text without the line breaks the box put into
/// long runs to fit them. Closed with OK.
TShownBox ReadAndClose(QMessageBox& box) {
  const QString text = box.text().remove(QChar(QChar::LineSeparator));
  TShownBox shown{
      box.windowTitle().toStdString(),          text.toStdString(),
      box.icon() == QMessageBox::Critical,      box.icon() == QMessageBox::Information,
      box.standardButtons() == QMessageBox::Ok, box.standardButtons() == (QMessageBox::Yes | QMessageBox::No)};
  box.button(shown.Question ? QMessageBox::No : QMessageBox::Ok)->click();
  return shown;
}

/// Plays the user's part in an open context menu: reads its items and
/// chooses `item` by the keyboard, or closes the menu with Escape.
void Choose(QMenu& menu, const std::string& item, TMenuVisit& visit) {
  QAction* chosen = nullptr;
  for (QAction* action : menu.actions()) {
    visit.Items.push_back(action->text().toStdString());
    visit.Enabled.push_back(action->isEnabled());
    if (action->text().toStdString() == item) chosen = action;
  }
  if (!chosen) {
    QTest::keyClick(&menu, Qt::Key_Escape);
    return;
  }
  menu.setActiveAction(chosen);
  QTest::keyClick(&menu, Qt::Key_Return);
}

/// Plays the user's part in the save dialog: the name typed and accepted.
void Answer(QFileDialog& dialog, const std::string& fileName, const std::string& fileType, TMenuVisit& visit) {
  visit.Dialog = true;
  visit.DialogTitle = dialog.windowTitle().toStdString();
  visit.DialogType = dialog.selectedNameFilter().toStdString();
  for (const QString& filter : dialog.nameFilters()) {
    visit.DialogTypes.push_back(filter.toStdString());
    if (!fileType.empty() && filter.startsWith(QString::fromStdString(fileType))) dialog.selectNameFilter(filter);
  }
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (name) visit.DialogName = name->text().toStdString();
  if (fileName.empty()) {
    dialog.reject();
    return;
  }
  // Typed into the name box, as the user does; Qt's own dialog names it so.
  if (name) name->setText(QString::fromStdString(fileName));
  else dialog.selectFile(QString::fromStdString(fileName));
  static_cast<QDialog&>(dialog).accept();  // as its Save button does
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
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) shown = ReadAndClose(*box);
  });
  poll.start(10);
  button.Click();
  return shown;
}

TShownPicture ShownPicture(TControl& control) { return PictureOf(WidgetOf(control)->grab().toImage()); }

TMenuVisit VisitPictureMenu(TControl& control, TMenuWay way, const std::string& item, const std::string& fileName,
                            const std::string& fileType) {
  TMenuVisit visit;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return Choose(*menu, item, visit);
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !visit.Dialog)
      return Answer(*dialog, fileName, fileType, visit);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) visit.Box = ReadAndClose(*box);
  });
  poll.start(10);
  QWidget* widget = WidgetOf(control);
  switch (way) {
    case TMenuWay::RightClick: {
      // Qt Test's click reaches the widget without the window system, which
      // would follow the right button's press with the menu's event.
      const QPoint centre = widget->rect().center();
      QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, centre);
      QContextMenuEvent menu(QContextMenuEvent::Mouse, centre, widget->mapToGlobal(centre));
      QApplication::sendEvent(widget, &menu);
      QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, centre);
      break;
    }
    case TMenuWay::MenuKey:
      QTest::keyClick(widget, Qt::Key_Menu);
      break;
    case TMenuWay::ShiftF10:
      QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
      break;
  }
  return visit;
}

/// The form's control with the keyboard focus. Asked of the form, not of
/// the application: just after a menu closes, the window may not be active
/// again yet (seen with test programs running side by side), and the
/// application then has no focus widget.
QWidget* Focused(TForm& form) {
  QWidget* window = WidgetOf(form);
  QWidget* focused = window->focusWidget();
  return focused ? focused : window;
}

void PressCopy(TForm& form) { QTest::keyClick(Focused(form), Qt::Key_C, Qt::ControlModifier); }

std::optional<TShownPicture> ClipboardPicture() {
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return std::nullopt;
  return PictureOf(image);
}

std::string ClipboardSvg() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data ? data->data(QStringLiteral("image/svg+xml")).toStdString() : std::string();
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }
void SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

void PressTab(TForm& form) { QTest::keyClick(Focused(form), Qt::Key_Tab); }

void PressEnter(TForm& form, bool keypad) {
  QTest::keyClick(Focused(form), keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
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

bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) QTest::qWait(10);
  return done();
}

void WhenLoopRuns(std::function<void()> action, int limitMs) {
  QTimer::singleShot(0, std::move(action));
  QTimer::singleShot(limitMs, [] { QCoreApplication::exit(1); });
}

TAccessibleText AccessibleText(TControl& control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(WidgetOf(control));
  if (!face) return {};
  return {face->text(QAccessible::Name).toStdString(), face->text(QAccessible::Description).toStdString()};
}

bool BoxesKeepNul() { return true; }

std::size_t LongTextLength() { return 1 << 20; }
