// A hyperspace-inhibiting ship's inhibitor: the ship it belongs to. The ship registers itself
// with the universe's hyperspace manager when it is made; whether it inhibits at a given moment is
// its ability's current state, read at each test.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/HyperspaceInhibitorStatic.h"
#include "Source/Engine/Saveable.h"

class HyperspaceInhibitorManager : public SaveObject {
public:
    // Whether it is in the saved-object list is the edition's (HyperspaceInhibitorManager.cpp).
    explicit HyperspaceInhibitorManager(const EntID& ship);
    explicit HyperspaceInhibitorManager(SaveGameData* data);
    ~HyperspaceInhibitorManager() override = default;
    // Nothing: the inhibitor changes no multipliers.
    void applyHyperspaceModifiers() {}
    const EntID& getOwner() const { return m_owner; }

    // "HyperspaceInhibitorManager": the owner.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "HyperspaceInhibitorManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_owner;
};
