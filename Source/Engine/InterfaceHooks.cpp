/*
 * Fills in the simulation's hook table with functions that reach the command interface, so that
 * simulation code can call it through pointers alone. The interface members and the icon members
 * are installed and removed as separate pairs, because their lifetimes differ. Removal copies the
 * values of a freshly built table back over the members that the matching install set.
 */
#include "Source/Engine/InterfaceHooks.h"

#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/Viewer.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

namespace {

// The first threshold is held to the camera's farthest distance.
void SetSensorsThreshold(float first, float second, float third)
{
    // Without camera tuning the cap is the first threshold itself, which then passes unchanged:
    // with a cap of 20000, 25000 becomes 20000 and 15000 stays. The other two thresholds are not
    // capped.
    const float cap = CameraTuning::i() != nullptr ? CameraTuning::i()->cameraDistanceMax : first;
    if (MainUI* ui = MainUI::i())
        ui->setSensorsThreshold(first < cap ? first : cap, second, third);
}

void SetSensorsCameraDistances(float minimum, float maximum)
{
    smSetMinCameraDistance(minimum);
    smSetMaxCameraDistance(maximum);
}

void AddSensorsPlane(float first, float second, const vector4& colour)
{
    if (MainUI* ui = MainUI::i())
        ui->addSensorsPlane(first, second, colour);
}

void ShipTaken(Ship* ship)
{
    if (ship == nullptr)
        return;
    // Only a ship that is in the render list is removed from it; the selection is cleared either
    // way.
    if (g_pViewer != nullptr && ship->isInRenderList())
        g_pViewer->removeFromRenderList(ship);
    MainUIImpl::i()->m_selector.removeFromSelected(ship);
}

// The command and tactics icons are interface textures made from their entries of the icon files.
UIGraphicTexture2D* MakeIcon(LuaConfig& entry) { return new UIGraphicTexture2D(entry); }
// MakeIcon allocates with new and keeps no pointer, so an icon has to come back here to be freed.
void DeleteIcon(UIGraphicTexture2D* icon) { delete icon; }

}  // namespace

void installInterfaceHooks()
{
    SimHooks::Interface& hooks = SimHooks::interface();
    hooks.setSensorsThreshold = &SetSensorsThreshold;
    hooks.setSensorsCameraDistances = &SetSensorsCameraDistances;
    hooks.addSensorsPlane = &AddSensorsPlane;
    hooks.tacticalIcon = &TacticalOverlay::iconIdentifier;
    hooks.registerTweaks = &muiRegisterTweaks;
    hooks.shipTaken = &ShipTaken;
    hooks.strikeGroupIcon = [](LuaConfig& icon) -> std::shared_ptr<void> { return UI::SharedGraphicFactory::Create(icon); };
}

void uninstallInterfaceHooks()
{
    SimHooks::Interface& hooks = SimHooks::interface();
    // Copied member by member: assigning the whole table would also wipe the icon hooks and those
    // the order feedback installs.
    const SimHooks::Interface neutral;
    hooks.setSensorsThreshold = neutral.setSensorsThreshold;
    hooks.setSensorsCameraDistances = neutral.setSensorsCameraDistances;
    hooks.addSensorsPlane = neutral.addSensorsPlane;
    hooks.tacticalIcon = neutral.tacticalIcon;
    hooks.registerTweaks = neutral.registerTweaks;
    hooks.shipTaken = neutral.shipTaken;
    hooks.strikeGroupIcon = neutral.strikeGroupIcon;
}

void installIconHooks()
{
    SimHooks::interface().makeIcon = &MakeIcon;
    SimHooks::interface().deleteIcon = &DeleteIcon;
}

void uninstallIconHooks()
{
    const SimHooks::Interface neutral;
    SimHooks::interface().makeIcon = neutral.makeIcon;
    SimHooks::interface().deleteIcon = neutral.deleteIcon;
}
