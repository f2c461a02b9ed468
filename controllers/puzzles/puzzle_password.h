#pragma once
// The password puzzle: a computer screen asks for a password, which the player types on the
// keyboard or on an on-screen keyboard whose hot spots send one-character actions and "ok" and
// "del". Each typed character shows as an asterisk, followed by a blinking caret; Enter
// accepts either of two answers, whatever their case, and a wrong password is cleared and
// answered by a conversation line. Once the chapter tag "password" is set (or after the action
// "refresh") the screen is inactive: it takes nothing and draws nothing of its own.

#include <cstdint>
#include <string>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/typed_field.h"
#include "engine/scene/puzzle.h"

class CPuzzlePassword : public CPuzzle {
public:
    static constexpr size_t kFieldLength = 10;
    static constexpr char kEnter = 13;
    static constexpr char kBackspace = 8;

    // Inactive from the start when the tag "password" is set.
    CPuzzlePassword();

    // Captions only while active.
    void DrawOverlay() override;
    // The asterisks and the blinking caret, while active.
    void DrawUnderForeground() override;
    // Enter, Backspace and printable characters, while active and not yet answered.
    void OnChar(char character) override;
    // "refresh" makes the screen inactive; while active a one-character word types it, "ok"
    // is Enter and "del" Backspace.
    void OnAction(const char* word, const char* argument) override;
    // Binds "office_asterick", "office_caret" and "office_back_comp".
    void Init(const char* key, CScene* scene) override;

    bool IsActive() const { return m_kind != PUZZLE_KIND_NONE; }
    const std::string& Typed() const { return m_field.Text(); }
    // The right password was entered: the screen takes nothing more.
    bool IsAnswered() const { return m_solved.IsSolved(); }
    bool IsInert() const { return m_inert; }
    int16_t TextX() const { return m_textX; }
    int16_t TextY() const { return m_textY; }

private:
    void Enter();

    CGameObject* m_asterisk = nullptr;
    CGameObject* m_caret = nullptr;
    int16_t m_textX = 0;
    int16_t m_textY = 0;
    CTypedField m_field{kFieldLength};
    bool m_inert = true;
    CSolvedLatch m_solved;
};
