/*
 * Checks a table of easing curves against midpoints worked out from their formulas, then covers
 * what midpoints cannot show: that some curves leave 0..1 on the way and that unknown names are
 * refused. The parameterized test runs once per row, so a new curve is covered by adding a row.
 */
#include "platform/anim/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fh {
namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  float half;  // value at t = 1/2 from the curve's formula
};

constexpr float kPi = 3.14159265358979f;

// In and out curves mirror each other, so their midpoints add up to 1, and the in-out curves pass
// through 0.5. OutBounce gives about 0.765625 and InBounce 0.234375.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.5f},
    {Ease::InQuint, "InQuint", 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.5f},
    {Ease::InSine, "InSine", 1 - std::cos(kPi / 4)},
    {Ease::OutSine, "OutSine", std::sin(kPi / 4)},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InExpo, "InExpo", std::pow(2.0f, -5.0f)},
    {Ease::OutExpo, "OutExpo", 1 - std::pow(2.0f, -5.0f)},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InCirc, "InCirc", 1 - std::sqrt(0.75f)},
    {Ease::OutCirc, "OutCirc", std::sqrt(0.75f)},
    {Ease::InOutCirc, "InOutCirc", 0.5f},
    // c1 = 1.70158: in-back is (c1 + 1) t^3 - c1 t^2, out-back its mirror.
    {Ease::InBack, "InBack", 2.70158f * 0.125f - 1.70158f * 0.25f},
    {Ease::OutBack, "OutBack", 1 - (2.70158f * 0.125f - 1.70158f * 0.25f)},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InElastic, "InElastic", -std::pow(2.0f, -5.0f) * std::sin((5 - 10.75f) * 2 * kPi / 3)},
    {Ease::OutElastic, "OutElastic", std::pow(2.0f, -5.0f) * std::sin((5 - 0.75f) * 2 * kPi / 3) + 1},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    {Ease::InBounce, "InBounce",
     1 - (7.5625f * 0.25f * 0.25f * 0 + 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f)},
    {Ease::OutBounce, "OutBounce", 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, ExactAtEndsAndMatchesFormulaAtHalf) {
  const EaseCase& c = GetParam();
  // The ends are compared exactly because a finished animation has to land on its end value; only
  // the midpoint gets a tolerance for rounding.
  EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
  EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
  // Out of range input is clamped to the ends.
  EXPECT_EQ(Evaluate(c.ease, -2), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 3), 1.0f);
  // The name round-trips for data files.
  EXPECT_EQ(ToString(c.ease), c.name);
  EXPECT_EQ(ParseEase(c.name), c.ease);
}

// The curve's name becomes the test's suffix, so names must be unique and valid in a GoogleTest
// name.
INSTANTIATE_TEST_SUITE_P(AllCurves, EaseTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample points sit inside the overshoot: OutBack at 0.6 is about 1.099, InBack at 0.3 about
// -0.080, and OutElastic at 0.1 about 1.25.
TEST(Ease, OvershootingCurvesLeaveTheUnitRange) {
  EXPECT_GT(Evaluate(Ease::OutBack, 0.6f), 1.0f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

// The first name differs from a valid one only in case, so matching is case-sensitive.
TEST(Ease, UnknownNamesAreRejected) {
  EXPECT_FALSE(ParseEase("inoutcubic").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
}

}  // namespace
}  // namespace fh
