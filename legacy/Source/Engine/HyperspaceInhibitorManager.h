// A legacy ship's hyperspace inhibitor manager as far as the ship reaches it: the ship it belongs to. The inhibiting sphere's modifiers come with the legacy hyperspace manager.
// Game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Ship;

// stand-in: qv_weapons_prevel
class HyperspaceInhibitorManager : public SaveObject {
public:
    explicit HyperspaceInhibitorManager(const EntID& ship);
    explicit HyperspaceInhibitorManager(SaveGameData* data);

    void update(float dt);
    // The inhibitor's modifiers of the ships it reaches (none yet).
    void applyHyperspaceModifiers() {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "HyperspaceInhibitorManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
};
