#pragma once
// The splash screen: the numbered logo pictures beside the game ("logo1.jpg", "logo2.jpg", ...)
// one after another, five seconds each or until a click or key, then the main menu.

#include <cstdint>

#include "engine/scene/puzzle.h"

class CMenuSplash : public CPuzzle {
public:
    CMenuSplash();

    void Update(float seconds) override;
    void OnLButtonDown(int16_t x, int16_t y) override;
    void OnChar(char character) override;
    // "splash" shows the logo of the current number.
    void OnAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    float m_logoTimer = 0.0f;
    int16_t m_logoNumber = 1;

private:
    void Skip();

    bool m_leaving = false;  // the change to the main menu is queued
};
