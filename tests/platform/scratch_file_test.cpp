// The scratch file gives back what went in where it went, whatever came
// in between, leaves no entry in its folder, and says why it cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "output_file.h"
#include "scratch_file.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBack(const TScratchFile& file, std::int64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  file.Read(offset, bytes.data(), size);
  return bytes;
}

TEST(ScratchFile, GivesBackEachPieceWhereItWent) {
  TScratchFolder folder("electron-scratch");
  {
    TScratchFile file(folder.Path());
    // Pieces of unequal sizes, one of them over a megabyte and one empty.
    const std::vector<std::string> pieces = {"<g>", std::string(3 << 19, 'x') + "end", "", "\n</g>\n",
                                             std::string("\0\x01", 2)};
    std::vector<std::int64_t> offsets;
    for (const std::string& piece : pieces) offsets.push_back(file.Append(piece.data(), piece.size()));
    for (std::size_t i = pieces.size(); i-- > 0;) {
      EXPECT_EQ(pieces[i], ReadBack(file, offsets[i], pieces[i].size())) << "piece " << i;
    }
#ifndef _WIN32
    EXPECT_TRUE(fs::is_empty(folder.Path())) << "the open file has a name";
#endif
  }
  // On Windows it has one until it is closed.
  EXPECT_TRUE(fs::is_empty(folder.Path())) << "the file left a name in its folder";
}

// Threads appending at once each get a place of their own.
TEST(ScratchFile, KeepsPiecesApartWhenThreadsAppendAtOnce) {
  TScratchFile file({});
  constexpr int Threads = 8, PiecesEach = 200;
  std::vector<std::vector<std::int64_t>> offsets(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      const std::string piece(100 + t, char('a' + t));
      for (int i = 0; i < PiecesEach; ++i) offsets[t].push_back(file.Append(piece.data(), piece.size()));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < Threads; ++t) {
    for (const std::int64_t offset : offsets[t])
      ASSERT_EQ(std::string(100 + t, char('a' + t)), ReadBack(file, offset, 100 + t));
  }
}

// A folder that cannot hold it: the system's temporary folder instead.
TEST(ScratchFile, GoesToTheTemporaryFolderWhenItsOwnFails) {
  TScratchFolder folder("electron-scratch");
  TScratchFile file(folder.Path() / "no such folder");
  const std::string bytes = "kept";
  EXPECT_EQ(bytes, ReadBack(file, file.Append(bytes.data(), bytes.size()), bytes.size()));
}

TEST(ScratchFile, ReadingPastWhatWentInIsAnError) {
  TScratchFile file({});
  file.Append("abc", 3);
  char bytes[8];
  EXPECT_THROW(file.Read(1, bytes, sizeof bytes), EFileError);
}

}  // namespace
