// A legacy formation as far as its squadron, the fog of war and the tick reach it: the ship that
// leads it and the ships it carries (the lead first), each updated once a tick by the formation. Its
// slots on a named pattern, flight and save come with the legacy squadrons and formations. Game
// thread only.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Ship.h"

// stand-in: qv_formations_prevel
class Formation {
public:
    explicit Formation(Ship* lead) : m_lead(lead != nullptr ? lead->getEntID() : EntID())
    {
        if (lead != nullptr)
            m_ships.push_back(lead->getEntID());
    }
    // The lead ship while it is there.
    Ship* getLeadShip() const
    {
        Ent* ent = m_lead.getEntPtr();
        return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
    }
    // A further ship of the formation (once).
    void addShip(Ship* ship);
    const std::vector<EntID>& getShips() const { return m_ships; }

    // Each ship still there and not dead yet, in order, updates; one whose update answers false
    // (its time of death has run out) goes to the universe's pending deaths. Ships gone are
    // forgotten.
    void update(float dt);

    // The slots follow the lead again (a flight maneuver began, false, or ended, true); the slots
    // come with the legacy formations.
    void reposition(bool) {}

    // A flight maneuver of the lead ship is under way.
    bool m_flightManeuverInProgress = false;

private:
    EntID m_lead;
    std::vector<EntID> m_ships;
};
