// A file's bytes written on a thread of their own, two buffers in turn.
#include "background_writer.h"

#include <algorithm>
#include <utility>

#include "output_file.h"

namespace {

/// Bytes gathered before they are handed over: a few system calls for a
/// picture of tens of megabytes.
constexpr std::size_t BufferBytes = 1 << 20;

}  // namespace

TBackgroundWriter::TBackgroundWriter(TOutputFile& file) : file_(file), thread_([this] { Serve(); }) {
  buffer_.reserve(BufferBytes);
}

TBackgroundWriter::~TBackgroundWriter() {
  Wait();
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TBackgroundWriter::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const std::size_t part = std::min(size, BufferBytes - buffer_.size());
    buffer_.append(data, part);
    data += part;
    size -= part;
    if (buffer_.size() == BufferBytes) HandOver();
  }
}

void TBackgroundWriter::Wait() {
  if (!buffer_.empty()) HandOver();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return handed_.empty() && !busy_; });
}

void TBackgroundWriter::HandOver() {
  std::unique_lock lock(mutex_);
  // The buffer before is still waiting: the file is the slower.
  changed_.wait(lock, [&] { return handed_.empty(); });
  std::swap(handed_, buffer_);
  lock.unlock();
  changed_.notify_all();
  buffer_.reserve(BufferBytes);
}

void TBackgroundWriter::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return ending_ || !handed_.empty(); });
    if (handed_.empty()) return;
    std::swap(writing_, handed_);
    busy_ = true;
    lock.unlock();
    changed_.notify_all();  // room for the next buffer
    file_.Write(writing_.data(), writing_.size());
    writing_.clear();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}
