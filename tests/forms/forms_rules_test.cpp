// The widget layer's rules that need no toolkit: where a window goes on the
// screen, the title from the program's file name and its lower case.
#include <gtest/gtest.h>

#include "application.h"
#include "form.h"
#include "title.h"

namespace {

// Checks functions of the widget layer that work on plain values: KeptWithin places a window,
// FittedScale sizes it, TitleFromFileName makes its title and ToLower lowers one character. Each
// test loops over a local table with EXPECT_EQ, so a failing row doesn't hide the rows after it,
// and the streamed text tells which row failed. The tests share no state.
TEST(KeptWithin, MovesAWindowUpAndLeftOntoTheArea) {
  const TBounds area{0, 0, 1280, 1024};
  // Size is kept and only the position moves: 1136 wide on 1280 leaves X at most 144, while 154 +
  // 857 = 1011 fits in 1024, so Y stays. Where the window is larger than the area, the top-left
  // corner wins.
  const struct {
    const char* Name;
    TBounds Outer, Kept;
  } cases[] = {
      {"fits: stays", {170, 103, 757, 571}, {170, 103, 757, 571}},
      {"scaled by 1.5: moved left and up", {255, 154, 1136, 857}, {144, 154, 1136, 857}},
      {"beyond the bottom only", {170, 600, 757, 571}, {170, 453, 757, 571}},
      {"larger than the area: its top-left corner", {340, 206, 1514, 1142}, {0, 0, 1514, 1142}},
      {"left of and above the area", {-50, -20, 757, 571}, {0, 0, 757, 571}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Kept, KeptWithin(c.Outer, area)) << c.Name;
  // An area that does not start at the origin, as beside a panel.
  EXPECT_EQ((TBounds{40, 30, 757, 571}), KeptWithin({10, 10, 757, 571}, {40, 30, 1240, 994}));
}

TEST(FittedScale, TheLargestScaleThatFitsNeverBelowTheDesign) {
  const TBounds design{170, 103, 757, 571};
  // Scales are fractions, and the tighter side decides: 1280/757 is about 1.69 but 690/571 about
  // 1.21, so the height's fraction is expected. Least is the floor: 240/571 is about 0.42, below
  // 1000/2000, so the floor comes back.
  const struct {
    const char* Name;
    TScale Scale;
    TBounds Area;
    TScale Least, Fitted;
  } cases[] = {
      {"fits at 1: unchanged", {1, 1}, {0, 0, 1920, 1200}, {1, 1}, {1, 1}},
      {"fits at 144 dpi: unchanged", {3, 2}, {0, 0, 1920, 1160}, {1, 1}, {3, 2}},
      {"192 dpi on 1280 x 720 less a taskbar: the height's room", {2, 1}, {0, 0, 1280, 690}, {1, 1}, {690, 571}},
      {"Qt at 2 on 1280 x 720: 640 x 360 units", {1, 1}, {0, 0, 640, 360}, {1000, 2000}, {360, 571}},
      {"Qt at 1.5 on 1024 x 768", {1, 1}, {0, 0, 683, 512}, {1000, 1500}, {512, 571}},
      {"a narrow screen: the width's room", {2, 1}, {0, 0, 1000, 1000}, {1, 1}, {1000, 757}},
      {"smaller than the design: the design", {2, 1}, {0, 0, 640, 480}, {1, 1}, {1, 1}},
      {"Qt at 2 on 640 x 480: the design's pixels", {1, 1}, {0, 0, 320, 240}, {1000, 2000}, {1000, 2000}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Fitted, FittedScale(design, c.Scale, c.Area, c.Least)) << c.Name;
}

TEST(Title, FromTheExecutablesFileName) {
  // The title ends at the first full stop, not the last, so ".hidden" gives an empty one. The
  // first character keeps its case and the rest are lowered.
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/electron-capacitor", "electron-capacitor"},
      {"C:\\Program Files\\Electron.Capacitor.EXE", "Electron"},
      {"C:\\dist\\electron-capacitor.exe", "electron-capacitor"},
      {"PROJECT1.EXE", "Project1"},
      {"/opt/ЭЛЕКТРОН.exe", "Электрон"},
      {"/opt/ΑΘΗΝΑ", "Αθηνα"},
      {"C:\\ÉCOLE-İZMİR.exe", "École-izmir"},
      {"/x", "x"},
      {"/opt/.hidden", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(title, TitleFromFileName(path)) << path;
}

TEST(ToLower, TheCapitalsOfTheCommonAlphabetsAndNothingElse) {
  // Characters that map to themselves guard the edges of the ranges: '@' and '[' stand just
  // outside A to Z.
  const struct {
    char32_t Capital, Lower;
  } cases[] = {
      {U'A', U'a'},           {U'Z', U'z'},           {U'a', U'a'},
      {U'@', U'@'},           {U'[', U'['},           {U'\u00C0', U'\u00E0'},
      {U'\u00D7', U'\u00D7'},  // the multiplication sign between two runs
      {U'\u00DE', U'\u00FE'}, {U'\u0100', U'\u0101'}, {U'\u0101', U'\u0101'},
      {U'\u0130', U'i'},                                                       // the dotted capital I
      {U'\u0178', U'\u00FF'}, {U'\u0391', U'\u03B1'}, {U'\u03A2', U'\u03A2'},  // no capital final sigma
      {U'\u0401', U'\u0451'}, {U'\u042F', U'\u044F'}, {U'\u0416', U'\u0436'},
      {U'\u0531', U'\u0561'}, {U'\uFF21', U'\uFF41'}, {U'\u4E00', U'\u4E00'},
  };
  for (const auto& c : cases) EXPECT_EQ(unsigned(c.Lower), unsigned(ToLower(c.Capital))) << unsigned(c.Capital);
}

}  // namespace
