// A mission script's watch for one object shooting another with a named weapon type: who fires,
// who is shot, the weapon's name and whether it has happened. Both editions save it alike; it has
// nothing to bind again after a load. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class WeaponFireEvent : public SaveObject {
public:
    WeaponFireEvent(const EntID& firing, const EntID& beingShot, const char* weaponName);
    explicit WeaponFireEvent(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "WeaponFireEvent"; }
    bool isDeterministic() const override { return true; }

    EntID m_entFiring;
    EntID m_entBeingShot;
    std::string m_weaponName;
    bool m_eventTriggered = false;
};
