// The physics engine: every body in one of three lists (deterministic; saved but not
// deterministic; unsaved), stepped in list order by the universe's tick.
//
// The lists do not own the bodies: each body's object adds it when it makes it and removes it
// before deleting it. Removal swaps the last entry into the freed place, so list order is a
// function of the order of additions and removals, which the simulation makes alike on every peer.
// A singleton made on first use and deleted by the game start-up list's shut-down. Game thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "Source/Engine/SaveGameData.h"

class PhysicsObject;

class PhysicsEngine : public Saveable {
public:
    // The engine, made when there is none.
    static PhysicsEngine* i();
    static PhysicsEngine* instance() { return i(); }
    // The engine when one exists, else null (what removals use, so that nothing makes one late).
    static PhysicsEngine* current() { return s_instance; }

    // The "PhysicsEngine" entry of the game start-up list.
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);
    // Every deterministic body that was made without the save link gets it (before a save builds
    // its id map).
    static void AddMissingSaveObjects();

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "PhysicsEngine"; }
    bool isDeterministic() const override { return true; }

    void addPhysicsObject(PhysicsObject* object);
    void removePhysicsObject(PhysicsObject* object);
    void solve(float dt);
    // The legacy statistics monitor's line (this edition's monitor does not ask for one): at least
    // ten bytes at `out`.
    void getStats(char* out) const;

    const std::vector<PhysicsObject*>& deterministicObjects() const { return m_deterministicObjects; }
    const std::vector<PhysicsObject*>& nonDeterministicObjects() const { return m_nonDetermObjects; }
    const std::vector<PhysicsObject*>& unsavedObjects() const { return m_unsavedObjects; }
    size_t bodyCount() const
    {
        return m_deterministicObjects.size() + m_nonDetermObjects.size() + m_unsavedObjects.size();
    }

private:
    PhysicsEngine() = default;
    std::vector<PhysicsObject*>& ListFor(const PhysicsObject* object);

    static PhysicsEngine* s_instance;
    std::vector<PhysicsObject*> m_deterministicObjects;
    std::vector<PhysicsObject*> m_nonDetermObjects;
    std::vector<PhysicsObject*> m_unsavedObjects;

    static const SaveData s_rows[2];
};
