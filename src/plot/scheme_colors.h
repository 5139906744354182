// The plot's colours under the user's colour scheme: black electrodes and a
// red path on the light button face of the usual schemes, and colours that
// stay readable where the face is dark or the scheme is of high contrast.
#pragma once

#include "colors.h"

/// The least contrast ratio (WCAG 2's, from 1 to 21) at which a line stays
/// readable on the drawing area: the bar WCAG sets for graphics.
inline constexpr double ReadableContrastRatio = 3.0;

/// (L1 + 0.05) / (L2 + 0.05) of the two colours' relative luminances, the
/// lighter's over the darker's.
double ContrastRatio(TColor a, TColor b);

/// The colours the scheme gives the picture.
struct TSchemeColors {
  TColor Face = clBtnFace;  ///< the drawing area's background
  TColor WindowText = clWindowText;
  TColor Highlight = clHighlight;
};

struct TPlotColors {
  TColor Electrodes = clBlack;
  TColor Path = clRed;
  friend bool operator==(const TPlotColors&, const TPlotColors&) = default;
};

/// Black electrodes and a red path where each is readable on the face, as
/// the tool draws them; else the window text's colour for the electrodes
/// and the highlight's for the path.
TPlotColors PlotColorsFor(const TSchemeColors& scheme);
