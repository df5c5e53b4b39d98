// A result holds the value or the reason, and passes a reason on unchanged; asking it for
// what it does not hold stops the program in every build, release builds included.
#include "pc/core/result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Reason { TooShort, NotANumber };

pc::Result<int, Reason> Digit(const std::string& text) {
  if (text.empty()) return pc::Failure{Reason::TooShort};
  if (text[0] < '0' || text[0] > '9') return pc::Failure{Reason::NotANumber};
  return text[0] - '0';
}

// Another value type, the same reasons: a failure is passed on as it came.
pc::Result<std::string, Reason> Twice(const std::string& text) {
  pc::Result<int, Reason> digit = Digit(text);
  if (!digit.ok()) return digit.failure();
  return std::to_string(2 * digit.value());
}

pc::Result<void, Reason> Check(const std::string& text) {
  pc::Result<std::string, Reason> twice = Twice(text);
  if (!twice.ok()) return twice.failure();
  return {};
}

TEST(Result, AFailurePassesOnUnchanged) {
  EXPECT_EQ(Twice("4").value(), "8");
  EXPECT_EQ(Twice("").error(), Reason::TooShort);
  EXPECT_EQ(Twice("x").error(), Reason::NotANumber);
  EXPECT_TRUE(Check("7").ok());
  EXPECT_EQ(Check("x").error(), Reason::NotANumber);
  EXPECT_EQ(Check("x").failure().error, Reason::NotANumber);
}

using ResultDeathTest = ::testing::Test;

TEST_F(ResultDeathTest, TheValueOfAFailureStopsTheProgram) {
  const pc::Result<int, Reason> failed = Digit("");
  EXPECT_DEATH((void)failed.value(), "value\\(\\) of a failure");
}

TEST_F(ResultDeathTest, TheErrorOfASuccessStopsTheProgram) {
  const pc::Result<int, Reason> digit = Digit("3");
  EXPECT_DEATH((void)digit.error(), "error\\(\\) of a success");
  const pc::Result<void, Reason> checked = Check("3");
  EXPECT_DEATH((void)checked.error(), "error\\(\\) of a success");
}

}  // namespace
