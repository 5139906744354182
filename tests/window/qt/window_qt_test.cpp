// What only the Qt backend can be asked about, on the offscreen platform:
// the client area without a window manager's frame, the fonts Qt resolves
// the design's names to, and the widgets' focus policies.
#include <QFontInfo>
#include <QTest>

#include "Unit1.h"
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
};

QTEST_MAIN(TWindowQtTest)
#include "window_qt_test.moc"
