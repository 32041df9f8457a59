// A legacy ship's build queue as far as the players and the ship reach it: the ship it belongs to
// and the owner whose jobs it last let go. Its jobs, their progress, costs and events come with the
// legacy production. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Player;
class Ship;

// stand-in: qv_players_prevel
class BuildQueue : public SaveObject {
public:
    explicit BuildQueue(Ship* ship);
    explicit BuildQueue(SaveGameData* data);
    Ship* getShip() const { return m_ship; }
    // The ship changed hands: the old owner's jobs are cancelled (none are kept yet).
    void changePlayerOwner(Player* oldOwner);
    uint32_t getOwnerChanges() const { return m_ownerChanges; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "BuildQueue"; }
    bool isDeterministic() const override { return true; }

    EntID m_shipID;
    uint32_t m_ownerChanges = 0;

private:
    Ship* m_ship = nullptr;
};
