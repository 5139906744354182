// Bytes handed to a background writer reach the file whole and in order,
// however the pieces fall against its buffers, and the file's commit sees
// them all.
#include "background_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "output_file.h"
#include "read_file.h"
#include "scratch_folder.h"

namespace {

constexpr std::size_t Megabyte = 1 << 20;

/// `size` bytes that differ from place to place, so that a piece out of
/// order or twice shows.
std::string Bytes(std::size_t size, std::size_t seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = char('a' + (i * 7 + seed * 13) % 26);
  return bytes;
}

TEST(BackgroundWriter, WritesEveryPieceInOrder) {
  const TScratchFolder folder("electron-background");
  const struct {
    const char* Name;
    std::vector<std::size_t> Pieces;
  } cases[] = {
      {"nothing", {}},
      {"an empty piece", {0}},
      {"small pieces", {1, 17, 300}},
      {"a buffer exactly", {Megabyte}},
      {"one byte past a buffer", {Megabyte - 1, 2}},
      {"a piece of several buffers", {5, 3 * Megabyte + 11, 7}},
      {"many pieces across buffers", std::vector<std::size_t>(600, 12345)},
  };
  for (const auto& c : cases) {
    const std::string path = folder.File("out.svg");
    std::string expected;
    {
      TOutputFile file(path, "SVG");
      {
        TBackgroundWriter writer(file);
        for (std::size_t i = 0; i < c.Pieces.size(); ++i) {
          const std::string piece = Bytes(c.Pieces[i], i);
          writer.Write(piece.data(), piece.size());
          expected += piece;
        }
        writer.Wait();
      }
      file.Commit();
    }
    EXPECT_TRUE(expected == ReadFile(path)) << c.Name;
  }
}

// A sweep gives each chunk's paths whole (its buffer taken, not copied)
// between the pieces it writes: the file has them all in order, and what
// Give leaves behind is empty.
TEST(BackgroundWriter, TakesGivenTextsInOrderWithTheWrittenPieces) {
  const TScratchFolder folder("electron-background");
  const struct {
    const char* Name;
    std::vector<std::size_t> Written, Given;  ///< in turn: written, given, written, ...
  } cases[] = {
      {"given alone", {}, {5, 70000, 0, 3 * Megabyte}},
      {"given after a part of a buffer", {17}, {40000}},
      {"in turn", {3, Megabyte - 1, 0, 2 * Megabyte}, {60000, 1, Megabyte, 9}},
      {"many small texts given", {}, std::vector<std::size_t>(400, 60001)},
  };
  for (const auto& c : cases) {
    const std::string path = folder.File("out.svg");
    std::string expected;
    {
      TOutputFile file(path, "SVG");
      {
        TBackgroundWriter writer(file);
        for (std::size_t i = 0; i < std::max(c.Written.size(), c.Given.size()); ++i) {
          if (i < c.Written.size()) {
            const std::string piece = Bytes(c.Written[i], 2 * i);
            writer.Write(piece.data(), piece.size());
            expected += piece;
          }
          if (i < c.Given.size()) {
            std::string text = Bytes(c.Given[i], 2 * i + 1);
            expected += text;
            writer.Give(text);
            EXPECT_TRUE(text.empty()) << c.Name;
          }
        }
        writer.Wait();
      }
      file.Commit();
    }
    EXPECT_TRUE(expected == ReadFile(path)) << c.Name;
  }
}

// Destroyed without a Wait (a picture never ended), the writer
// still writes what it was given before its thread ends.
TEST(BackgroundWriter, WritesWhatItHasWhenDestroyed) {
  const TScratchFolder folder("electron-background");
  const std::string path = folder.File("out.svg"), bytes = Bytes(2 * Megabyte + 5, 1);
  {
    TOutputFile file(path, "SVG");
    {
      TBackgroundWriter writer(file);
      writer.Write(bytes.data(), bytes.size());
    }
    file.Commit();
  }
  EXPECT_TRUE(bytes == ReadFile(path));
}

}  // namespace
