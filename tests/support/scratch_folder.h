// A folder of a test's own for the files it writes, removed with everything
// in it when the test ends; a random name keeps test programs that run side
// by side apart.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(path_);
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  /// A file in the folder, as a path the tool takes.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};
