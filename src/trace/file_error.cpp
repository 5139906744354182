// The message of a file that cannot be written.
#include "file_error.h"

#include <cstring>

std::string CannotWrite(const char* kind, const std::string& path, int error) {
  return std::string("Cannot write the ") + kind + " file '" + path + "': " + std::strerror(error);
}
