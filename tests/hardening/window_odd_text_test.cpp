// The odd texts typed into the window: Start shows the conversion's message
// (or runs with the value), and after each the window keeps its drawing and
// its boxes' texts and runs the next Start as usual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "errors.h"
#include "odd_texts.h"
#include "plot.h"
#include "str_to_float.h"
#include "window_fixture.h"

namespace {

constexpr int DefaultPathPixels = 332;
constexpr std::size_t Megabyte = 1 << 20;

const char* LocaleFor(const std::string& separator) {
  if (separator == ".") return "C";
  if (separator == ",") return "ru_RU.UTF-8";
  return "ar_EG.UTF-8";  // the Arabic decimal separator
}

/// The short texts of the table and megabytes a user might paste.
std::vector<TOddText> WindowTexts() {
  std::vector<TOddText> texts;
  for (TOddText& c : OddTexts())
    if (c.Text.size() < 1000) texts.push_back(std::move(c));
  texts.push_back({"a megabyte of digits", std::string(Megabyte, '7'), ",", TOutcome::NotValid});
  texts.push_back({"a megabyte of spaces", std::string(Megabyte, ' '), ",", TOutcome::NotValid});
  // The box holds the whole text, so what lies beyond its first 32767
  // characters still counts.
  const std::string spaces(Megabyte, ' '), zeros(Megabyte, '0');
  texts.push_back({"a number between two megabytes of spaces", spaces + "5" + spaces, ",",
                   TOutcome::Value, 5});
  texts.push_back({"a megabyte of zeros in the exponent", "1e" + zeros + "5", ",",
                   TOutcome::Value, 100000});
  return texts;
}

/// `value` with 17 significant digits and `separator`.
std::string Plain(double value, const std::string& separator) {
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.17g", value);
  std::string text = printed;
  if (const std::size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, separator);
  return text;
}

class WindowOddTexts : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->Show();
  }

  /// Start with the boxes' default values under `separator`; the drawing it leaves.
  QImage StartDefaults(const std::string& separator) {
    UseLocale(LocaleFor(separator));
    SetBoxes("0" + separator + "05", "10");
    EXPECT_FALSE(ClickAndReadBox(*form_->Button1));
    EXPECT_EQ(DefaultPathPixels, CountPixels(Area(), PathColor));
    return PictureOf(Area()).copy();
  }

  void SetBoxes(const std::string& b, const std::string& vo) {
    form_->Edit1->SetText(b);
    form_->Edit2->SetText("50");
    form_->Edit6->SetText("0");
    form_->Edit7->SetText(vo);
  }

  TCanvas& Area() { return form_->PaintBox1->Canvas(); }
  std::unique_ptr<TForm1> form_;
};

/// Each odd text goes into the Vo box, the last one converted, after a
/// default Start has drawn its path.
TEST_F(WindowOddTexts, ShowTheMessageOrRunAndStayUsable) {
  for (const TOddText& c : WindowTexts()) {
    SCOPED_TRACE(c.Name);
    const QImage before = StartDefaults(c.Separator);
    form_->Edit7->SetText(c.Text);
    const std::string boxText = form_->Edit7->Text();
    if (c.Text.size() < 1000) {
      EXPECT_TRUE(boxText == c.Text) << "the box holds what was typed";
    }
    const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button1);
    if (c.Outcome == TOutcome::Value) {
      EXPECT_FALSE(box) << box->Text.toStdString();
      EXPECT_GT(CountPixels(Area(), PathColor), 0);
    } else {
      ASSERT_TRUE(box);
      const std::string message = c.Outcome == TOutcome::Overflow
                                      ? "Floating point overflow"
                                      : NotAValidFloatMessage(boxText);
      EXPECT_TRUE(box->Text == QString::fromStdString(ShortenedForDisplay(DisplayText(message))));
      EXPECT_LE(box->Text.size(), qsizetype(MaxShownCharacters + 1));
      EXPECT_TRUE(PictureOf(Area()) == before) << "the drawing stays";
      EXPECT_TRUE(SameAsCanvas(OnScreen(*form_->PaintBox1), Area()));
    }
    EXPECT_TRUE(form_->Edit7->Text() == boxText) << "the box keeps its text";
    StartDefaults(c.Separator);  // the window works as before
  }
}

/// A value typed oddly draws the same path as the same value typed plainly.
TEST_F(WindowOddTexts, AValueDrawsAsItsPlainForm) {
  for (const TOddText& c : WindowTexts()) {
    if (c.Outcome != TOutcome::Value) continue;
    SCOPED_TRACE(c.Name);
    UseLocale(LocaleFor(c.Separator));
    SetBoxes("0" + c.Separator + "05", c.Text);
    EXPECT_FALSE(ClickAndReadBox(*form_->Button1));
    const QImage odd = PictureOf(Area()).copy();
    form_->Button2->Click();
    const std::string plain = Plain(c.Value, c.Separator);
    form_->Edit7->SetText(plain);
    EXPECT_FALSE(ClickAndReadBox(*form_->Button1));
    EXPECT_TRUE(PictureOf(Area()) == odd) << plain;
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication toolkit(argc, argv);
  Application->Initialize(argc, argv);
  return RUN_ALL_TESTS();
}
