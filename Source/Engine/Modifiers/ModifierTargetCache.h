// Per modifier effect of a ship type, the targets it reached last. Stand-in of the slots the ship
// holds and saves; the modifiers issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/Saveable.h"

// stand-in: qv_players
class ModifierTargetCache : public Saveable {
public:
    void resize(uint32_t slots) { m_slots = slots; }
    uint32_t slots() const { return m_slots; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "ModifierTargetCache"; }
    bool isDeterministic() const override { return true; }

private:
    uint32_t m_slots = 0;
};
