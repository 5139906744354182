// Memory for long columns of a path on huge pages where the kernel gives
// them on request (transparent huge pages in "madvise" mode, Debian's
// default): filling a column then faults once per 2 MB rather than once per
// 4 kB page, which otherwise takes as long as the run that fills it. numpy
// asks the same for its large arrays.
#pragma once

#include <sys/mman.h>

#include <cstdlib>
#include <new>

/// The size of a huge page, and the least allocation asked on them.
inline constexpr std::size_t HugePage = std::size_t(2) << 20;

template <class T>
struct THugePageAllocator {
  using value_type = T;
  THugePageAllocator() = default;
  template <class U>
  THugePageAllocator(const THugePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < HugePage) return static_cast<T*>(::operator new(bytes));
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* memory = std::aligned_alloc(HugePage, rounded);
    if (!memory) throw std::bad_alloc();
    madvise(memory, rounded, MADV_HUGEPAGE);  // a request: without huge pages it is memory as any other
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t n) {
    if (n * sizeof(T) < HugePage) ::operator delete(memory);
    else std::free(memory);
  }
  template <class U>
  bool operator==(const THugePageAllocator<U>&) const {
    return true;
  }
};
