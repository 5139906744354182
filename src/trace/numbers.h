// Numbers as text that reads back to the same double.
#pragma once

#include <string>

/// The shortest decimal text that reads back to `value` ("0.05", "2", "1e-320").
std::string ShortestText(double value);

/// Writes the shortest text of `value` at `out`, which has room for 32
/// characters, and returns the end.
char* WriteShortest(char* out, double value);
