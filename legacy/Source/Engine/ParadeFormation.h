// A legacy parade formation as far as its ship reaches it: the ship it gathers round, no slots
// filled. The slots, their members and their flight come with the legacy parade commands. Game
// thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Ship;

// stand-in: qv_formations_prevel
class ParadeFormation : public SaveObject {
public:
    explicit ParadeFormation(Ship* ship);
    explicit ParadeFormation(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "ParadeFormation"; }
    bool isDeterministic() const override { return true; }

    EntID m_paradeShip;
};
