/*
 * Relates the fixed simulation step to drawn frames and yields the fraction by which objects are
 * blended between their last two transforms. Each simulation step moves the total time on and
 * carries over the render time; each drawn frame then adds its own time and works out the fraction
 * anew. The clock is static data, and the single instance exists so that it can be saved and
 * restored.
 */
#include "Source/Engine/Interpolation.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

float Interpolator::m_totalTime = 0.0f;
float Interpolator::m_deltaTime = 0.0f;
float Interpolator::m_renderTime = 0.0f;
float Interpolator::m_oldTime = 0.0f;
float Interpolator::m_simulationFraction = 0.0f;
float Interpolator::m_timeDistortion = 1.0f;
// Frames drawn since the last simulation step, not a running total.
int32_t Interpolator::m_nRenderedFrames = 0;
float Interpolator::m_realTimeDistortion = 1.0f;
// Sum of the frame times since the reset, without any distortion.
float Interpolator::m_lastTime = 0.0f;
float Interpolator::m_realRenderTime = 0.0f;
bool Interpolator::m_bPaused = false;
Interpolator* Interpolator::s_instance = nullptr;

namespace {

// The clock is static, so the rows hold absolute addresses instead of offsets into an object. The
// pause flag has no row: a restore leaves it cleared by the reset.
const SaveData kClockSaveData[] = {
    SaveRow::Kind("m_totalTime", reinterpret_cast<uintptr_t>(&Interpolator::m_totalTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_deltaTime", reinterpret_cast<uintptr_t>(&Interpolator::m_deltaTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_renderTime", reinterpret_cast<uintptr_t>(&Interpolator::m_renderTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_oldTime", reinterpret_cast<uintptr_t>(&Interpolator::m_oldTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_simulationFraction", reinterpret_cast<uintptr_t>(&Interpolator::m_simulationFraction), SDT_Plain, 1, 4,
                  SDF_Absolute),
    SaveRow::Kind("m_timeDistortion", reinterpret_cast<uintptr_t>(&Interpolator::m_timeDistortion), SDT_Plain, 1, 4,
                  SDF_Absolute),
    SaveRow::Kind("m_nRenderedFrames", reinterpret_cast<uintptr_t>(&Interpolator::m_nRenderedFrames), SDT_Plain, 1, 4,
                  SDF_Absolute),
    SaveRow::Kind("m_realTimeDistortion", reinterpret_cast<uintptr_t>(&Interpolator::m_realTimeDistortion), SDT_Plain, 1,
                  4, SDF_Absolute),
    SaveRow::Kind("m_lastTime", reinterpret_cast<uintptr_t>(&Interpolator::m_lastTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_realRenderTime", reinterpret_cast<uintptr_t>(&Interpolator::m_realRenderTime), SDT_Plain, 1, 4,
                  SDF_Absolute),
};

}  // namespace

void Interpolator::reset()
{
    m_totalTime = 0.0f;
    m_deltaTime = 0.0f;
    m_renderTime = 0.0f;
    m_oldTime = 0.0f;
    m_simulationFraction = 0.0f;
    m_timeDistortion = 1.0f;
    m_nRenderedFrames = 0;
    m_realTimeDistortion = 1.0f;
    m_lastTime = 0.0f;
    m_realRenderTime = 0.0f;
    m_bPaused = false;
}

void Interpolator::nextSimulateFrame(float stepLength)
{
    // Steps that run with no frame drawn between them leave the old time alone, so the fraction
    // then spans all of them.
    if (m_nRenderedFrames > 0) {
        m_oldTime = m_totalTime;
        // What drawing lacked of a full step is carried over, slightly reduced: 0.08 drawn of a
        // 0.1 step gives -0.019. More than a step can only be left when the step got shorter, and
        // is dropped.
        if (m_renderTime > stepLength)
            m_renderTime = 0.0f;
        else
            m_renderTime = (m_renderTime - stepLength) * 0.95f;
    }
    m_nRenderedFrames = 0;
    m_deltaTime = stepLength;
    m_totalTime += stepLength;
}

void Interpolator::nextRenderFrame(float frameTime)
{
    m_nRenderedFrames += 1;
    // Going on from -0.019 with a frame of 0.05 and no distortion gives 0.031, and over a span of
    // 0.1 a fraction of 0.31.
    const float advanced = m_timeDistortion * frameTime + m_renderTime;
    m_realRenderTime = frameTime < advanced ? frameTime : advanced;
    m_lastTime += frameTime;
    m_renderTime = m_deltaTime < advanced ? m_deltaTime : advanced;
    // Both times are equal before the first step, and the division below would be by zero.
    if (m_oldTime == m_totalTime) {
        m_simulationFraction = 0.0f;
    } else {
        float fraction = m_renderTime / (m_totalTime - m_oldTime);
        // The carried time can still be negative after a short frame; drawing then holds at the
        // old transform.
        if (fraction < 0.0f)
            fraction = 0.0f;
        else if (fraction > 1.0f)
            fraction = 1.0f;
        m_simulationFraction = fraction;
    }
}

bool Interpolator::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Interpolator", this, kClockSaveData, type);
}

bool Interpolator::restore(SaveGameData* data) { return data->readChunksOf(*this, "Interpolator", this, kClockSaveData); }

bool intStartup()
{
    // Resets the clock even when the instance already exists, which intRestore relies on.
    Interpolator::reset();
    if (Interpolator::s_instance == nullptr)
        Interpolator::s_instance = new Interpolator;
    return true;
}

bool intShutdown()
{
    delete Interpolator::s_instance;
    Interpolator::s_instance = nullptr;
    return true;
}

bool intSave(SaveGameData* data, SaveType type)
{
    // With no instance there is nothing to write, and that counts as success.
    if (Interpolator::instance() == nullptr)
        return true;
    return Interpolator::instance()->save(data, type);
}

bool intRestore(SaveGameData* data)
{
    // A restore walk calls this in place of the start-up, so the instance has to be made here
    // before it can read.
    intStartup();
    return Interpolator::instance()->restore(data);
}
