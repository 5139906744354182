// A picture's caption for slides: lines of text under the drawing area that
// say what was run and what came of it, large enough to read projected at
// the area's own width of 449 pixels.
#pragma once

#include <string>
#include <vector>

/// The caption's text, in pixels: 14-pixel letters, 18 from line to line.
inline constexpr int CaptionFontSize = 14, CaptionLineHeight = 18;
/// Lines a caption holds at most; a longer one ends in "...".
inline constexpr int CaptionLines = 4;
/// Characters a line holds: the area's width at 0.6 of a letter's height
/// each, which the widest of sans-serif's digits and small letters stay within.
inline constexpr std::size_t CaptionLineLength = 52;
/// The band under the drawing area that the caption fills, in pixels.
inline constexpr int CaptionBandHeight = CaptionLines * CaptionLineHeight + 10;

/// The caption's lines: each paragraph from a line of its own, wrapped at
/// spaces to CaptionLineLength characters (a longer word broken), at most
/// CaptionLines of them, the last cut with "..." when there is more.
std::vector<std::string> CaptionLayout(const std::vector<std::string>& paragraphs);

/// The caption's text elements in the band from `top` down, of class "caption".
std::string SvgCaption(int top, const std::vector<std::string>& paragraphs);
