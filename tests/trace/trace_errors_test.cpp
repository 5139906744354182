// electron-trace's exit statuses: 1 with the message box's text for a
// conversion or arithmetic error, 2 with the usage for wrong usage.
#include "electron_trace.h"
#include "options.h"
#include "tool.h"

#include <QFile>
#include <sstream>

namespace {

// Runs electron-trace on argument lists that must fail, or must just succeed, and compares exit
// status and text. RunTool starts the built program as a child process and collects both its
// streams; RunToFullDevice does the same with standard output sent to a device instead, so its Out
// stays empty. The separator test calls ElectronTrace inside the test process, with string streams
// in place of the real ones. Tests share no state, so their order does not matter.
struct TErrorCase {
  std::vector<std::string> Args;
  std::string Err;  ///< the whole of stderr
};

TEST(TraceErrors, ShowTheMessageBoxTextAndExit1) {
  const TErrorCase cases[] = {
      {{"--B", "abc"}, "'abc' is not a valid floating point value.\n"},
      {{"--B", "1e400"}, "Floating point overflow.\n"},
      {{"--U", ""}, "'' is not a valid floating point value.\n"},
      {{"--separator", ".", "--B", "0,05"}, "'0,05' is not a valid floating point value.\n"},
      // The first bad box in the window's order B, U, Angle, Vo.
      {{"--Vo", "v", "--Angle", "a", "--U", "u", "--B", "b"}, "'b' is not a valid floating point value.\n"},
      {{"--Vo", "v", "--Angle", "a", "--U", "u"}, "'u' is not a valid floating point value.\n"},
      {{"--Vo", "v", "--Angle", "a"}, "'a' is not a valid floating point value.\n"},
      {{"--Vo", "v"}, "'v' is not a valid floating point value.\n"},
      {{"--Vo", "1e400", "--Angle", "x"}, "'x' is not a valid floating point value.\n"},
  };
  for (const TErrorCase& c : cases) {
    // A case's own options follow this separator, and the later one has to win: after ',' and then
    // '.', the text 0,05 must be refused.
    std::vector<std::string> args{"--separator", ","};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TToolRun run = RunTool(args);
    EXPECT_EQ(1, run.Status) << c.Err;
    EXPECT_EQ(c.Err, run.Err);
    EXPECT_EQ("", run.Out) << c.Err;
  }
}

TEST(TraceErrors, WrongUsageExits2WithTheUsage) {
  // An option at the end has no value, as -Vo after a complete --Vo 1. The twenty nines exceed the
  // largest 64-bit integer, 9223372036854775807.
  const std::vector<std::string> cases[] = {
      {"--bogus"},           {"stray"},
      {"--B"},               {"--max-passes", "-1"},
      {"--max-passes", "x"}, {"--max-passes", "1.5"},
      {"--max-passes", ""},  {"--max-passes", "99999999999999999999"},
      {"--separator", ""},   {"--separator", ",,"},
      {"--Vo", "1", "-Vo"},  {"cutoff", "--B", "1"},
      {"cutoff", "--csv", "x.csv"},
  };
  for (const auto& args : cases) {
    const TToolRun run = RunTool(args);
    EXPECT_EQ(2, run.Status) << args[0];
    // Found at 0 means that stderr starts with the program's name; the usage may stand anywhere
    // after it.
    EXPECT_EQ(0u, run.Err.find("electron-trace: ")) << run.Err;
    EXPECT_NE(std::string::npos, run.Err.find(UsageText())) << args[0];
    EXPECT_EQ("", run.Out);
  }
}

TEST(TraceErrors, HelpIsTheUsageOnStdout) {
  const TToolRun run = RunTool({"--help"});
  EXPECT_EQ(0, run.Status);
  EXPECT_EQ(UsageText(), run.Out);
}

/// Runs the program with its standard output on a device that is always full.
TToolRun RunToFullDevice(const std::vector<std::string>& args) {
  QProcess process;
  QStringList arguments;
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  process.setStandardOutputFile(QStringLiteral("/dev/full"));
  process.start(QStringLiteral(ELECTRON_TRACE_PATH), arguments);
  // A timeout or a failed start gives the default Status of -1, which no test expects, so neither
  // can pass for an exit.
  if (!process.waitForFinished(120000)) return {};
  TToolRun run;
  run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Err = process.readAllStandardError().toStdString();
  return run;
}

TEST(TraceErrors, OutputThatCannotBeWrittenIsAnError) {
  // Linux has this device, where each write fails with "no space left"; other systems may not.
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
  const std::vector<std::string> cases[] = {
      {"--separator", ",", "--json"},
      {"--separator", ","},
      {"--help"},
      {"cutoff", "--separator", ",", "--json"},
      {"sweep", "--separator", ",", "--B", "0:0,05:3"},
      {"sweep", "--separator", ",", "--B", "0:0,05:3", "--json"},
  };
  for (const auto& args : cases) {
    const TToolRun run = RunToFullDevice(args);
    EXPECT_EQ(1, run.Status) << args.back();
    // Buffered output may fail only when it is flushed, so an exit of 1 needs a check after the
    // last flush.
    EXPECT_EQ("Cannot write the output: No space left on device.\n", run.Err) << args.back();
  }
}

TEST(TraceOptions, SeparatorIsOneCharacterOfAnyScript) {
  std::ostringstream out, err;
  // This separator takes two bytes in UTF-8, so a length check in bytes would refuse it.
  EXPECT_EQ(0, ElectronTrace({"--separator", "٫", "--B", "0٫1", "--json"}, out, err)) << err.str();
  EXPECT_EQ(0.1, JsonObject(out.str())["input"]["B"].toDouble());
  // A dot typed is taken, not mistaken for the fallback of a separator refused.
  std::ostringstream dotOut, dotErr;
  EXPECT_EQ(0, ElectronTrace({"--separator", ".", "--B", "0.1", "--json"}, dotOut, dotErr)) << dotErr.str();
  EXPECT_EQ(0.1, JsonObject(dotOut.str())["input"]["B"].toDouble());
}

}  // namespace
