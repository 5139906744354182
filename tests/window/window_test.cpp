// The main window on the offscreen platform: its layout, the three commands,
// the error display and start-up's focus.
#include <QFontInfo>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <memory>

#include "Unit1.h"
#include "form_description.h"
#include "plot.h"
#include "window_fixture.h"

namespace {

constexpr TColor Background = clBtnFace;
constexpr int DefaultPathPixels = 332;

}  // namespace

class TWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;

  TCanvas& Area() { return form_->PaintBox1->Canvas(); }
  void SetBoxes(const char* b, const char* u, const char* angle, const char* vo) {
    form_->Edit1->SetText(b);
    form_->Edit2->SetText(u);
    form_->Edit6->SetText(angle);
    form_->Edit7->SetText(vo);
  }
  void Start() { QVERIFY(!ClickAndReadBox(*form_->Button1)); }

 private slots:
  void initTestCase() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
  }

  void init() {
    UseLocale("ru_RU.UTF-8");
    QCOMPARE(Application->DecimalSeparator(), std::string(","));
    form_ = std::make_unique<TForm1>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(WidgetOf(*form_)));
  }

  void cleanup() { form_.reset(); }

  void window() {
    QCOMPARE(form_->Caption(), std::string("Form1"));
    // The outer bounds 170, 103, 757 x 571 less a frame of the design's era.
    QCOMPARE(form_->Left(), 170);
    QCOMPARE(form_->Top(), 103);
    QCOMPARE(form_->Color(), clBtnFace);
    QCOMPARE(form_->Font(), (TFont{"MS Sans Serif", -11, 0, clMenuText, DEFAULT_CHARSET}));
    // The stand-in font keeps the design's text height, so nothing is scaled.
    QCOMPARE(TextExtent(form_->Font(), "0").Height, 13);
    QCOMPARE(form_->ClientWidth(), 749);
    QCOMPARE(form_->ClientHeight(), 544);
  }

  void layout_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("slack");  // labels size to the stand-in font's extent
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");  // empty: the window's font
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<uint>("color");
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("tabOrder");
    const QString times = "Times New Roman", sans = "MS Sans Serif";
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    row("Label1") << "TLabel" << 96 << 80 << 9 << 15 << 1 << "B" << times << -13 << true << clWindowText << 204 << -1;
    row("PaintBox1") << "TPaintBox" << 248 << 64 << 449 << 425 << 0 << "" << sans << -20 << false << clMenuText << 1 << -1;
    row("Label6") << "TLabel" << 80 << 176 << 34 << 17 << 2 << "Угол" << times << -15 << true << clMenuText << 204 << -1;
    row("Label7") << "TLabel" << 88 << 144 << 18 << 17 << 1 << "Vo" << times << -15 << true << clWindowText << 204 << -1;
    row("Label2") << "TLabel" << 96 << 112 << 11 << 17 << 1 << "U" << times << -15 << true << clWindowText << 204 << -1;
    // Its stored height, 25, is more than its font gives (Label4's 19 with the same font).
    row("Label3") << "TLabel" << 104 << 248 << 63 << 25 << 6 << "Ra=5 мм" << times << -16 << true << clWindowText << 204 << -1;
    row("Label4") << "TLabel" << 104 << 216 << 64 << 19 << 1 << "Rk=1 мм" << times << -16 << true << clWindowText << 204 << -1;
    row("Label5") << "TLabel" << 168 << 24 << 498 << 24 << 8 << "Движение электрона в цилиндрическом конденсаторе"
                  << sans << -20 << false << clGradientActiveCaption << 1 << -1;
    row("Label8") << "TLabel" << 184 << 88 << 13 << 13 << 1 << "Тл" << "" << -11 << false << clMenuText << 1 << -1;
    row("Label9") << "TLabel" << 184 << 120 << 7 << 13 << 1 << "В" << "" << -11 << false << clMenuText << 1 << -1;
    row("Label10") << "TLabel" << 184 << 152 << 21 << 13 << 1 << "М/С" << "" << -11 << false << clMenuText << 1 << -1;
    row("Label11") << "TLabel" << 184 << 184 << 40 << 13 << 2 << "Degrees" << "" << -11 << false << clMenuText << 1 << -1;
    row("Edit1") << "TEdit" << 120 << 80 << 57 << 21 << 0 << "0,05" << "" << -11 << false << clMenuText << 1 << 0;
    row("Button1") << "TButton" << 56 << 304 << 161 << 41 << 0 << "Start" << times << -21 << false << cl3DLight << 0 << 1;
    row("Button2") << "TButton" << 56 << 360 << 161 << 41 << 0 << "Clear" << sans << -19 << false << clWindowText << 1 << 2;
    row("Button3") << "TButton" << 56 << 416 << 161 << 41 << 0 << "Close" << sans << -19 << false << clWindowText << 1 << 3;
    row("Edit6") << "TEdit" << 120 << 176 << 57 << 21 << 0 << "0" << "" << -11 << false << clMenuText << 1 << 4;
    row("Edit7") << "TEdit" << 120 << 144 << 57 << 21 << 0 << "10" << "" << -11 << false << clMenuText << 1 << 5;
    row("Edit2") << "TEdit" << 120 << 112 << 57 << 21 << 0 << "50" << sans << -15 << false << clWindowText << 1 << 6;
  }

  void layout() {
    QFETCH(QString, cls);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, slack);
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(int, fontHeight);
    QFETCH(bool, bold);
    QFETCH(uint, color);
    QFETCH(int, charset);
    QFETCH(int, tabOrder);
    TControl* control = form_->FindComponent(QTest::currentDataTag());
    QVERIFY(control);
    QCOMPARE(QString(control->ClassName()), cls);
    QCOMPARE(control->Left(), left);
    QCOMPARE(control->Top(), top);
    QVERIFY2(std::abs(control->Width() - width) <= slack, qPrintable(QString::number(control->Width())));
    QVERIFY2(std::abs(control->Height() - height) <= slack, qPrintable(QString::number(control->Height())));
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      QCOMPARE(QString::fromStdString(label->Caption()), text);
      QCOMPARE(control->Width(), TextExtent(control->Font(), label->Caption()).Width);
    }
    if (auto* edit = dynamic_cast<TEdit*>(control)) QCOMPARE(QString::fromStdString(edit->Text()), text);
    if (auto* button = dynamic_cast<TButton*>(control)) QCOMPARE(QString::fromStdString(button->Caption()), text);
    QCOMPARE(control->ParentFont(), font.isEmpty());
    const TFont& f = control->Font();
    QCOMPARE(QString::fromStdString(f.Name), font.isEmpty() ? QString("MS Sans Serif") : font);
    QCOMPARE(f.Height, fontHeight);
    QCOMPARE(bool(f.Style & fsBold), bold);
    QCOMPARE(f.Color, TColor(color));
    QCOMPARE(int(f.Charset), charset);
    QCOMPARE(control->TabOrder(), tabOrder);
    // The original names resolve to the metric-compatible stand-ins.
    const QString family = QFontInfo(WidgetOf(*control)->font()).family();
    QCOMPARE(family, f.Name == "Times New Roman" ? QString("Liberation Serif") : QString("Liberation Sans"));
  }

  void controlsInCreationOrder() {
    QStringList names;
    for (const auto& control : form_->Components()) names << QString::fromStdString(control->Name());
    QCOMPARE(names.join(' '), QString("Label1 PaintBox1 Label6 Label7 Label2 Label3 Label4 Label5 Label8 Label9 "
                                      "Label10 Label11 Edit1 Button1 Button2 Button3 Edit6 Edit7 Edit2"));
  }

  void focusStartsInEdit1AndFollowsTabOrder() {
    QApplication::setActiveWindow(WidgetOf(*form_));
    QVERIFY(QTest::qWaitForWindowActive(WidgetOf(*form_)));
    QVERIFY(form_->Edit1->Focused());
    QCOMPARE(form_->Edit1->SelText(), std::string("0,05"));
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited.join(' '), QString("Button1 Button2 Button3 Edit6 Edit7 Edit2 Edit1"));
    for (const auto& control : form_->Components())
      if (dynamic_cast<TLabel*>(control.get()) || dynamic_cast<TPaintBox*>(control.get()))
        QCOMPARE(WidgetOf(*control)->focusPolicy(), Qt::NoFocus);
  }

  void startWithDefaults() {
    QTest::mouseClick(WidgetOf(*form_->Button1), Qt::LeftButton);
    const TCanvas& area = Area();
    QCOMPARE(area.GetPixel(271, 13), PathColor);  // the last pixel
    QCOMPARE(area.GetPixel(240, 200), PathColor);  // the start on the cathode
    QCOMPARE(CountPixels(area, PathColor), DefaultPathPixels);
    // The electrodes: black outlines filled with the window's colour.
    for (auto [x, y] : {std::pair{0, 200}, {200, 0}, {399, 200}, {200, 399}, {160, 200}, {200, 160}})
      QCOMPARE(area.GetPixel(x, y), clBlack);
    QCOMPARE(area.GetPixel(200, 200), Background);
    QCOMPARE(area.GetPixel(100, 300), Background);
    QCOMPARE(area.GetPixel(400, 200), Background);  // right edge of the box not painted
    QVERIFY(SameAsCanvas(OnScreen(*form_->PaintBox1), area));
  }

  void errors_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("boxes");  // B, U, Angle, Vo
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("electrodes");  // drawn before the error
    const QString notValid = "'%1' is not a valid floating point value.";
    QTest::newRow("default under '.'") << "C" << QStringList{"0,05", "50", "0", "10"} << notValid.arg("0,05") << false;
    QTest::newRow("all four bad") << "ru_RU.UTF-8" << QStringList{"b", "u", "a", "v"} << notValid.arg("b") << false;
    QTest::newRow("U before Angle") << "ru_RU.UTF-8" << QStringList{"0", "u", "a", "v"} << notValid.arg("u") << false;
    QTest::newRow("Angle before Vo") << "ru_RU.UTF-8" << QStringList{"0", "1", "a", "v"} << notValid.arg("a") << false;
    QTest::newRow("Vo last") << "ru_RU.UTF-8" << QStringList{"0", "1", "0", "v"} << notValid.arg("v") << false;
    QTest::newRow("empty box") << "ru_RU.UTF-8" << QStringList{"0,05", "", "0", "10"} << notValid.arg("") << false;
    QTest::newRow("markup shown as typed") << "ru_RU.UTF-8" << QStringList{"<b>1</b>", "50", "0", "10"}
                                           << notValid.arg("<b>1</b>") << false;
    QTest::newRow("1e400") << "ru_RU.UTF-8" << QStringList{"0,05", "1e400", "0", "10"} << "Floating point overflow."
                           << false;
    QTest::newRow("1e400 after a bad box") << "ru_RU.UTF-8" << QStringList{"x", "1e400", "0", "10"}
                                           << notValid.arg("x") << false;
    QTest::newRow("overflow in the run") << "ru_RU.UTF-8" << QStringList{"1e306", "50", "0", "10"}
                                         << "Floating point overflow." << true;
  }

  void errors() {
    QFETCH(QString, locale);
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    QFETCH(bool, electrodes);
    UseLocale(locale.toLatin1());
    SetBoxes(qPrintable(boxes[0]), qPrintable(boxes[1]), qPrintable(boxes[2]), qPrintable(boxes[3]));
    const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button1);
    QVERIFY(box);
    QCOMPARE(box->Text, message);
    QCOMPARE(box->Caption, QString::fromStdString(Application->Title()));
    QCOMPARE(box->Icon, QMessageBox::Critical);
    QCOMPARE(box->Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(CountPixels(Area(), PathColor), 0);
    QCOMPARE(Area().GetPixel(0, 200), electrodes ? clBlack : Background);
    QCOMPARE(QString::fromStdString(form_->Edit2->Text()), boxes[1]);  // the boxes keep their texts
  }

  void anyHandlerErrorReachesTheDisplay() {
    // Whatever a handler throws is shown and stays out of the event loop.
    const std::pair<std::function<void()>, QString> cases[] = {
        {[] { throw EZeroDivide(); }, "Floating point division by zero."},
        {[] { throw std::runtime_error("disk full"); }, "disk full."},
        {[] { throw 42; }, "Unknown exception."},
    };
    for (const auto& entry : cases) {
      form_->Button2->OnClick = [&entry](TObject*) { entry.first(); };
      const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button2);
      QVERIFY(box);
      QCOMPARE(box->Text, entry.second);
    }
  }

  void usableAfterAnError() {
    Start();
    form_->Edit7->SetText("ten");
    QVERIFY(ClickAndReadBox(*form_->Button1));
    QCOMPARE(CountPixels(Area(), PathColor), DefaultPathPixels);  // the drawing stays
    QVERIFY(SameAsCanvas(OnScreen(*form_->PaintBox1), Area()));
    QCOMPARE(form_->Edit7->Text(), std::string("ten"));
    form_->Edit7->SetText("10");
    Start();
    QCOMPARE(CountPixels(Area(), PathColor), DefaultPathPixels);
  }

  void separatorFollowsTheSettings() {
    UseLocale("C");
    QCOMPARE(Application->DecimalSeparator(), std::string("."));
    SetBoxes("0.05", "50", "0", "10");
    Start();
    QCOMPARE(CountPixels(Area(), PathColor), DefaultPathPixels);
  }

  void clearWipesTheDrawing() {
    Start();
    form_->Button2->Click();
    QCOMPARE(CountPixels(Area(), Background), Area().Width() * Area().Height());
    QVERIFY(SameAsCanvas(OnScreen(*form_->PaintBox1), Area()));
    QCOMPARE(form_->Edit1->Text(), std::string("0,05"));
    form_->Button2->Click();  // on an empty area
    QCOMPARE(CountPixels(Area(), Background), Area().Width() * Area().Height());
    Start();
    QCOMPARE(CountPixels(Area(), PathColor), DefaultPathPixels);
  }

  void secondStartLeavesOnlyTheSecondPath() {
    form_->Edit1->SetText("0,1");  // curls back inside the anode, a path of its own
    Start();
    QVERIFY(Area().GetPixel(240, 150) != PathColor);
    QVERIFY(CountPixels(Area(), PathColor) > 161);
    form_->Edit1->SetText("0");  // B = 0: a straight line along row 200
    Start();
    QCOMPARE(CountPixels(Area(), PathColor), 161);
    for (int x = 240; x <= 400; ++x) QCOMPARE(Area().GetPixel(x, 200), PathColor);
  }

  void drawingSurvivesHideAndShow() {
    Start();
    form_->Hide();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(WidgetOf(*form_)));
    QVERIFY(SameAsCanvas(OnScreen(*form_->PaintBox1), Area()));
    QCOMPARE(CountPixels(Area(), PathColor), DefaultPathPixels);
  }

  void pathShownDuringALongRun() {
    // Nothing moves and the pass bound ends the run: long enough for several
    // intermediate showings, which can only be the run's own repaints.
    SetBoxes("0,05", "0", "0", "0");
    int paints = 0;
    struct TPaintCounter : QObject {
      int& Count;
      explicit TPaintCounter(int& count) : Count(count) {}
      bool eventFilter(QObject*, QEvent* e) override {
        Count += e->type() == QEvent::Paint;
        return false;
      }
    } counter(paints);
    WidgetOf(*form_->PaintBox1)->installEventFilter(&counter);
    Start();
    WidgetOf(*form_->PaintBox1)->removeEventFilter(&counter);
    QVERIFY2(paints >= 2, qPrintable(QString::number(paints)));
    QCOMPARE(CountPixels(Area(), PathColor), 1);
  }

  void scaledForAnotherTextHeight() {
    // A window font of 16-pixel text height on a layout designed for 13.
    struct TScaledForm : TForm {
      TEdit* Edit1 = nullptr;
      TScaledForm() : TForm("Scaled") {
        static const TControlRow<TScaledForm> rows[] = {
            {&TScaledForm::Edit1, "Edit1", {130, 26, 65, 13}, "x", std::nullopt, 0}};
        LoadForm(*this, {"Scaled", {0, 0, 400, 300}, clBtnFace, {"MS Sans Serif", -14}, 13},
                 std::span<const TControlRow<TScaledForm>>(rows));
      }
    } scaled;
    const int textHeight = TextExtent({"MS Sans Serif", -14}, "0").Height;
    QVERIFY(textHeight != 13);
    auto expect = [&](int v) { return (v * textHeight + 6) / 13; };
    QCOMPARE(scaled.Edit1->Left(), expect(130));
    QCOMPARE(scaled.Edit1->Width(), expect(65));
    QCOMPARE(scaled.Edit1->Font().Height, -expect(14));
    QCOMPARE(scaled.Width(), expect(400));
  }

  void titleFromFileName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/electron-capacitor" << "electron-capacitor";
    QTest::newRow("Windows") << "C:\\Program Files\\Electron.Capacitor.EXE" << "Electron";
    QTest::newRow("capitals") << "PROJECT1.EXE" << "Project1";
    QTest::newRow("Cyrillic") << "/opt/ЭЛЕКТРОН.exe" << "Электрон";
    QTest::newRow("one letter") << "/x" << "x";
  }

  void titleFromFileName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(TitleFromFileName(path.toStdString())), title);
  }

  void shortenedForDisplay_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString head(150, QChar('1')), tail(150, QChar('2'));
    QTest::newRow("short") << "'abc' is not a valid floating point value."
                           << "'abc' is not a valid floating point value.";
    QTest::newRow("at the limit") << head + tail << head + tail;
    QTest::newRow("one more") << head + "x" + tail << head + QChar(0x2026) + tail;
    QTest::newRow("a megabyte") << head + QString(1 << 20, QChar(' ')) + tail
                                << head + QChar(0x2026) + tail;
    const QString cyrillic(200, QChar(0x0416));
    QTest::newRow("Cyrillic, by characters") << cyrillic + cyrillic
                                             << cyrillic.left(150) + QChar(0x2026) + cyrillic.left(150);
  }

  void shortenedForDisplay() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(ShortenedForDisplay(text.toStdString())), shown);
  }

  // Last: it runs the application's event loop and destroys its forms.
  void closeEndsTheProgram() {
    cleanup();
    Application->CreateForm(Form1);
    bool clicked = false;
    QTimer::singleShot(100, [&] {
      clicked = true;
      Form1->Button3->Click();
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });  // a hang fails, not blocks
    Application->Run();
    QVERIFY(clicked);
    QCOMPARE(Form1, nullptr);
  }
};

QTEST_MAIN(TWindowTest)
#include "window_test.moc"
