// Fonts over GDI: the layer's fonts as logical fonts, and text extents.
#include <algorithm>
#include <utility>
#include <vector>

#include "control_impl.h"
#include "wide.h"

namespace {

long long CeilDiv(long long a, long long b) { return (a + b - 1) / b; }

/// A font measured once: its GDI font selected into a memory device context
/// of the screen, and its cell height. The window measures the same few
/// fonts again and again (a label at each change of text, font or place).
struct TMeasuredFont {
  HFONT Font = nullptr;
  int CellHeight = 0;
};

HDC MeasuringDC() {
  static const HDC dc = CreateCompatibleDC(nullptr);
  return dc;
}

/// The cell height with the ascent and the descent each rounded up, as the
/// layer measures text everywhere; GDI rounds them to the nearest pixel. An
/// outline font's are read exact at its design grid (one pixel a font unit)
/// and scaled to the em size asked for; a bitmap font's are whole pixels.
int CellHeight(const TFont& font, HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  OUTLINETEXTMETRICW outline{};
  outline.otmSize = sizeof outline;
  if (font.Height >= 0 || !GetOutlineTextMetricsW(dc, sizeof outline, &outline) || outline.otmEMSquare == 0)
    return metrics.tmHeight;
  TFont grid = font;
  grid.Height = -int(outline.otmEMSquare);
  HFONT atGrid = NewGdiFont(grid);
  HGDIOBJ old = SelectObject(dc, atGrid);
  TEXTMETRICW units{};
  GetTextMetricsW(dc, &units);
  SelectObject(dc, old);
  DeleteObject(atGrid);
  const long long em = outline.otmEMSquare, size = -font.Height;
  return int(CeilDiv(units.tmAscent * size, em) + CeilDiv(units.tmDescent * size, em));
}

const TMeasuredFont& Measured(const TFont& font) {
  static std::vector<std::pair<TFont, TMeasuredFont>> measured;
  for (const auto& [key, value] : measured)
    if (key.Name == font.Name && key.Height == font.Height && key.Style == font.Style && key.Charset == font.Charset)
      return value;
  TMeasuredFont value{NewGdiFont(font), 0};
  HGDIOBJ old = SelectObject(MeasuringDC(), value.Font);
  value.CellHeight = CellHeight(font, MeasuringDC());
  SelectObject(MeasuringDC(), old);
  measured.emplace_back(font, value);
  return measured.back().second;
}

}  // namespace

HFONT NewGdiFont(const TFont& font) {
  LOGFONTW logical{};
  // The layer's heights are GDI's: negative the em size, positive the cell.
  logical.lfHeight = font.Height;
  logical.lfWeight = font.Style & fsBold ? FW_BOLD : FW_NORMAL;
  logical.lfItalic = (font.Style & fsItalic) != 0;
  logical.lfUnderline = (font.Style & fsUnderline) != 0;
  logical.lfStrikeOut = (font.Style & fsStrikeOut) != 0;
  logical.lfCharSet = BYTE(font.Charset);
  logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logical.lfQuality = DEFAULT_QUALITY;
  logical.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::wstring name = Wide(font.Name);
  const std::size_t length = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
  for (std::size_t i = 0; i < length; ++i) logical.lfFaceName[i] = name[i];
  return CreateFontIndirectW(&logical);
}

TSize TextExtent(const TFont& font, std::string_view text) {
  const TMeasuredFont& measured = Measured(font);
  HGDIOBJ old = SelectObject(MeasuringDC(), measured.Font);
  const std::wstring line = Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(MeasuringDC(), line.c_str(), int(line.size()), &size);
  SelectObject(MeasuringDC(), old);
  return {int(size.cx), measured.CellHeight};
}
