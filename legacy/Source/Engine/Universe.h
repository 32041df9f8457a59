// The legacy universe as far as the object core and its lists reach it: the two collision spans
// objects enter with their proxies, the frame counter cached orientations are stamped with, the
// two newborn lists, the pending-death list and the zombie list. The players, the awake and
// sleeping lists, the tick (Universe::simulate), its save and the rest come with the legacy game
// task and tick.
//
// Ownership: the universe owns its spans and the zombies it has not deleted yet; the newborn and
// pending-death lists only refer to objects. One universe at a time, reached through `universe`.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"

class Ent;
namespace Collision {
namespace Internal {
class Span;
}
}  // namespace Collision

// stand-in: qv_sim_prevel
class Universe {
public:
    Universe();
    ~Universe();
    Universe(const Universe&) = delete;
    Universe& operator=(const Universe&) = delete;

    Collision::Internal::Span* getCollisionSpan() const { return m_collisionSpan; }
    Collision::Internal::Span* getAvoidanceSpan() const { return m_avoidanceSpan; }
    float getTimeDelta() const { return m_timeDelta; }

    // Sets the object's newborn flag and lists it without looking for it first: waypoints,
    // pebbles and clouds on the second list, every other kind on the first.
    void addToNewbornList(Ent* ent);
    // Clears the newborn flag of every listed object and empties both lists.
    void spliceNewbornList();
    const std::vector<Ent*>& getNewbornList() const { return m_newbornList; }
    const std::vector<Ent*>& getNewbornListNonDeterm() const { return m_newbornListNonDeterm; }

    // The object has died: its id waits for the end of the tick.
    void addToZombieList(Ent* ent);
    // Every listed object still there and not a zombie yet becomes one (out of the simulation and
    // of the save's list) and joins the zombie list; the pending list is emptied. An id listed
    // twice makes one zombie, and an object deleted meanwhile is passed over.
    void makeZombies();
    // Deletes the zombies, first first (the start of the next tick).
    void deleteZombies();
    const std::vector<EntID>& getDyingIDs() const { return m_dyingIDs; }
    const std::vector<Ent*>& getZombieList() const { return m_zombieList; }
    // An object being deleted leaves the lists that refer to it.
    void entGone(Ent* ent);

    uint32_t m_frameCount = 0;

private:
    std::vector<Ent*> m_newbornList;
    std::vector<Ent*> m_newbornListNonDeterm;
    std::vector<Ent*> m_zombieList;
    // Ids, not pointers: an object deleted between its death and the end of the tick must not
    // leave a pointer behind for makeZombies to follow.
    std::vector<EntID> m_dyingIDs;
    float m_timeDelta = 0.1f;
    Collision::Internal::Span* m_avoidanceSpan = nullptr;
    Collision::Internal::Span* m_collisionSpan = nullptr;
};

extern Universe* universe;
