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

private:
    bool m_held = false;
};
