// Dropping the mines at a point and laying a lost mine's point again, which both editions take
// alike; and the point the command heads for next.
#include <list>

#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

void LayMinesCommand::dropMine()
{
    Ship* ship = getSquadron() != nullptr ? getSquadron()->getLeadShip() : nullptr;
    std::list<Ent*> created;
    if (ship != nullptr && !m_points.empty())
        ship->fireDroppables(m_points.front(), created);
    if (!m_points.empty())
        m_points.pop_front();
    for (Ent* ent : created) {
        if (ent != nullptr && ent->getEntType() == EntType::Missile)
            m_droppedMines.push_back(ent);
    }
    m_State = 0;
}

vector3 LayMinesCommand::getDestinationDtrm() const
{
    return m_points.empty() ? Command::getDestinationDtrm() : m_points.front();
}

vector3 LayMinesCommand::getDestinationVis() const
{
    return m_points.empty() ? Command::getDestinationVis() : m_points.front();
}

void LayMinesCommand::Notify_Removal(Ent* ent)
{
    if (ent != nullptr && ent->getEntType() == EntType::Missile)
        m_points.push_back(static_cast<const Missile*>(ent)->getLaunchPosition());
}
