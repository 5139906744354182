// What a fuzz target does when a property fails: say which and abort, so
// libFuzzer (or the corpus driver's test) records the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}
