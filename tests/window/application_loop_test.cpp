// The application's event loop, in a program of its own: running it ends
// with the forms destroyed and, on Qt, the toolkit shut down, which no test
// after it in the same process could live with (under Wine a test program
// runs whole, in one process).
#include <gtest/gtest.h>

#include "Unit1.h"
#include "application.h"
#include "window_hook.h"

namespace {

TEST(ApplicationLoop, CloseOnTheMainFormEndsIt) {
  Application->CreateForm(Form1);
  bool clicked = false;
  WhenLoopRuns(
      [&] {
        clicked = true;
        Form1->Button3->Click();
      },
      10000);
  Application->Run();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(nullptr, Form1);
}

}  // namespace
