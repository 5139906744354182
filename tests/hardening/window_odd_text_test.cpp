// The odd texts typed into the window: Start shows the conversion's message
// (or runs with the value), and after each the window keeps its drawing and
// its boxes' texts and runs the next Start as usual. Through the widget
// layer and its backend's test hook, so on either toolkit.
#include <gtest/gtest.h>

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
#include "window_hook.h"

namespace {

constexpr int DefaultPathPixels = 332;

/// The short texts of the table and long ones a user might paste (a
/// megabyte where the toolkit's box takes it in reasonable time).
std::vector<TOddText> WindowTexts() {
  std::vector<TOddText> texts;
  for (TOddText& c : OddTexts())
    if (c.Text.size() < 1000) texts.push_back(std::move(c));
  const std::size_t length = LongTextLength();
  texts.push_back({"a long text of digits", std::string(length, '7'), ",", TOutcome::NotValid});
  texts.push_back({"a long text of spaces", std::string(length, ' '), ",", TOutcome::NotValid});
  // The box holds the whole text, so what lies beyond its first 32767
  // characters still counts.
  const std::string spaces(length / 2, ' '), zeros(length, '0');
  texts.push_back({"a number between two long runs of spaces", spaces + "5" + spaces, ",", TOutcome::Value, 5});
  texts.push_back({"a long run of zeros in the exponent", "1e" + zeros + "5", ",", TOutcome::Value, 100000});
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

/// Characters of a UTF-8 text: the bytes that start one.
std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

using TPicture = std::vector<std::uint32_t>;

class WindowOddTexts : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    ShowAndWait(*form_);
  }

  /// Start with the boxes' default values under `separator`; the drawing it leaves.
  TPicture StartDefaults(const std::string& separator) {
    UseDecimalSeparator(separator);
    SetBoxes("0" + separator + "05", "10");
    EXPECT_FALSE(ClickAndReadBox(*form_->Button1).has_value());
    EXPECT_EQ(DefaultPathPixels, CountPathPixels());
    return Picture();
  }

  void SetBoxes(const std::string& b, const std::string& vo) {
    form_->Edit1->SetText(b);
    form_->Edit2->SetText("50");
    form_->Edit6->SetText("0");
    form_->Edit7->SetText(vo);
  }

  TPicture Picture() {
    const TCanvas& area = form_->PaintBox1->Canvas();
    return TPicture(area.Bits(), area.Bits() + std::size_t(area.Width()) * std::size_t(area.Height()));
  }
  bool ShownAsDrawn() { return ShownPicture(*form_->PaintBox1).Pixels == Picture(); }
  int CountPathPixels() { return CountPixels(form_->PaintBox1->Canvas(), PathColor); }

  std::unique_ptr<TForm1> form_;
};

/// Each odd text goes into the Vo box, the last one converted, after a
/// default Start has drawn its path.
TEST_F(WindowOddTexts, ShowTheMessageOrRunAndStayUsable) {
  for (const TOddText& c : WindowTexts()) {
    SCOPED_TRACE(c.Name);
    const TPicture before = StartDefaults(c.Separator);
    form_->Edit7->SetText(c.Text);
    const std::string boxText = form_->Edit7->Text();
    const std::size_t nul = c.Text.find('\0');
    if (nul != std::string::npos && !BoxesKeepNul()) {
      EXPECT_EQ(c.Text.substr(0, nul), boxText) << "the box ends the text at the NUL";
      continue;
    }
    if (c.Text.size() < 1000) {
      EXPECT_TRUE(boxText == c.Text) << "the box holds what was typed";
    }
    const std::optional<TShownBox> box = ClickAndReadBox(*form_->Button1);
    if (c.Outcome == TOutcome::Value) {
      EXPECT_FALSE(box) << box->Text;
      EXPECT_GT(CountPathPixels(), 0);
    } else {
      ASSERT_TRUE(box);
      const std::string message =
          c.Outcome == TOutcome::Overflow ? "Floating point overflow" : NotAValidFloatMessage(boxText);
      EXPECT_TRUE(box->Text == ShortenedForDisplay(DisplayText(message)));
      EXPECT_LE(Characters(box->Text), MaxShownCharacters + 1);
      EXPECT_TRUE(Picture() == before) << "the drawing stays";
      EXPECT_TRUE(ShownAsDrawn());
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
    UseDecimalSeparator(c.Separator);
    SetBoxes("0" + c.Separator + "05", c.Text);
    EXPECT_FALSE(ClickAndReadBox(*form_->Button1).has_value());
    const TPicture odd = Picture();
    form_->Button2->Click();
    const std::string plain = Plain(c.Value, c.Separator);
    form_->Edit7->SetText(plain);
    EXPECT_FALSE(ClickAndReadBox(*form_->Button1).has_value());
    EXPECT_TRUE(Picture() == odd) << plain;
  }
}

}  // namespace
