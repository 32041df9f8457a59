/*
 * Steps a value at a fixed rate worked out once per target, so Update needs only the elapsed time.
 */
#include "Source/Mathlib/LinearInterp.h"

void LinearInterp::SetTarget(float target, float time)
{
    m_target = target;
    if (time == 0.0f) {
        m_current = target;
    } else if (m_current != target) {
        m_rate = (target - m_current) / time;
    }
}

void LinearInterp::Update(float dt)
{
    // Arrival also stops a rate left over from an earlier approach from being applied again.
    if (m_current == m_target) {
        return;
    }
    const float next = m_current + dt * m_rate;
    if (m_rate > 0.0f) {
        m_current = next < m_target ? next : m_target;
    } else {
        m_current = next > m_target ? next : m_target;
    }
}
