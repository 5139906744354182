// A file the tool cannot write, and the one form its message takes.
#pragma once

#include <string>

#include "errors.h"

/// A file that cannot be created.
class EFileError : public Exception {
  using Exception::Exception;
};

/// "Cannot write the <kind> file '<path>': <the reason of errno `error`>"
std::string CannotWrite(const char* kind, const std::string& path, int error);
