/*
 * Keeps one detail scale factor for the running game and uses it to turn an object's camera
 * distance into a mesh level. Startup creates the single instance and Shutdown deletes it; GetLOD
 * and EndFrame test for it, so both may be called outside a game. EndFrame measures the time since
 * the previous frame end and hands it to Adjust, which clamps the factor that later GetLOD calls
 * multiply by.
 */
#include "Source/Engine/Graphics/AutoLOD.h"

#include <chrono>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Platform/CmdLine.h"

AutoLOD* AutoLOD::s_instance = nullptr;
AutoLOD::ClockFn AutoLOD::s_clock = nullptr;

namespace {

// Longer frames (a pause, a loading stall) say nothing about the drawing's cost.
constexpr float kLongestFrame = 4.0f;

uint64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

uint64_t AutoLOD::Now() { return s_clock != nullptr ? s_clock() : SteadyMilliseconds(); }

void AutoLOD::SetClock(ClockFn clock) { s_clock = clock; }

AutoLOD::AutoLOD()
{
    if (const ITweak* tweak = ITweak::i()) {
        m_minScaleFactor = tweak->AutoLODInfo.MinScaleFactor;
        m_maxScaleFactor = tweak->AutoLODInfo.MaxScaleFactor;
    }
    m_enabled = !CmdLine::Exist("noAutoLOD");
    m_allowGreebles = AutoLODOption::GetGreebleEnable();
    float desired = 15.0f;
    if (const ITweak* tweak = ITweak::i())
        desired = tweak->AutoLODInfo.DesiredFPS;
    m_desiredFPS = AutoLODOption::GetScalingEnable() ? desired : 0.0f;
    // The first EndFrame measures from here; from 0 it would see the clock's whole count as one
    // frame.
    m_lastFrameEnd = Now();
}

bool AutoLOD::Startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new AutoLOD;
    return true;
}

bool AutoLOD::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

uint32_t AutoLOD::GetLOD(const Ent& object, float distance, uint32_t current)
{
    if (object.isLocalFlagSet(Ent::LF_LODLocked))
        return 0;
    const EntStatic* type = object.getStatic();
    if (type == nullptr)
        return 0;
    const float factor = s_instance != nullptr && s_instance->m_enabled ? s_instance->m_scaleFactor : 1.0f;
    return type->computeLOD(factor * distance, current);
}

void AutoLOD::EndFrame()
{
    if (s_instance == nullptr)
        return;
    const uint64_t now = Now();
    // The subtraction is unsigned: a clock that stepped back, as SetClock can cause, would wrap to
    // an enormous time, so it counts as 0.
    const uint64_t elapsed = now >= s_instance->m_lastFrameEnd ? now - s_instance->m_lastFrameEnd : 0;
    s_instance->m_lastFrameEnd = now;
    s_instance->Adjust(static_cast<float>(elapsed) * 0.001f);
}

void AutoLOD::Adjust(float seconds)
{
    if (seconds > kLongestFrame)
        return;
    if (m_scaleFactor > m_maxScaleFactor)
        m_scaleFactor = m_maxScaleFactor;
    // Tested last, so the lower limit wins if the limits cross: with lowest 5 and highest 2, a
    // factor of 3 becomes 2, then 5.
    if (m_scaleFactor < m_minScaleFactor)
        m_scaleFactor = m_minScaleFactor;
}
