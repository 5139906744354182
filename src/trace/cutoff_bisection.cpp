// The bisection's steps, and the search run with no one working ahead.
#include "cutoff_bisection.h"

#include <cmath>

#include "errors.h"

// The search moves one step per run: Next names a B, the caller runs it and hands the answer to
// Take, which alone changes the phase and the bracket. Once bisecting, ReachingB holds a B that
// passed the anode and StoppingB one that did not, and each answer replaces one of them.
// SerialCutoff drives this loop until Next returns nothing.
TRunAnswer TRunAnswer::Assumed(bool reaches) {
  TRunAnswer answer;
  answer.Run.End = reaches ? TRunEnd::Anode : TRunEnd::Cathode;
  return answer;
}

std::optional<double> TBisection::Next() const {
  if (phase_ == TPhase::ZeroField) return 0.0;
  if (phase_ == TPhase::Doubling) return doubled_;
  if (phase_ == TPhase::Bisecting) return Middle();
  return std::nullopt;
}

void TBisection::Take(double B, const TRunAnswer& answer) {
  if (answer.Failed) {
    cutoff_.FailsAt = B;
    cutoff_.Error = answer.Error;
    return Finish(TCutoffKind::RunFails);
  }
  switch (phase_) {
    case TPhase::ZeroField:
      cutoff_.ZeroField = answer.Run.End;
      cutoff_.ZeroFieldPasses = answer.Run.Passes;
      if (!answer.Reaches()) return Finish(TCutoffKind::NeverReachesAnode);
      cutoff_.ReachingRun = answer.Run;
      phase_ = TPhase::Doubling;
      return;
    case TPhase::Doubling:
      return TakeDoubling(answer);
    case TPhase::Bisecting:
      if (answer.Reaches()) {
        cutoff_.ReachingB = B;
        cutoff_.ReachingRun = answer.Run;
      } else {
        cutoff_.StoppingB = B;
      }
      return FinishIfNarrow();
    case TPhase::Done:
      return;
  }
}

// If 0.05 passes and 0.1 does not, the bracket is 0.05 to 0.1 and 0.075 runs next. When the first
// guess already stops the electron, the foot stays 0, which the zero-field run showed to pass.
void TBisection::TakeDoubling(const TRunAnswer& answer) {
  if (!answer.Reaches()) {
    cutoff_.StoppingB = doubled_;
    cutoff_.HasStoppingB = true;
    phase_ = TPhase::Bisecting;
    return FinishIfNarrow();
  }
  cutoff_.ReachingB = doubled_;
  cutoff_.ReachingRun = answer.Run;
  // Tested before doubling, so doubled_ cannot grow past LargestField.
  if (doublings_ == MaxDoublings || doubled_ > LargestField / 2) return Finish(TCutoffKind::ReachesAnodeAlways);
  doubled_ *= 2;
  ++doublings_;
}

void TBisection::Finish(TCutoffKind kind) {
  cutoff_.Kind = kind;
  phase_ = TPhase::Done;
}

/// The middle of the bracket, the B a bisection runs next.
double TBisection::Middle() const { return Midway(cutoff_.ReachingB, cutoff_.StoppingB); }

/// A bracket narrow enough, or with no double left inside it, is the answer.
void TBisection::FinishIfNarrow() {
  const double reaches = cutoff_.ReachingB, stops = cutoff_.StoppingB, middle = Middle();
  // With the top at 0.1 the search ends at a width of 1e-10. A middle equal to either end would
  // repeat the same B forever, and the negated comparison also ends on NaN.
  if (!(stops - reaches > CutoffRelativeWidth * stops) || middle <= reaches || middle >= stops)
    Finish(TCutoffKind::Found);
}

double FirstGuess(const TSimInput& input) {
  const std::optional<double> formula = ConservationCutoff(input);
  // Doubling from zero would never advance, hence the strict test.
  return formula && std::isfinite(*formula) && *formula > 0 ? *formula : FallbackGuess;
}

TCutoff SerialCutoff(const TSimInput& input, std::int64_t maxPasses) {
  TBisection search(FirstGuess(input));
  int runs = 0;
  while (const std::optional<double> B = search.Next()) {
    TSimInput at = input;
    at.B = *B;
    TRunAnswer answer;
    try {
      answer.Run = RunTrajectory(at, maxPasses);
    } catch (const EMathError& error) {
      // A failed run still counts in Runs, and Take then ends the loop.
      answer.Failed = true;
      answer.Error = DisplayText(error.Message());
    }
    search.Take(*B, answer);
    ++runs;
  }
  TCutoff cutoff = search.Cutoff();
  cutoff.Runs = runs;
  return cutoff;
}
