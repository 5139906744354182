// The name a table-driven test's case gets in gtest's listing: the case's
// own Name with its dashes as underscores, since gtest takes no dash.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

template <class TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& info) {
  std::string name = info.param.Name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}
