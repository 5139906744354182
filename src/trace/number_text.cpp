// Numbers as text: the shortest digits that read back to the double, laid
// out for people and CSV, or as the tool's JSON writes them.
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

/// Digits and decimal exponent of the shortest text that reads back to a
/// finite, non-zero `value`: value = 0.d1d2... x 10^Point.
struct TDigits {
  char Digits[20];
  int Count = 0;
  int Point = 0;
};

TDigits ShortestDigits(double value) {
  char text[MaxNumberLength];
  const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific).ptr;
  TDigits digits;
  const char* at = text;
  for (; *at != 'e'; ++at) {
    if (*at != '.') digits.Digits[digits.Count++] = *at;
  }
  ++at;
  if (*at == '+') ++at;  // from_chars takes a minus only
  std::from_chars(at, end, digits.Point);
  ++digits.Point;
  return digits;
}

char* Copy(char* out, const char* from, int count) {
  for (int i = 0; i < count; ++i) *out++ = from[i];
  return out;
}

char* Fill(char* out, char c, int count) {
  for (int i = 0; i < count; ++i) *out++ = c;
  return out;
}

}  // namespace

char* WriteNumber(char* out, double value) {
  if (value == 0 || !std::isfinite(value)) return std::to_chars(out, out + MaxNumberLength, value).ptr;
  if (value < 0) *out++ = '-';
  const TDigits d = ShortestDigits(value);
  const int k = d.Count, n = d.Point;
  if (k <= n && n <= 21) return Fill(Copy(out, d.Digits, k), '0', n - k);  // 123000
  if (0 < n && n <= 21) {                                                  // 1.23
    out = Copy(out, d.Digits, n);
    *out++ = '.';
    return Copy(out, d.Digits + n, k - n);
  }
  if (-6 < n && n <= 0) {  // 0.000123
    *out++ = '0';
    *out++ = '.';
    return Copy(Fill(out, '0', -n), d.Digits, k);
  }
  *out++ = d.Digits[0];  // 1.23e-7, 1e+21
  if (k > 1) {
    *out++ = '.';
    out = Copy(out, d.Digits + 1, k - 1);
  }
  *out++ = 'e';
  *out++ = n - 1 < 0 ? '-' : '+';
  return std::to_chars(out, out + 4, std::abs(n - 1)).ptr;
}

std::string NumberText(double value) {
  char text[MaxNumberLength];
  return std::string(text, WriteNumber(text, value));
}

std::string JsonNumberText(double value) {
  if (value == 0 && std::signbit(value)) return "-0.0";
  if (!std::isfinite(value)) return "null";
  char text[MaxNumberLength];
  // An integer beyond 2^53 could look more precise than the double it is.
  if (std::trunc(value) == value && std::fabs(value) <= 0x1p53) {
    return std::string(text, std::to_chars(text, text + sizeof text, static_cast<long long>(value)).ptr);
  }
  const std::string shortest(text, std::to_chars(text, text + sizeof text, value).ptr);
  if (shortest.find_first_of(".e") != std::string::npos) return shortest;
  // An integer beyond 2^53 in plain form: its shortest digits, then zeros.
  const TDigits d = ShortestDigits(value);
  return std::string(value < 0 ? "-" : "") + std::string(d.Digits, std::size_t(d.Count)) +
         std::string(std::size_t(d.Point - d.Count), '0');
}
