// The legacy lay-mines command's steps and record; dropping, laying a lost mine's point again and
// the fields' points are both editions' (LayMinesCommand_drop.cpp, LayMinesCommand_fields.cpp).
#include "Source/Engine/LayMinesCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"

namespace {

// The wait at a point when the ship type has no lay-mines record.
constexpr float kDefaultDropTime = 2.5f;
// An emptied list is looked at again this often (a lost mine may have put a point back).
constexpr float kEmptyListWait = 3.0f;
// A point counts as reached this near (squared).
constexpr float kReachedSquared = 100.0f * 100.0f;

Formation* FirstFormationOf(const Squadron* squadron)
{
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

}  // namespace

LayMinesCommand::LayMinesCommand(Squadron* squadron, const std::list<vector3>& points, CommandOrigin origin)
    : Command(LCOMMAND_LayMines, squadron, origin), m_points(points)
{
    m_droppedMines.Register_Observer(this);
}

LayMinesCommand::LayMinesCommand(SaveGameData* data) : Command(LCOMMAND_LayMines, data)
{
    m_droppedMines.Register_Observer(this);
}

LayMinesCommand::~LayMinesCommand() { m_droppedMines.Remove_Observer(this); }

void LayMinesCommand::flyToPoint(const vector3& point)
{
    Squadron* squadron = getSquadron();
    if (squadron != nullptr) {
        squadron->FormFormations(1);
        DynamicPoint target;
        target.UseVector(point);
        FormationTargetInfo flight;
        flight.setDynamicPoint(target);
        flight.setMatchGoalHeading(false);
        flight.setDoPathFinding(true);
        flight.setMoveInfinitelyClose(true);
        if (Formation* first = FirstFormationOf(squadron))
            first->Move(flight);
    }
    m_State = 1;
}

bool LayMinesCommand::update(float dt)
{
    Squadron* squadron = getSquadron();
    switch (m_State) {
    case 0:
        if (m_Time > 0.0f) {
            m_Time -= dt;
        } else if (!m_points.empty()) {
            flyToPoint(m_points.front());
        } else {
            if (Formation* first = FirstFormationOf(squadron))
                first->stop();
            m_Time = kEmptyListWait;
        }
        return true;
    case 1: {
        Formation* first = FirstFormationOf(squadron);
        if (first != nullptr && first->finishedPathAsFarAsItGoes(kReachedSquared)) {
            first->stop();
            const BaseCommandStaticInfo* info = getStaticInfo();
            m_Time = info != nullptr ? static_cast<const LayMinesCommandStaticInfo*>(info)->m_dropTime : kDefaultDropTime;
            m_State = 2;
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
        // A state the command cannot be in starts over at the next point.
        m_State = 0;
        return true;
    }
}

struct LayMinesCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(LayMinesCommand, m_State), 4, 1, SDF_Determ),
        SaveRow::Kind("m_points", QV_SAVE_OFFSET(LayMinesCommand, m_points), SDT_ListVector3, 1, 0, SDF_Determ),
        SaveRow::Embedded<Selection>("m_droppedMines", QV_SAVE_OFFSET(LayMinesCommand, m_droppedMines), 1, SDF_Determ),
        SaveRow::Plain("m_Time", QV_SAVE_OFFSET(LayMinesCommand, m_Time), 4, 1, SDF_Determ),
    };
};

bool LayMinesCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<LayMinesCommandSaveRows::rows>(data, "LayMinesCommand", this, type);
}

bool LayMinesCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("LayMinesCommand", this, LayMinesCommandSaveRows::rows);
}
