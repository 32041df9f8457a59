/*
 * Carries out a custom order through the ability manager of the squadron's lead ship, which is
 * looked up afresh at each use, so a change of lead ship is followed. The order's own state only
 * separates the update that switches from the updates that wait; whether the ability is on is
 * asked of the manager. Resetting or cleaning up the order makes the manager switch off what it
 * had switched on.
 */
#include "Source/Engine/CustomCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

namespace {

const SaveData kCustomCommandRows[2] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(CustomCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Kind("m_target", QV_SAVE_OFFSET(CustomCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

CustomCommand::CustomCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
    : Command(squadron, origin), m_target(target)
{
}

CustomCommand::CustomCommand(SaveGameData* data) : Command(data) {}

// Null without a squadron, a lead ship or a manager on that ship; update then ends the order.
CustomCommandManager* CustomCommand::manager() const
{
    const Ship* lead = m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr;
    return lead != nullptr ? lead->getCustomCommandManager() : nullptr;
}

bool CustomCommand::update(float)
{
    CustomCommandManager* custom = manager();
    if (custom == nullptr)
        return false;
    switch (m_State) {
    case CUSTOMSTATE_Initial:
        // An order finding the ability on switches it off (a refused shut-down leaves it on) and
        // ends; otherwise it switches it on and stays while it is on.
        if (custom->customCommandActive()) {
            custom->shutDownCustomCommand();
            return false;
        }
        custom->activateCustomCommand();
        // The state moves on even when the manager refused, for example with the meter above the
        // activate threshold. The next update then finds the ability off and ends the order.
        m_State = CUSTOMSTATE_Active;
        return true;
    case CUSTOMSTATE_Active:
        return custom->customCommandActive();
    default:
        return false;
    }
}

bool CustomCommand::isLatentCommand() const
{
    const auto* record = dynamic_cast<const CustomCommandStaticInfo*>(getStaticInfo());
    return record != nullptr && record->m_latent;
}

bool CustomCommand::canLatentBeInterrupted(CommandType newType, Command* newCommand)
{
    // The type is tested before the cast because only a custom command has m_target. Going back to
    // Initial makes the next update act like a new order: if the ability is on by then, it is
    // switched off.
    if (newCommand != nullptr && newType == COMMAND_Custom &&
        static_cast<const CustomCommand*>(newCommand)->m_target == m_target) {
        m_State = CUSTOMSTATE_Initial;
        return false;
    }
    return true;
}

void CustomCommand::resetCommand()
{
    // Cleanup ignores the deactivate threshold, which shutDownCustomCommand would respect, so a
    // barely filled meter cannot keep the ability on.
    if (CustomCommandManager* custom = manager())
        custom->cleanupActiveCommand();
    m_State = CUSTOMSTATE_Initial;
}

void CustomCommand::cleanUpCommand()
{
    if (m_pSquadron == nullptr)
        return;
    resetCommand();
    Command::cleanUpCommand();
}

vector3 CustomCommand::getDestinationDtrm() const
{
    const Ent* target = m_target.getEntPtr();
    return target != nullptr ? target->getPosition() : Command::getDestinationDtrm();
}

vector3 CustomCommand::getDestinationVis() const
{
    Ent* target = m_target.getEntPtr();
    return target != nullptr ? target->getInterpolData().getInterpolPosition() : Command::getDestinationVis();
}

Ent* CustomCommand::getEntToNotAvoid() const
{
    // Once the switching update has run, the target is avoided like other entities again.
    return m_State == CUSTOMSTATE_Initial ? m_target.getEntPtr() : nullptr;
}

Ent* CustomCommand::getEntToNotCollideWith() const { return getEntToNotAvoid(); }

void CustomCommand::getDebugStrings(std::vector<DebugString>& out) const
{
    Command::getDebugStrings(out);
    out.push_back({m_State == CUSTOMSTATE_Initial ? "CUSTOMSTATE_Initial" : "", {0.8f, 0.8f, 1.0f, 1.0f}});
}

bool CustomCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "CustomCommand", kCustomCommandRows); }

bool CustomCommand::restore(SaveGameData* data) { return restoreWith(data, "CustomCommand", kCustomCommandRows); }
