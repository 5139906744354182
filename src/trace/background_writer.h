// Bytes for a file written on a thread of their own, so that the thread
// that lays them out goes on while the system copies the last ones: an SVG
// sweep writes its picture's tens of megabytes while it orders its rows.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

class TOutputFile;

class TBackgroundWriter {
 public:
  /// Writes into `file`, which only this writer touches until Wait.
  explicit TBackgroundWriter(TOutputFile& file);
  /// Writes what it was given, then ends its thread.
  ~TBackgroundWriter();
  TBackgroundWriter(const TBackgroundWriter&) = delete;
  TBackgroundWriter& operator=(const TBackgroundWriter&) = delete;

  /// Appends `size` bytes; they go to the file a buffer at a time.
  void Write(const char* data, std::size_t size);
  /// Returns once everything appended is in the file (whose errors it keeps
  /// for its Commit, as it does for any write).
  void Wait();

 private:
  /// The buffer handed to the thread, after the one it is writing.
  void HandOver();
  void Serve();

  TOutputFile& file_;
  std::string buffer_;   ///< appended, not yet handed over
  std::string handed_;   ///< handed over, for the thread to write
  std::string writing_;  ///< the thread's, being written
  std::mutex mutex_;
  std::condition_variable changed_;
  bool busy_ = false;  ///< the thread has a buffer it is writing
  bool ending_ = false;
  std::thread thread_;
};
