// The capacitor's and the integrator's fixed figures, with their units, in
// one place. Every figure the model is checked against (the golden rows, the
// pass counts, the final states to the bit) depends on these exact doubles:
// changing one changes every path.
#pragma once

#include <cstdint>

/// Cathode radius, in metres (the window's label "Rk=1 мм").
inline constexpr double Rk = 0.001;
/// Anode radius, in metres (the window's label "Ra=5 мм"); the unit of
/// length of the normalised coordinates.
inline constexpr double Ra = 0.005;
/// The time step, in the normalised unit of time (velocities are normalised
/// lengths per that unit).
inline constexpr double Dt = 0.00001;
/// Turns B, in tesla, into the magnetic coefficient K = FieldFactor B, in
/// inverse normalised time units.
inline constexpr double FieldFactor = 586.0;
/// Passes after which a run that reached neither electrode is ended (about a
/// second of the window's time).
inline constexpr std::int64_t MaxPasses = 20'000'000;
