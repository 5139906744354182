// How a drawing area shows its picture on a screen with more (or fewer)
// pixels than the design's: each picture pixel becomes a block of screen
// pixels, nearest neighbour, no smoothing, so the path stays crisp red
// pixels. The same rule on every toolkit, and the one ImageMagick's
// "-filter point -resize" follows, which the end-to-end tests compare with.
#pragma once

#include <cstdint>
#include <vector>

/// The picture pixel under the centre of screen pixel `target`, when
/// `sourceSize` picture pixels are stretched over `targetSize` screen pixels.
constexpr int NearestSource(int target, int targetSize, int sourceSize) {
  return int((2 * std::int64_t(target) + 1) * sourceSize / (2 * std::int64_t(targetSize)));
}

/// The `sourceWidth` x `sourceHeight` pixels (rows top to bottom) stretched
/// to `targetWidth` x `targetHeight` into `target`, which keeps its memory
/// between calls.
void StretchNearest(const std::uint32_t* source, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                    std::vector<std::uint32_t>& target);
