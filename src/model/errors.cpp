// The error display's text rule.
#include "errors.h"

std::string DisplayText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned bytes, so a message ending in a non-ASCII letter
  // gets its full stop too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}
