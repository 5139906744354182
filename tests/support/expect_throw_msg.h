// EXPECT_THROW_MSG(statement, type, message): the statement throws `type`
// and the exception's whole message is `message`; anything else fails.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "errors.h"

namespace test_detail {

/// The message of this project's exceptions, what() of others.
inline std::string MessageOf(const Exception& e) { return e.Message(); }
inline std::string MessageOf(const std::exception& e) { return e.what(); }

}  // namespace test_detail

#define EXPECT_THROW_MSG(statement, type, message)                                              \
  do {                                                                                          \
    try {                                                                                       \
      statement;                                                                                \
      ADD_FAILURE() << #statement " threw nothing; expected " #type;                            \
    } catch (const type& e) {                                                                   \
      EXPECT_EQ(std::string(message), test_detail::MessageOf(e)) << "thrown by " #statement;    \
    } catch (...) {                                                                             \
      ADD_FAILURE() << #statement " threw something other than " #type;                         \
    }                                                                                           \
  } while (false)
