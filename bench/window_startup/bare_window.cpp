// The yardstick for the window's start-up: a bare Qt program with the same
// controls in the same places, fonts and texts, and nothing else.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// Sizes are set in pixels, not points, so the text keeps its height whatever the screen's DPI.
QFont Font(const char* family, int pixels, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Declared after the application, so it is destroyed first, taking the child widgets it owns
  // with it.
  QWidget window;
  window.setWindowTitle(QStringLiteral("Form1"));
  window.move(170, 103);
  window.resize(749, 544);
  // Children without a font of their own inherit this one; here that is the line edits, since
  // labels and buttons each set theirs.
  window.setFont(Font("Liberation Sans", 11));
  const struct {
    const char* Text;
    int X, Y;
    QFont Font;
  } labels[] = {
      {"B", 96, 80, Font("Liberation Serif", 13, true)},
      {"Угол", 80, 176, Font("Liberation Serif", 15, true)},
      {"Vo", 88, 144, Font("Liberation Serif", 15, true)},
      {"U", 96, 112, Font("Liberation Serif", 15, true)},
      {"Ra=5 мм", 104, 248, Font("Liberation Serif", 16, true)},
      {"Rk=1 мм", 104, 216, Font("Liberation Serif", 16, true)},
      {"Движение электрона в цилиндрическом конденсаторе", 168, 24, Font("Liberation Sans", 20)},
      {"Тл", 184, 88, Font("Liberation Sans", 11)},
      {"В", 184, 120, Font("Liberation Sans", 11)},
      {"М/С", 184, 152, Font("Liberation Sans", 11)},
      {"Degrees", 184, 184, Font("Liberation Sans", 11)},
  };
  // The texts include Cyrillic, hence fromUtf8; fromLatin1 would turn each byte into a separate
  // character.
  for (const auto& l : labels) {
    auto* label = new QLabel(QString::fromUtf8(l.Text), &window);
    label->setFont(l.Font);
    label->move(l.X, l.Y);
  }
  const struct {
    const char* Text;
    int Y;
  } edits[] = {{"0,05", 80}, {"0", 176}, {"10", 144}, {"50", 112}};
  // Rows are 32 pixels apart and 21 high: the box at 80 ends before 101, leaving 11 pixels above
  // the one at 112.
  for (const auto& e : edits) (new QLineEdit(QString::fromLatin1(e.Text), &window))->setGeometry(120, e.Y, 57, 21);
  const struct {
    const char* Text;
    int Y;
    QFont Font;
  } buttons[] = {{"Start", 304, Font("Liberation Serif", 21)},
                 {"Clear", 360, Font("Liberation Sans", 19)},
                 {"Close", 416, Font("Liberation Sans", 19)}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.Text), &window);
    button->setFont(b.Font);
    button->setGeometry(56, b.Y, 161, 41);
  }
  (new QWidget(&window))->setGeometry(248, 64, 449, 425);
  // Shown only after the children exist: a child added to an already visible parent stays hidden
  // until shown itself.
  window.show();
  return app.exec();
}
