// Windows puts a new thread on an idle processor itself: nothing to do.
#include "thread_placement.h"

TThreadPlacement::TThreadPlacement() = default;
void TThreadPlacement::Place(std::thread&) const {}
void TThreadPlacement::Release() const {}
