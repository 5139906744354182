// Which runs the cutoff's search makes ahead of its bisection, as plain
// data: no threads, no clock. Read this before cutoff_search.cpp.
//
// What is speculated: the bisection asks for one B at a time, and each
// answer (the run passes the anode or it does not) decides the next B. Both
// next Bs are known before the answer is, and so are the four after them:
// the searches each answer would lead to form a binary tree, rooted at the
// B the bisection asks for now. The planner keeps that tree, guesses the
// chance that each node will be wanted (the product of the chances of the
// answers on the way to it), and hands the `slots` likeliest nodes without
// an answer to the lanes, the likeliest first.
//
// Why the result cannot depend on timing: the bisection itself takes the
// answers of its own path only, one after another, each from a run of the
// model at exactly the B it would have run alone (a run gives the same bits
// whatever thread or lane makes it). Which other runs were made, in what
// order and how far they got only decide how soon an answer is there.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "cutoff_bisection.h"
#include "cutoff_estimate.h"
#include "lanes.h"

/// What a candidate's run is doing. The transitions allowed are listed in
/// one place, TCutoffPlanner's Allowed.
enum class TRunState {
  Unplanned,    ///< no lane has it and no plan queues it: just made, or left out of the plan
  Queued,       ///< in the latest plan, waiting for a lane
  Running,      ///< in a lane
  Withdrawing,  ///< in a lane, asked to stop while young so that a planned run gets its lane
  Answered,     ///< its run ended and its answer is kept
  RuledOut,     ///< below an answer not given, or the search is over: never wanted
};

/// A B the search may want: the one it asks for, or one that follows from
/// answers still to come.
struct TCandidate {
  TCandidate(const TBisection& before, double b) : Before(before), B(b) {}
  TBisection Before;  ///< the search as it would stand when it asks for B
  double B;
  int IfReaches = -1, IfStops = -1;  ///< the candidates each answer leads to, -1 where there is none
  bool FollowersMade = false;
  TRunState State = TRunState::Unplanned;
  std::uint64_t Plan = 0;  ///< the latest plan that wanted it
  std::uint64_t Kept = 0;  ///< the latest plan that left its run in a lane as still likely to be wanted
  std::optional<TRunAnswer> Answer;
};

/// A run still going is withdrawn, its lane freed for one in the plan,
/// while it has made fewer passes than this: starting it again, if it is
/// wanted after all, costs less than keeping a lane on it.
inline constexpr std::int64_t YoungPasses = 4 * PassesPerCheck;

/// A candidate less likely than this to be wanted is not planned, beyond
/// the bisection's own next run: a lane left idle costs nothing, while a
/// run on a long shot slows the search's own runs on its thread, and the
/// Boris search that may run beside a drifted one (cutoff.cpp).
inline constexpr double LeastPlannedChance = 0.05;

/// A run left out of a plan keeps its lane, however far it got, only while
/// its chance of being wanted is at least this: near a tangent the runs that
/// pass the anode are millions of passes long, and one started on an early,
/// uncertain plan would otherwise hold its lane to its end against the
/// search's own next runs.
inline constexpr double KeepChance = 0.02;

/// How far, relative to it, the conservation laws' cutoff may lie from the
/// bisection's: the least spread of the guess at how a run will end.
inline constexpr double GuessSpread = 5e-4;

/// The chance that the guess is no guide at all: a run that drifted has
/// its cutoff far from the laws', where the logistic alone would rule out
/// every answer the runs' lengths are telling.
inline constexpr double GuessWrong = 1e-2;

/// The guess at where the cutoff lies: the conservation laws' cutoff, or
/// the range a run that passed the anode told, kept inside the bracket the
/// answers so far have made, and trusted less the farther the answers have
/// pushed it.
struct TGuess {
  double Centre = 0, Spread = 0;  ///< no spread: no guess, even odds everywhere

  /// The chance that the run at B passes the anode: likely well below the
  /// cutoff, unlikely well above it.
  double ChanceOfReaching(double B) const;
};
TGuess GuessWithin(std::optional<double> formula, const TCutoff& bracket);
/// The middle of `range`, spread over a quarter of its width.
TGuess GuessWithin(const TCutoffRange& range, const TCutoff& bracket);

/// The passes that runs giving one answer took, to tell how likely a run
/// still going is to give it.
class TDurations {
 public:
  void Add(std::int64_t passes);
  /// The share of those runs that went on beyond `done` passes, with one
  /// more supposed that did, so that it is never 0.
  double ShareBeyond(std::int64_t done) const;

 private:
  std::vector<std::int64_t> passes_;  ///< in order
};

/// Candidates the searches open at once make in all at most, about 700
/// bytes each (a search's state with its answer): where the runs below a
/// search's B come back at once and its own is slow to (a pass bound of 0,
/// a thread the system set aside), each answer would lead to more without
/// end. Past its share a search makes only the ones its answers lead to.
inline constexpr int MostCandidates = 24576;

/// The tree of candidates below the bisection's current B, the plan of which
/// to run, and the bisection moved down it as answers come in.
class TCutoffPlanner {
 public:
  /// The passes done so far by a candidate's run in a lane.
  using TProgressOf = std::function<std::int64_t(int candidate)>;
  /// Where a run at B that passed the anode says the cutoff lies.
  using TEstimateOf = std::function<std::optional<TCutoffRange>(double B, const TRunResult& run)>;

  /// `formula`: the conservation laws' cutoff to guess by; `slots`: the runs
  /// the lanes make at once; `mostCandidates`: its share of MostCandidates;
  /// `estimate`, where given: the guess from the highest B that passed the
  /// anode so far, in place of the formula's while the answers agree with it.
  TCutoffPlanner(std::optional<double> formula, double firstGuess, int slots, int mostCandidates = MostCandidates,
                 TEstimateOf estimate = {});

  /// Plans again from what the runs in lanes have done: queues the `slots`
  /// likeliest candidates without an answer that no lane has, the likeliest
  /// first, and withdraws young runs left out; how many it queued that
  /// were not queued before.
  int Plan(const TProgressOf& progress);
  /// The runs the lanes make at once for this search from the next plan
  /// on, when searches side by side share them.
  void ShareSlots(int slots) { slots_ = slots; }
  /// The next candidate for a free lane, now Running; none when none is queued.
  std::optional<int> Start();
  /// The chance that the run Start would give is wanted, for choosing
  /// between searches; none when none is queued.
  std::optional<double> NextChance();
  /// The run of `candidate` ended with `answer`.
  void Finished(int candidate, const TRunAnswer& answer);
  /// The run of `candidate` stopped, as asked, before its end.
  void Stopped(int candidate);
  /// Ends the search early: every candidate ruled out.
  void End();

  bool Over() const { return root_ < 0; }
  /// Whether the plan has runs left to start (some may have been ruled out since).
  bool HasQueued() const { return !queue_.empty(); }
  /// Whether a lane running `candidate` should stop it.
  bool StopWanted(int candidate) const;
  /// The candidates whose StopWanted changed since the last call.
  std::vector<int> TakeStopChanges() { return std::exchange(stopChanges_, {}); }

  const TBisection& Search() const { return search_; }
  int Steps() const { return steps_; }
  /// The passes of the runs whose answers the bisection took.
  std::int64_t PassesOnPath() const { return passesOnPath_; }
  const TCandidate& Candidate(int at) const { return candidates_[std::size_t(at)]; }
  int Made() const { return int(candidates_.size()); }
  int Root() const { return root_; }
  /// A candidate's follower for one answer, -1 for none.
  int Follower(int at, bool reaches) const;

 private:
  static bool Allowed(TRunState from, TRunState to);
  void DropUnqueued();
  void Move(int at, TRunState to);
  int Make(const TBisection& before);
  void MakeFollowers(int at);
  int FollowerOfAnswer(int at) const;
  void RuleOut(int at);
  void TakeAnswersOnPath();
  void Withdraw(const TProgressOf& progress);
  double ChanceOfReaching(int at, const TGuess& guess, const TProgressOf& progress) const;
  void Estimate(double B, const TRunAnswer& answer);
  bool RangeHolds(const TCutoff& bracket) const;

  const std::optional<double> formula_;
  const TEstimateOf estimate_;
  std::optional<TCutoffRange> range_;  ///< told by the run at estimatedFrom_
  double estimatedFrom_ = 0;
  int slots_;
  const int mostCandidates_;
  TBisection search_;
  std::deque<TCandidate> candidates_;  ///< every candidate made, at its index
  int root_ = -1;                      ///< the one the bisection asks for; -1 once it is over
  struct TQueued {
    int At;
    double Chance;  ///< of being wanted, when planned
  };
  std::deque<TQueued> queue_;  ///< the latest plan's runs to start, the likeliest first
  std::vector<int> inLanes_;   ///< Running or Withdrawing, in the order they started
  std::vector<int> stopChanges_;
  TDurations reachedIn_, stoppedIn_;  ///< the passes of the runs that gave each answer
  std::uint64_t plan_ = 0;            ///< plans made
  int steps_ = 0;                     ///< answers the bisection took
  std::int64_t passesOnPath_ = 0;
};
