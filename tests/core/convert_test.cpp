/*
 * Tests the text-to-integer conversion against a table of inputs. Each case gives the text,
 * whether it should parse, and the expected value. TryStrToInt must report success and write the
 * value. StrToInt must return the same value, or throw EConvertError with the quoted text. The
 * grammar accepted: leading spaces, an optional sign, then decimal digits or hex after "$", "x" or
 * "0x". Values must fit in 32 bits, and hex is read as an unsigned bit pattern.
 */
#include "core/Convert.h"

#include <gtest/gtest.h>

#include "core/Exception.h"

namespace yl {
namespace {

struct IntCase {
  const char* text;
  bool ok;
  int32_t value;
};

TEST(StrToInt, AcceptsTheRuntimeGrammarAndRejectsEverythingElse) {
  const IntCase cases[] = {
      {"1", true, 1},
      {"10", true, 10},
      {"   7", true, 7},            // leading spaces are skipped
      {"+3", true, 3},
      {"-2", true, -2},
      {"0", true, 0},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"$10", true, 16},
      {"x1f", true, 31},
      {"X1F", true, 31},
      {"0x10", true, 16},
      {"0XfF", true, 255},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},     // hex names the 32-bit pattern
      {"", false, 0},
      {"   ", false, 0},
      {"3 ", false, 0},            // trailing spaces fail
      {"abc", false, 0},
      {"1a", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"1.5", false, 0},
      {"2147483648", false, 0},    // outside 32 bits
      {"-2147483649", false, 0},
      {"$100000000", false, 0},
      {"99999999999999999999999", false, 0},
      {"\t5", false, 0},            // only spaces are skipped
      {"--1", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text=[") + c.text + "]");
    int32_t v = 0;
    // The value is only compared when parsing succeeds.
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      try {
        StrToInt(c.text);
        ADD_FAILURE() << "no exception";
      } catch (const EConvertError& e) {
        // The message carries no final dot; the error report adds one when the message is shown.
        EXPECT_EQ(e.Message, std::string("'") + c.text + "' is not a valid integer value");
      }
    }
  }
}

}  // namespace
}  // namespace yl
