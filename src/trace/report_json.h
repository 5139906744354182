// The pieces of JSON the commands' reports share, each null where there is
// nothing to say.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "trajectory.h"
#include "trust.h"

/// The number, or null.
nlohmann::json JsonNumberOrNull(std::optional<double> value);

/// {"U", "Vo", "Angle"} and "B" when `withB`.
nlohmann::json InputsJson(const TSimInput& input, bool withB);

/// The energy-keeping run beside a drifted one, {"method", "step",
/// "outcome", "passes", "E_relative_change"} ("outcome" "error" and its
/// "error" when it failed), or null.
nlohmann::json EnergyKeepingJson(const TTrust& trust);
