// Fonts over Qt: the stand-in families, pixel heights and text extents.
#include "font_qt.h"

#include <QFontMetricsF>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace {

/// Metric-compatible free fonts for the Windows font names the form's design
/// uses, so that texts keep their design extents. Liberation Sans matches MS Sans Serif's
/// widths within a few pixels and its 13-pixel text height at -11.
struct TFontSubstitute {
  const char* Name;
  const char* Family;
};
constexpr TFontSubstitute Substitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
};

/// The em size for a cell height: the cell's share of the em, measured once
/// at a large size.
int PixelSizeForCell(const QFont& font, int cellHeight) {
  QFont probe(font);
  probe.setPixelSize(1000);
  const QFontMetricsF metrics(probe);
  const qreal cell = metrics.ascent() + metrics.descent();
  return std::max(1, int(std::lround(cellHeight * 1000.0 / cell)));
}

/// The thread reading the font configuration, joined before the first
/// measurement (Qt's font database reads the configuration too, and then
/// finds it loaded) or at the latest when the program ends.
struct TFontReader {
  std::thread Thread;
  ~TFontReader() { Wait(); }
  void Wait() {
    if (Thread.joinable()) Thread.join();
  }
} fontReader;

}  // namespace

void StartReadingFonts() {
  if (!fontReader.Thread.joinable()) fontReader.Thread = std::thread([] { FcInit(); });
}

void InstallFontSubstitutes() {
  for (const TFontSubstitute& s : Substitutes)
    QFont::insertSubstitution(QString::fromLatin1(s.Name), QString::fromLatin1(s.Family));
}

QFont ToQFont(const TFont& font) {
  QFont q(QString::fromStdString(font.Name));
  q.setBold(font.Style & fsBold);
  q.setItalic(font.Style & fsItalic);
  q.setUnderline(font.Style & fsUnderline);
  q.setStrikeOut(font.Style & fsStrikeOut);
  // A negative height is the em size; a positive one the whole cell.
  q.setPixelSize(font.Height < 0 ? -font.Height : PixelSizeForCell(q, std::max(font.Height, 1)));
  return q;
}

TSize TextExtent(const TFont& font, std::string_view text) {
  fontReader.Wait();
  const QFontMetricsF metrics(ToQFont(font));
  const QString line = QString::fromUtf8(text.data(), qsizetype(text.size()));
  return {int(std::ceil(metrics.horizontalAdvance(line))),
          int(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()))};
}
