// Fuzzes electron-trace's argument handling. The input's NUL-separated parts
// are the arguments after the program's name. Parsing gives options or a
// usage error, nothing else; the tool then runs them, with its files sent to
// a scratch folder and a small pass bound, and exits 0 (with JSON that parses
// when JSON was asked for), 1 with a message, or 2 with the usage.
#include <QByteArray>
#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "electron_trace.h"
#include "fuzz_check.h"
#include "options.h"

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
  } catch (const TUsageError& e) {
    Require(!e.Message.empty(), "a usage error says what is wrong");
    return false;
  }
  Require(options.MaxPasses >= 0, "a pass bound is not negative");
  if (options.Command == TCommand::Sweep && !options.Help)
    Require(options.Swept != nullptr && options.Range.Steps >= 1, "a sweep has its range");
  return true;
}

/// A folder of this process's own, removed with what is in it when it exits.
const fs::path& Scratch() {
  static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/electron-trace-fuzz-XXXXXX"));
  static const fs::path path = [] {
    Require(folder.isValid(), "a scratch folder can be made");
    return fs::path(folder.path().toStdString());
  }();
  return path;
}

/// The same arguments with the tool's files in the scratch folder and a
/// small pass bound: options given last win.
std::vector<std::string> Confined(std::vector<std::string> args, const TOptions& options) {
  if (options.Csv) args.push_back("--csv=" + (Scratch() / "out.csv").string());
  if (options.Png) args.push_back("--png=" + (Scratch() / "out.png").string());
  args.push_back("--max-passes=" + std::to_string(PassBound));
  return args;
}

bool Confinable(const std::vector<std::string>& confined) {
  TOptions options;
  if (!Parse(confined, options)) return true;  // the tool stops at the usage
  const auto inScratch = [](const std::optional<std::string>& file) {
    return !file || fs::path(*file).parent_path() == Scratch();
  };
  return inScratch(options.Csv) && inScratch(options.Png) && options.MaxPasses <= PassBound &&
         (options.Command != TCommand::Sweep || options.Range.Steps <= LargestSweep);
}

void RunTool(const std::vector<std::string>& args, bool json) {
  std::ostringstream out, err;
  const int status = ElectronTrace(args, out, err);
  Require(status == 0 || status == 1 || status == 2, "exit status 0, 1 or 2");
  if (status == 2) {
    Require(err.str().rfind("electron-trace: ", 0) == 0, "wrong usage says so");
    Require(err.str().find(UsageText()) != std::string::npos, "wrong usage prints the usage");
  }
  if (status == 1) Require(!err.str().empty() && err.str().back() == '\n', "an error has its text");
  if (status == 0 && json && out.str().find("Usage:") != 0) {
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &error);
    Require(error.error == QJsonParseError::NoError, "--json prints JSON");
  }
  std::error_code ignored;
  fs::remove(Scratch() / "out.csv", ignored);
  fs::remove(Scratch() / "out.png", ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  TOptions options;
  if (!Parse(args, options)) {
    RunTool(args, false);  // no files, no run: only the usage
    return 0;
  }
  const std::vector<std::string> confined = Confined(args, options);
  if (Confinable(confined)) RunTool(confined, options.Json);
  return 0;
}
