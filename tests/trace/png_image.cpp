// Decoding through stb_image, an encoder-independent reader.
#include "png_image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "read_file.h"

// Turns a PNG file into rows of RGB bytes and counts the pixels that match one colour exactly.
int TPngImage::Count(std::uint32_t rgb) const {
  int count = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) count += Pixel(x, y) == rgb;
  }
  return count;
}

TPngImage ReadPng(const std::string& path) {
  const std::string bytes = ReadFile(path);
  TPngImage image;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  // The last argument makes stb deliver 3 bytes a pixel, while Channels still receives the file's
  // own count, say 4 for RGBA.
  stbi_uc* pixels = stbi_load_from_memory(data, int(bytes.size()), &image.Width, &image.Height, &image.Channels, 3);
  if (!pixels) return {};
  image.Rgb.assign(pixels, pixels + std::size_t(image.Width) * std::size_t(image.Height) * 3);
  stbi_image_free(pixels);
  return image;
}
