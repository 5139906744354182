// The save dialog's types and names.
#include "picture_file.h"

#include <algorithm>

namespace {

// Only A to Z change, so the bytes of UTF-8 letters are compared as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  // The size check keeps this start inside `text`: for "a.PNG" and ".png" it is index 1.
  return std::equal(end.begin(), end.end(), text.end() - std::ptrdiff_t(end.size()),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

}  // namespace

const TPictureFileType& PictureFileType(TPictureType type) {
  for (const TPictureFileType& fileType : PictureFileTypes)
    if (fileType.Type == type) return fileType;
  // A type without a row gets the first one, PNG.
  return PictureFileTypes.front();
}

std::string WithExtension(const std::string& name, std::string_view extension) {
  const std::string dotted = "." + std::string(extension);
  // Only the last ending counts: "a.svg" with "png" becomes "a.svg.png".
  return EndsWithIgnoringCase(name, dotted) ? name : name + dotted;
}

std::string ProposedPictureName(const std::string& stem, TPictureType type) {
  return WithExtension(stem.empty() ? "electron" : stem, PictureFileType(type).Extension);
}
