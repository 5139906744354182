// The nearest-neighbour stretch: the source column of each target column
// worked out once, then each target row copied from its source row.
#include "stretch.h"

#include <algorithm>

void StretchNearest(const std::uint32_t* source, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                    std::vector<std::uint32_t>& target) {
  target.resize(std::size_t(std::max(targetWidth, 0)) * std::size_t(std::max(targetHeight, 0)));
  if (sourceWidth <= 0 || sourceHeight <= 0 || target.empty()) {
    std::fill(target.begin(), target.end(), 0);
    return;
  }
  std::vector<int> columns(static_cast<std::size_t>(targetWidth));
  for (int x = 0; x < targetWidth; ++x) columns[std::size_t(x)] = NearestSource(x, targetWidth, sourceWidth);
  std::uint32_t* out = target.data();
  for (int y = 0; y < targetHeight; ++y) {
    const std::size_t sourceRow = std::size_t(NearestSource(y, targetHeight, sourceHeight));
    const std::uint32_t* row = source + sourceRow * std::size_t(sourceWidth);
    for (const int column : columns) *out++ = row[column];
  }
}
