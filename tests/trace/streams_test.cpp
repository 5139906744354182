// electron-trace's streams and files as a hostile but ordinary user meets
// them: standard descriptors closed at start, /dev/stdout and "-" on an
// output appended to, a signal while the temporary file exists, the
// permissions and owner of a replaced file, a name as long as the file
// system takes.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "case_name.h"
#include "options.h"
#include "read_file.h"
#include "run_tool.h"
#include "scratch_folder.h"
#include "three_pass_csv.h"

namespace {

namespace fs = std::filesystem;

const std::string Summary3 =
    "B 0.05, U 50, Vo 10, Angle 0\n"
    "neither passed the anode nor returned to the cathode within 3 passes, flight time 0.000030000000000000004\n"
    "final X 0.20030009313484978, Y 1.7581821168371567e-7, R 0.20030009313492694\n"
    "energy E: start 100, end 100.00002090741468, relative change 2.090741468474544e-7\n"
    "angular momentum L: start -0.5860000000000001, end -0.586000712698859, change -7.126988589090458e-7\n"
    "last pixel (240, 200), 1 distinct pixels\n";
const std::string BadDescriptor = "Cannot write the output: Bad file descriptor.\n";
const std::string PngSignature = "\x89PNG\r\n\x1a\n";
/// A name of 254 bytes, which the file system takes.
const std::string LongName = std::string(250, 'n') + ".csv";
/// Runs long enough to be stopped: 20,000,000 passes with a CSV, or sixty near-tangential sweeps.
const std::vector<std::string> LongTrace = {"--separator", ",", "--U", "0", "--Vo", "0", "--csv", "old.csv"};
const std::vector<std::string> LongSweep = {"sweep",  "--separator", ",",     "--Angle", "1,5707:1,5709:60",
                                            "--jobs", "2",           "--png", "p.png"};

struct TFileWanted {
  std::string Name;
  std::string Bytes;    ///< what it holds
  bool Prefix = false;  ///< Bytes is only how it starts
};

struct TStreamCase {
  std::string Name;
  std::vector<std::string> Args;
  /// Made before the run: "name=bytes", a file of 0600.
  std::vector<std::string> Before = {};
  std::vector<int> Closed = {};  ///< standard descriptors the tool starts without
  std::string AppendTo = {};     ///< a file of the folder its stdout appends to
  int Send = 0;                  ///< a signal sent once its temporary file exists
  int Status = 0;                ///< the exit status, or with Send the signal it dies of
  std::string Err = {};
  std::vector<TFileWanted> Files = {};
  std::vector<std::string> Listing = {};  ///< everything in the folder afterwards: no debris
  bool PosixOnly = true;                  ///< /dev names, appending, signals: not on Windows
};

#ifndef _WIN32
/// The long trace sent `signal` while its temporary file exists: it dies of
/// the signal, the old file as it was and nothing else beside it.
TStreamCase StoppedTrace(const char* name, int signal) {
  return {.Name = name,
          .Args = LongTrace,
          .Before = {"old.csv=old\n"},
          .Send = signal,
          .Status = signal,
          .Err = "",
          .Files = {{"old.csv", "old\n"}},
          .Listing = {"old.csv"}};
}
#endif

const TStreamCase Cases[] = {
    // A file opened while stdout is closed took descriptor 1, and the rows
    // went into it. The rows failed, so the old picture stays as it was.
    {.Name = "closed-stdout-sweep",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,1:11", "--png", "s.png", "--jobs", "4"},
     .Before = {"s.png=old"},
     .Closed = {1},
     .Status = 1,
     .Err = BadDescriptor,
     .Files = {{"s.png", "old"}},
     .Listing = {"s.png"},
     .PosixOnly = false},
    {.Name = "closed-stdout-and-stderr",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,1:11", "--png", "s.png"},
     .Before = {"s.png=old"},
     .Closed = {1, 2},
     .Status = 1,
     .Err = "",
     .Files = {{"s.png", "old"}},
     .Listing = {"s.png"},
     .PosixOnly = false},
    // A new name is kept: what was drawn before the rows failed.
    {.Name = "closed-stdout-sweep-new-picture",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,1:11", "--png", "s.png"},
     .Closed = {1},
     .Status = 1,
     .Err = BadDescriptor,
     .Files = {{"s.png", PngSignature, true}},
     .Listing = {"s.png"},
     .PosixOnly = false},
    // Standard output named as a file: written in place, in order, appended to.
    // (Here and not in the golden table, whose stdout is a deleted file: a
    // tool that renamed over what /dev/stdout names would replace the link.)
    {.Name = "dev-stdout-appended",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", "/dev/stdout"},
     .Before = {"log.txt=log\n"},
     .AppendTo = "log.txt",
     .Err = "",
     .Files = {{"log.txt", "log\n" + Csv3 + Summary3}},
     .Listing = {"log.txt"}},
    {.Name = "dash-appended",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", "-"},
     .Before = {"log.txt=log\n"},
     .AppendTo = "log.txt",
     .Err = "",
     .Files = {{"log.txt", "log\n" + Csv3 + Summary3}},
     .Listing = {"log.txt"}},
    {.Name = "own-stdout-by-name",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", "log.txt"},
     .Before = {"log.txt=log\n"},
     .AppendTo = "log.txt",
     .Err = "",
     .Files = {{"log.txt", "log\n" + Csv3 + Summary3}},
     .Listing = {"log.txt"}},
    // Named twice, through "-" and a name of its own.
    {.Name = "dash-and-dev-stdout",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", "-", "--png", "/dev/stdout"},
     .Before = {"log.txt=log\n"},
     .AppendTo = "log.txt",
     .Status = 2,
     .Err = "electron-trace: --csv and --png name the same file, '/dev/stdout'\n\n" + UsageText(),
     .Files = {{"log.txt", "log\n"}},
     .Listing = {"log.txt"}},
    {.Name = "dash-on-closed-stdout",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", "-"},
     .Closed = {1},
     .Status = 1,
     .Err = "Cannot write the CSV file '-': Bad file descriptor.\n"},
    {.Name = "name-of-254-bytes",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", LongName},
     .Err = "",
     .Files = {{LongName, Csv3}},
     .Listing = {LongName}},
#ifdef _WIN32
    // One file to Windows: two names that differ in case alone.
    {.Name = "names-differing-in-case",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", "case1.csv", "--png", "CASE1.CSV"},
     .Status = 2,
     .Err = "electron-trace: --csv and --png name the same file, 'CASE1.CSV'\n\n" + UsageText(),
     .PosixOnly = false},
    // The system's own words for a name it does not take (Wine's for
    // ERROR_INVALID_NAME), not "Input/output error".
    {.Name = "name-windows-refuses",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", "a<b.csv"},
     .Status = 1,
     .Err = "Cannot write the CSV file 'a<b.csv': Invalid name.\n",
     .PosixOnly = false},
#else
    // Stopped while the temporary file exists: the old file as it was, nothing else.
    StoppedTrace("sigint-trace", SIGINT),
    StoppedTrace("sigterm-trace", SIGTERM),
    StoppedTrace("sighup-trace", SIGHUP),
    StoppedTrace("sigpipe-trace", SIGPIPE),
    {.Name = "sigterm-sweep", .Args = LongSweep, .Send = SIGTERM, .Status = SIGTERM},
    // The other signals whose default ends the process, handled alike.
    {.Name = "sigquit-trace",
     .Args = LongTrace,
     .Before = {"old.csv=old\n"},
     .Send = SIGQUIT,
     .Status = SIGQUIT,
     .Files = {{"old.csv", "old\n"}},
     .Listing = {"old.csv"}},
    {.Name = "sigusr1-trace",
     .Args = LongTrace,
     .Before = {"old.csv=old\n"},
     .Send = SIGUSR1,
     .Status = SIGUSR1,
     .Files = {{"old.csv", "old\n"}},
     .Listing = {"old.csv"}},
    {.Name = "sigusr2-trace",
     .Args = LongTrace,
     .Before = {"old.csv=old\n"},
     .Send = SIGUSR2,
     .Status = SIGUSR2,
     .Files = {{"old.csv", "old\n"}},
     .Listing = {"old.csv"}},
    {.Name = "sigalrm-trace",
     .Args = LongTrace,
     .Before = {"old.csv=old\n"},
     .Send = SIGALRM,
     .Status = SIGALRM,
     .Files = {{"old.csv", "old\n"}},
     .Listing = {"old.csv"}},
    {.Name = "sigvtalrm-trace",
     .Args = LongTrace,
     .Before = {"old.csv=old\n"},
     .Send = SIGVTALRM,
     .Status = SIGVTALRM,
     .Files = {{"old.csv", "old\n"}},
     .Listing = {"old.csv"}},
    {.Name = "sigprof-trace",
     .Args = LongTrace,
     .Before = {"old.csv=old\n"},
     .Send = SIGPROF,
     .Status = SIGPROF,
     .Files = {{"old.csv", "old\n"}},
     .Listing = {"old.csv"}},
    {.Name = "sigxfsz-trace",
     .Args = LongTrace,
     .Before = {"old.csv=old\n"},
     .Send = SIGXFSZ,
     .Status = SIGXFSZ,
     .Files = {{"old.csv", "old\n"}},
     .Listing = {"old.csv"}},
    {.Name = "sigxcpu-sweep", .Args = LongSweep, .Send = SIGXCPU, .Status = SIGXCPU},
#endif
};

/// The names in a folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Prepare(const std::vector<std::string>& before, const fs::path& folder) {
  for (const std::string& entry : before) {
    const auto equals = entry.find('=');
    const fs::path path = folder / entry.substr(0, equals);
    std::ofstream(path, std::ios::binary) << entry.substr(equals + 1);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  }
}

#ifndef _WIN32
/// The temporary file `process` holds open in `folder`: one with a hidden
/// name, or one with no name yet ("#<number> (deleted)" to /proc).
std::optional<fs::path> TemporaryOf(int process, const fs::path& folder) {
  std::error_code gone;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", gone)) {
    const fs::path open = fs::read_symlink(entry.path(), gone);
    const std::string name = open.filename().string();
    if (!gone && open.parent_path() == folder && (name[0] == '.' || name[0] == '#')) return entry.path();
  }
  return std::nullopt;
}

/// The permissions of the temporary file, once `process` has one open in
/// `folder`; then `signal` to `process`.
struct TSignalWhenTemporary {
  fs::path Folder;
  int Signal;
  fs::perms* Seen;
  void operator()(int process) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (const std::optional<fs::path> temporary = TemporaryOf(process, Folder)) {
        std::error_code gone;
        *Seen = fs::status(*temporary, gone).permissions();
        kill(process, Signal);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(process, SIGKILL);  // never seen: the case fails on its status
  }
};
#endif

void PrintTo(const TStreamCase& c, std::ostream* os) { *os << c.Name; }

class StreamCase : public testing::TestWithParam<TStreamCase> {};

TEST_P(StreamCase, LosesNothing) {
  const TStreamCase& c = GetParam();
#ifdef _WIN32
  if (c.PosixOnly) GTEST_SKIP() << "needs a POSIX system";
#endif
  const TScratchFolder folder("electron-trace-streams");
  Prepare(c.Before, folder.Path());
  TRunSettings settings;
  settings.Environment = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
  settings.Directory = folder.Path().string();
  settings.Closed = c.Closed;
  if (!c.AppendTo.empty()) {
    settings.Stdout = (folder.Path() / c.AppendTo).string();
    settings.AppendToStdout = true;
  }
  fs::perms temporary = fs::perms::unknown;
#ifndef _WIN32
  if (c.Send != 0) settings.WhileRunning = TSignalWhenTemporary{folder.Path(), c.Send, &temporary};
#endif

  const TToolRun run = RunTool(c.Args, settings);
  if (c.Send != 0) {
    EXPECT_EQ(c.Status, run.Signal) << "dies of the signal it was sent";
    // Beside a file only its owner may read, and beside a new one too.
    EXPECT_EQ(fs::perms::none, temporary & (fs::perms::group_all | fs::perms::others_all)) << "the temporary file";
  } else {
    EXPECT_EQ(c.Status, run.Status);
    EXPECT_EQ(c.Err, run.Err);
  }
  for (const TFileWanted& file : c.Files) {
    const std::string bytes = ReadFile(folder.Path() / file.Name);
    EXPECT_EQ(file.Bytes, file.Prefix ? bytes.substr(0, file.Bytes.size()) : bytes) << file.Name;
  }
  std::vector<std::string> listing = c.Listing;
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, Listing(folder.Path()));
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamCase, testing::ValuesIn(Cases), CaseName<TStreamCase>);

#ifndef _WIN32

// A replaced file keeps its mode and, when the superuser replaces it, its owner and group.
TEST(ReplacedFile, KeepsItsModeAndOwner) {
  const TScratchFolder folder("electron-trace-streams");
  const fs::path old = folder.Path() / "old.csv";
  std::ofstream(old) << "old\n";
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const bool root = geteuid() == 0;
  constexpr uid_t Owner = 12345;
  constexpr gid_t Group = 23456;
  if (root) {
    ASSERT_EQ(0, chown(old.c_str(), Owner, Group));
  }
  TRunSettings settings;
  settings.Directory = folder.Path().string();
  const TToolRun run = RunTool({"--separator", ",", "--max-passes", "3", "--csv", "old.csv"}, settings);
  EXPECT_EQ(0, run.Status) << run.Err;
  EXPECT_EQ(Csv3, ReadFile(old));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, fs::status(old).permissions());
  struct stat status {};
  ASSERT_EQ(0, stat(old.c_str(), &status));
  if (!root) GTEST_SKIP() << "the owner is kept only by the superuser";
  EXPECT_EQ(Owner, status.st_uid);
  EXPECT_EQ(Group, status.st_gid);
}

/// What the terminal of `master` received until `done` says enough or nothing comes for a while.
template <class TDone>
std::string ReadTerminal(int master, std::string shown, TDone done) {
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  while (!done(shown) && poll(&ready, 1, 2000) > 0) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // the last writer gone
    shown.append(buffer, std::size_t(got));
  }
  return shown;
}

// On a terminal of 30 columns the line stays within 29 of them, and a
// signal clears it before the process dies of it.
TEST(ProgressLine, FitsANarrowTerminalAndGoesWithTheSignal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(0, grantpt(master));
  ASSERT_EQ(0, unlockpt(master));
  winsize size{};
  size.ws_col = 30;
  size.ws_row = 24;
  ASSERT_EQ(0, ioctl(master, TIOCSWINSZ, &size));
  TRunSettings settings;
  settings.Stderr = ptsname(master);
  std::string shown;
  settings.WhileRunning = [&](int process) {
    // Two redraws, so the line has been drawn over once.
    shown = ReadTerminal(master, "",
                         [](const std::string& text) { return std::count(text.begin(), text.end(), '\r') >= 2; });
    kill(process, SIGINT);
  };
  const TToolRun run = RunTool({"sweep", "--separator", ",", "--Angle", "1,5707:1,5709:60", "--jobs", "2"}, settings);
  shown = ReadTerminal(master, shown, [](const std::string&) { return false; });
  close(master);
  EXPECT_EQ(SIGINT, run.Signal);
  ASSERT_GE(std::count(shown.begin(), shown.end(), '\r'), 3) << shown;
  EXPECT_EQ(0u, shown.find("\rsweep: values ")) << shown;
  for (std::size_t at = 0; (at = shown.find('\r', at)) != std::string::npos; ++at) {
    const std::size_t next = shown.find('\r', at + 1);
    EXPECT_LE((next == std::string::npos ? shown.size() : next) - at - 1, 29u) << "a line wider than the terminal";
  }
  // Cleared at the end: the last line's width in spaces between carriage returns.
  const std::size_t last = shown.rfind('\r', shown.size() - 2);
  ASSERT_NE(std::string::npos, last);
  EXPECT_EQ("\r" + std::string(shown.size() - last - 2, ' ') + "\r", shown.substr(last)) << shown;
}

#endif

}  // namespace
