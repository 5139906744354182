// Viridis, the perceptually uniform colour map: dark violet through blue and
// green to yellow, evenly bright steps, legible in grey and to most colour
// blind readers; a sweep's paths take their colours from it.
#pragma once

#include <array>

#include "colors.h"

/// Viridis sampled at nine evenly spaced points, 0 to 1.
inline constexpr std::array<TColor, 9> ViridisStops = {
    RGB(0x44, 0x01, 0x54), RGB(0x47, 0x2d, 0x7b), RGB(0x3b, 0x52, 0x8b), RGB(0x2c, 0x72, 0x8e), RGB(0x21, 0x91, 0x8c),
    RGB(0x28, 0xae, 0x80), RGB(0x5e, 0xc9, 0x62), RGB(0xad, 0xdc, 0x30), RGB(0xfd, 0xe7, 0x25),
};

/// The colour at `t` in [0, 1] (clamped), between the stops linearly, as
/// an SVG gradient through them draws it.
TColor Viridis(double t);
