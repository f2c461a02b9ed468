#pragma once
// Keeps the mouse's button releases coming to the window while a piece is dragged with the
// button held, and lets go at the latest when the holder goes (a controller deleted mid-drag).

class CMouseCapture {
public:
    CMouseCapture() = default;
    ~CMouseCapture() { Release(); }
    CMouseCapture(const CMouseCapture&) = delete;
    CMouseCapture& operator=(const CMouseCapture&) = delete;

    void Capture();
    void Release();
    bool IsHeld() const { return m_held; }
    // Held here, but the window has lost the capture (the game lost the focus mid-drag): the
    // release of the button will not come, so the drag must end without it.
    bool WasTakenAway() const;

private:
    bool m_held = false;
};
