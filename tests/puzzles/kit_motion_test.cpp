/*
 * Checks how pieces turn, slide and follow the cursor, using bare game objects and no running
 * game. Time and cursor positions are passed in by hand, so each result can be worked out exactly.
 * A rotor needs an angle and a turn before time moves it; a carried piece is picked up, follows
 * the cursor, and is then either put back or dropped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controllers/puzzles/kit/carried_piece.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/objects/game_object.h"

namespace {

TEST(StepMotion, AnglesFoldIntoOneTurn) {
    struct Case {
        float degrees, folded;
    };
    // Results lie from 0 up to but not including 360. The last case is the trap: -1e-7 plus 360
    // rounds to exactly 360 in a float, and must still come out as 0.
    for (const Case& c : {Case{0, 0}, Case{360, 0}, Case{-90, 270}, Case{450, 90}, Case{-360, 0},
                          Case{720, 0}, Case{359.5f, 359.5f}, Case{-0.0f, 0}, Case{-1e-7f, 0}})
        EXPECT_FLOAT_EQ(WrapDegrees(c.degrees), c.folded) << c.degrees;
}

TEST(StepMotion, MovesStopExactlyOnTheTargetHoweverLongTheStep) {
    struct Case {
        float from, target, step;
        float after;
        bool arrived;
    };
    // The step is a size and the target gives the direction: 10 - 250 = -240, then only 112 is
    // left, so the next step lands on -352. The last case shows that being very near is not
    // arriving.
    const Case cases[] = {
        {0, 10, 4, 4, false},    {8, 10, 4, 10, true},       {0, 10, 10, 10, true},
        {0, 10, 1e6f, 10, true}, {10, -352, 250, -240, false}, {-240, -352, 250, -352, true},
        {5, 5, 0, 5, true},      {0, 0.1f, 0.0999f, 0.0999f, false},
    };
    for (const Case& c : cases) {
        float value = c.from;
        EXPECT_EQ(MoveToward(&value, c.target, c.step), c.arrived) << c.from << " to " << c.target;
        EXPECT_FLOAT_EQ(value, c.after) << c.from << " to " << c.target;
    }
}

TEST(StepMotion, ARotorTurnsAtItsSpeedAndRestsOnItsTargetWithinOneTurn) {
    struct Case {
        float start, turn, speed;
        std::vector<float> frames;    // seconds
        std::vector<float> angles;    // after each frame
        int stopsAt;                  // the frame Advance reported the stop, -1 none
    };
    // At 250 degrees a second, 0.16 s is 40 degrees: 40, 80, then 120 is cut to 90. While turning,
    // the angle is not folded, hence -50 in the third case; it is folded when the rotor comes to
    // rest.
    const Case cases[] = {
        {0, 90, 250, {0.16f, 0.16f, 0.16f}, {40, 80, 90}, 2},
        {270, 90, 250, {0.2f, 0.2f}, {320, 0}, 1},              // 360 rests at 0
        {0, -90, 100, {0.5f, 0.5f}, {-50, 270}, 1},              // -90 rests at 270
        {300, 60, 250, {100.0f}, {0}, 0},                        // one long frame
        {90, 90, 100, {0.0f, 0.9f, 0.5f}, {90, 180, 180}, 1},    // a frame of no time
        {180, 90, 100, {-1.0f, 0.45f}, {180, 225}, -1},          // no time runs backwards
    };
    for (const Case& c : cases) {
        // A failure is labelled with the angle the rotor was heading for.
        SCOPED_TRACE(c.start + c.turn);
        CStepRotor rotor(c.speed);
        rotor.SetAngle(c.start);
        EXPECT_FALSE(rotor.Advance(1.0f)) << "still until turned";
        rotor.Turn(c.turn);
        EXPECT_TRUE(rotor.IsTurning());
        int stopped = -1;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // True comes in the stopping frame alone; the fifth case runs one frame more and must
            // get false with the angle unchanged.
            if (rotor.Advance(c.frames[i])) {
                EXPECT_EQ(stopped, -1) << "one stop";
                stopped = int(i);
            }
            EXPECT_FLOAT_EQ(rotor.Angle(), c.angles[i]) << i;
        }
        EXPECT_EQ(stopped, c.stopsAt);
        EXPECT_EQ(rotor.IsTurning(), c.stopsAt < 0);
    }
}

TEST(StepMotion, RollsAndRotationCentresOfPieces) {
    CGameObject piece;
    SetRollDegrees(&piece, 180.0f);
    EXPECT_FLOAT_EQ(piece.m_rotation.z, 180.0f * kDegreesToRadians);
    // Halves are cut to whole pixels: 61 gives 30 and 33 gives 16.
    CentreRotation(&piece, 61, 33);
    EXPECT_EQ(piece.m_rotationCentre.x, 30.0f);
    EXPECT_EQ(piece.m_rotationCentre.y, 16.0f);
    // Both helpers must accept a missing piece and do nothing.
    SetRollDegrees(nullptr, 1.0f);
    CentreRotation(nullptr, 1, 1);
}

TEST(CarriedPiece, FollowsTheCursorByItsAnchorAndGoesDownOrBack) {
    struct Case {
        CCarriedPiece::Anchor anchor;
        float x, y;  // the piece after the cursor moved from (130, 140) to (300, 400)
    };
    // The grab anchor keeps the offset from pick-up, 30 and 40, so the piece lands at 300 - 30 and
    // 400 - 40. The centre anchor uses half of 51 by 31, cut to 25 and 15; the bottom-left one
    // takes off the full height.
    const Case cases[] = {
        {CCarriedPiece::ANCHOR_GRAB, 270, 360},
        {CCarriedPiece::ANCHOR_CENTRE, 300 - 25, 400 - 15},
        {CCarriedPiece::ANCHOR_BOTTOM_LEFT, 300, 400 - 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        CGameObject piece;
        piece.m_position = {100, 100, 20};
        piece.m_imageWidth = 51;
        piece.m_imageHeight = 31;
        CCarriedPiece carried;
        EXPECT_EQ(carried.Drop(0), nullptr);
        carried.PickUp(&piece, 130, 140, c.anchor, 5005);
        EXPECT_TRUE(carried.IsCarrying());
        EXPECT_EQ(piece.m_position.z, 5005.0f) << "lifted above the scene";
        carried.Follow(300, 400);
        EXPECT_EQ(piece.m_position.x, c.x);
        EXPECT_EQ(piece.m_position.y, c.y);
        // Position and depth both return to what they were before the pick-up.
        EXPECT_EQ(carried.PutBack(), &piece);
        EXPECT_EQ(piece.m_position.x, 100.0f);
        EXPECT_EQ(piece.m_position.y, 100.0f);
        EXPECT_EQ(piece.m_position.z, 20.0f);
        EXPECT_FALSE(carried.IsCarrying());

        carried.PickUp(&piece, 130, 140, c.anchor, 5005);
        carried.Follow(300, 400);
        // A drop keeps the place under the cursor but takes the depth it is given, not the old
        // one.
        EXPECT_EQ(carried.Drop(30), &piece);
        EXPECT_EQ(piece.m_position.x, c.x);
        EXPECT_EQ(piece.m_position.z, 30.0f);
        carried.Follow(0, 0);
        EXPECT_EQ(piece.m_position.x, c.x) << "dropped, it follows no more";
    }
}

}  // namespace
