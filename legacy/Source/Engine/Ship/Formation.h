// A legacy formation as far as its squadron and the fog of war reach it: the ship that leads it.
// Its slots on a named pattern, its members, flight and save come with the legacy squadrons and
// formations. Game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Ship.h"

// stand-in: qv_formations_prevel
class Formation {
public:
    explicit Formation(Ship* lead) : m_lead(lead != nullptr ? lead->getEntID() : EntID()) {}
    // The lead ship while it is there.
    Ship* getLeadShip() const
    {
        Ent* ent = m_lead.getEntPtr();
        return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
    }

    // The slots follow the lead again (a flight maneuver began, false, or ended, true); the slots
    // come with the legacy formations.
    void reposition(bool) {}

    // A flight maneuver of the lead ship is under way.
    bool m_flightManeuverInProgress = false;

private:
    EntID m_lead;
};
