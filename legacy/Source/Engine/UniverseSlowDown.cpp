// The legacy universe's speed: the ticks a period runs, pausing, and the slow-down speed with the
// ramp that takes it to a new value over real time.
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/Timer.h"

namespace {

// A slow-down under a sixteenth stops the universe.
constexpr float kLeastSlowDown = 1.0f / 16.0f;

}  // namespace

int32_t Universe::getSpeedRepetitions()
{
    const float r = m_slowDownSpeed * m_speedMultiple;
    if (r > 1.0f)
        return static_cast<int32_t>(r);
    if (r == 1.0f)
        return 1;
    m_speedCounter += r;
    if (m_speedCounter >= 1.0f) {
        m_speedCounter = 0.0f;
        return 1;
    }
    return 0;
}

void Universe::applySlowDownSpeed(float speed)
{
    if (speed > 1.0f) {
        speed = 1.0f;
    } else if (speed < kLeastSlowDown) {
        speed = 0.0f;
        m_speedCounter = 0.0f;
    } else if (speed < 1.0f) {
        m_speedCounter = 0.0f;
    }
    m_slowDownSpeed = speed;
}

void Universe::stepSlowDownRamp()
{
    --m_slowDownCounter;
    // The ramp keeps its own value: added to the clamped speed, steps under a sixteenth would
    // never lift a stopped universe, and the sum of the steps misses the target whenever the
    // seconds do not divide one.
    m_slowDownValue = m_slowDownCounter == 0 ? m_slowDownTarget : m_slowDownValue + m_slowDownIncrement;
    applySlowDownSpeed(m_slowDownValue);
}

void Universe::SetSlowDownSpeed(float target, float seconds)
{
    if (seconds <= 0.0f) {
        m_slowDownCounter = 0;
        m_slowDownValue = target;
        m_slowDownTarget = target;
        applySlowDownSpeed(target);
        return;
    }
    while (m_slowDownCounter != 0)
        stepSlowDownRamp();
    if (m_slowDownTimer == nullptr)
        m_slowDownTimer = new Timer(Timer::Seconds);
    m_slowDownTimer->reset();
    m_slowDownTimer->start();
    float perSecond = 1.0f / seconds;
    if (perSecond < 1.0f)
        perSecond = 1.0f;
    m_slowDownTimerStep = seconds * UniverseUpdatePeriod / perSecond;
    m_slowDownIncrement = (target - m_slowDownSpeed) * UniverseUpdatePeriod / perSecond;
    m_slowDownCounter = static_cast<uint32_t>(perSecond * UniverseUpdateRate);
    m_slowDownValue = m_slowDownSpeed;
    m_slowDownTarget = target;
    if (m_slowDownCounter == 0)
        applySlowDownSpeed(target);
}

void Universe::UpdateUniversePause()
{
    // A universe stopped by its slow-down still shows what its players see.
    if (m_slowDownSpeed == 0.0f && !m_paused)
        FogOfWar::calculateFog(true);
    // One step a call at most: a ramp whose steps are shorter than a period lasts as many periods
    // as it has steps.
    if (m_slowDownCounter != 0 && m_slowDownTimer != nullptr &&
        m_slowDownTimer->getElapsedTimeReal() > m_slowDownTimerStep) {
        m_slowDownTimer->reset();
        m_slowDownTimer->start();
        stepSlowDownRamp();
    }
}

void Universe::pauseUniverse(bool pause)
{
    m_paused = pause;
    if (TimerMap::IsInitialized())
        TimerMap::Instance()->Pause(pause);
    SimHooks::sound().pause(pause, 0.5f);
}
