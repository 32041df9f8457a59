/*
 * Runs the command as a three-state loop driven by update(). State 0 sends the formation to the
 * front point, state 1 polls until its path is finished, and state 2 counts down and calls
 * dropMine(), which takes the point off the list and returns to state 0. m_Time is shared: it is
 * the recheck wait in state 0 and the drop wait in state 2, and it has run out whenever state 2
 * hands back to state 0.
 */
#include "Source/Engine/LayMinesCommand.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Source/Engine/ITweak.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/fastmath.h"

namespace {

const SaveData kLayMinesCommandRows[4] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(LayMinesCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Kind("m_points", QV_SAVE_OFFSET(LayMinesCommand, m_points), SDT_ListVector3, 1, 0, SDF_Determ),
    SaveRow::Embedded<Selection>("m_droppedMines", QV_SAVE_OFFSET(LayMinesCommand, m_droppedMines), 1, SDF_Determ),
    SaveRow::Plain("m_Time", QV_SAVE_OFFSET(LayMinesCommand, m_Time), 4, 1, SDF_Determ),
};

// The wait at a point when the type sets none.
constexpr float kDefaultDropTime = 2.5f;
// An emptied list is looked at again this often (a lost mine may have put a point back).
constexpr float kEmptyListRecheck = 3.0f;

}  // namespace

LayMinesCommand::LayMinesCommand(Squadron* squadron, const std::list<vector3>& points, CommandOrigin origin)
    : Command(squadron, origin), m_points(points)
{
    // Without this registration Notify_Removal would not hear of lost mines and their points would
    // not return to m_points; the destructor undoes it.
    m_droppedMines.Register_Observer(this);
    if (squadron != nullptr)
        squadron->removeFromStrikeGroup(false);
}

LayMinesCommand::LayMinesCommand(SaveGameData* data) : Command(data) { m_droppedMines.Register_Observer(this); }

LayMinesCommand::~LayMinesCommand() { m_droppedMines.Remove_Observer(this); }

bool LayMinesCommand::update(float dt)
{
    switch (m_State) {
    case 0:
        if (m_Time > 0.0f) {
            m_Time -= dt;
        } else if (!m_points.empty()) {
            flyToPoint(m_points.front());
        } else {
            // The state stays 0, so the list is read again once the wait is over: with dt 0.5, six
            // updates use up the 3 seconds and the seventh looks.
            m_Time = kEmptyListRecheck;
            if (m_pSquadron != nullptr)
                m_pSquadron->stopFormations();
        }
        return true;
    case 1: {
        Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
        // With no squadron or formation the command simply stays in state 1.
        if (formation != nullptr && formation->finishedPathAsFarAsItGoes(100.0f)) {
            m_pSquadron->stopFormations();
            m_State = 2;
            const auto* info = static_cast<const LayMinesCommandStaticInfo*>(getStaticInfo());
            m_Time = info != nullptr ? info->m_dropTime : kDefaultDropTime;
        }
        return true;
    }
    case 2:
        if (m_Time > 0.0f)
            m_Time -= dt;
        else
            dropMine();
        return true;
    default:
        return false;
    }
}

void LayMinesCommand::flyToPoint(const vector3& point)
{
    FlyToPoint flight(point);
    flight.setMatchGoalHeading(false);
    flight.setDoPathFinding(true);
    flight.setMoveInfinitelyClose(true);
    if (m_pSquadron != nullptr && m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->Move(flight);
    // Set here so that state 0 gives the move order once per point rather than on each update.
    m_State = 1;
}

bool LayMinesCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "LayMinesCommand", kLayMinesCommandRows); }

bool LayMinesCommand::restore(SaveGameData* data) { return restoreWith(data, "LayMinesCommand", kLayMinesCommandRows); }
