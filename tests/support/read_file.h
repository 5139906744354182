// A file's bytes, as every test reads a file the program wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

/// The whole file, byte for byte (binary: Windows translates no line
/// break); empty when it cannot be read. The file is closed on return, so a
/// test may remove it at once, which Windows needs.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}
