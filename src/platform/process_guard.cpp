// What a signal handler finds: plain atomics, which a handler may read.
#include "process_guard.h"

#include <atomic>

namespace {

std::atomic<const TKeptFile*> Kept[RemovalSlots];
std::atomic<std::size_t> ProgressWidth{0};

}  // namespace

int RemoveOnSignal(const TKeptFile* file) {
  for (int slot = 0; slot < RemovalSlots; ++slot) {
    // Set anew for each slot, since a failed exchange overwrites it with the pointer it found.
    const TKeptFile* empty = nullptr;
    // Checks and claims the slot in one atomic step, so two threads cannot take the same one.
    if (Kept[slot].compare_exchange_strong(empty, file)) return slot;
  }
  return -1;
}

void ForgetOnSignal(int slot) {
  if (slot >= 0 && slot < RemovalSlots) Kept[slot] = nullptr;
}

void ProgressShownOnSignal(std::size_t width) { ProgressWidth = width; }

// The slot is not checked here: it must be from 0 to RemovalSlots - 1.
const TKeptFile* KeptForRemoval(int slot) { return Kept[slot].load(); }

void ClearProgressLine(void (*write)(const char* bytes, std::size_t size)) {
  static constexpr char Spaces[] = "                                                                ";
  std::size_t width = ProgressWidth.load();
  if (width == 0) return;
  write("\r", 1);
  for (std::size_t part; width > 0; width -= part) {
    // Less one for the terminating null; a line wider than the string takes several writes.
    part = width < sizeof Spaces - 1 ? width : sizeof Spaces - 1;
    write(Spaces, part);
  }
  write("\r", 1);
}
