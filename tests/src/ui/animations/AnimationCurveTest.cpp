/*
 * Evaluates preset, constant and key-built curves at chosen inputs, inside and outside their span,
 * and looks a preset up by name.
 */
#include "ui/animations/AnimationCurve.h"

#include <gtest/gtest.h>

namespace UISystem {
namespace {

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float at0, atHalf, at1;
};

TEST(AnimationCurveTest, PresetsAtStartMiddleAndEnd) {
    // The ease presets are quadratic at the middle: 0.5 squared is 0.25 for easeIn, and 1 - 0.25
    // is 0.75 for easeOut. Overshoot is already above 1 there and still has to end on 1.
    const CurveCase cases[] = {
        {"linear", AnimationCurve::Linear(), 0, 0.5f, 1},
        {"easeIn", AnimationCurve::EaseIn(), 0, 0.25f, 1},
        {"easeOut", AnimationCurve::EaseOut(), 0, 0.75f, 1},
        {"easeInOut", AnimationCurve::EaseInOut(), 0, 0.5f, 1},
        {"overshoot", AnimationCurve::Overshoot(), 0, 1.0876975f, 1},
        {"constant", AnimationCurve::Constant(0.3f), 0.3f, 0.3f, 0.3f},
        {"keys", AnimationCurve({{0, 1}, {1, 0}}), 1, 0.5f, 0},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(c.curve(0), c.at0, 1e-5f) << c.name;
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5f) << c.name;
        EXPECT_NEAR(c.curve(1), c.at1, 1e-5f) << c.name;
    }
}

TEST(AnimationCurveTest, OutsideTheSpanHoldsTheEnds) {
    EXPECT_FLOAT_EQ(AnimationCurve::EaseOut()(1.7f), 1);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear()(-2), 0);
    // The keys need not cover 0 to 1. Before 0.2 the value stays 2, after 0.8 it stays 4, and 0.5
    // lies halfway, giving 3.
    const AnimationCurve keys({{0.2f, 2}, {0.8f, 4}});
    EXPECT_FLOAT_EQ(keys(0), 2);
    EXPECT_FLOAT_EQ(keys(0.5f), 3);
    EXPECT_FLOAT_EQ(keys(1), 4);
    // A curve without keys has no end to hold and evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve(std::vector<AnimationCurve::Key>{})(0.5f), 0);
}

TEST(AnimationCurveTest, NamesAsTemplatesWriteThem) {
    AnimationCurve curve;
    ASSERT_TRUE(AnimationCurve::FromName("easeIn", curve));
    EXPECT_EQ(curve.preset(), AnimationCurve::Preset::EaseIn);
    // The lookup is case-sensitive.
    EXPECT_FALSE(AnimationCurve::FromName("EaseIn", curve));
}

}  // namespace
}  // namespace UISystem
