// Figures, not tests, for the window on the offscreen platform: how long a
// Start blocks it (the capped run U = 0, Vo = 0 against the defaults), how
// often the drawing reaches the screen during a long run and whether it grows
// there, and the resident memory around capped runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "Unit1.h"
#include "plot.h"
#include "trajectory.h"
#include "window_fixture.h"

namespace {

TForm1* window = nullptr;  ///< made by main, which ends it before the toolkit
TForm1& Window() { return *window; }

void SetBoxes(const char* b, const char* u, const char* angle, const char* vo) {
  Window().Edit1->SetText(b);
  Window().Edit2->SetText(u);
  Window().Edit6->SetText(angle);
  Window().Edit7->SetText(vo);
}

/// Resident memory of the process, from /proc/self/status.
double ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  return 0;
}

/// Counts the drawing area's paints during a Start and, when asked (it costs
/// a scan of the picture per paint), the path pixels each one copied to the screen.
struct TPaintWatch : QObject {
  bool CountPathPixels = false;
  int Paints = 0, Growing = 0, FirstPixels = -1, LastPixels = 0;
  void Reset() { Paints = Growing = LastPixels = 0, FirstPixels = -1; }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    ++Paints;
    if (!CountPathPixels) return false;
    const int pixels = CountPixels(Window().PaintBox1->Canvas(), PathColor);
    Growing += pixels > LastPixels;
    if (FirstPixels < 0) FirstPixels = pixels;
    LastPixels = pixels;
    return false;
  }
};

void Start(benchmark::State& state, const char* b, const char* u, const char* angle, const char* vo,
           bool countPathPixels = false) {
  SetBoxes(b, u, angle, vo);
  TPaintWatch watch;
  watch.CountPathPixels = countPathPixels;
  QWidget* area = WidgetOf(*Window().PaintBox1);
  for (auto _ : state) {
    watch.Reset();
    area->installEventFilter(&watch);
    if (ClickAndReadBox(*Window().Button1)) state.SkipWithError("Start showed an error");
    area->removeEventFilter(&watch);
  }
  state.counters["paints"] = watch.Paints;
  if (!countPathPixels) return;
  state.counters["growing_paints"] = watch.Growing;
  state.counters["pixels_first_paint"] = watch.FirstPixels;
  state.counters["pixels_last_paint"] = watch.LastPixels;
}

void StartDefaults(benchmark::State& state) { Start(state, "0,05", "50", "0", "10"); }
void StartCapped(benchmark::State& state) { Start(state, "0,05", "0", "0", "0"); }
void StartNearlyTangential(benchmark::State& state) { Start(state, "0,05", "50", "1,5707963", "10"); }
void NearlyTangentialShownGrowing(benchmark::State& state) {
  Start(state, "0,05", "50", "1,5707963", "10", true);
}

/// The capped run alone, without a window, for the window's share of the time.
void ModelCapped(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunTrajectory({0.05, 0, 0, 0}));
}

/// Resident memory before the first capped run and after each of several.
void MemoryAroundCappedRuns(benchmark::State& state) {
  SetBoxes("0,05", "50", "0", "10");
  ClickAndReadBox(*Window().Button1);  // the toolkit's first-use costs come before
  const double before = ResidentKiB();
  double afterFirst = 0;
  SetBoxes("0,05", "0", "0", "0");
  for (auto _ : state) {
    ClickAndReadBox(*Window().Button1);
    if (afterFirst == 0) afterFirst = ResidentKiB();
  }
  state.counters["rss_before_KiB"] = before;
  state.counters["rss_after_first_KiB"] = afterFirst;
  state.counters["rss_after_last_KiB"] = ResidentKiB();
}

BENCHMARK(StartDefaults)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ModelCapped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(StartCapped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(StartNearlyTangential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(NearlyTangentialShownGrowing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(MemoryAroundCappedRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication toolkit(argc, argv);
  Application->Initialize(argc, argv);
  UseLocale("ru_RU.UTF-8");
  const auto form = std::make_unique<TForm1>();
  form->Show();
  if (!QTest::qWaitForWindowExposed(WidgetOf(*form))) return 1;  // nothing would paint
  window = form.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
