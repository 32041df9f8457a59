// A formation's command: the short-lived behaviour that decides, tick by tick, where a squadron's
// formation flies and when that job is over. Squadron commands never steer ships themselves; they
// ask the formation to move, attack, dock, launch or latch, and the formation makes the matching
// formation command, owns it and deletes it when it is replaced, when the formation idles or dies,
// or after an update that returned 1 while the command was still current.
//
// The kinds: FormationMoveCommand and FormationAttackCommand (their own headers), and the dock,
// launch and latch commands of the carriers (FormationDockCommand.h, FormationLatchCommand.h).
// Saved with the formation: each kind writes its chunk, then this base writes "FormationCommand"
// (the formation by reference). Every kind is deterministic. Game thread only.
#pragma once

#include <cstdint>
#include <span>

#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector3.h"

class AttackStyle;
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

    // The squadron's command was killed: let go of whatever the command holds.
    virtual void emergencyCleanUp() {}
    // One tick, after the formation has flown: 1 when finished, 0 to keep running.
    virtual int32_t update(float dt) = 0;
    virtual Type getType() const = 0;
    // The object ship avoidance, and collision rejection, leave alone for this formation.
    virtual Ent* getEntToNotAvoid() const { return nullptr; }
    virtual Ent* getEntToNotCollideWith() const { return nullptr; }
    // Where the command takes the formation: the lead ship's position (simulation or display),
    // the zero vector without formation or lead ship.
    virtual vector3 getDestinationDtrm() const;
    virtual vector3 getDestinationVis() const;
    // What an attack style flying the formation answers (an edition's own slots).
#include "Source/Engine/FormationCommands/FormationCommand_styleSlots.inl"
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

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The formation keeps no reference to its command in its own chunk: a restored command
    // becomes its formation's current command again (unless the formation has one already).
    void postRestore(PostRestoreArg) override;
    bool isDeterministic() const override { return true; }

protected:
    // A kind's save: its chunk from its member table, then the base's chunk.
    bool saveWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows);
    bool restoreWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows);

    Formation* m_pFormation = nullptr;

private:
    friend struct FormationCommandSaveRows;
};
