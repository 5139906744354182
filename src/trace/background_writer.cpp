// A file's bytes written on a thread of their own, from a queue of buffers.
#include "background_writer.h"

#include <algorithm>
#include <utility>

#include "output_file.h"

namespace {

/// Bytes gathered before they are queued: a few system calls for a
/// picture of tens of megabytes.
constexpr std::size_t BufferBytes = 1 << 20;
/// Bytes queued at most before the caller waits: the file is the slower.
constexpr std::size_t MostQueuedBytes = 2 * BufferBytes;
/// The room of written buffers kept for the texts given after, at most:
/// the window of a sweep's chunks, each of which gets one back, so that the
/// threads that fill them need not allocate their text anew.
constexpr std::size_t MostSpareBytes = 4 * BufferBytes;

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
    if (buffer_.size() == BufferBytes) {
      Queue(buffer_);
      buffer_.reserve(BufferBytes);
    }
  }
}

void TBackgroundWriter::Give(std::string& text) {
  if (!buffer_.empty()) Queue(buffer_);  // the bytes before it first
  if (!text.empty()) Queue(text);
}

void TBackgroundWriter::Wait() {
  if (!buffer_.empty()) Queue(buffer_);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queued_.empty() && !busy_; });
}

void TBackgroundWriter::Queue(std::string& text) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queuedBytes_ < MostQueuedBytes; });
  queuedBytes_ += text.size();
  queued_.push_back(std::move(text));
  text = std::string();
  if (!spare_.empty()) {
    text.swap(spare_.back());
    spare_.pop_back();
    spareBytes_ -= text.capacity();
  }
  lock.unlock();
  changed_.notify_all();
}

void TBackgroundWriter::Serve() {
  std::unique_lock lock(mutex_);
  std::vector<std::string> taken;
  for (;;) {
    changed_.wait(lock, [&] { return ending_ || !queued_.empty(); });
    if (queued_.empty()) return;
    // The texts given, tens of kilobytes each, taken together up to a
    // buffer: a few system calls for the picture, as for the bytes written.
    std::size_t bytes = 0;
    while (!queued_.empty() && (taken.empty() || bytes + queued_.front().size() <= BufferBytes)) {
      bytes += queued_.front().size();
      taken.push_back(std::move(queued_.front()));
      queued_.pop_front();
    }
    busy_ = true;
    lock.unlock();
    WriteTogether(taken);
    lock.lock();
    queuedBytes_ -= bytes;
    for (std::string& text : taken) {
      text.clear();
      if (spareBytes_ + text.capacity() > MostSpareBytes) continue;
      spareBytes_ += text.capacity();
      spare_.push_back(std::move(text));
    }
    taken.clear();
    busy_ = false;
    changed_.notify_all();
  }
}

void TBackgroundWriter::WriteTogether(const std::vector<std::string>& texts) {
  if (texts.size() == 1) {
    file_.Write(texts.front().data(), texts.front().size());
    return;
  }
  together_.clear();
  for (const std::string& text : texts) together_ += text;
  file_.Write(together_.data(), together_.size());
}
