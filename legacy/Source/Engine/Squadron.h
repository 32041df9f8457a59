// A squadron as far as the universe reaches it: its id, its members by handle and its step. Its
// orders, formation, spotting, hyperspace and save come with the legacy squadrons. Game thread
// only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"

class Ent;

// stand-in: qv_players_prevel
class Squadron {
public:
    explicit Squadron(uint32_t id) : m_id(id) {}
    virtual ~Squadron() = default;
    Squadron(const Squadron&) = delete;
    Squadron& operator=(const Squadron&) = delete;

    uint32_t getID() const { return m_id; }
    void addMember(Ent* ent);
    // Members whose object is still there.
    uint32_t count() const;
    // Forgets the members that have gone.
    virtual void update(float dt);
    // Last words of an empty squadron before it is deleted.
    virtual void cleanUpSquadron();

private:
    uint32_t m_id;
    std::vector<EntID> m_members;
};
