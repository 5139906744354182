// Where electron-trace's files go when a shell sets the scene: a failed
// command that must leave the old files as they were, names the kernel
// resolves (".." of a missing folder, a link in a sticky folder, a working
// folder deeper than PATH_MAX), descriptors named as /dev/fd/N (process
// substitution, closed ones), one folder under two names, a folder renamed
// during the run, a replaced file's ACL and extended attributes, and the
// file size limit's signal. Each case runs as a bash script in a
// folder of its own, with the tool as $T.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "case_name.h"
#include "options.h"
#include "run_tool.h"
#include "scratch_folder.h"
#include "three_pass_csv.h"

#ifndef _WIN32  // bash, /proc and the kernel's names

namespace {

namespace fs = std::filesystem;

/// The status a script's setup exits with when the case cannot be set up
/// here; what it printed says why.
constexpr int CannotSetUp = 77;

const std::string Trace3 = "$T --separator , --max-passes 3";
const std::string Sweep = "$T sweep --separator , --B 0:0,1:11 --jobs 2";
/// Runs long enough to be caught writing: sixty near-tangential runs.
const std::string LongSweep = "$T sweep --separator , --Angle 1,5707:1,5709:60 --jobs 2";
/// Waits until $pid holds a temporary file open in `folder`: a hidden name, or none yet.
const std::string WaitForTemporary =
    "wait_for_temporary() { for _ in $(seq 2000); do "
    "ls -l /proc/$pid/fd 2>/dev/null | grep -qE \"$1/[.#]\" && return; sleep 0.01; done; }; ";
const std::string PngSignature = "\x89PNG\r\n\x1a\n";

struct TFileWanted {
  std::string Name;
  std::string Bytes;
  bool Prefix = false;  ///< Bytes is only how it starts
};

struct TPlaceCase {
  std::string Name;
  /// Makes the scene; exits CannotSetUp, saying why, where it cannot.
  std::string Setup = {};
  /// Runs the tool; what it prints to stdout is the case's Out.
  std::string Script = {};
  int Status = 0;
  std::string Err = {};
  std::string Out = {};
  std::vector<TFileWanted> Files = {};
  std::vector<std::string> Listing = {};  ///< everything in the folder afterwards, to a depth of two: no debris
};

const std::string SameFileUsage = "electron-trace: --csv and --png name the same file, 'bm/new'\n\n" + UsageText();

const TPlaceCase Cases[] = {
    // A failed command leaves every existing file as it was.
    {.Name = "sweep-full-stdout-keeps-pictures",
     .Setup = "echo old > t.png; echo old > t.svg",
     .Script = Sweep + " --png t.png --svg t.svg >/dev/full",
     .Status = 1,
     .Err = "Cannot write the output: No space left on device.\n",
     .Files = {{"t.png", "old\n"}, {"t.svg", "old\n"}},
     .Listing = {"t.png", "t.svg"}},
    {.Name = "sweep-full-stdout-keeps-new-pictures",
     .Script = Sweep + " --png t.png --svg t.svg >/dev/full",
     .Status = 1,
     .Err = "Cannot write the output: No space left on device.\n",
     .Files = {{"t.png", PngSignature, true}, {"t.svg", "<?xml", true}},
     .Listing = {"t.png", "t.svg"}},
    {.Name = "trace-full-stdout-keeps-csv",
     .Setup = "echo old > t.csv",
     .Script = Trace3 + " --csv t.csv --json >/dev/full",
     .Status = 1,
     .Err = "Cannot write the output: No space left on device.\n",
     .Files = {{"t.csv", "old\n"}},
     .Listing = {"t.csv"}},
    {.Name = "trace-csv-fine-png-not-keeps-csv",
     .Setup = "echo old > t.csv",
     .Script = Trace3 + " --csv t.csv --png /dev/full",
     .Status = 1,
     .Err = "Cannot write the PNG file '/dev/full': No space left on device.\n",
     .Files = {{"t.csv", "old\n"}},
     .Listing = {"t.csv"}},
    // A failed run fails the command: what it drew stays under new names only.
    {.Name = "sweep-failed-row-keeps-old-picture",
     .Setup = "echo old > p.png",
     .Script = "$T sweep --separator . --B 0:2e306:3 --png p.png >/dev/null",
     .Status = 1,
     .Files = {{"p.png", "old\n"}},
     .Listing = {"p.png"}},
    {.Name = "trace-overflow-keeps-old-csv-and-new-picture",
     .Setup = "echo old > c.csv",
     .Script = "$T --separator . --B 3e305 --U 0 --Vo 1e-299 --csv c.csv --png new.png",
     .Status = 1,
     .Err = "Floating point overflow.\n",
     .Files = {{"c.csv", "old\n"}, {"new.png", PngSignature, true}},
     .Listing = {"c.csv", "new.png"}},
    // A descriptor named is written through, and a closed one is an error.
    {.Name = "csv-to-closed-stdin",
     .Script = Trace3 + " --csv /dev/stdin <&-",
     .Status = 1,
     .Err = "Cannot write the CSV file '/dev/stdin': Bad file descriptor.\n"},
    {.Name = "csv-to-closed-stderr", .Script = Trace3 + " --csv /dev/stderr --json 2>&-; echo $?", .Out = "1\n"},
    {.Name = "png-to-closed-fd-2", .Script = Trace3 + " --png /dev/fd/2 2>&-; echo $?", .Out = "1\n"},
    {.Name = "csv-to-unopened-fd",
     .Script = Trace3 + " --csv /proc/self/fd/7",
     .Status = 1,
     .Err = "Cannot write the CSV file '/proc/self/fd/7': Bad file descriptor.\n"},
    {.Name = "csv-to-process-substitution",
     .Script = Trace3 + " --csv >(cat > got.csv) >/dev/null; s=$?; wait $!; exit $s",
     .Files = {{"got.csv", Csv3}},
     .Listing = {"got.csv"}},
    {.Name = "csv-to-pipe-by-proc",
     // A pipeline, so that bash waits for the reader: $! need not name a
     // process substitution made by a redirection.
     .Script = Trace3 + " --csv /proc/self/fd/5 5>&1 >/dev/null | cat > got.csv; exit ${PIPESTATUS[0]}",
     .Files = {{"got.csv", Csv3}},
     .Listing = {"got.csv"}},
    // The kernel's answer for the names touch refuses.
    {.Name = "dotdot-of-missing-folder",
     .Script = Trace3 + " --png nonexist/../x9",
     .Status = 1,
     .Err = "Cannot write the PNG file 'nonexist/../x9': No such file or directory.\n"},
    {.Name = "dotdot-of-a-file",
     .Setup = "echo a > afile",
     .Script = Trace3 + " --png afile/../x10",
     .Status = 1,
     .Err = "Cannot write the PNG file 'afile/../x10': Not a directory.\n",
     .Listing = {"afile"}},
    {.Name = "empty-name",
     .Script = Trace3 + " --csv ''",
     .Status = 1,
     .Err = "Cannot write the CSV file '': No such file or directory.\n"},
    {.Name = "missing-folder-with-slash",
     .Script = Trace3 + " --csv x/",
     .Status = 1,
     .Err = "Cannot write the CSV file 'x/': No such file or directory.\n"},
    {.Name = "folder-with-slash",
     .Setup = "mkdir x",
     .Script = Trace3 + " --csv x/",
     .Status = 1,
     .Err = "Cannot write the CSV file 'x/': Is a directory.\n",
     .Listing = {"x"}},
    // A FIFO waits for its reader, opened once: the reader sees the whole CSV.
    {.Name = "fifo-with-a-later-reader",
     .Setup = "mkfifo f",
     .Script = Trace3 + " --csv f --png p.png >/dev/null & sleep 0.2; cat f > got.csv; wait $!",
     .Files = {{"got.csv", Csv3}, {"p.png", PngSignature, true}},
     .Listing = {"f", "got.csv", "p.png"}},
    {.Name = "link-to-new-name-elsewhere",
     .Setup = "mkdir sub; ln -s sub/new.csv l.csv",
     .Script = Trace3 + " --csv l.csv >/dev/null",
     .Files = {{"sub/new.csv", Csv3}},
     .Listing = {"l.csv", "sub", "sub/new.csv"}},
    // Another user's link in a sticky folder, which the kernel refuses to follow.
    {.Name = "sticky-folder-link-of-another-user",
     .Setup = "[ $(id -u) = 0 ] || { echo 'needs root, to give a link to a second user'; exit 77; }; "
              "[ $(cat /proc/sys/fs/protected_symlinks) = 1 ] || "
              "{ echo 'fs.protected_symlinks is off: the kernel follows every link'; exit 77; }; "
              "mkdir -m 1777 sticky; mkdir -m 700 secret; ln -s ../secret/plot.png sticky/plot.png; "
              "chown -h 12345 sticky/plot.png",
     .Script = Trace3 + " --png sticky/plot.png",
     .Status = 1,
     .Err = "Cannot write the PNG file 'sticky/plot.png': Permission denied.\n",
     .Listing = {"secret", "sticky", "sticky/plot.png"}},
    {.Name = "working-folder-deeper-than-path-max",
     .Script = "for i in $(seq 45); do mkdir n$(printf %0100d $i) && cd n*; done; " + Trace3 +
               " --png x.png >/dev/null; s=$?; head -c 4 x.png | tail -c 3; cd \"$top\"; rm -rf n*; exit $s",
     .Out = "PNG"},
    // One new file under two names.
    {.Name = "bind-mount-same-new-file",
     .Setup = "mkdir sub bm; mount --bind sub bm 2>/dev/null || { echo 'needs a bind mount (root)'; exit 77; }",
     .Script = "trap 'umount bm' EXIT; " + Trace3 + " --csv sub/new --png bm/new",
     .Status = 2,
     .Err = SameFileUsage,
     .Listing = {"bm", "sub"}},
    // The folder moved while the run writes into it: the file goes with it.
    {.Name = "folder-renamed-during-run",
     .Setup = "mkdir sub",
     .Script = WaitForTemporary + LongSweep + " --png sub/p.png >/dev/null & pid=$!; wait_for_temporary sub; " +
               "mv sub moved; wait $pid",
     .Files = {{"moved/p.png", PngSignature, true}},
     .Listing = {"moved", "moved/p.png"}},
    // A replaced file keeps what cp -p and rsync -AX keep.
    {.Name = "replaced-file-keeps-acl-and-attributes",
     .Setup = "echo old > a.csv; chmod 640 a.csv; "
              "setfacl -m u:12345:rw a.csv 2>/dev/null || { echo 'no ACLs on this file system'; exit 77; }; "
              "python3 -c \"import os; os.setxattr('a.csv', 'user.note', b'kept')\" 2>/dev/null || "
              "{ echo 'no user extended attributes on this file system'; exit 77; }",
     .Script = "getfacl -cp a.csv > ../acl; " + Trace3 +
               " --csv a.csv >/dev/null; s=$?; getfacl -cp a.csv | cmp -s ../acl - && echo same ACL; "
               "python3 -c \"import os; print(os.getxattr('a.csv', 'user.note').decode())\"; rm ../acl; exit $s",
     .Out = "same ACL\nkept\n",
     .Files = {{"a.csv", Csv3}},
     .Listing = {"a.csv"}},
    // A file size limit ends the process by SIGXFSZ, which takes the temporary file along.
    {.Name = "file-size-limit-signal",
     .Setup = "echo old > old.csv",
     // The shell's own word on the signal goes to /dev/null; the tool prints nothing.
     .Script = "{ (ulimit -f 200; exec $T --separator , --U 0 --Vo 0 --csv old.csv); echo $?; } 2>/dev/null",
     .Out = "153\n",
     .Files = {{"old.csv", "old\n"}},
     .Listing = {"old.csv"}},
};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

/// The names in a folder and, to `depth`, in its folders, sorted.
std::vector<std::string> Listing(const fs::path& folder, int depth = 2) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    names.push_back(name);
    if (depth < 2 || !entry.is_directory() || entry.is_symlink()) continue;
    std::error_code unreadable;
    for (const auto& inner : fs::directory_iterator(entry.path(), unreadable)) {
      names.push_back(name + "/" + inner.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

TToolRun RunScript(const std::string& script, const fs::path& folder) {
  TRunSettings settings;
  settings.Program = "/bin/bash";
  settings.Environment = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8", std::string("T=") + ELECTRON_TRACE_PATH,
                          "top=" + folder.string()};
  settings.Directory = folder.string();
  return RunTool({"-c", script}, settings);
}

/// The case's folder inside a scratch one, so that a file put beside it is debris too.
struct TCaseFolder {
  TScratchFolder Scratch{"electron-trace-places"};
  fs::path Path = Scratch.Path() / "case";
  TCaseFolder() { fs::create_directory(Path); }
};

void PrintTo(const TPlaceCase& c, std::ostream* os) { *os << c.Name; }

class PlaceCase : public testing::TestWithParam<TPlaceCase> {};

TEST_P(PlaceCase, LeavesEveryFileAsTheKernelSees) {
  const TPlaceCase& c = GetParam();
  const TCaseFolder folder;
  if (!c.Setup.empty()) {
    const TToolRun setup = RunScript(c.Setup, folder.Path);
    if (setup.Status == CannotSetUp) GTEST_SKIP() << setup.Out;
    ASSERT_EQ(0, setup.Status) << setup.Err;
  }
  const TToolRun run = RunScript(c.Script, folder.Path);
  EXPECT_EQ(c.Status, run.Status);
  EXPECT_EQ(c.Err, run.Err);
  EXPECT_EQ(c.Out, run.Out);
  for (const TFileWanted& file : c.Files) {
    const std::string bytes = ReadFile(folder.Path / file.Name);
    EXPECT_EQ(file.Bytes, file.Prefix ? bytes.substr(0, file.Bytes.size()) : bytes) << file.Name;
  }
  std::vector<std::string> listing = c.Listing;
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, Listing(folder.Path));
  EXPECT_EQ(std::vector<std::string>{"case"}, Listing(folder.Scratch.Path(), 1)) << "beside the case's folder";
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceCase, testing::ValuesIn(Cases), CaseName<TPlaceCase>);

}  // namespace

#endif
