// The texts the four input boxes hold when the window opens; the
// command-line tool takes the same for a box left out.
#pragma once

inline constexpr const char* DefaultBText = "0,05";
inline constexpr const char* DefaultUText = "50";
inline constexpr const char* DefaultVoText = "10";
inline constexpr const char* DefaultAngleText = "0";
