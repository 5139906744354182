// Fonts over GDI: the layer's fonts as logical fonts, and text extents.
#include <algorithm>

#include "control_impl.h"
#include "wide.h"

namespace {

/// A memory device context of the screen with a font selected, for measuring.
class TMeasuringDC {
 public:
  explicit TMeasuringDC(const TFont& font) : dc_(CreateCompatibleDC(nullptr)), font_(NewGdiFont(font)) {
    old_ = SelectObject(dc_, font_);
  }
  ~TMeasuringDC() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  TMeasuringDC(const TMeasuringDC&) = delete;
  TMeasuringDC& operator=(const TMeasuringDC&) = delete;
  HDC Handle() const { return dc_; }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

long long CeilDiv(long long a, long long b) { return (a + b - 1) / b; }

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
  TMeasuringDC atGrid(grid);
  TEXTMETRICW units{};
  GetTextMetricsW(atGrid.Handle(), &units);
  const long long em = outline.otmEMSquare, size = -font.Height;
  return int(CeilDiv(units.tmAscent * size, em) + CeilDiv(units.tmDescent * size, em));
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
  name.copy(logical.lfFaceName, std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
  return CreateFontIndirectW(&logical);
}

TSize TextExtent(const TFont& font, std::string_view text) {
  TMeasuringDC dc(font);
  const std::wstring line = Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc.Handle(), line.c_str(), int(line.size()), &size);
  return {int(size.cx), CellHeight(font, dc.Handle())};
}
