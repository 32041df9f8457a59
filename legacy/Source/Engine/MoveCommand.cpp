// The legacy move command: every formation flies to the destination; a point to pass is flown
// first, without the heading, and the move starts over from it.
#include "Source/Engine/MoveCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/MoveCommandFlight.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"

// Each row gives a field's offset, element size and element count, so a field that changes its
// type needs its row changed too.
struct MoveCommandSaveRows {
    static constexpr SaveData rows[6] = {
        SaveRow::Plain("m_destination", QV_SAVE_OFFSET(MoveCommand, m_destination), 4, 3, SDF_Determ),
        SaveRow::Plain("m_moveState", QV_SAVE_OFFSET(MoveCommand, m_moveState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_heading", QV_SAVE_OFFSET(MoveCommand, m_heading), 4, 3, SDF_Determ),
        SaveRow::Plain("m_useHeading", QV_SAVE_OFFSET(MoveCommand, m_useHeading), 1, 1, SDF_Determ),
        SaveRow::Plain("m_subDestination", QV_SAVE_OFFSET(MoveCommand, m_subDestination), 4, 3, SDF_Determ),
        SaveRow::Plain("m_useSubDestination", QV_SAVE_OFFSET(MoveCommand, m_useSubDestination), 1, 1, SDF_Determ),
    };
};

MoveCommand::MoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin)
    : MoveCommand(LCOMMAND_Move, squadron, destination, origin)
{
}

MoveCommand::MoveCommand(SaveGameData* data) : MoveCommand(LCOMMAND_Move, data) {}

MoveCommand::MoveCommand(int32_t commandType, Squadron* squadron, const vector3& destination, CommandOrigin origin)
    : Command(commandType, squadron, origin), m_destination(destination)
{
}

MoveCommand::MoveCommand(int32_t commandType, SaveGameData* data) : Command(commandType, data) {}

void MoveCommand::useHeading(const vector3& heading)
{
    m_heading = heading;
    m_useHeading = true;
}

void MoveCommand::useSubDestination(const vector3& point)
{
    // A refused point leaves the flag unset without telling the caller, and the move then flies
    // straight to the destination.
    const BaseCommandStaticInfo* info = getStaticInfo();
    if (info == nullptr || MoveCommandStaticInfo::exclusive(info))
        return;
    m_subDestination = point;
    m_useSubDestination = true;
}

// State 0 gives the formations their flight and state 1 watches it. With a point to pass first,
// the pair runs twice: 0 and 1 to the point, then 0 and 1 to the destination. An empty squadron
// ends the command in either state.
bool MoveCommand::update(float)
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr || squadron->count() == 0)
        return false;
    if (m_moveState == 0) {
        if (MoveCommandStaticInfo::exclusive(getStaticInfo()))
            squadron->disableCommands();
        squadron->FormFormations(1);
        const vector3 target = m_useSubDestination ? m_subDestination : m_destination;
        FormationTargetInfo flight = moveflight::ToPoint(target);
        // The heading belongs to the last leg only. On the way to the first point it is held back,
        // and the second pass through state 0 applies it.
        if (m_useHeading && !m_useSubDestination) {
            flight.setMatchGoalHeading(true);
            flight.getDynamicPoint().m_orientation = moveGoalFrame(m_heading);
            flight.getDynamicPoint().invalidate();
        }
        // All formations get the same target, but the checks in state 1 look only at the first
        // one.
        for (Formation* formation : squadron->getFormations())
            formation->Move(flight);
        m_moveState = 1;
        return true;
    }
    if (m_moveState != 1)
        return false;
    const Formation* first = squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
    if (m_useSubDestination) {
        // The point passed first is reached as far as the route goes: the next step flies on.
        if (first != nullptr && first->finishedPathAsFarAsItGoes(10000.0f)) {
            // Clearing the flag before going back to state 0 makes the next step choose
            // m_destination. If the flag stayed set, the squadron would be sent to the same point
            // again.
            m_useSubDestination = false;
            m_moveState = 0;
        }
        return true;
    }
    // The move is over once the first formation has no command left; the other formations are not
    // asked, so they may still be under way.
    if (first == nullptr || first->getFormationCommand() == nullptr)
        return false;
    checkAttack();
    return true;
}

// The flag for the first point is left as it is. A reset before that point is reached flies there
// again, and a reset after it goes straight to the destination.
void MoveCommand::resetCommand()
{
    if (getSquadron() != nullptr)
        getSquadron()->stopFormations();
    m_moveState = 0;
}

bool MoveCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<MoveCommandSaveRows::rows>(data, "MoveCommand", this, type);
}

bool MoveCommand::restoreOwn(SaveGameData* data) { return data->readChunks("MoveCommand", this, MoveCommandSaveRows::rows); }
