// Long work for Python: run on a thread of its own while the interpreter's
// thread, the GIL released, looks for Ctrl+C a few times a second; the work
// is then asked to stop, and KeyboardInterrupt (or whatever the signal's
// handler raised) reaches the caller once it has.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <exception>
#include <future>
#include <thread>

/// How often the interpreter's signals are looked at while work runs.
inline constexpr std::chrono::milliseconds SignalPoll{20};

/// `work()`'s value; `stop()` is called once when a signal's handler raised.
/// Every call into the model belongs inside `work`: the model sets the
/// unit's precision and clears its flags on its own thread, so the figures
/// are those of any thread and the interpreter's floating-point state (its
/// flags, numpy's error state) is never touched.
template <class TWork, class TStop>
auto Interruptible(TWork work, TStop stop) -> decltype(work()) {
  std::packaged_task<decltype(work())()> task(std::move(work));
  auto result = task.get_future();
  bool raised = false;
  {
    const pybind11::gil_scoped_release release;
    std::thread worker(std::move(task));
    while (result.wait_for(SignalPoll) != std::future_status::ready) {
      const pybind11::gil_scoped_acquire acquire;
      if (PyErr_CheckSignals() != 0) {
        raised = true;
        break;
      }
    }
    if (raised) stop();
    worker.join();
  }
  if (raised) throw pybind11::error_already_set();
  return result.get();
}
