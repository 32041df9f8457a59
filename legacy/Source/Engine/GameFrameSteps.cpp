/*
 * Small steps the game frame calls around its drawing, mostly forwarding to the manager or object
 * that does the work. Where that manager, universe or object is absent, the guarded steps do
 * nothing, so the frame can call them unconditionally. The render timer alone keeps state here,
 * shared between its start and stop calls.
 */
#include "Source/Engine/GameFrameSteps.h"

#include <chrono>

#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseInterp.h"

void renderBattleScars(const Camera* camera)
{
    BattleScarManager* scars = BattleScarManager::instance();
    if (scars == nullptr)
        return;
    // The ship pass has requested the scars of the ships it drew; the other objects' are asked for
    // here.
    BattleScarHooks::requestOthers();
    scars->render(camera);
}
namespace {

using RenderClock = std::chrono::steady_clock;
RenderClock::time_point gRenderStart;
bool gRenderTiming = false;
float gRenderLast = 0.0f;
uint32_t gRenderTimed = 0;

}  // namespace

// A start returns the previous measurement, since only a stop updates it: after a 16 ms frame, the
// next start still gives 16. A second stop in a row changes neither the time nor the count, and a
// second start restarts the measurement.
float getRenderMS(bool start)
{
    if (start) {
        gRenderStart = RenderClock::now();
        gRenderTiming = true;
    } else if (gRenderTiming) {
        gRenderLast = std::chrono::duration<float, std::milli>(RenderClock::now() - gRenderStart).count();
        gRenderTiming = false;
        ++gRenderTimed;
    }
    return gRenderLast;
}

uint32_t renderTimedFrames() { return gRenderTimed; }


void sensorsDrawOutlines(float elapsed) { SensorsManager::drawOutlines(elapsed); }

void universeInterpRun(float dt)
{
    if (UniverseInterp* interpolation = UniverseInterp::Instance())
        interpolation->taskFunction(dt);
}
void updateJointTxfm(Ent* ent)
{
    // Both a null object and one without a mesh end up as a null `mesh` and are skipped.
    if (EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr)
        mesh->updateJointTxfm();
}

void recordLastDrawnFrame(Ent* ent, uint32_t frame)
{
    if (ent != nullptr)
        ent->setLastDrawnFrame(frame);
}
void renderAIPaths()
{
    if (universe == nullptr)
        return;
    const vector4 yellow(1.0f, 1.0f, 0.0f, 1.0f);
    for (WaypointPath* path : universe->getPathList().getPaths())
        if (path != nullptr)
            path->render(1.0f, yellow);
}
