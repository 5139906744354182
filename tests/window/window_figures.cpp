// Figures, not a test, for the window on either backend: how long a Start
// that only the pass bound ends (U = 0, Vo = 0: 20,000,000 passes) blocks the
// window beside the model alone, measured side by side, and how often the
// drawing area is painted meanwhile, which is how often the growing path
// reaches the screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "Unit1.h"
#include "trajectory.h"
#include "window_hook.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  StartToolkit(argc, argv);
  UseDecimalSeparator(",");
  auto form = std::make_unique<TForm1>();
  ShowAndWait(*form);
  form->Edit2->SetText("0");
  form->Edit6->SetText("0");
  form->Edit7->SetText("0");
  std::vector<double> window, model, paints;
  for (int run = 0; run < 5; ++run) {
    const auto start = TClock::now();
    paints.push_back(PaintsDuring(*form->PaintBox1, [&] { ClickAndReadBox(*form->Button1); }));
    window.push_back(Seconds(TClock::now() - start));
    const auto modelStart = TClock::now();
    RunTrajectory({0.05, 0, 0, 0});
    model.push_back(Seconds(TClock::now() - modelStart));
  }
  const double blocked = Median(window), alone = Median(model), shown = Median(paints);
  std::printf("capped Start (20,000,000 passes), medians of 5 alternating runs:\n");
  std::printf("  window blocked %.3f s, the model alone %.3f s: %.2f x\n", blocked, alone, blocked / alone);
  std::printf("  drawing area painted %.0f times during the run: every %.0f ms\n", shown, blocked * 1000 / shown);
  return 0;
}
