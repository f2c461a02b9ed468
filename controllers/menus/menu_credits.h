#pragma once
// The credits: the lines and pictures of "text\credits.txt" scrolling up a column on the right
// of the screen at 50 pixels a second, starting again from the bottom once all have left the
// top. The scene's own hot spots leave the screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/obj_sprite.h"
#include "engine/scene/puzzle.h"

inline constexpr const char* kCreditsFile = "text\\credits.txt";

enum CreditStyle : int16_t {
    CREDIT_LINE = 0,     // a further line of a block
    CREDIT_HEADING = 1,  // the first line of a block of several
    CREDIT_SINGLE = 2,   // a block of one line
};

struct CreditLine {
    std::string text;                      // unquoted
    int16_t style = CREDIT_SINGLE;
    std::unique_ptr<CObjSprite> picture;   // for a line naming a ".png"
};

class CMenuCredits : public CPuzzle {
public:
    // Reads the table.
    CMenuCredits();
    ~CMenuCredits() override;

    void Update(float seconds) override;
    void DrawOverlay() override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    static int16_t FontOf(int16_t style);

    float m_scroll = 768.0f;  // the top of the first line on screen
    std::vector<CreditLine> m_lines;

private:
    void ReadTable();
};
