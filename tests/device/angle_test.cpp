/*
 * Checks AngleFromVector against a table: the angle is taken in the x-z plane, is zero along +z
 * and grows toward +x, in radians.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shell/d3d.h"

namespace {

constexpr float kPi = 3.14159265358979f;

TEST(AngleFromVectorTest, MeasuresFromPlusZTowardPlusX) {
    struct Case {
        float x, y, z;
        float expected;
    };
    // The seam lies along -z: exactly on it the answer is +pi, whichever sign the zero in x has,
    // and a zero vector gives 0.
    const Case cases[] = {
        {1, 0, 0, kPi / 2},
        {-1, 0, 0, -kPi / 2},
        {0, 0, 1, 0},
        {0, 0, -1, kPi},
        {-0.0f, 0, -1, kPi},  // plain atan2 gives -pi here
        {0, 0, 0, 0},
        {-0.0f, 0, 0, 0},
        {1, 5, 1, kPi / 4},  // y plays no part
        {1, 0, -1, 3 * kPi / 4},
        {-1, 0, 1, -kPi / 4},
        {-1, 0, -1, -3 * kPi / 4},
        {3, 0, 4, std::atan2(3.0f, 4.0f)},
        {-1e-30f, 0, -1, -kPi},  // a hair left of the seam: atan2's value
        {501 - 620.0f, 0, 394 - 400.0f, std::atan2(501 - 620.0f, 394 - 400.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        const float v[3] = {c.x, c.y, c.z};
        EXPECT_NEAR(AngleFromVector(v), c.expected, 1e-5f);
    }
}

}  // namespace
