// The model computes as the x87 unit does, whatever state the caller left the
// unit in: cosine and sine by the unit's own reduction, and the precision,
// rounding and exception masks set by the model on every call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>

#include "errors.h"
#include "expect_throw_msg.h"
#include "fp_control.h"
#include "str_to_float.h"
#include "trajectory.h"

namespace {

const TSimInput Defaults{0.05, 50, 10, 0};

/// The start velocity worked out here by the unit's fsincos, an instruction
/// the model does not use, which gives both fsin's and fcos's results at once.
TVelocity UnitLaunch(double angle, double speed) {
  long double cosine = angle, sine;
  asm("fsincos" : "+t"(cosine), "=u"(sine));
  return {static_cast<double>(cosine * speed), static_cast<double>(sine * speed)};
}

TEST(UnitCosineAndSine, LaunchAsTheUnitComputes) {
  // Typed degrees where a correctly rounded cosine or sine parts from the
  // unit's, multiples of pi and pi/2 as typed, and large angles.
  const double angles[] = {121,     253,     322,      344,          355,
                           0.5,     -1.25,   3.141592653589793,     1.5707963267948966,
                           6.283185307179586, 1e5, -99999, 123456.789, 1e10,
                           -3e15,   9.2e18};
  for (double angle : angles) {
    const TVelocity expected = UnitLaunch(angle, 10);
    const TVelocity launch = LaunchVelocity({0, 0, 10, angle});
    EXPECT_EQ(expected.Vx, launch.Vx) << "Vx at " << angle;
    EXPECT_EQ(expected.Vy, launch.Vy) << "Vy at " << angle;
  }
}

#ifdef __GLIBC__
// The table above would pass with any cosine if the two never parted ways:
// check they do, for the typed degrees where they were seen to.
TEST(UnitCosineAndSine, PartFromTheCorrectlyRoundedLibraryAtTheseDegrees) {
  for (double angle : {121.0, 253.0, 322.0, 344.0, 355.0}) {
    const TVelocity unit = UnitLaunch(angle, 10);
    const double libraryVx = static_cast<double>(std::cos(static_cast<long double>(angle)) * 10);
    const double libraryVy = static_cast<double>(std::sin(static_cast<long double>(angle)) * 10);
    EXPECT_TRUE(unit.Vx != libraryVx || unit.Vy != libraryVy) << angle;
  }
}
#endif

TEST(UnitCosineAndSine, AHugeAngleGivesTheUnitsPath) {
  const TRunResult run = RunTrajectory({0.05, 50, 10, 1e10});
  EXPECT_EQ(0.8306824405913984, run.State.X);
}

TEST(UnitCosineAndSine, TwoToTheSixtyThreeAndBeyondStillLaunchAtRest) {
  for (double angle : {0x1p63, -0x1p63, 1e300, HUGE_VAL, -HUGE_VAL}) {
    const TVelocity launch = LaunchVelocity({0, 0, 10, angle});
    EXPECT_EQ(0.0, launch.Vx) << angle;
    EXPECT_EQ(0.0, launch.Vy) << angle;
  }
}

/// Runs `work` on a new thread whose unit has `word` loaded first, and gives
/// back the word the thread's unit holds after it.
template <class F>
std::uint16_t OnThreadWithControlWord(std::uint16_t word, F work) {
  std::uint16_t after = 0;
  std::thread thread([&] {
    SetUnitControlWord(word);
    work();
    after = UnitControlWord();
  });
  thread.join();
  return after;
}

struct TCallerState {
  const char* Name;
  std::uint16_t ControlWord;
};

// What a caller may have loaded: a new Windows thread's 53 bits, 24 bits,
// rounding up or towards zero, the overflow exception unmasked.
constexpr TCallerState CallerStates[] = {
    {"53-bit precision", 0x027F}, {"24-bit precision", 0x007F}, {"rounding up", 0x0B7F},
    {"rounding to zero", 0x0F7F}, {"overflow unmasked", 0x0377},
};

TEST(ModelPrecision, RunsGiveTheSameBitsWhateverTheCallersUnit) {
  const TRunResult expected = RunTrajectory(Defaults);
  for (const TCallerState& caller : CallerStates) {
    TRunResult run;
    const std::uint16_t after = OnThreadWithControlWord(caller.ControlWord, [&] { run = RunTrajectory(Defaults); });
    EXPECT_EQ(expected.Passes, run.Passes) << caller.Name;
    EXPECT_EQ(expected.State.X, run.State.X) << caller.Name;
    EXPECT_EQ(expected.State.Y, run.State.Y) << caller.Name;
    EXPECT_EQ(expected.State.Vx, run.State.Vx) << caller.Name;
    EXPECT_EQ(expected.State.R, run.State.R) << caller.Name;
    EXPECT_EQ(caller.ControlWord, after) << caller.Name << ": the caller's word comes back";
  }
}

TEST(ModelPrecision, ErrorsAreRaisedAndTheCallersWordRestored) {
  for (const TCallerState& caller : CallerStates) {
    const std::uint16_t after = OnThreadWithControlWord(caller.ControlWord, [&] {
      EXPECT_THROW_MSG(RunTrajectory({1e306, 50, 10, 0}), EOverflow, "Floating point overflow");
      EXPECT_THROW_MSG(StrToFloat("1e400", ","), EOverflow, "Floating point overflow");
      EXPECT_THROW_MSG(StrToFloat("x", ","), EConvertError, "'x' is not a valid floating point value");
    });
    EXPECT_EQ(caller.ControlWord, after) << caller.Name;
  }
}

TEST(ModelPrecision, ConversionRoundsToNearestWhateverTheCallersUnit) {
  // 0,1 lies between two doubles; only rounding to nearest gives this one.
  for (const TCallerState& caller : CallerStates) {
    double value = 0;
    OnThreadWithControlWord(caller.ControlWord, [&] { value = StrToFloat("0,1", ","); });
    EXPECT_EQ(0x1.999999999999ap-4, value) << caller.Name;
  }
}

}  // namespace
