// A caption's lines: paragraphs on lines of their own, wrapped at spaces to
// what the band's width holds, and cut where the band ends.
#include "svg_caption.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptionLayout, WrapsEachParagraphAtSpacesWithinTheBand) {
  const std::string fifty(50, 'x');
  const struct {
    std::vector<std::string> Paragraphs;
    std::vector<std::string> Lines;
  } cases[] = {
      {{"B 0.05 T, U 50 V", "passed the anode"}, {"B 0.05 T, U 50 V", "passed the anode"}},
      {{fifty + " ab"}, {fifty, "ab"}},                                       // 53 characters: the word moves down
      {{fifty + " a"}, {fifty + " a"}},                                       // 52: still one line
      {{"a  b "}, {"a b"}},                                                   // no empty words
      {{std::string(60, 'y')}, {std::string(52, 'y'), std::string(8, 'y')}},  // a word too long for a line
      {{"", "x"}, {"x"}},
      {{"1", "2", "3", "4", "5"}, {"1", "2", "3", "4..."}},  // the band's four lines, then cut
      {{"1", "2", "3", std::string(52, 'z') + " more"}, {"1", "2", "3", std::string(49, 'z') + "..."}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Lines, CaptionLayout(c.Paragraphs)) << c.Paragraphs.front();
}

TEST(SvgCaption, EscapesItsTextAndStartsALineBelowTheBandsTop) {
  EXPECT_EQ(
      "<text class=\"caption\" x=\"8\" y=\"443\" font-family=\"sans-serif\" font-size=\"14\">a &lt; b &amp; c</text>\n",
      SvgCaption(425, {"a < b & c"}));
}

}  // namespace
