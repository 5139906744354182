// The pieces of text the commands' reports share: how a run ended, the
// inputs' line, the method's line, a fraction as per cent, a CSV field.
#pragma once

#include <string>

#include "method.h"
#include "trajectory.h"

/// "anode", "cathode" or "limit".
const char* OutcomeName(TRunEnd end);

/// "passed the anode in pass 9864", and the like for the other ends.
std::string EndingText(const TRunResult& run);

/// "B 0.01, U 50, Vo 10, Angle 0" with its line break; without B for a
/// search, whose B is what it finds.
std::string InputLine(const TSimInput& input, bool withB);

/// The method's line, for a run not by the exact method (whose output
/// stays the window's); empty for the exact method.
std::string MethodLine(const TMethodChoice& method);

/// "92.2": a fraction as per cent, to three digits, without its sign.
std::string PercentText(double fraction);

/// `text` as a field of a CSV row: quoted when it holds a comma, a quote or
/// a line break.
std::string CsvField(const std::string& text);
