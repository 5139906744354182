// Fonts as the program describes them: a name, a height in pixels, a style,
// a colour and a character set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "colors.h"

using TFontStyles = unsigned;
inline constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

/// Character sets by their Windows numbers. Text is Unicode throughout, so the
/// set is kept as part of the description but selects nothing.
enum TFontCharset : std::uint8_t {
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  RUSSIAN_CHARSET = 204,
};

struct TFont {
  std::string Name = "MS Sans Serif";
  /// Pixels: a negative height is the character height without internal
  /// leading, a positive one the whole cell.
  int Height = -11;
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  TFontCharset Charset = DEFAULT_CHARSET;
  friend bool operator==(const TFont&, const TFont&) = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

/// The extent of a line of text (UTF-8) in `font`: its advance width and the
/// font's cell height, ascent and descent each rounded up to whole pixels.
TSize TextExtent(const TFont& font, std::string_view text);
