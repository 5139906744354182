// Flushing the output and naming the reason it failed.
#include "output.h"

#include <cerrno>
#include <cstring>

std::string OutputError(std::ostream& out) {
  if (out) {
    errno = 0;
    out.flush();
    if (out) return "";
  }
  // A stream that failed earlier says no more; errno is then the reason of
  // this flush or nothing known.
  const int reason = errno != 0 ? errno : EIO;
  return std::string("Cannot write the output: ") + std::strerror(reason);
}
