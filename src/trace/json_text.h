// The tool's JSON as text: compact, an object's keys in its order (sorted,
// as nlohmann's json keeps them), each double as JsonNumberText writes it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

std::string JsonText(const nlohmann::json& value);
