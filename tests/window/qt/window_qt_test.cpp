// What only the Qt backend can be asked about, on the offscreen platform:
// the client area without a window manager's frame, the fonts Qt resolves
// the design's names to, the widgets' focus policies, the keys a button
// takes, the name window lists show, the buttons' faces and the message box's
// size.
#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "Unit1.h"
#include "backend.h"
#include "plot.h"
#include "window_fixture.h"

class TWindowQtTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;

 private slots:
  void initTestCase() {
    static int argc = 1;
    static char name[] = "window_qt_tests";
    static char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
  }

  void init() {
    form_ = std::make_unique<TForm1>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(WidgetOf(*form_)));
  }

  void cleanup() { form_.reset(); }

  void clientAreaInsideTheDesignsFrame() {
    // The outer bounds 757 x 571 less a frame of the design's era.
    QCOMPARE(form_->ClientWidth(), 749);
    QCOMPARE(form_->ClientHeight(), 544);
  }

  void fontsResolveToTheMetricCompatibleStandIns() {
    for (const auto& control : form_->Components()) {
      const QString family = QFontInfo(WidgetOf(*control)->font()).family();
      const bool times = control->Font().Name == "Times New Roman";
      QVERIFY2(family == (times ? "Liberation Serif" : "Liberation Sans"), qPrintable(family));
    }
  }

  void labelsAndTheDrawingAreaTakeNoFocus() {
    for (const auto& control : form_->Components()) {
      const bool passive = dynamic_cast<TLabel*>(control.get()) || dynamic_cast<TPaintBox*>(control.get());
      QCOMPARE(WidgetOf(*control)->focusPolicy() == Qt::NoFocus, passive);
    }
  }

  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("the keypad's Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space, as before") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }

  void enterPressesTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    UseLocale("ru_RU.UTF-8");
    form_->Button1->SetFocus();
    QWidget* start = WidgetOf(*form_->Button1);
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(CountPixels(form_->PaintBox1->Canvas(), PathColor), 332);
  }

  void theSeparatorComesFromTheVariablesInTheirOrder_data() {
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("numeric");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("separator");
    QTest::newRow("LC_ALL over the others") << QByteArray("ru_RU.UTF-8") << QByteArray("C") << QByteArray("C") << ",";
    QTest::newRow("LC_ALL's C over the others") << QByteArray("C") << QByteArray("ru_RU.UTF-8") << QByteArray() << ".";
    QTest::newRow("LC_NUMERIC over LANG") << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray("C") << ",";
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("ru_RU.UTF-8") << ",";
    QTest::newRow("none: C") << QByteArray() << QByteArray() << QByteArray() << ".";
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << ".";
    QTest::newRow("POSIX") << QByteArray() << QByteArray() << QByteArray("POSIX") << ".";
    QTest::newRow("Arabic, Egypt") << QByteArray("ar_EG.UTF-8") << QByteArray() << QByteArray() << "\u066b";
    QTest::newRow("a modifier") << QByteArray() << QByteArray("de_DE.UTF-8@euro") << QByteArray() << ",";
  }

  void theSeparatorComesFromTheVariablesInTheirOrder() {
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, numeric);
    QFETCH(QByteArray, lang);
    QFETCH(QString, separator);
    const std::pair<const char*, QByteArray> settings[] = {{"LC_ALL", all}, {"LC_NUMERIC", numeric}, {"LANG", lang}};
    for (const auto& [name, value] : settings) value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(QString::fromStdString(Application->DecimalSeparator()), separator);
    qunsetenv("LC_NUMERIC");
    qunsetenv("LANG");
  }

  void windowListsShowTheTitleNotTheCaption() {
    QCOMPARE(WidgetOf(*form_)->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(WidgetOf(*form_)->windowIconText(), QString::fromStdString(Application->Title()));
  }

  void buttonsHaveAFlatFaceOfTheButtonFaceColour() {
    // Below the caption, clear of the edges: the face as the style paints it.
    for (TButton* button : {form_->Button1, form_->Button2, form_->Button3}) {
      const QImage face = WidgetOf(*button)->grab().toImage();
      for (int x = 12; x < face.width() - 12; x += 7) {
        QCOMPARE(face.pixelColor(x, 6), QColor(240, 240, 240));
        QCOMPARE(face.pixelColor(x, face.height() - 7), QColor(240, 240, 240));
      }
    }
  }

  void messageBoxHoldsItsCaptionAndItsText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QStringLiteral("Floating point overflow.");
    QTest::newRow("a giant number") << QString(300, u'7');
    QTest::newRow("giant words") << QString(60, u'x') + u' ' + QString(240, u'y');
  }

  void messageBoxHoldsItsCaptionAndItsText() {
    QFETCH(QString, text);
    int boxWidth = 0, labelWidth = 0, widestLine = 0, captionWidth = 0;  // widestLine: of an unbreakable piece
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      boxWidth = box->width();
      labelWidth = label->width();
      const QFontMetrics metrics(label->font());
      // The label wraps at spaces; what lies between them and the box's breaks is unbreakable.
      static const QRegularExpression breaks(QStringLiteral("[ \u2028]"));
      for (const QString& piece : label->text().split(breaks))
        widestLine = std::max(widestLine, metrics.horizontalAdvance(piece));
      QFont bold = QApplication::font();
      bold.setBold(true);
      captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
      box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    // The program's own caption; a title bar also holds an icon and three buttons.
    ShowMessageBox("electron-capacitor", text.toStdString(), TBoxIcon::Error);
    QVERIFY(boxWidth > 0);
    QVERIFY2(boxWidth >= captionWidth + 100, qPrintable(QString("box %1, caption %2").arg(boxWidth).arg(captionWidth)));
    // A line of a run without spaces is never broken by the label: the box must.
    QVERIFY2(widestLine <= labelWidth,
             qPrintable(QString("a line of %1 in a label of %2").arg(widestLine).arg(labelWidth)));
  }
};

QTEST_MAIN(TWindowQtTest)
#include "window_qt_test.moc"
