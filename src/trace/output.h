// Whether what a command printed reached its destination: a full disk or a
// closed pipe is an error, not a silent success.
#pragma once

#include <ostream>
#include <string>

/// Flushes `out`; the error's text ("Cannot write the output: <reason>"), or
/// empty when everything printed so far was written.
std::string OutputError(std::ostream& out);
