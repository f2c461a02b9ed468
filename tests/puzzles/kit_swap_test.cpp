/*
 * Checks the boards whose pieces trade places: choosing two by clicks, finding the place under the
 * cursor, keeping track of which piece is where, and sliding or tinting the pieces. A home board
 * holds the arrangement apart from the positions on screen, so a swap can be recorded at once
 * while the pieces travel later. A timed swap moves two pieces itself and knows nothing of the
 * arrangement. The pieces are plain objects owned by the tests; boards and slides work on pointers
 * to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/home_board.h"
#include "controllers/puzzles/kit/piece_look.h"
#include "controllers/puzzles/kit/select_swap.h"
#include "controllers/puzzles/kit/tag_array.h"
#include "controllers/puzzles/kit/timed_swap.h"
#include "engine/objects/game_object.h"
#include "shell/random.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using Values = std::vector<int16_t>;

// Pieces standing in a row, 100 pixels apart, each one deeper than the last.
std::vector<std::unique_ptr<CGameObject>> Row(int count) {
    std::vector<std::unique_ptr<CGameObject>> pieces;
    for (int i = 0; i < count; ++i) {
        // Allocated one by one, so the pointers handed to a board stay good when the vector grows.
        pieces.push_back(std::make_unique<CGameObject>());
        // The fraction shows whether a position was kept or truncated, and the depth tells the
        // homes apart: piece 1 stands at 100.75 with depth 1.
        pieces.back()->m_position = {100.0f * float(i) + 0.75f, 50.0f, float(i)};
    }
    return pieces;
}

// The pointers are borrowed: the vector passed in must outlive whatever uses them.
std::vector<CGameObject*> Pointers(const std::vector<std::unique_ptr<CGameObject>>& pieces) {
    std::vector<CGameObject*> pointers;
    for (const auto& piece : pieces) pointers.push_back(piece.get());
    return pointers;
}

TEST(SelectSwap, AMissCanDropTheSelectionAndAHoverCanBeForgotten) {
    CSelectSwap board(CSelectSwap::REFUSE_OR_MISS_DESELECTS);
    EXPECT_EQ(board.OnPlace(-1, true).outcome, CSelectSwap::CLICK_NOTHING) << "nothing to drop";
    EXPECT_EQ(board.OnPlace(4, false).outcome, CSelectSwap::CLICK_SELECTED);
    // The result still names the dropped place, which can no longer be asked of the board.
    const CSelectSwap::Click miss = board.OnPlace(-1, true);
    EXPECT_EQ(miss.outcome, CSelectSwap::CLICK_DESELECTED);
    EXPECT_EQ(miss.first, 4);
    EXPECT_EQ(board.Selected(), -1);
    board.OnPlace(4, false);
    EXPECT_EQ(board.OnPlace(9, false).outcome, CSelectSwap::CLICK_DESELECTED);
    board.OnPlace(4, false);
    EXPECT_EQ(board.OnPlace(5, true).outcome, CSelectSwap::CLICK_SWAP);

    // The other refusals keep the selection on a miss.
    for (CSelectSwap::Refusal refusal :
         {CSelectSwap::REFUSE_MOVES_SELECTION, CSelectSwap::REFUSE_DESELECTS}) {
        CSelectSwap other(refusal);
        other.OnPlace(2, false);
        EXPECT_EQ(other.OnPlace(-1, true).outcome, CSelectSwap::CLICK_NOTHING);
        EXPECT_EQ(other.Selected(), 2);
    }

    int16_t previous = 0;
    board.Hover(7, &previous);
    // Without this, hovering 7 again would be no change and return false.
    board.ForgetHover();
    EXPECT_EQ(board.Hovered(), -1);
    EXPECT_TRUE(board.Hover(7, &previous)) << "the place under the cursor is hovered anew";
    EXPECT_EQ(previous, -1);
}

TEST(BoardGeometry, GrownCellsReachIntoTheGapsAndTheFirstOneWins) {
    // Three columns of 142 by 39 cells, 223 by 54 apart; grown by 5 they keep their gaps.
    const BoardGrid box{95, 149, 3, 5, 142, 39, 223, 54};
    struct Case {
        int32_t x, y, grow;
        int16_t cell;
    };
    // Grown by 5, cell 0 covers x 90 to 241 and y 144 to 192; column 1 starts at 95 + 223 - 5 =
    // 313 and row 1 at 149 + 54 - 5 = 198. Grown by 30, cell 0 reaches down to 217 while cell 3
    // starts at 173, so 95,195 lies in both and goes to 0.
    const Case cases[] = {
        {95, 149, 0, 0},   {90, 144, 5, 0},   {89, 149, 5, -1}, {90, 144, 0, -1},
        {241, 192, 5, 0},  {242, 149, 5, -1}, {313, 149, 5, 1},  {95, 198, 5, 3},
        {95, 197, 5, -1},  {95, 193, 5, -1},  {687, 408, 5, 14}, {688, 408, 5, -1},
        // Grown far enough the cells overlap: the lower index wins.
        {200, 190, 30, 0}, {95, 195, 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.CellAtGrown(c.x, c.y, c.grow), c.cell) << c.x << "," << c.y << " +" << c.grow;
    EXPECT_EQ(BoardGrid{}.CellAtGrown(0, 0, 5), -1);
}

TEST(HomeBoard, PiecesStandAtTheHomesOfTheirPlacesAndDealsAreNeverSolved) {
    auto pieces = Row(4);
    CHomeBoard board;
    // The pointer array is a temporary, gone after this statement; the pieces themselves live on
    // in the test. Where they stand at this moment becomes the homes.
    board.SetPieces(Pointers(pieces).data(), 4);
    EXPECT_TRUE(board.IsSolved()) << "as the scene file has them";
    EXPECT_EQ(board.PieceOn(4), -1);
    EXPECT_EQ(board.ObjectOn(-1), nullptr);

    // Read as place to piece: piece 2 goes to place 0 and piece 1 to place 3, at 300.75.
    board.Arrange({2, 0, 3, 1});
    EXPECT_FALSE(board.IsSolved());
    EXPECT_EQ(board.ObjectOn(0), pieces[2].get());
    EXPECT_EQ(pieces[2]->m_position.x, 0.75f);
    EXPECT_EQ(pieces[2]->m_position.z, 0.0f) << "the home's depth too";
    EXPECT_EQ(pieces[1]->m_position.x, 300.75f);
    board.Arrange({0, 1});
    EXPECT_EQ(board.PieceOn(0), 2) << "a short arrangement changes nothing";

    // Only the record changes: {2, 0, 3, 1} becomes {0, 2, 3, 1}, while piece 0 stays at 100.75
    // until MoveHome is called.
    board.Exchange(0, 1);
    EXPECT_EQ(board.Arrangement(), (Values{0, 2, 3, 1}));
    EXPECT_EQ(pieces[0]->m_position.x, 100.75f) << "an exchange moves nothing";
    board.MoveHome(0);
    EXPECT_EQ(pieces[0]->m_position.x, 0.75f);

    // Homes are truncated: 0.75 starts at 0, and the rectangle is grown on every side.
    struct Case {
        int32_t x, y, grow;
        int16_t place;
    };
    // Places are 80 by 60, so place 0 covers x 0 to 79 and y 50 to 109. Grown by 3 it reaches from
    // -3 to 82, and place 1 begins at 100 - 3 = 97.
    for (const Case& c : {Case{0, 50, 0, 0}, Case{79, 109, 0, 0}, Case{80, 50, 0, -1},
                          Case{-3, 47, 3, 0}, Case{82, 50, 3, 0}, Case{83, 50, 3, -1},
                          Case{97, 50, 3, 1}, Case{0, 49, 0, -1}})
        EXPECT_EQ(board.PlaceAt(c.x, c.y, 80, 60, c.grow), c.place) << c.x << "," << c.y;

    // Two pieces can only be dealt one way unsolved; one piece never.
    for (uint32_t seed : {1u, 2u, 3u}) {
        auto two = Row(2);
        CHomeBoard pair;
        pair.SetPieces(Pointers(two).data(), 2);
        GameSeedRandom(seed);
        pair.Deal();
        // Of the two arrangements {0, 1} is the solved one, so the result is the same for any
        // seed.
        EXPECT_EQ(pair.Arrangement(), (Values{1, 0}));
        // A deal also moves the pieces, unlike an exchange.
        EXPECT_EQ(two[0]->m_position.x, 100.75f);
    }
    auto one = Row(1);
    CHomeBoard single;
    single.SetPieces(Pointers(one).data(), 1);
    single.Deal();
    EXPECT_TRUE(single.IsSolved()) << "a board that cannot be dealt unsolved still ends its deal";
}

TEST(TimedSwap, PiecesSlideStraightIntoEachOthersPlacesAndLandExactly) {
    auto pieces = Row(2);
    CTimedSwap slide(0.5f);
    EXPECT_FALSE(slide.Advance(1.0f)) << "no slide yet";
    slide.Start(pieces[0].get(), pieces[1].get());
    EXPECT_TRUE(slide.IsRunning());
    EXPECT_FALSE(slide.Advance(0.125f));
    // The timer runs from 1 down to 0: 0.125 s of 0.5 s is a quarter, leaving 0.75. Each piece has
    // then covered 25 of the 100 pixels.
    EXPECT_FLOAT_EQ(slide.Timer(), 0.75f);
    EXPECT_FLOAT_EQ(pieces[0]->m_position.x, 25.75f);
    EXPECT_FLOAT_EQ(pieces[1]->m_position.x, 75.75f);
    EXPECT_EQ(pieces[0]->m_position.z, 0.0f) << "depth stays during the slide";
    EXPECT_TRUE(slide.Advance(10.0f)) << "one long frame ends it";
    EXPECT_FALSE(slide.IsRunning());
    // Compared exactly, not nearly: the end position is the other piece's start, with no rounding
    // left over from the slide. The depths change hands here too.
    EXPECT_EQ(pieces[0]->m_position.x, 100.75f);
    EXPECT_EQ(pieces[0]->m_position.z, 1.0f);
    EXPECT_EQ(pieces[1]->m_position.x, 0.75f);
    EXPECT_FALSE(slide.Advance(0.1f));

    // Frames of any length reach the end in the frame the half second runs out.
    for (float frame : {0.016f, 0.1f, 0.3f, 0.5f}) {
        // The same slide is used again, starting from wherever the last one left the pieces.
        slide.Start(pieces[0].get(), pieces[1].get());
        int frames = 0;
        while (!slide.Advance(frame)) ++frames;
        // The loop counts the frames before the last, hence the + 1. For 0.016 the quotient is
        // 31.25, so 32 frames; the small subtraction keeps a quotient such as 5 from being rounded
        // up to 6 by float error.
        EXPECT_EQ(frames + 1, int(std::ceil(0.5f / frame - 1e-4f))) << frame;
    }
}

TEST(PieceLook, TintsAndScalesMarkPiecesAndATintedStampLeavesThePieceWhite) {
    CGameObject piece;
    EXPECT_EQ(TintOf(&piece).g, 1.0f);
    SetTint(&piece, {1.0f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(TintOf(&piece).g, 0.5f);
    // The tint is kept in the material's diffuse colour.
    EXPECT_EQ(piece.m_material.Diffuse.r, 1.0f);
    // The piece was half tinted before the stamp and is white after it: the earlier tint is not
    // restored, so a caller that wants it must set it again.
    StampTinted(&piece, 10, 20, 0, 255, {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(TintOf(&piece).r, 1.0f);
    EXPECT_EQ(TintOf(&piece).g, 1.0f);
    // Scaling is flat: depth keeps its 1.
    SetScale(&piece, 1.1f);
    EXPECT_EQ(piece.m_scale.x, 1.1f);
    EXPECT_EQ(piece.m_scale.y, 1.1f);
    EXPECT_EQ(piece.m_scale.z, 1.0f);
    // All three must accept a missing piece.
    SetTint(nullptr, kTintWhite);
    SetScale(nullptr, 2.0f);
    StampTinted(nullptr, 0, 0, 0, 255, kTintWhite);
}

TEST(TagArrays, TagsTheChapterDoesNotListAreReportedInOneLine) {
    puzzle_kit::PuzzleGame game;
    game.AddScene("test_tags", "");
    game.Chapter().Tag("pane0").Tag("pane2");
    ASSERT_TRUE(game.Start());
    // Capture begins after the start, so that only the two reports below can be in the text.
    testing::internal::CaptureStderr();
    EXPECT_EQ(CTagArray("pane%d", 0, 4).ReportUnlisted("puzzle_test"), 2);
    // pane0 is listed, so this report returns 0 and must add nothing to the log.
    EXPECT_EQ(CTagArray("pane%d", 0, 1).ReportUnlisted("puzzle_test"), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "moorfen: puzzle_test: the chapter lists no tag pane1, pane3; nothing is kept "
                   "there\n");
}

}  // namespace
