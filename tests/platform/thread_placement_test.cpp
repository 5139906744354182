// A new thread is kept off its maker's processor until it lets go, then
// runs anywhere the process may; where there is nowhere else to place it,
// it is left alone.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <thread>

#include "thread_placement.h"

namespace {

struct TMasks {
  cpu_set_t Placed, Released;
};

/// The masks a thread made and placed by `placement` sees before and after it lets go.
TMasks MasksOfAPlacedThread(const TThreadPlacement& placement) {
  TMasks masks;
  std::atomic<bool> placed{false};
  std::thread thread([&] {
    while (!placed) std::this_thread::yield();
    sched_getaffinity(0, sizeof masks.Placed, &masks.Placed);
    placement.Release();
    sched_getaffinity(0, sizeof masks.Released, &masks.Released);
  });
  placement.Place(thread);
  placed = true;
  thread.join();
  return masks;
}

TEST(ThreadPlacement, HoldsANewThreadOffItsMakersProcessorUntilItLetsGo) {
  cpu_set_t process;
  ASSERT_EQ(0, sched_getaffinity(0, sizeof process, &process));
  if (CPU_COUNT(&process) < 2) GTEST_SKIP() << "one processor: nowhere else to place a thread";
  const TThreadPlacement placement;  // knows all of the process's processors
  // The maker held on one of them, so that the one to avoid is known.
  const int maker = sched_getcpu();
  cpu_set_t makers;
  CPU_ZERO(&makers);
  CPU_SET(maker, &makers);
  ASSERT_EQ(0, sched_setaffinity(0, sizeof makers, &makers));
  const TMasks masks = MasksOfAPlacedThread(placement);
  ASSERT_EQ(0, sched_setaffinity(0, sizeof process, &process));
  cpu_set_t others = process;
  CPU_CLR(maker, &others);
  EXPECT_TRUE(CPU_EQUAL(&others, &masks.Placed)) << "every processor of the process's but the maker's";
  EXPECT_TRUE(CPU_EQUAL(&process, &masks.Released));
}

TEST(ThreadPlacement, LeavesAThreadAloneWhereTheProcessHasOneProcessor) {
  cpu_set_t process, one;
  ASSERT_EQ(0, sched_getaffinity(0, sizeof process, &process));
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  ASSERT_EQ(0, sched_setaffinity(0, sizeof one, &one));
  const TThreadPlacement placement;
  const TMasks masks = MasksOfAPlacedThread(placement);
  ASSERT_EQ(0, sched_setaffinity(0, sizeof process, &process));
  EXPECT_TRUE(CPU_EQUAL(&one, &masks.Placed));
  EXPECT_TRUE(CPU_EQUAL(&one, &masks.Released));
}

}  // namespace
