// What the window says of a run in words, for those who cannot see the
// picture and for Details: the drawing area's description, the Details
// box's text and the name proposed for the picture's file.
#pragma once

#include <string>

#include "conserved.h"
#include "inputs.h"
#include "trajectory.h"

/// One run as Start made it: the texts as typed, their numbers, the result.
struct TRunRecord {
  TInputTexts Texts;
  TSimInput Input;
  TRunResult Result;
  TConservation Conservation;
  bool Drifted = false;  ///< by the tool's rule for the exact method (trust.h)
};

/// The record of a finished run of `input`.
TRunRecord RecordRun(const TInputTexts& texts, const TSimInput& input, const TRunResult& result);

/// The drawing area's accessible name.
inline constexpr const char* DrawingAreaName = "Electron path";

/// The description of an area with nothing drawn on it.
std::string BlankDescription();

/// The description while a run is drawn, and of its picture when it failed.
std::string FailedRunDescription();

/// "The electrodes and the electron's path; the electron passed the anode
/// after 9,864 passes; its energy moved by 0.074 % of its scale, within 1 %."
std::string RunDescription(const TRunRecord& run);

/// Details' text, numbers with `separator` as the boxes take them: the
/// inputs, the outcome, the passes, the flight time, E and L at the start
/// and the end, the conservation laws' cutoff B and the drift verdict.
std::string RunDetails(const TRunRecord& run, const std::string& separator);

/// "electron B=0,05 U=50 Vo=10 Angle=0": the texts as typed, spaces trimmed.
std::string PictureStem(const TInputTexts& texts);

/// 20000000 as "20,000,000".
std::string GroupedDigits(std::int64_t value);
