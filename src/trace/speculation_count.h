// The passes the cutoff's runs made against those its bisection's path
// needed, counted only in the benchmark build (ELECTRON_COUNT_SPECULATION),
// so that bench/cutoff_bench.cpp can tell how much speculation is thrown
// away; the product carries no counter.
#pragma once

#include <atomic>
#include <cstdint>

struct TSpeculationCount {
  std::atomic<std::int64_t> Made{0};    ///< passes of every run, those stopped early to where they were
  std::atomic<std::int64_t> Needed{0};  ///< passes of the runs whose answers the bisection took
};

#ifdef ELECTRON_COUNT_SPECULATION
inline TSpeculationCount SpeculationCount;
#define ELECTRON_COUNT_PASSES(field, passes) (SpeculationCount.field += (passes))
#else
#define ELECTRON_COUNT_PASSES(field, passes) ((void)(passes))
#endif
