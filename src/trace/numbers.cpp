// Shortest round-trip texts of doubles, by std::to_chars.
#include "numbers.h"

#include <charconv>

namespace {
constexpr int MaxShortestLength = 32;  // "-2.2250738585072014e-308" is 24
}

char* WriteShortest(char* out, double value) {
  return std::to_chars(out, out + MaxShortestLength, value).ptr;
}

std::string ShortestText(double value) {
  char text[MaxShortestLength];
  return std::string(text, WriteShortest(text, value));
}
