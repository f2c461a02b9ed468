#pragma once
// The maze on the marsh bridge: a walker is led through three floors stacked one above the
// other, seen through an 800 by 600 window in which only a square of light about the walker
// shows. It walks the straight segments the scene's path objects draw, turning on the spot to
// face its way first; the arrow keys (as a, d, w, x) and clicks steer it. At the top of a
// floor's exit the view scrolls up to the next floor, walking back down a floor's entry
// scrolls down again, and the third floor's exit solves the maze.

#include <cstdint>
#include <vector>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle_maze.h"

// One straight stretch of a path object's polygon, in screen pixels.
struct MazeSegment {
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t endX = 0;
    int32_t endY = 0;
    int16_t direction = 0;  // degrees clockwise from up: 0, 90, 180 or 270
    int16_t kind = 0;       // the path type: 0 plain, 1 floor entry, 2 floor exit
    int16_t floor = 0;      // 1 to 3; 0 for a path at no floor's depth
};

class CPuzzleMazeWalk final : public CPuzzleMaze {
public:
    static constexpr int kFloors = 3;
    static constexpr int16_t kViewWidth = 800;
    static constexpr int16_t kViewHeight = 600;
    static constexpr int16_t kNoSegment = -1;

    CPuzzleMazeWalk();
    // Stops the footsteps.
    ~CPuzzleMazeWalk() override;

    void Update(float seconds) override;
    void DrawOverlay() override;
    // Ends the clip, then darkens the view about the light.
    void DrawUnderForeground() override;
    void OnLButtonDown(int16_t x, int16_t y) override;
    void OnChar(char character) override;
    // "layer" with a floor number holds while that floor is current.
    bool TestAction(const char* word, const char* argument) override;
    // Binds the floors, the light and the walker, reads the paths into segments and stands
    // the walker on the first floor's entry.
    void Init(const char* key, CScene* scene) override;
    // Clips to the view.
    void PreDraw() override;

    CGameObject* GetFloorBack() override;
    bool IsScrolling() const override { return m_scrollMode != SCROLL_NONE; }

    // 90 or 270 for a segment 5 or more pixels wide, else 180 or 0.
    static int16_t GetSegmentDirection(const MazeSegment& segment);
    // Cut to whole pixels.
    static int32_t GetDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The segment of this kind on the floor whose start x lies nearest the walker (by less
    // than 999 pixels); kNoSegment when there is none.
    int16_t FindNearestSegment(int16_t kind, int16_t floor) const;
    // Whether the walker may set off this way: from between a segment's ends only on or back,
    // from an end point along any segment of its floor that touches it and leads that way.
    bool CanMove(int16_t direction);
    // After a true CanMove: turn to the direction, then walk to the segment's end that way.
    void Move(int16_t direction);

    bool IsInert() const { return m_inert; }
    int16_t Floor() const { return m_floor; }
    float Heading() const { return m_heading; }
    float WalkerX() const { return m_walkerX; }
    float WalkerY() const { return m_walkerY; }
    bool IsTurning() const { return m_turning; }
    bool IsWalking() const { return m_walking; }
    bool AtNode() const { return m_atNode; }
    int16_t CurrentSegment() const { return m_current; }
    const std::vector<MazeSegment>& Segments() const { return m_segments; }
    int16_t ViewX() const { return m_viewX; }
    int16_t ViewY() const { return m_viewY; }

private:
    enum ScrollMode : int16_t { SCROLL_NONE = 0, SCROLL_UP = 1, SCROLL_DOWN = 2 };

    void ReadSegments();
    void UpdateTurn(float seconds);
    void UpdateWalk(float seconds);
    void ArriveAtNode();
    // Scrolls to the next floor up or down, when that floor has a segment to land on.
    void StartScroll(ScrollMode mode);
    void UpdateScroll(float seconds);
    void FinishScroll();
    void PlaceWalker();
    void StandAt(int32_t x, int32_t y, float heading);
    void DrawDarkness();
    platform::RECT ClampToView(platform::RECT rect) const;
    CGameObject* Back(int16_t floor) const;
    void Footsteps(bool on);

    int16_t m_viewX = 0;
    int16_t m_viewY = 0;
    CGameObject* m_walker = nullptr;
    CGameObject* m_glow = nullptr;  // the light; without it nothing is darkened
    CGameObject* m_floors[kFloors] = {};
    std::vector<MazeSegment> m_segments;
    int16_t m_current = kNoSegment;
    int16_t m_candidate = kNoSegment;
    float m_heading = 0.0f;
    float m_walkerX = 512.0f;
    float m_walkerY = 384.0f;
    bool m_turning = false;
    int16_t m_turnDirection = 0;
    bool m_walking = false;
    int16_t m_walkDirection = 0;
    bool m_atNode = true;
    float m_walkSpeed = 250.0f;
    float m_turnSpeed = 0.0f;
    int16_t m_targetCoordinate = 0;
    float m_targetHeading = 0.0f;
    float m_scrollRemaining = 0.0f;
    int16_t m_scrollMode = SCROLL_NONE;
    int16_t m_scrollLanding = kNoSegment;  // where the walker stands when the scroll ends
    float m_scrollFromY[2] = {};           // the two moving backgrounds' places before it
    int16_t m_floor = 1;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
