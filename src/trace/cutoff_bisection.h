// The cutoff's bisection as a state: the B it runs next, and what each run's
// answer makes of its bracket. It knows nothing of threads; the search on
// the pool (cutoff_search.cpp) asks it for the B to run next and, to work
// ahead, copies it and feeds it answers still to come.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "cutoff.h"
#include "trajectory.h"

/// Guess to start from when the conservation laws give none, in tesla.
inline constexpr double FallbackGuess = 0.05;
/// Doublings of the guess before giving up on finding a B that stops the electron.
inline constexpr int MaxDoublings = 64;
/// Above this B the coefficient K = FieldFactor B overflows a double.
inline constexpr double LargestField = std::numeric_limits<double>::max() / FieldFactor;

/// What a run at one B told: how it ended in full, or the arithmetic error it met.
struct TRunAnswer {
  TRunResult Run;  ///< only End matters for an answer assumed ahead
  bool Failed = false;
  std::string Error;  ///< the error's display text when Failed

  bool Reaches() const { return !Failed && Run.End == TRunEnd::Anode; }
  /// The answer to a run still to come, for working ahead.
  static TRunAnswer Assumed(bool reaches);
};

/// The search as a sequence of runs, each B chosen from what the runs before
/// it told: B = 0; then doubling the guess until a run does not pass the
/// anode; then bisecting the bracket until it is narrower than
/// CutoffRelativeWidth. A plain value, so that the B following either answer
/// of a run still going can be worked out on a copy.
class TBisection {
 public:
  /// `guess`: the first B to double from (FirstGuess).
  explicit TBisection(double guess) : doubled_(guess) {}

  /// The B to run next, or nothing when the search is over; asking changes
  /// nothing (the search ends in Take, once its bracket is narrow enough).
  std::optional<double> Next() const;
  /// Takes the answer of the run at Next().
  void Take(double B, const TRunAnswer& answer);

  bool Done() const { return phase_ == TPhase::Done; }
  /// What the answers taken so far found; Runs is the caller's to count.
  const TCutoff& Cutoff() const { return cutoff_; }

 private:
  enum class TPhase { ZeroField, Doubling, Bisecting, Done };
  void TakeDoubling(const TRunAnswer& answer);
  void Finish(TCutoffKind kind);
  double Middle() const;
  void FinishIfNarrow();

  TPhase phase_ = TPhase::ZeroField;
  TCutoff cutoff_;
  double doubled_;  ///< while doubling: the B to try next, twice the one before
  int doublings_ = 0;
};

/// The conservation laws' cutoff where it is a positive number, otherwise FallbackGuess.
double FirstGuess(const TSimInput& input);

/// The whole search on one thread, each run after the one before: the
/// reference the search on the pool must give to the bit.
TCutoff SerialCutoff(const TSimInput& input, std::int64_t maxPasses = MaxPasses);
