// The main of every window test program: GoogleTest's arguments, then the
// toolkit started once for all of the program's tests.
#include <gtest/gtest.h>

#include "window_hook.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  StartToolkit(argc, argv);
  return RUN_ALL_TESTS();
}
