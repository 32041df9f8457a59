#include "Source/Engine/GameFrameSteps.h"

#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/StandIn.h"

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
float getRenderMS(bool start)
{
    StandIn::record(start ? "getRenderMS start" : "getRenderMS stop");
    return 0.0f;
}


void sensorsDrawOutlines(float elapsed) { SensorsManager::drawOutlines(elapsed); }

BgLightAnim* BgLightAnim::Instance()
{
    static BgLightAnim animation;
    return &animation;
}
void BgLightAnim::Update(float) { StandIn::record("BgLightAnim::Update"); }

void universeInterpRun(float) { StandIn::record("UniverseInterp::taskFunction"); }
void updateJointTxfm(Ent* ent)
{
    if (EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr)
        mesh->updateJointTxfm();
}

void recordLastDrawnFrame(Ent* ent, uint32_t frame)
{
    if (ent != nullptr)
        ent->setLastDrawnFrame(frame);
}
void renderAIPaths() { StandIn::record("WaypointPath::render"); }
void muiEnableScreenshotCameraMode() { StandIn::record("muiEnableScreenshotCameraMode"); }
