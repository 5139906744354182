// Bytes for a file written on a thread of their own, so that the thread
// that lays them out goes on while the system copies the last ones: an SVG
// sweep writes its picture's tens of megabytes while it orders its rows.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
  /// Appends `text` by taking its buffer rather than copying it (a sweep
  /// chunk's paths, tens of kilobytes), and leaves `text` empty, with the
  /// room of a buffer written before when there is one.
  void Give(std::string& text);
  /// Returns once everything appended is in the file (whose errors it keeps
  /// for its Commit, as it does for any write).
  void Wait();

 private:
  /// `text` queued for the thread after what is queued, once the queue has
  /// room; `text` then holds a written buffer's room, or none.
  void Queue(std::string& text);
  void Serve();
  /// On the thread: `texts` in one write.
  void WriteTogether(const std::vector<std::string>& texts);

  TOutputFile& file_;
  std::string buffer_;              ///< appended, not yet queued
  std::deque<std::string> queued_;  ///< for the thread to write, in order
  std::size_t queuedBytes_ = 0;
  std::vector<std::string> spare_;  ///< written buffers, emptied, for their room
  std::size_t spareBytes_ = 0;      ///< their room
  std::string together_;            ///< the thread's: texts taken together
  std::mutex mutex_;
  std::condition_variable changed_;
  bool busy_ = false;  ///< the thread has a buffer it is writing
  bool ending_ = false;
  std::thread thread_;
};
