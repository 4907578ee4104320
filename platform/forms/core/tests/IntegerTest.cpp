#include "forms/Err.h"
#include "forms/Integer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace forms {
namespace {

struct IntegerCase {
    std::string what;
    std::function<Integer()> compute;
    std::optional<int> expected;  // nullopt: raises the error below
    long error = 0;
};

class IntegerArithmetic : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerArithmetic, GivesTheResultOrRaises) {
    const IntegerCase& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(c.compute().value(), *c.expected);
        return;
    }
    try {
        c.compute();
        FAIL() << "no error raised";
    } catch (const Err& err) {
        EXPECT_EQ(err.Number(), c.error);
        EXPECT_EQ(err.Description(), Err::StandardDescription(c.error));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerArithmetic,
    testing::Values(IntegerCase{"sum_at_the_top", [] { return Integer(32766) + 1; }, 32767},
                    IntegerCase{"sum_past_the_top", [] { return Integer(32767) + 1; }, std::nullopt, 6},
                    IntegerCase{"difference_past_the_bottom", [] { return Integer(-32768) - 1; },
                                std::nullopt, 6},
                    IntegerCase{"product", [] { return Integer(-181) * 181; }, -32761},
                    IntegerCase{"product_too_large", [] { return Integer(182) * 181; }, std::nullopt, 6},
                    IntegerCase{"negation_of_the_bottom", [] { return -Integer(-32768); }, std::nullopt, 6},
                    IntegerCase{"quotient_truncates", [] { return Integer(-7) / 2; }, -3},
                    IntegerCase{"quotient_of_the_bottom_by_minus_one", [] { return Integer(-32768) / -1; },
                                std::nullopt, 6},
                    IntegerCase{"division_by_zero", [] { return Integer(1) / 0; }, std::nullopt, 11},
                    IntegerCase{"remainder_keeps_the_dividend_sign", [] { return Integer(-7) % 3; }, -1},
                    IntegerCase{"remainder_by_zero", [] { return Integer(7) % 0; }, std::nullopt, 11},
                    IntegerCase{"from_a_wide_value", [] { return Integer(40000L); }, std::nullopt, 6},
                    IntegerCase{"from_an_unsigned_value", [] { return Integer(65535u); }, std::nullopt, 6},
                    IntegerCase{"increment_past_the_top",
                                [] {
                                    Integer i = 32767;
                                    return ++i;
                                },
                                std::nullopt, 6},
                    IntegerCase{"compound_sum",
                                [] {
                                    Integer i = 30000;
                                    i += 2767;
                                    return i;
                                },
                                32767}),
    [](const testing::TestParamInfo<IntegerCase>& param) { return param.param.what; });

TEST(IntegerComparison, ComparesWithPlainNumbers) {
    const Integer keyCode = 13;
    EXPECT_TRUE(keyCode == 13);
    EXPECT_TRUE(Integer(-1) < 0);
    EXPECT_FALSE(Integer(12) >= 13);
}

}  // namespace
}  // namespace forms
