// The legacy subsystem's part of the interface's marks: its overlay drawn with the template of its
// ship owner's relation to the current player (through the overlay's hooks, as the squadron's),
// the picking frame while a band box sweeps it, the sound of the mouse coming onto it and its
// render model's highlight. The
// view's, beside the subsystem's simulation files: nothing here feeds the simulation. Game thread,
// draw pass.
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/SubSystemOverlayHooks.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/UserInterface/UISoundManager.h"

namespace {

void DisplayOverlay(SubSystem& subsystem, const OrderFeedbackValue* value, uint32_t flags, bool selecting)
{
    if (subsystem.isLocalFlagSet(Ent::LF_OutOfView))
        return;
    if (SubSystemOverlayHooks::displayTemplate == nullptr)
        return;
    // The ship's owner decides; a subsystem not yet on a ship answers for itself.
    const Ship* ship = subsystem.getShip();
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : subsystem.getPlayerOwner();
    SubSystemOverlayHooks::displayTemplate(&subsystem, EntWithMesh::overlayRelation(owner), value, flags, selecting);
}

}  // namespace

void SubSystem::displayATI(const OrderFeedbackValue* value, uint32_t flags) { DisplayOverlay(*this, value, flags, false); }

void SubSystem::displaySelecting() { DisplayOverlay(*this, nullptr, 0, true); }

void SubSystem::onMouseEnter()
{
    if (ITweak* tweaks = ITweak::i())
        UI::UISoundManager::Instance()->PlaySoundA(tweaks->Ship.subSystemMouseEnterSound);
}

void SubSystem::setInterfaceHighlight(bool on, float alpha)
{
    RenderModelVis* visual = SimVis::visualOf(getID());
    if (visual == nullptr)
        return;
    vector4 colour = getHighlightColour();
    colour.w = alpha;
    visual->setAdditiveColour(colour, on);
}

void SubSystem::endInterfaceHighlight(uint32_t id)
{
    if (RenderModelVis* visual = SimVis::visualOf(id))
        visual->setAdditiveColour(visual->getAdditiveColour(), false);
}
