// Numbers from content at the edges of their types: the arithmetic stays defined (the sanitizer
// build checks) and gives the answer the smaller numbers would.

#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "engine/game/game_font.h"
#include "engine/objects/game_object.h"

namespace reliability_test {
namespace {

// The font table's size of -1610612736 points is INT32_MIN pixels, whose negation overflowed.
TEST(UndefinedBehaviourTest, FontSizesBeyond32BitsSaturate) {
    const std::pair<int32_t, int32_t> cases[] = {
        {-1610612736, INT32_MAX},   {-1610612735, INT32_MAX}, {1610612735, -INT32_MAX},
        {INT32_MIN, 1},  // MulDiv overflows and says -1, as on Windows
        {INT32_MAX, 1},             {12, -16},
    };
    for (auto [points, height] : cases) EXPECT_EQ(FontHeightForPoints(points), height) << points;
    EXPECT_EQ(MulDiv(INT32_MAX, 2, 1), -1) << "an overflow gives -1, as Windows does";
    EXPECT_EQ(MulDiv(INT32_MIN, 1, 1), INT32_MIN);
    EXPECT_EQ(MulDiv(INT32_MIN, -1, 1), -1);
}

// Points near the 32-bit limits (the object-record fuzzer's crash): the crossing test's product
// needs 66 bits. The answers are those of exact integer arithmetic.
TEST(UndefinedBehaviourTest, PolygonsAtTheCoordinateLimitsHitTestExactly) {
    struct Case {
        std::vector<PolygonPoint> polygon;
        int16_t x, y;
        bool inside;
    };
    const std::vector<PolygonPoint> lower = {
        {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}};
    const std::vector<PolygonPoint> upper = {
        {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MAX}};
    const std::vector<Case> cases = {
        {lower, 32767, 32767, true},   {lower, -32768, -32768, true}, {lower, 0, 0, true},
        {lower, 100, -100, false},     {lower, -100, 100, true},      {lower, 32767, -32768, false},
        {upper, 32767, 32767, true},   {upper, -32768, -32768, false}, {upper, 100, -100, true},
        {upper, 32767, -32768, false}, {upper, -32768, 32767, false},
    };
    for (const Case& c : cases) {
        CGameObject o;
        o.m_polygon = c.polygon;
        EXPECT_EQ(o.HitTest(c.x, c.y, 0), c.inside) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace reliability_test
