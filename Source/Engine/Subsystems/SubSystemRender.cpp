// The subsystem's side of drawing and of the interface: its mesh at its hardpoint in its ship's
// frame, its overlay markers by relation and its mouse-over sound. The view's (draw pass and
// interface, game thread); nothing here feeds the simulation.
#include "Source/Engine/ATI.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/SoundManager/SoundManager.h"

void SubSystem::render(const matrix4& parent, MeshRenderProxy& proxy, uint32_t lod, int flags)
{
    if (checkMeshInView(nullptr) == Draw_Nothing)
        return;
    lastRenderedFrame = proxy.frameCounter;
    const SubSystemStatic* type = getSubSystemStatic();
    if (m_hardPoint == nullptr || type == nullptr || !type->visible)
        return;
    const HardPointStatic* frame = m_hardPoint->getStatic();
    matrix4 local = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        local.PutVector3InRow(row, frame->m_orientation.GetRow(row));
    local.PutVector3InRow(3, frame->m_position);
    renderMesh(local * parent, proxy, lod, flags);
}

namespace {

// The overlay marker of a subsystem in the template of its ship owner's relation to the current
// player; the picking frame is the same template with the selecting bit.
void DisplaySubSystemOverlay(SubSystem& subSystem, const OrderFeedbackValue* value, uint32_t flags)
{
    if ((subSystem.getLocalFlags() & Ent::LF_OutOfView) != 0)
        return;
    const Ship* ship = subSystem.getShip();
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : subSystem.getPlayerOwner();
    const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    ATITemplateSubsystem* const templates[] = {ATISubSystemFriendly, ATISubSystemAllied, ATISubSystemEnemy};
    ATITemplateSubsystem* overlay = templates[EntWithMesh::overlayRelation(owner, current)];
    if (overlay == nullptr)
        return;
    overlay->display(&subSystem, value != nullptr ? *value : OrderFeedbackManager::orderFeedbackValueGet(0), flags);
}

}  // namespace

void SubSystem::displayATI(const OrderFeedbackValue* value, uint32_t flags) { DisplaySubSystemOverlay(*this, value, flags); }

void SubSystem::displaySelecting() { DisplaySubSystemOverlay(*this, nullptr, ATIFlags::AVF_Selecting); }

void SubSystem::onMouseEnter()
{
    if (SoundManager* sound = SoundManager::i())
        sound->PlayInterfaceSound(ITweak::i()->Ship.subSystemMouseEnterSound);
}
