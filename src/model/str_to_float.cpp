// Conversion of a box's text to a number.
//
// The text is read once from the left; its significant digits and decimal
// exponent are collected, then formed into the nearest extended value and
// stored into a double. Time is linear in the length of the text.
#include "str_to_float.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "fp_errors.h"

namespace {

// Digits kept for forming the value; later ones only say whether they were all
// zero. Far more than a 64-bit significand needs for any text a person types.
constexpr std::size_t KeptDigits = 768;
// Exponent digits are taken while the exponent read so far is below this.
constexpr std::int64_t ExponentLimit = 500;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// A decimal number as read: value = (-1)^Negative * Digits * 10^Exponent.
struct TDecimal {
  bool Negative = false;
  std::string Digits;  ///< significant digits, no leading zeros
  std::int64_t Exponent = 0;
  bool Sticky = false;  ///< a non-zero digit was dropped after the kept ones
};

class TReader {
 public:
  TReader(std::string_view text, std::string_view separator) : text_(text), sep_(separator) {}

  bool AtEnd() const { return i_ == text_.size(); }
  bool Take(char c) {
    if (AtEnd() || text_[i_] != c) return false;
    ++i_;
    return true;
  }
  bool TakeSeparator() {
    if (sep_.empty() || text_.substr(i_, sep_.size()) != sep_) return false;
    i_ += sep_.size();
    return true;
  }
  bool TakeDigit(char& d) {
    if (AtEnd() || !IsDigit(text_[i_])) return false;
    d = text_[i_++];
    return true;
  }
  void SkipSpaces() {
    while (Take(' ')) {
    }
  }

 private:
  std::string_view text_, sep_;
  std::size_t i_ = 0;
};

void AddDigit(TDecimal& number, char d, bool fraction) {
  if (number.Digits.empty() && d == '0') {
    if (fraction) --number.Exponent;
  } else if (number.Digits.size() < KeptDigits) {
    number.Digits += d;
    if (fraction) --number.Exponent;
  } else {
    number.Sticky |= d != '0';
    if (!fraction) ++number.Exponent;
  }
}

/// The mantissa: digits, then optionally the separator and more digits. At
/// least one digit or the separator must be there.
bool ReadMantissa(TReader& in, TDecimal& number) {
  bool present = false;
  char d;
  while (in.TakeDigit(d)) {
    AddDigit(number, d, false);
    present = true;
  }
  if (in.TakeSeparator()) {
    present = true;
    while (in.TakeDigit(d)) AddDigit(number, d, true);
  }
  return present;
}

/// "E" or "e", an optional sign and digits, possibly none; digits are taken
/// while the exponent read so far is below the limit.
void ReadExponent(TReader& in, TDecimal& number) {
  if (!in.Take('E') && !in.Take('e')) return;
  const bool negative = in.Take('-');
  if (!negative) in.Take('+');
  std::int64_t exponent = 0;
  char d;
  while (exponent < ExponentLimit && in.TakeDigit(d)) exponent = exponent * 10 + (d - '0');
  number.Exponent += negative ? -exponent : exponent;
}

/// The extended value nearest the decimal; infinite beyond the extended range.
Extended ToExtended(const TDecimal& number) {
  if (number.Digits.empty()) return number.Negative ? -0.0L : 0.0L;
  // A dropped non-zero tail becomes one more non-zero digit, which keeps the
  // value on the right side of every rounding boundary the kept digits can tell.
  std::string text = number.Digits;
  std::int64_t exponent = number.Exponent;
  if (number.Sticky) {
    text += '1';
    --exponent;
  }
  text += 'e' + std::to_string(exponent);
  const Extended magnitude = std::strtold(text.c_str(), nullptr);
  return number.Negative ? -magnitude : magnitude;
}

}  // namespace

std::string NotAValidFloatMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

double StrToFloat(std::string_view text, std::string_view separator) {
  TReader in(text, separator);
  TDecimal number;
  in.SkipSpaces();
  number.Negative = in.Take('-');
  if (!number.Negative) in.Take('+');
  if (!ReadMantissa(in, number)) throw EConvertError(NotAValidFloatMessage(text));
  ReadExponent(in, number);
  in.SkipSpaces();
  if (!in.AtEnd()) throw EConvertError(NotAValidFloatMessage(text));

  const TModelPrecision precision;
  ClearFloatingPointErrors();
  const Extended value = ToExtended(number);
  if (std::isinf(value)) {
    ClearFloatingPointErrors();
    throw EConvertError(NotAValidFloatMessage(text));
  }
  ClearFloatingPointErrors();  // underflow and inexact in forming the value are no errors
  const double stored = Store(value);
  RaiseFloatingPointErrors();  // a value beyond a double overflows here
  return stored;
}
