/*
 * Moves values by bounded steps and builds a turning angle on that: Turn sets the target, Advance
 * steps toward it and folds the angle only once the turn ends.
 */
#include "controllers/puzzles/kit/step_rotor.h"

#include <cmath>

#include "engine/objects/game_object.h"

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle folds up to 360 in floats.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

bool MoveToward(float* value, float target, float step) {
    const float gap = target - *value;
    // The last step is cut short: from 85 toward 90 with step 10 the value becomes 90, not 95.
    if (std::fabs(gap) <= step) {
        *value = target;
        return true;
    }
    *value += gap > 0.0f ? step : -step;
    return false;
}

void SetRollDegrees(CGameObject* piece, float degrees) {
    if (piece) piece->m_rotation.z = degrees * kDegreesToRadians;
}

void CentreRotation(CGameObject* piece, int16_t width, int16_t height) {
    if (!piece) return;
    // Halved as integers: a width of 75 gives 37, not 37.5.
    piece->m_rotationCentre.x = float(width / 2);
    piece->m_rotationCentre.y = float(height / 2);
}

void CStepRotor::SetAngle(float degrees) {
    m_angle = degrees;
    m_target = degrees;
    m_turning = false;
}

void CStepRotor::Turn(float degrees) {
    // Left unfolded to keep the direction: 90 more from 270 runs up to 360, where a target of 0
    // would turn it back.
    m_target = m_angle + degrees;
    m_turning = true;
}

bool CStepRotor::Advance(float seconds) {
    if (!m_turning) return false;
    const float step = m_speed * (seconds > 0.0f ? seconds : 0.0f);
    if (!MoveToward(&m_angle, m_target, step)) return false;
    m_angle = WrapDegrees(m_target);
    m_target = m_angle;
    m_turning = false;
    return true;
}
