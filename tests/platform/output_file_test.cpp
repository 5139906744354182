// Output files appear whole or not at all: an old file stays as it was
// until the new one is complete, and a failure says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "output_file.h"
#include "process_guard.h"
#include "read_file.h"
#include "scratch_folder.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

class OutputFile : public testing::Test {
 protected:
  std::string Path(const char* name) const { return folder_.File(name); }
  static void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  /// The folder's files: no temporary one may be left among them.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
    return names;
  }
  static std::string Error(const std::string& path) {
    try {
      TOutputFile file(path, "CSV");
      file.Write("x", 1);
      file.Commit();
    } catch (const EFileError& error) {
      return error.Message();
    }
    return "";
  }

  TScratchFolder folder_{"output-file"};
};

TEST_F(OutputFile, AppearsOnlyWhenCommitted) {
  TOutputFile file(Path("new.csv"), "CSV");
  file.Write("pass,", 5);
  file.Write("X\n", 2);
  EXPECT_FALSE(fs::exists(Path("new.csv")));
  file.Commit();
  EXPECT_EQ("pass,X\n", ReadFile(Path("new.csv")));
  EXPECT_EQ(std::vector<std::string>{"new.csv"}, Files());
}

TEST_F(OutputFile, ReplacesAnOldFileWholeOrNotAtAll) {
  Put(Path("old.csv"), "the old file, longer than the new one");
  {
    TOutputFile abandoned(Path("old.csv"), "CSV");
    abandoned.Write("half", 4);
  }  // not committed: a run that failed, say
  EXPECT_EQ("the old file, longer than the new one", ReadFile(Path("old.csv")));
  TOutputFile file(Path("old.csv"), "CSV");
  file.Write("new", 3);
  file.Commit();
  EXPECT_EQ("new", ReadFile(Path("old.csv")));
  EXPECT_EQ(std::vector<std::string>{"old.csv"}, Files());
}

// Files of tens of megabytes (an SVG sweep's picture) are sent on to the
// disk as they are written, and the old file's pages let go of early: its
// bytes stay until the new file has taken its place.
TEST_F(OutputFile, ALargeFileSentOnAsItIsWrittenReplacesTheOldWhole) {
  const std::string old(9 << 20, 'o');
  std::string large;
  for (int i = 0; large.size() < (11 << 20); ++i) large += std::to_string(i) + ',';
  Put(Path("old.svg"), old);
  for (const bool commit : {false, true}) {
    TOutputFile file(Path("old.svg"), "SVG");
    for (std::size_t at = 0; at < large.size(); at += 100003) {
      file.Write(large.data() + at, std::min<std::size_t>(100003, large.size() - at));
    }
    EXPECT_EQ(old, ReadFile(Path("old.svg")));
    if (commit) file.Commit();
  }
  EXPECT_EQ(large, ReadFile(Path("old.svg")));
  EXPECT_EQ(std::vector<std::string>{"old.svg"}, Files());
}

TEST_F(OutputFile, NotCommittedLeavesNothingBehind) {
  { TOutputFile file(Path("never.png"), "PNG"); }
  EXPECT_TRUE(Files().empty());
}

TEST_F(OutputFile, SaysWhyItCannotBeWritten) {
  EXPECT_EQ("Cannot write the CSV file '" + Path("no-such-folder/x.csv") + "': No such file or directory",
            Error(Path("no-such-folder/x.csv")));
#ifdef _WIN32
  EXPECT_EQ("Cannot write the CSV file '" + folder_.Path().string() + "': Permission denied",
            Error(folder_.Path().string()));
#else
  EXPECT_EQ("Cannot write the CSV file '" + folder_.Path().string() + "': Is a directory",
            Error(folder_.Path().string()));
#endif
  EXPECT_TRUE(Files().empty());
}

/// Writes as a slow pipe or a signal would let it: one byte at a time,
/// every other call interrupted before it wrote anything.
TWriteCall ShortAndInterrupted() {
  return [interrupt = false](int descriptor, const char* data, std::size_t) mutable -> long {
    interrupt = !interrupt;
    if (interrupt) {
      errno = EINTR;
      return -1;
    }
    return output_system::WriteSome(descriptor, data, 1);
  };
}

/// Writes 4 bytes, then finds the disk full.
TWriteCall FullAfterFourBytes() {
  return [written = std::size_t(0)](int descriptor, const char* data, std::size_t size) mutable -> long {
    if (written >= 4) {
      errno = ENOSPC;
      return -1;
    }
    const long some = output_system::WriteSome(descriptor, data, std::min<std::size_t>(size, 4 - written));
    written += std::size_t(some);
    return some;
  };
}

TEST_F(OutputFile, WritesOnThroughShortAndInterruptedWrites) {
  Put(Path("old.csv"), "old");
  const struct {
    TWriteCall Call;
    std::string Error;  ///< of Commit, empty when none
  } cases[] = {{ShortAndInterrupted(), ""}, {FullAfterFourBytes(), "No space left on device"}};
  // In a file with no name yet, and in a named one, as on FAT or NFS.
  for (const bool named : {false, true}) {
    for (const auto& c : cases) {
      std::string error;
      try {
        TOutputFile file(Path("old.csv"), "CSV", {c.Call, named});
        file.Write("pass,X,Y\n", 9);
        file.Commit();
      } catch (const EFileError& failure) {
        error = failure.Message();
      }
      if (c.Error.empty()) {
        EXPECT_EQ("", error);
        EXPECT_EQ("pass,X,Y\n", ReadFile(Path("old.csv"))) << "all of it, in order";
      } else {
        EXPECT_EQ("Cannot write the CSV file '" + Path("old.csv") + "': " + c.Error, error);
        EXPECT_EQ("pass,X,Y\n", ReadFile(Path("old.csv"))) << "the file before stays";
      }
      EXPECT_EQ(std::vector<std::string>{"old.csv"}, Files());
    }
  }
}

// A failed command's files: complete ones kept under new names only, and
// one that cannot be finished keeps every other from replacing its file.
TEST_F(OutputFile, ASetPutsFilesInPlaceOnlyTogether) {
  for (const bool named : {false, true}) {
    const TOutputCalls calls{.NamedTemporary = named};
    Put(Path("old.csv"), "old");
    {
      TOutputFile old(Path("old.csv"), "CSV", calls), fresh(Path("new.png"), "PNG", calls);
      const TOutputSet files{&old, &fresh};
      old.Write("new", 3);
      fresh.Write("png", 3);
    }  // abandoned: the command failed
    EXPECT_EQ("old", ReadFile(Path("old.csv")));
    EXPECT_EQ("png", ReadFile(Path("new.png")));
    fs::remove(Path("new.png"));
    std::string error;
    try {
      TOutputFile old(Path("old.csv"), "CSV", calls), full(Path("full.png"), "PNG", {FullAfterFourBytes(), named});
      TOutputSet files{&old, &full};
      old.Write("new", 3);
      full.Write("more than four bytes", 20);
      files.Commit();
    } catch (const EFileError& failure) {
      error = failure.Message();
    }
    EXPECT_EQ("Cannot write the PNG file '" + Path("full.png") + "': No space left on device", error);
    EXPECT_EQ("old", ReadFile(Path("old.csv"))) << "not replaced: the other file failed";
    EXPECT_EQ(std::vector<std::string>{"old.csv"}, Files());
  }
}

#ifndef _WIN32

TEST_F(OutputFile, NamesOfOneFile) {
  fs::create_symlink("x.png", Path("to-new.png"));  // x.png is not there yet
  const struct {
    std::string A, B;
    bool Same;
  } cases[] = {
      {"-", "-", true},
      {"-", "/dev/stdout", true},
      {"/dev/stdout", "/dev/fd/1", true},
      {Path("x.png"), Path("x.png"), true},
      {Path("x.png"), folder_.Path().string() + "/./x.png", true},
      {Path("to-new.png"), Path("x.png"), true},
      {Path("to-new.png"), Path("y.png"), false},
      {Path("x.png"), Path("y.png"), false},
      {"-", Path("x.png"), false},
      {"-", "/proc/self/fd/1", true},
      // ".." as the kernel takes it: of the folder found, or nothing.
      {Path("x.png"), Path("sub/../x.png"), true},
      {Path("x.png"), Path("no-sub/../x.png"), false},
  };
  fs::create_directory(Path("sub"));
  for (const auto& c : cases) EXPECT_EQ(c.Same, SameOutputFile(c.A, c.B)) << c.A << " and " << c.B;
}

// A descriptor named is written through, whatever it is open on; the
// kernel's link text for a socket or a pipe ("socket:[123]") is no name.
TEST_F(OutputFile, WritesThroughADescriptorNamed) {
  int ends[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, ends));
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    TOutputFile file(prefix + std::to_string(ends[0]), "CSV");
    file.Write("pass\n", 5);
    file.Commit();
    char got[8] = {};
    EXPECT_EQ(5, read(ends[1], got, sizeof got)) << prefix;
    EXPECT_EQ("pass\n", std::string(got)) << prefix;
  }
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ("Cannot write the CSV file '/dev/fd/" + std::to_string(ends[0]) + "': Bad file descriptor",
            Error("/dev/fd/" + std::to_string(ends[0])));
  EXPECT_TRUE(Files().empty());
}

TEST_F(OutputFile, WritesADeviceDirectlyAndReportsItsError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ("Cannot write the CSV file '/dev/full': No space left on device", Error("/dev/full"));
}

TEST_F(OutputFile, ReplacesTheFileALinkNamesAndKeepsTheLink) {
  Put(Path("real.csv"), "old");
  fs::create_symlink("real.csv", Path("link.csv"));
  TOutputFile file(Path("link.csv"), "CSV");
  file.Write("new", 3);
  file.Commit();
  EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
  EXPECT_EQ("new", ReadFile(Path("real.csv")));
}

/// The signals whose default ends the process, each of which must remove a
/// named temporary file before the process dies of it.
const int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGPIPE, SIGQUIT, SIGUSR1,
                             SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXFSZ, SIGXCPU};

TEST_F(OutputFile, AnEndingSignalRemovesTheNamedTemporaryFile) {
  Put(Path("old.csv"), "old");
  for (const int signal : EndingSignals) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signal, SIG_DFL);
      PrepareProcess();
      TOutputFile file(Path("old.csv"), "CSV", {.NamedTemporary = true});
      file.Write("new", 3);
      raise(signal);
      _exit(0);  // not ended by it: the case fails on the status
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal) << ": status " << status;
    EXPECT_EQ(std::vector<std::string>{"old.csv"}, Files()) << strsignal(signal);
    EXPECT_EQ("old", ReadFile(Path("old.csv")));
  }
}

TEST_F(OutputFile, KeepsTheOldFilesPermissions) {
  Put(Path("private.csv"), "old");
  fs::permissions(Path("private.csv"), fs::perms::owner_read | fs::perms::owner_write);
  TOutputFile file(Path("private.csv"), "CSV");
  file.Write("new", 3);
  file.Commit();
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(Path("private.csv")).permissions());
}

#endif

}  // namespace
