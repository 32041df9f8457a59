// A fleet's strength, the ship types reinforcements are chosen from and the slots they appear at:
// the records the reactive fleet of both editions scores and chooses with. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class ShipStatic;

// A fleet's strength: the seven military values, then the cost in RUs.
struct ReactiveFleetScore {
    int32_t fighterValue = 0;
    int32_t corvetteValue = 0;
    int32_t frigateValue = 0;
    int32_t neutralValue = 0;
    int32_t antiFighterValue = 0;
    int32_t antiCorvetteValue = 0;
    int32_t antiFrigateValue = 0;
    float cost = 0.0f;

    // Adds one ship of the type; only military types count.
    void addShip(const ShipStatic* type);
    // The cost one ship of the (non-null) type adds.
    static float costOf(const ShipStatic* type);
    ReactiveFleetScore& add(const ReactiveFleetScore& other);
    // Each value × f truncated toward zero; the cost × f.
    ReactiveFleetScore scaled(float f) const;
    // What this fleet threatens in `opponent`: uncountered fighter, corvette and frigate values plus
    // the neutral value.
    int32_t threatTo(const ReactiveFleetScore& opponent) const;
};

// The ship types a player's reinforcements are chosen from, with their weights.
class ReinforcementShipList {
public:
    struct ReinforcementShipType {
        uint32_t typeId = 0;
        std::string name;
        float weight = 0.0f;
        ReactiveFleetScore score;
    };

    // Reads the running campaign's "player<n>reinforce.lua": the entries of "Reinforcements" whose
    // type has static data and is allowed (`allowed` empty: all). False when nothing qualifies.
    bool loadData(int32_t player, const std::vector<std::string>& allowed);
    // A type that raises the threat of `enemy` to `opponent`, chosen by weight with the computer
    // players' stream; among all types when none raises it; 0 for an empty list.
    uint32_t getShipToCounter(const ReactiveFleetScore& enemy, const ReactiveFleetScore& opponent) const;
    // The entry of that type id, or null.
    const ReinforcementShipType* find(uint32_t typeId) const;

    std::vector<ReinforcementShipType> m_types;
};

// A place the level gave for a player's reinforcements.
struct ReactiveFleetSlot {
    std::string groupName;
    bool despawn = false;
    vector3 position;
    matrix3 orientation;
    int32_t player = 0;
    // The ship types the slot's reinforcements are chosen from, as the level names them.
    std::string types;
    // Read from the campaign's folder for the slot's player: the types allowed among `types`.
    std::unique_ptr<ReinforcementShipList> reinforcements;
};
