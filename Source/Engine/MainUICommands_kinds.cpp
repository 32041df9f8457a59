// The handlers of the commands only this edition has: kamikaze, salvage-capture and a ship's
// custom command.
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUICommands_parts.h"

#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/Ship.h"

namespace muiCmd {

using namespace parts;

// With a zero second argument this toggles the mode whatever the interface state and the ships'
// abilities, both of which GuardLike checks. Otherwise a living target gets the order at once, and
// a missing or dead one arms the mode instead.
void KamikazeCommand(MainUIImpl& ui)
{
    if (Second(ui) == 0) {
        Toggle(ui, MUI_CM_Kamikaze);
        return;
    }
    if (Ent* target = LivingTarget(ui)) {
        Leave(ui);
        ui.issueKamikazeCommand(Able(ui, AB_Attack), TargetsOf(target, selIsEntAttackable));
    } else {
        Enter(ui, MUI_CM_Kamikaze);
    }
}

void SalCapCommand(MainUIImpl& ui)
{
    GuardLike(ui, AB_SalCap, MUI_CM_SalCap, selIsEntSalvageCapturable, &MainUIImpl::issueSalCapCommand);
}

void CustomCommand(MainUIImpl& ui)
{
    const int32_t kind = Second(ui);
    Selection ships(1u << SF_Unwatched);
    for (Ent* ent : Able(ui, AB_Custom)) {
        const CustomCommandManager* manager = static_cast<Ship*>(ent)->getCustomCommandManager();
        const CustomCommandManagerStatic* record = manager != nullptr ? manager->getCustomCommandStatic() : nullptr;
        // A kind of -1 accepts any record; a kind of 2 keeps just the ships whose m_interfaceIndex
        // is 2.
        if (record != nullptr && (kind == -1 || record->m_interfaceIndex == kind))
            ships.push_back(ent);
    }
    if (ships.empty()) {
        ui.commandModeTransition(MUI_CM_Custom, false, false);
        return;
    }
    const int32_t id = First(ui);
    Ent* named = id != 0 ? EntID(static_cast<uint32_t>(id)).getAliveEntPtr() : nullptr;
    // A target that is dead or not a ship is passed as null, and the order is still issued.
    ui.issueCustomCommand(ships, named != nullptr && named->getEntType() == EntType::Ship ? named : nullptr);
}

}  // namespace muiCmd
