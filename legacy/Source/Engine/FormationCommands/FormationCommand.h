// A legacy formation's command: the behaviour that decides, tick by tick, where one formation
// flies and when that job is over. The formation makes its command, owns it and deletes it when it
// is replaced, when the formation idles or goes, or after an update that reported it finished while
// it was still current. The kinds derive from this base directly: a move and an attack
// (FormationMoveCommand.h, FormationAttackCommand.h), a dock into a ship along a dock path, a
// launch out of one (FormationDockCommand.h) and a latch onto an object (FormationLatchCommand.h).
// Saved as objects of their own: each kind writes its chunk, then this base writes
// "FormationCommand" (the formation by reference). Every kind is deterministic. Game thread only.
#pragma once

#include <cstdint>
#include <span>

#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Formation;
class Ship;
class Squadron;

class FormationCommand : public SaveObject {
public:
    enum Type : int32_t { Move = 0, Attack = 1, Dock = 2, Launch = 3, Latch = 4 };

    explicit FormationCommand(Formation* formation);
    // Empty, for restore.
    explicit FormationCommand(SaveGameData* data);
    ~FormationCommand() override = default;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The formation points at its command through its own record, so nothing is left to do.
    void postRestore(PostRestoreArg) override;
    bool isDeterministic() const override { return true; }

    // The squadron's commands were killed outright: let go of whatever the command holds.
    virtual void emergencyCleanUp() {}
    // One tick, after the formation has flown: 1 when finished, 0 to keep running.
    virtual int32_t update(float dt) = 0;
    virtual Type getType() const = 0;
    // The object the formation's ships neither avoid nor collide with.
    virtual Ent* getEntToNotAvoid() const { return nullptr; }
    virtual Ent* getEntToNotCollideWith() const { return nullptr; }
    // Where the command takes the formation: the lead ship's position, zero without one.
    virtual vector3 getDestinationDtrm() const;
    virtual vector3 getDestinationVis() const;
    // A new point for the flight under way: whether the command takes it.
    virtual bool handleMoveRequest(const vector3& point)
    {
        (void)point;
        return false;
    }
    virtual bool canHandleMoveRequests() const { return false; }

    Formation* getFormation() const { return m_pFormation; }
    // The formation's squadron and lead ship, null when either is missing.
    Squadron* getSquadron() const;
    Ship* getLeadShip() const;

protected:
    // A kind's save: its chunk from its member table, then the base's chunk.
    bool saveWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows);
    bool restoreWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows);

    Formation* m_pFormation = nullptr;

private:
    friend struct FormationCommandSaveRows;
};
