/*
 * Turns blocks in steps of 60 degrees until all rest in an accepted position. OnAction notes the
 * chosen block in m_turning and starts its rotor; Update advances that rotor and copies its angle
 * to the picture. Once it stops, the board is either solved, which raises the completion, or
 * saved. One block turns at a time, and m_turning is -1 while the board rests.
 */
#include "controllers/puzzles/puzzle_hex.h"

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/random.h"

namespace {

const ControllerRegistration kRegistration("puzzle_hex", MakeController<CPuzzleHex>);

// One step of 60 degrees takes 60 / 250 = 0.24 seconds.
constexpr float kDegreesPerSecond = 250.0f;
constexpr float kStep = 60.0f;
constexpr int16_t kOrientations = 6;

// Blocks that may also rest upside down (block_7, block_8, block_9, block_12, block_14).
bool MayRestUpsideDown(int block) {
    // Indexes count from 0 and the names from 1, so 6 here is block_7.
    return block == 6 || block == 7 || block == 8 || block == 11 || block == 13;
}

}  // namespace

CPuzzleHex::CPuzzleHex() {
    m_kind = PUZZLE_KIND_PUZZLE;
    for (CStepRotor& rotor : m_rotors) rotor.SetSpeed(kDegreesPerSecond);
}

// Sets rotor and picture together, without a turn; a change to one alone would leave the block
// drawn at another angle than the one tested.
void CPuzzleHex::SetAngle(int block, float degrees) {
    m_rotors[block].SetAngle(degrees);
    SetRollDegrees(m_blocks[block], degrees);
}

bool CPuzzleHex::IsSolved() const {
    for (int block = 0; block < kBlocks; ++block) {
        const float angle = Angle(block);
        // The comparison is exact, so resting angles must be whole steps and a full turn must read
        // 0, not 360.
        if (angle != 0.0f && !(MayRestUpsideDown(block) && angle == 180.0f)) return false;
    }
    return true;
}

void CPuzzleHex::SaveAngles() const {
    std::vector<int16_t> sixths;
    // The tags hold steps, not degrees: 240 is saved as 4, and RestoreAngles multiplies it back.
    for (int block = 0; block < kBlocks; ++block) sixths.push_back(int16_t(Angle(block) / kStep));
    m_tags.Write(sixths);
}

bool CPuzzleHex::RestoreAngles() {
    const std::vector<int16_t> sixths = m_tags.Read();
    // All zeros count as nothing saved. The range is tested before any block is set, so a single 6
    // refuses the whole arrangement and leaves the blocks alone.
    if (!AnyAbove(sixths, 0) || !AllWithin(sixths, 0, kOrientations - 1)) return false;
    for (int block = 0; block < kBlocks; ++block)
        SetAngle(block, float(sixths[size_t(block)]) * kStep);
    return true;
}

void CPuzzleHex::Deal() {
    DealUntilUnsolved(
        [this] {
            for (int block = 0; block < kBlocks; ++block)
                SetAngle(block, float(GameRandomBelow(kOrientations)) * kStep);
        },
        [this] { return IsSolved(); });
    SaveAngles();
}

void CPuzzleHex::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert || m_turning < 0) return;
    const int block = m_turning;
    const bool stopped = m_rotors[block].Advance(seconds);
    SetRollDegrees(m_blocks[block], Angle(block));
    if (!stopped) return;
    m_turning = -1;
    // The solving turn is not saved: the tags keep the arrangement before it.
    if (IsSolved())
        m_solved.Complete("event puzzle_hex");
    else
        SaveAngles();
}

void CPuzzleHex::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleHex::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert || m_turning >= 0 || !IsActionWord(word, "turn")) return;
    int block = 0;
    if (!ActionNumber(argument, 0, kBlocks - 1, &block)) return;
    PlayPuzzleSound("sounds\\click3.ogg");
    m_turning = int16_t(block);
    m_rotors[block].Turn(kStep);
}

void CPuzzleHex::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_inert = !binder.BindSeries("block_%d", 1, kBlocks, m_blocks);
    // Returning here keeps m_blocks[0], whose picture size is read below, from being used after a
    // failed binding.
    if (m_inert) return;
    // Every block turns about the centre of block_1's picture.
    const CGameObject* first = m_blocks[0];
    for (CGameObject* block : m_blocks)
        CentreRotation(block, first->m_imageWidth, first->m_imageHeight);
    // Saved tags that are not an arrangement (missing or damaged ones among them) deal anew.
    if (!RestoreAngles()) Deal();
}
