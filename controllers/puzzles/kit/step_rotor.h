#pragma once
// Turning and sliding by steps: a piece runs toward its target at a fixed speed and stops on
// it exactly, however long the frame; angles at rest lie in [0, 360). Angles are degrees,
// clockwise on screen; an object's roll is radians.

#include <cstdint>

class CGameObject;

// The same direction folded into [0, 360): 360 is 0 and -90 is 270.
float WrapDegrees(float degrees);
// Moves the value toward the target by at most step (not negative). True when it got there,
// the value then being the target itself.
bool MoveToward(float* value, float target, float step);

// The piece's roll set from degrees.
void SetRollDegrees(CGameObject* piece, float degrees);
// The rotation centre at the integer halves of the size.
void CentreRotation(CGameObject* piece, int16_t width, int16_t height);

class CStepRotor {
public:
    explicit CStepRotor(float degreesPerSecond = 0.0f) : m_speed(degreesPerSecond) {}

    // Still at this angle.
    void SetAngle(float degrees);
    void SetSpeed(float degreesPerSecond) { m_speed = degreesPerSecond; }
    // Starts a turn by this many degrees, forward (clockwise) when positive, from the angle.
    void Turn(float degrees);
    // Runs the turn on; true in the frame it ends, the angle then being its target wrapped
    // into [0, 360).
    bool Advance(float seconds);

    float Angle() const { return m_angle; }
    float Target() const { return m_target; }
    bool IsTurning() const { return m_turning; }

private:
    float m_angle = 0.0f;
    float m_target = 0.0f;
    float m_speed;
    bool m_turning = false;
};
