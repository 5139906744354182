// Wrapping a caption into the lines the band holds.
#include "svg_caption.h"

#include <utility>
#include "chart_svg.h"

namespace {

/// The words of `paragraph` filled into lines of CaptionLineLength at most.
void Wrap(const std::string& paragraph, std::vector<std::string>& lines) {
  std::string line;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    const std::size_t space = paragraph.find(' ', at);
    std::string word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? paragraph.size() : space + 1;
    // Leading or doubled spaces yield empty words, which are dropped.
    if (word.empty()) continue;
    // The 1 is the joining space: a line of 46 characters still takes a word of 5, but not one of
    // 6.
    if (!line.empty() && line.size() + 1 + word.size() > CaptionLineLength) lines.push_back(std::exchange(line, ""));
    // The line is empty whenever this loop runs, since so long a word has just pushed it out,
    // which keeps the pieces in order. A word of 120 gives two lines of 52 and leaves 16 for later
    // words to join.
    while (word.size() > CaptionLineLength) {
      lines.push_back(word.substr(0, CaptionLineLength));
      word.erase(0, CaptionLineLength);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> CaptionLayout(const std::vector<std::string>& paragraphs) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) Wrap(paragraph, lines);
  if (lines.size() > std::size_t(CaptionLines)) {
    lines.resize(std::size_t(CaptionLines));
    std::string& last = lines.back();
    // Cutting to 49 first leaves room for the dots within 52; a shorter line just gains them.
    last = last.substr(0, CaptionLineLength - 3) + "...";
  }
  return lines;
}

std::string SvgCaption(int top, const std::vector<std::string>& paragraphs) {
  std::string svg;
  int baseline = top + CaptionLineHeight;
  for (const std::string& line : CaptionLayout(paragraphs)) {
    // Escaping comes after wrapping, so an entity counts as one character and is never split.
    svg += "<text class=\"caption\" x=\"8\" y=\"" + std::to_string(baseline) +
           "\" font-family=\"sans-serif\" font-size=\"" + std::to_string(CaptionFontSize) + "\">" + SvgText(line) +
           "</text>\n";
    baseline += CaptionLineHeight;
  }
  return svg;
}
