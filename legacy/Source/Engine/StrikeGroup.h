// A strike group as far as the universe and its squadrons reach it: its id, its step and its member
// squadrons. Their formation, speed matching and save come with the legacy strike groups. Game
// thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class Squadron;
class SquadronList;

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

    // The member squadrons, in the order they joined (the group's formation and speed matching
    // come with the legacy strike groups).
    void addSquadron(Squadron* squadron)
    {
        if (squadron != nullptr && std::find(m_squadrons.begin(), m_squadrons.end(), squadron) == m_squadrons.end())
            m_squadrons.push_back(squadron);
    }
    void removeSquadron(Squadron* squadron)
    {
        m_squadrons.erase(std::remove(m_squadrons.begin(), m_squadrons.end(), squadron), m_squadrons.end());
    }
    const std::vector<Squadron*>& getSquadrons() const { return m_squadrons; }

    // Every listed squadron leaves the strike group it belongs to.
    static void splitFromParentStrikeGroups(const SquadronList& squadrons);
    // A new strike group of the listed squadrons (those with ships), filed in the universe under the
    // lowest free id; null when none has ships or there is no universe. The formation name is kept
    // until strike-group formations fly it.
    static StrikeGroup* formStrikeGroupFrom(const SquadronList& squadrons, const std::string& formation);
    const std::string& getFormationName() const { return m_formation; }
    // The squadron the group's formation is built round: the first member until the group's
    // formation chooses it.
    Squadron* getCentreSquadron() const { return m_squadrons.empty() ? nullptr : m_squadrons.front(); }

    // What the formations' move commands ask of their group (StrikeGroup_forCommands.cpp): a
    // member's station (its parent squadron and the offset from it; false without one), the
    // fraction of its top speed the member flies at, and the group's new destination.
    bool getSquadronStation(const Squadron* squadron, Squadron*& parent, vector3& offset) const;
    float getMaxSpeedFraction(const Squadron* squadron) const;
    void newDestination(const vector3& point);
    const vector3& getDestination() const { return m_destination; }

private:
    uint32_t m_id;
    std::vector<Squadron*> m_squadrons;
    std::string m_formation;
    vector3 m_destination;
};

// The strike-group formations' catalogue as far as the orders reach it: no catalogue is read yet,
// so every id names no formation.
// stand-in: qv_formations_prevel
class StrikeGroupFormationManager {
public:
    static std::string getFormationNameFromID(uint32_t id);
};
