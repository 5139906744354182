// The planner's tree, its plan and its candidates' states.
#include "cutoff_planner.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <queue>

double TGuess::ChanceOfReaching(double B) const {
  if (!(Spread > 0)) return 0.5;
  const double logistic = 1 / (1 + std::exp(std::clamp((B - Centre) / Spread, -700.0, 700.0)));
  return (1 - GuessWrong) * logistic + GuessWrong / 2;
}

TGuess GuessWithin(std::optional<double> formula, const TCutoff& bracket) {
  if (!formula || !(*formula > 0) || !std::isfinite(*formula)) return {};
  const double above = bracket.HasStoppingB ? bracket.StoppingB : std::numeric_limits<double>::infinity();
  const double centre = std::clamp(*formula, bracket.ReachingB, std::max(bracket.ReachingB, above));
  return {centre, std::max(GuessSpread * *formula, std::abs(centre - *formula))};
}

TGuess GuessWithin(const TCutoffRange& range, const TCutoff& bracket) {
  const double above = bracket.HasStoppingB ? bracket.StoppingB : std::numeric_limits<double>::infinity();
  const double middle = Midway(range.Low, range.High);
  const double centre = std::clamp(middle, bracket.ReachingB, std::max(bracket.ReachingB, above));
  // Never narrower than the bisection's last step, so that no chance is 0 or 1 before the answers say so.
  return {centre, std::max({(range.High - range.Low) / 4, std::abs(centre - middle), CutoffRelativeWidth * middle})};
}

void TDurations::Add(std::int64_t passes) {
  passes_.insert(std::upper_bound(passes_.begin(), passes_.end(), passes), passes);
}

double TDurations::ShareBeyond(std::int64_t done) const {
  const auto beyond = passes_.end() - std::upper_bound(passes_.begin(), passes_.end(), done);
  // The run supposed beyond: past twice the longest seen, ever less likely to be going yet.
  const double longest = passes_.empty() ? 0 : double(passes_.back());
  const double supposed = passes_.empty() || done <= 0 ? 1 : std::min(1.0, 2 * longest / double(done));
  return (double(beyond) + supposed) / double(passes_.size() + 2);
}

TCutoffPlanner::TCutoffPlanner(std::optional<double> formula, double firstGuess, int slots, int mostCandidates,
                               TEstimateOf estimate)
    : formula_(formula),
      estimate_(std::move(estimate)),
      slots_(slots),
      mostCandidates_(mostCandidates),
      search_(firstGuess) {
  root_ = Make(search_);  // B = 0: there is always a first run
}

/// Every move of a candidate's state. A run is queued, started, and either
/// ends (Answered) or is stopped (Withdrawing, then Unplanned when its lane
/// lets it go, or Running again when a plan wants it before that); a run
/// stopped may be queued again from its start. Any candidate not yet ruled
/// out may be; nothing leaves RuledOut.
bool TCutoffPlanner::Allowed(TRunState from, TRunState to) {
  using enum TRunState;
  switch (to) {
    case Queued:
      return from == Unplanned;
    case Running:
      return from == Queued || from == Withdrawing;
    case Withdrawing:
      return from == Running;
    case Unplanned:  // left out of a plan, or stopped
      return from == Queued || from == Withdrawing || from == Running;
    case Answered:
      return from == Running || from == Withdrawing;
    case RuledOut:
      return from != RuledOut;
  }
  return false;
}

void TCutoffPlanner::Move(int at, TRunState to) {
  TCandidate& candidate = candidates_[std::size_t(at)];
  assert(Allowed(candidate.State, to));
  const bool stopWanted = StopWanted(at);
  candidate.State = to;
  if (StopWanted(at) != stopWanted) stopChanges_.push_back(at);
}

bool TCutoffPlanner::StopWanted(int candidate) const {
  const TRunState state = Candidate(candidate).State;
  return state == TRunState::Withdrawing || state == TRunState::RuledOut;
}

int TCutoffPlanner::Follower(int at, bool reaches) const {
  const TCandidate& candidate = Candidate(at);
  return reaches ? candidate.IfReaches : candidate.IfStops;
}

/// A candidate for the search as `before` stands, or -1 when it is over.
int TCutoffPlanner::Make(const TBisection& before) {
  const std::optional<double> B = before.Next();
  if (!B) return -1;
  candidates_.emplace_back(before, *B);
  return Made() - 1;
}

void TCutoffPlanner::MakeFollowers(int at) {
  for (bool reaches : {true, false}) {
    TBisection after = Candidate(at).Before;
    after.Take(Candidate(at).B, TRunAnswer::Assumed(reaches));
    const int follower = Make(after);
    TCandidate& candidate = candidates_[std::size_t(at)];
    (reaches ? candidate.IfReaches : candidate.IfStops) = follower;
  }
  candidates_[std::size_t(at)].FollowersMade = true;
}

/// The follower an answered candidate leads to: none when its run failed,
/// which ends the search.
int TCutoffPlanner::FollowerOfAnswer(int at) const {
  const TRunAnswer& answer = *Candidate(at).Answer;
  return answer.Failed ? -1 : Follower(at, answer.Reaches());
}

/// Rules out a candidate and all below it. Below a candidate ruled out
/// already, all is: nothing is made below one.
void TCutoffPlanner::RuleOut(int at) {
  if (at < 0 || Candidate(at).State == TRunState::RuledOut) return;
  Move(at, TRunState::RuledOut);
  RuleOut(Follower(at, true));
  RuleOut(Follower(at, false));
}

/// Drops the runs at the queue's front that were ruled out since it was planned.
void TCutoffPlanner::DropUnqueued() {
  while (!queue_.empty() && Candidate(queue_.front().At).State != TRunState::Queued) queue_.pop_front();
}

std::optional<double> TCutoffPlanner::NextChance() {
  DropUnqueued();
  if (queue_.empty()) return std::nullopt;
  return queue_.front().Chance;
}

std::optional<int> TCutoffPlanner::Start() {
  DropUnqueued();
  if (!queue_.empty()) {
    const int at = queue_.front().At;
    queue_.pop_front();
    Move(at, TRunState::Running);
    inLanes_.push_back(at);
    return at;
  }
  return std::nullopt;
}

void TCutoffPlanner::Finished(int at, const TRunAnswer& answer) {
  std::erase(inLanes_, at);
  if (!answer.Failed) (answer.Reaches() ? reachedIn_ : stoppedIn_).Add(answer.Run.Passes);
  Estimate(Candidate(at).B, answer);  // a run ruled out still tells where the cutoff lies
  if (Over() || Candidate(at).State == TRunState::RuledOut) return;
  Move(at, TRunState::Answered);
  candidates_[std::size_t(at)].Answer = answer;
  // The followers that answer rules out are never wanted now.
  for (bool reaches : {true, false}) {
    if (const int follower = Follower(at, reaches); follower != FollowerOfAnswer(at)) RuleOut(follower);
  }
  TakeAnswersOnPath();
}

/// The range told by the highest B that passed the anode: every B that
/// does lies below the cutoff, so the highest is the nearest.
void TCutoffPlanner::Estimate(double B, const TRunAnswer& answer) {
  if (!estimate_ || !answer.Reaches() || (range_ && B <= estimatedFrom_)) return;
  if (const std::optional<TCutoffRange> range = estimate_(B, answer.Run)) {
    range_ = range;
    estimatedFrom_ = B;
  }
}

/// Whether the range told is still where the answers say the cutoff may
/// be; where one has passed the anode above it, or stopped below it, the
/// laws' guess is trusted again.
bool TCutoffPlanner::RangeHolds(const TCutoff& bracket) const {
  return range_ && range_->High >= bracket.ReachingB && (!bracket.HasStoppingB || range_->Low <= bracket.StoppingB);
}

void TCutoffPlanner::Stopped(int at) {
  std::erase(inLanes_, at);
  if (Over() || Candidate(at).State == TRunState::RuledOut) return;
  Move(at, TRunState::Unplanned);  // it may be queued again, from its start
}

/// Takes the answers the bisection has reached, moving the root down.
void TCutoffPlanner::TakeAnswersOnPath() {
  while (root_ >= 0 && Candidate(root_).Answer) {
    const TCandidate& root = Candidate(root_);
    search_.Take(root.B, *root.Answer);
    ++steps_;
    passesOnPath_ += root.Answer->Run.Passes;
    const int next = FollowerOfAnswer(root_);
    const std::optional<double> B = search_.Next();
    if (B && next >= 0 && Candidate(next).B == *B) {
      root_ = next;
      continue;
    }
    RuleOut(next);
    root_ = Make(search_);
    if (root_ < 0) End();  // the runs still going are of no use now
  }
}

void TCutoffPlanner::End() {
  for (int at = 0; at < Made(); ++at) {
    if (Candidate(at).State != TRunState::RuledOut) Move(at, TRunState::RuledOut);
  }
  queue_.clear();
  root_ = -1;
}

/// The chance that the run of `at` passes the anode: the guess by its B,
/// and for a run in a lane, weighed by how many runs of each answer went on
/// as long as it has (one more of each supposed, so that no answer is ruled
/// out).
double TCutoffPlanner::ChanceOfReaching(int at, const TGuess& guess, const TProgressOf& progress) const {
  const TCandidate& candidate = Candidate(at);
  const double prior = guess.ChanceOfReaching(candidate.B);
  const bool inLane = candidate.State == TRunState::Running || candidate.State == TRunState::Withdrawing;
  const std::int64_t done = inLane ? progress(at) : 0;
  if (done == 0) return prior;
  const double reaching = reachedIn_.ShareBeyond(done), stopping = stoppedIn_.ShareBeyond(done);
  return prior * reaching / (prior * reaching + (1 - prior) * stopping);
}

/// A candidate's chance of being wanted is that of every answer on the way
/// to it; an answer already given is certain, and leads one way only (both
/// ways, the branches below answers would grow without bound while the
/// root's run goes on). Even chances go shallowest first.
int TCutoffPlanner::Plan(const TProgressOf& progress) {
  if (Over()) return 0;
  ++plan_;
  const std::deque<TQueued> before = std::exchange(queue_, {});
  struct TReach {
    double Chance;
    int Order;
    int At;
    bool Decided;  ///< reached through answers alone: the search will ask for it
    bool operator<(const TReach& other) const {
      return Chance != other.Chance ? Chance < other.Chance : Order > other.Order;
    }
  };
  const TCutoff& bracket = search_.Cutoff();
  const TGuess guess = RangeHolds(bracket) ? GuessWithin(*range_, bracket) : GuessWithin(formula_, bracket);
  std::priority_queue<TReach> reach;
  int order = 0, going = 0, queued = 0;
  // What follows `at`, each with its chance: its answer's follower, or both.
  const auto reachBelow = [&](int at, double chance, bool decided) {
    if (Candidate(at).Answer) {
      if (const int next = FollowerOfAnswer(at); next >= 0) reach.push({chance, order++, next, decided});
      return;
    }
    const double reaches = ChanceOfReaching(at, guess, progress);
    if (const int next = Follower(at, true); next >= 0) reach.push({chance * reaches, order++, next, false});
    if (const int next = Follower(at, false); next >= 0) reach.push({chance * (1 - reaches), order++, next, false});
  };
  reach.push({1.0, order++, root_, true});
  while (!reach.empty() && going < slots_ && (going == 0 || reach.top().Chance >= LeastPlannedChance)) {
    const auto [chance, unused, at, decided] = reach.top();
    reach.pop();
    if (!Candidate(at).FollowersMade && (decided || Made() + 2 <= mostCandidates_)) MakeFollowers(at);
    TCandidate& candidate = candidates_[std::size_t(at)];
    if (!candidate.Answer) {
      ++going;
      candidate.Plan = plan_;
      if (candidate.State == TRunState::Unplanned) {
        Move(at, TRunState::Queued);
        ++queued;
      }
      if (candidate.State == TRunState::Queued) queue_.push_back({at, chance});
      if (candidate.State == TRunState::Withdrawing)
        Move(at, TRunState::Running);  // wanted again before its lane let it go
    }
    reachBelow(at, chance, decided);
  }
  // Past the plan: the runs in lanes still likely enough to keep theirs,
  // when an old one was left out. Nothing is made here, and nothing runs
  // below a candidate without followers.
  const bool oldLeftOut = !queue_.empty() && std::any_of(inLanes_.begin(), inLanes_.end(), [&](int at) {
    return Candidate(at).State == TRunState::Running && Candidate(at).Plan != plan_ && progress(at) >= YoungPasses;
  });
  while (oldLeftOut && !reach.empty() && reach.top().Chance >= KeepChance) {
    const auto [chance, unused, at, decided] = reach.top();
    reach.pop();
    if (!Candidate(at).Answer) candidates_[std::size_t(at)].Kept = plan_;
    if (Candidate(at).FollowersMade) reachBelow(at, chance, decided);
  }
  for (const auto [at, unused] : before) {
    if (Candidate(at).State == TRunState::Queued && Candidate(at).Plan != plan_) Move(at, TRunState::Unplanned);
  }
  if (!queue_.empty()) Withdraw(progress);
  return queued;
}

/// Frees the lanes of the young runs the plan left out, for the runs
/// queued in it.
void TCutoffPlanner::Withdraw(const TProgressOf& progress) {
  std::size_t freed = 0;
  for (const int at : inLanes_) {
    if (freed == queue_.size()) return;
    const TCandidate& candidate = Candidate(at);
    if (candidate.State == TRunState::Running && candidate.Plan != plan_ &&
        (progress(at) < YoungPasses || candidate.Kept != plan_)) {
      Move(at, TRunState::Withdrawing);
      ++freed;
    }
  }
}
