// A PNG file's pixels as the tests compare them, whatever encoder wrote it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TPngImage {
  int Width = 0, Height = 0;
  int Channels = 0;                ///< as stored in the file: 3 for RGB
  std::vector<std::uint8_t> Rgb;   ///< rows top to bottom, 3 bytes a pixel

  /// The pixel's colour as 0xRRGGBB.
  std::uint32_t Pixel(int x, int y) const {
    const std::uint8_t* p = &Rgb[(std::size_t(y) * std::size_t(Width) + std::size_t(x)) * 3];
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
  }
  /// How many pixels have the colour 0xRRGGBB.
  int Count(std::uint32_t rgb) const;
};

/// The decoded file; Width 0 when it is missing or not a PNG.
TPngImage ReadPng(const std::string& path);
