// A legacy formation's command as far as the formation reaches it: the behaviour that decides,
// tick by tick, where the formation flies and when that job is over. The formation makes its
// command, owns it and deletes it when it is replaced, when the formation idles or goes, or after
// an update that returned 1 while the command was still current. The legacy kinds (move, attack,
// dock, launch, latch), their records and their attack styles come with the legacy formation
// commands; until then only a move is kept through a save (by its kind: its goals are the
// formation's). Game thread only.
#pragma once

#include <cstdint>

class Ent;
class Formation;
class vector3;

// stand-in: qv_formations_prevel
class FormationCommand {
public:
    enum Type : int32_t { Move = 0, Attack = 1, Dock = 2, Launch = 3, Latch = 4 };

    explicit FormationCommand(Formation* formation) : m_pFormation(formation) {}
    virtual ~FormationCommand() = default;
    FormationCommand(const FormationCommand&) = delete;
    FormationCommand& operator=(const FormationCommand&) = delete;

    // One tick, after the formation has flown: 1 when finished, 0 to keep running.
    virtual int32_t update(float dt) = 0;
    virtual Type getType() const = 0;
    // The object the formation's ships leave alone (neither avoid nor collide with).
    virtual Ent* getEntToNotAvoid() const { return nullptr; }
    // A new destination for the running flight instead of a new command: false when the command
    // does not fly to one.
    virtual bool handleMoveRequest(const vector3&) { return false; }
    virtual bool canHandleMoveRequests() const { return false; }
    // Run when the squadron's commands are killed outright.
    virtual void emergencyCleanUp() {}
    Formation* getFormation() const { return m_pFormation; }

protected:
    Formation* m_pFormation = nullptr;
};
