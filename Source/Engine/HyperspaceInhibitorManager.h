// A hyperspace-inhibiting ship's inhibitor: the ship it belongs to. The ship registers itself
// with the universe's hyperspace manager when it is made; whether it inhibits at a given moment is
// its ability's current state, read at each test.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

// The hyperspace-inhibitor record of a ship type: the inhibiting radius.
class HyperspaceInhibitorStatic {
public:
    virtual ~HyperspaceInhibitorStatic() = default;
    float m_value = 0.0f;
};

class HyperspaceInhibitorManager : public SaveObject {
public:
    // Not in the saved-object list: the ship makes its inhibitor again when it is restored.
    explicit HyperspaceInhibitorManager(const EntID& ship) : SaveObject(false), m_owner(ship) {}
    explicit HyperspaceInhibitorManager(SaveGameData*) : SaveObject(false) {}
    ~HyperspaceInhibitorManager() override = default;
    // Nothing: the inhibitor changes no multipliers.
    void applyHyperspaceModifiers() {}
    const EntID& getOwner() const { return m_owner; }

    // "HyperspaceInhibitorManager": the owner.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "HyperspaceInhibitorManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_owner;
};
