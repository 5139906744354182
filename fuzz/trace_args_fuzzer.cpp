// Fuzzes electron-trace's argument handling. The input's NUL-separated parts
// are the arguments after the program's name. Parsing gives options or a
// usage error, nothing else; the tool then runs them, with its files sent to
// a scratch folder and a small pass bound, and exits 0 (with JSON that parses
// when JSON was asked for), 1 with a message, or 2 with the usage.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "electron_trace.h"
#include "fuzz_check.h"
#include "options.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t PassBound = 20000;
constexpr std::int64_t LargestSweep = 8;

std::vector<std::string> Split(std::string_view input) {
  std::vector<std::string> args;
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\0'), input.size());
    args.emplace_back(input.substr(0, end));
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  return args;
}

/// Parses as the tool does; false on a usage error.
bool Parse(const std::vector<std::string>& args, TOptions& options) {
  try {
    options = ParseOptions(args);
  } catch (const EUsageError& e) {
    Require(!e.Message().empty(), "a usage error says what is wrong");
    return false;
  }
  Require(options.MaxPasses >= 0, "a pass bound is not negative");
  Require(options.Separator.size() >= 1 && options.Separator.size() <= 4, "a separator is one character");
  if (options.Command == TCommand::Sweep && !options.Help && !options.Version) {
    Require(options.Swept != nullptr && options.Range.Steps >= 1, "a sweep has its range");
  }
  return true;
}

const fs::path& Scratch() {
  static const TScratchFolder folder("electron-trace-fuzz");
  return folder.Path();
}

/// The options with the tool's files in the scratch folder and a small pass bound.
TOptions Confined(TOptions options) {
  if (options.Csv) options.Csv = (Scratch() / "out.csv").string();
  if (options.Png) options.Png = (Scratch() / "out.png").string();
  if (options.Svg) options.Svg = (Scratch() / "out.svg").string();
  options.MaxPasses = std::min(options.MaxPasses, PassBound);
  return options;
}

void Check(int status, const std::string& out, const std::string& err, bool json) {
  Require(status == 0 || status == 1 || status == 2, "exit status 0, 1 or 2");
  if (status == 2) {
    Require(err.rfind("electron-trace: ", 0) == 0, "wrong usage says so");
    Require(err.find(UsageText()) != std::string::npos, "wrong usage prints the usage");
  }
  if (status == 1 && !err.empty()) Require(err.back() == '\n', "an error has its line");
  if (status == 1 && err.empty()) Require(out.find("error") != std::string::npos, "a failed sweep row says so");
  for (char c : err) Require(c == '\n' || static_cast<unsigned char>(c) >= 0x20, "no control character on stderr");
  if (status == 0 && json) Require(nlohmann::json::accept(out), "--json prints JSON");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  TOptions options;
  std::ostringstream out, err;
  if (!Parse(args, options)) {
    // No files, no run: only the usage.
    const int status = ElectronTrace(args, out, err);
    Check(status, out.str(), err.str(), false);
    return 0;
  }
  const TOptions confined = Confined(options);
  // A sweep's and a cutoff curve's values each take a run or a search.
  if (confined.Swept && !confined.Help && confined.Range.Steps > LargestSweep) return 0;
  const int status = ElectronTrace(confined, out, err);
  // --help and --version print their text whatever else is asked.
  Check(status, out.str(), err.str(), confined.Json && !confined.Help && !confined.Version);
  std::error_code ignored;
  fs::remove(Scratch() / "out.csv", ignored);
  fs::remove(Scratch() / "out.png", ignored);
  fs::remove(Scratch() / "out.svg", ignored);
  return 0;
}
