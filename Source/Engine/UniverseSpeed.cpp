// The universe's speed: the speed multiple, the steps per call, pausing and the slow-down ramp.
#include "Source/Engine/Universe.h"

#include <cmath>

#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Platform/Timer.h"

// Speed, pause and slow-down -------------------------------------------------------------------

void Universe::setSpeedMultiple(float multiple)
{
    if (multiple < 1.0f / 16.0f)
        multiple = 1.0f / 16.0f;
    else if (multiple > 64.0f)
        multiple = 64.0f;
    m_speedMultiple = multiple;
    Interpolator::m_timeDistortion = multiple < 1.0f ? multiple : 1.0f;
}

float Universe::multiplySpeed(float factor)
{
    if (std::fabs(factor - 1.0f) <= 1.1920929e-7f) {
        m_speedMultiple = 1.0f;
        Interpolator::m_timeDistortion = 1.0f;
        return m_speedMultiple;
    }
    m_speedMultiple *= factor;
    if (m_speedMultiple < 1.0f)
        m_speedCounter = 0.0f;
    if (m_speedMultiple > 64.0f) {
        m_speedMultiple = 64.0f;
        Interpolator::m_timeDistortion = 1.0f;
    } else if (m_speedMultiple < 0.0625f) {
        m_speedMultiple = 0.0625f;
        Interpolator::m_timeDistortion = 0.0625f;
    } else {
        Interpolator::m_timeDistortion = m_speedMultiple < 1.0f ? m_speedMultiple : 1.0f;
    }
    return m_speedMultiple;
}

int32_t Universe::getSpeedRepetitions()
{
    const float r = m_pauseWithSpeedRatio * m_speedMultiple;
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

void Universe::setSlowDownRatio(float ratio)
{
    if (ratio > 1.0f) {
        ratio = 1.0f;
    } else if (ratio < K_MinSlowDown) {
        ratio = 0.0f;
        m_speedCounter = 0.0f;
    } else if (ratio < 1.0f) {
        m_speedCounter = 0.0f;
    }
    m_pauseWithSpeedRatio = ratio;
    Interpolator::m_realTimeDistortion = ratio;
}

void Universe::restartRampTimer()
{
    m_pauseWithSpeedTimer->reset();
    m_pauseWithSpeedTimer->start();
}

void Universe::stepSlowDownRamp()
{
    m_pauseWithSpeedCounter -= 1;
    // The ramp runs on its own value so that steps below K_MinSlowDown still add up (a ramp out of
    // a full stop would otherwise never leave 0), and its last step lands on the target exactly
    // (the steps' sum misses it whenever 1 / seconds is not a whole number).
    if (m_pauseWithSpeedCounter == 0)
        m_pauseWithSpeedValue = m_pauseWithSpeedTarget;
    else
        m_pauseWithSpeedValue += m_pauseWithSpeedIncrement;
    setSlowDownRatio(m_pauseWithSpeedValue);
    if (m_pauseWithSpeedRatio == 1.0f)
        m_speedTurboEnable = true;
}

void Universe::SetSlowDownSpeed(float target, float seconds)
{
    if (seconds > 0.0f) {
        while (m_pauseWithSpeedCounter != 0)
            stepSlowDownRamp();
        m_speedTurboEnable = false;
        restartRampTimer();
        float c = 1.0f / seconds;
        if (c < 1.0f)
            c = 1.0f;
        m_pauseWithSpeedTimerStep = seconds * UniverseUpdatePeriod / c;
        m_pauseWithSpeedIncrement = (target - m_pauseWithSpeedRatio) * UniverseUpdatePeriod / c;
        m_pauseWithSpeedCounter = static_cast<uint32_t>(c * UniverseUpdateRate);
        m_pauseWithSpeedValue = m_pauseWithSpeedRatio;
        m_pauseWithSpeedTarget = target;
        if (m_pauseWithSpeedCounter == 0) {
            setSlowDownRatio(target);
            if (m_pauseWithSpeedRatio == 1.0f)
                m_speedTurboEnable = true;
        }
        return;
    }
    m_pauseWithSpeedCounter = 0;
    m_pauseWithSpeedValue = target;
    m_pauseWithSpeedTarget = target;
    setSlowDownRatio(target);
    // A ramp cut short by an immediate change must not leave the turbo commands switched off.
    if (m_pauseWithSpeedRatio == 1.0f)
        m_speedTurboEnable = true;
}

void Universe::UpdateUniversePause()
{
    if (m_pauseWithSpeedRatio == 0.0f && !m_isPaused)
        FogOfWar::calculateFog(true);
    if (m_pauseWithSpeedCounter != 0 && m_pauseWithSpeedTimer->getElapsedTimeReal() > m_pauseWithSpeedTimerStep) {
        restartRampTimer();
        stepSlowDownRamp();
    }
}

void Universe::pauseUniverse(bool pause)
{
    m_isPaused = pause;
    if (TimerMap::IsInitialized())
        TimerMap::Instance()->Pause(pause);
    SimHooks::sound().pause(pause, 0.5f);
    Interpolator::m_bPaused = pause;
}
