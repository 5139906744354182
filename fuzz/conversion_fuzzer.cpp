// Fuzzes the conversion of a box's text. Any bytes, under "," and under ".",
// give a finite double or exactly one of the conversion's two errors; and a
// double taken from the same bytes, printed with 17 significant digits in
// either separator, reads back as the same double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "errors.h"
#include "fuzz_check.h"
#include "str_to_float.h"

namespace {

/// Converts any text: a value or one of the two messages, nothing else.
void CheckAnyText(std::string_view text, std::string_view separator) {
  try {
    Require(std::isfinite(StrToFloat(text, separator)), "a converted value is finite");
  } catch (const EOverflow& e) {
    Require(e.Message() == "Floating point overflow", "the overflow message");
  } catch (const EConvertError& e) {
    const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
    Require(e.Message() == expected, "the conversion message quotes the whole text");
  } catch (...) {
    Require(false, "only the conversion's two errors are thrown");
  }
}

/// `format` applied to `value`, with "." replaced by `separator`.
std::string Printed(double value, const char* format, char separator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

void CheckRoundTrip(double value) {
  if (!std::isfinite(value)) return;
  for (const char* format : {"%.17g", "%.16E"}) {
    for (const char separator : {',', '.'}) {
      const double back = StrToFloat(Printed(value, format, separator), std::string(1, separator));
      Require(std::memcmp(&back, &value, sizeof value) == 0,
              "17 significant digits read back as the same double");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckAnyText(text, ",");
  CheckAnyText(text, ".");
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    CheckRoundTrip(value);
  }
  return 0;
}
