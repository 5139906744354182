// The program's error types. Each carries the text the user is shown, so
// one error display (the window's message box or the tool's stderr) serves all.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  /// The whole message; what() would stop at a NUL typed into a box.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

/// A text that is not a number.
class EConvertError : public Exception {
  using Exception::Exception;
};

/// Arithmetic errors of the floating-point unit.
class EMathError : public Exception {
  using Exception::Exception;
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

/// The text an error display shows: the message, with a full stop appended
/// when its last character sorts after ".".
std::string DisplayText(std::string_view message);

/// The most characters of a message an error display shows.
inline constexpr std::size_t MaxShownCharacters = 300;

/// The text itself, or, beyond `MaxShownCharacters` characters, its
/// beginning and end around an ellipsis, so a megabyte typed into a box still
/// gives a message that fits the screen. It is cut between characters; a
/// byte that starts no valid UTF-8 sequence counts as one and stays as it is.
std::string ShortenedForDisplay(std::string_view text);
