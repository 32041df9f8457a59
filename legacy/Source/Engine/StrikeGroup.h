// A strike group as far as the universe reaches it: its id and its step. The members, their
// formation, speed matching and save come with the legacy squadrons and formations. Game thread
// only.
#pragma once

#include <cstdint>

class Squadron;

// stand-in: qv_formations_prevel
class StrikeGroup {
public:
    explicit StrikeGroup(uint32_t id) : m_id(id) {}
    virtual ~StrikeGroup() = default;
    StrikeGroup(const StrikeGroup&) = delete;
    StrikeGroup& operator=(const StrikeGroup&) = delete;

    uint32_t getID() const { return m_id; }
    // False when the group has nothing left to lead.
    virtual bool update(float dt);
    // The group's members come with the legacy strike groups: it holds none to take out.
    void removeSquadron(Squadron*) {}

private:
    uint32_t m_id;
};
