/*
 * Builds the level-of-detail settings from the tuning table and the detail options, holds the
 * running game's instance, and answers the drawing code's questions about mesh level and alphas.
 * Startup and Shutdown own that instance through one file-level pointer, and Pass falls back to a
 * static object while the pointer is null. GetLOD takes its scale from Pass, whereas
 * GetRenderAlphas uses the object it is called on, so the two agree only when the caller uses the
 * object Pass returns.
 */
#include "Source/Engine/Graphics/AutoLOD.h"

#include <algorithm>
#include <cstdio>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"

namespace {

constexpr float kDesiredFPS = 15.0f;

}  // namespace

AutoLOD::AutoLOD()
{
    float desired = kDesiredFPS;
    if (const ITweak* tweak = ITweak::i()) {
        const ITweak::AutoLODInfoTweaks& info = tweak->AutoLODInfo;
        scaleDelta = info.ScaleDelta;
        minScaleFactor = info.MinScaleFactor;
        maxScaleFactor = info.MaxScaleFactor;
        increaseDelta = info.IncreaseDelta;
        decreaseDelta = info.DecreaseDelta;
        renderTimeDelta = info.RenderTimeDelta;
        desired = info.DesiredFPS;
    }
    const bool scaling = AutoLODOption::GetScalingEnable();
    // A DesiredFPS of 15 gives 1/15, about 0.067; a rate of 0 or below gives FLT_MAX, which also
    // avoids dividing by zero.
    targetFrameTime = scaling && desired > 0.0f ? 1.0f / desired : FLT_MAX;
    allowGreebles = AutoLODOption::GetGreebleEnable();
    state = AutoLODState(scaling ? desired : 0.0f);
}

void AutoLOD::GetDebugString(char* buffer, unsigned long size) const
{
    if (buffer == nullptr || size == 0)
        return;
    char stateText[1025];
    state.GetDebugString(stateText, sizeof stateText);
    std::snprintf(buffer, size, "  scale(%.5f), rendertime(%.5f), %s", double(scale), double(renderTime), stateText);
}

namespace {
AutoLOD* gGameLOD = nullptr;
}

bool AutoLOD::Startup()
{
    if (gGameLOD != nullptr)
        return false;
    gGameLOD = new AutoLOD;
    return true;
}

bool AutoLOD::Shutdown()
{
    delete gGameLOD;
    gGameLOD = nullptr;
    return true;
}

AutoLOD* AutoLOD::Instance() { return gGameLOD; }

AutoLOD& AutoLOD::Pass()
{
    if (gGameLOD != nullptr)
        return *gGameLOD;
    // The constructor runs once, on the first call that gets here, so this object keeps the tuning
    // and options read at that moment.
    static AutoLOD outsideGame;
    return outsideGame;
}

uint32_t AutoLOD::GetLOD(const Ent& object, float distance, uint32_t current)
{
    const EntStatic* type = object.getStatic();
    if (type == nullptr)
        return 0u;
    // The level changes at distances the scale stretches, as the greebles fade by them.
    const AutoLOD& pass = Pass();
    const float factor = pass.enabled ? pass.scale : 1.0f;
    return type->computeLOD(factor * distance, current);
}

void AutoLOD::GetRenderAlphas(const Ship& ship, float distance, float& meshAlpha, float& greebleAlpha) const
{
    const float s = enabled ? scale : 1.0f;
    const ShipStatic* type = ship.getStatic();
    const float greeble = allowGreebles && type != nullptr ? type->computeGreebleAlpha(distance * s) : 0.0f;
    meshAlpha = ship.getMeshAlpha();
    // The visibility record answers only through the object's mutable accessor.
    if (const_cast<Ship&>(ship).getVisibility().isCloaked())
        meshAlpha *= 0.2f;
    // For a cloaked ship with a mesh alpha of 1, meshAlpha is 0.2 by now, so a greeble alpha of
    // 0.7 comes out as 0.2.
    greebleAlpha = std::min(meshAlpha, greeble);
}
