// The nebula groups of both editions: nebulae named alike, the squadrons inside them during the
// last second, the radiation they deal and the fade that kills them; and their manager. Game
// thread only.
#pragma once

#include <map>
#include <string>

#include "Source/Engine/Ent/DustCloud/DustCloudGroup.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"

class Nebula;

class NebulaGroup : public NebulaGroupBase {
public:
    static constexpr const char* kKind = "nebula";
    explicit NebulaGroup(const std::string& name) : m_name(name) {}
    explicit NebulaGroup(SaveGameData*) {}
    // Its nebulae forget it.
    void releaseMembers();

    void addNebula(Nebula* nebula);
    // The inside timers, the radiation damage, the fade; true once the group holds no nebula.
    bool update(float dt) override;
    // Fades the group out over that many seconds (the time already run is kept).
    void fadeNebula(float seconds);
    // The radiation damage of the squadrons inside, scaled down as the group fades.
    void updateDamaging(float dt);
    // While fading: the clock runs, the nebulae's drawn level follows, and at the end they die.
    void updateFading(float dt);
    void applyMultipliersAndAbilities();
    // The nearest nebula (strictly nearer wins) and its squared distance; null when none.
    Nebula* findNearest(const vector3& point, float* outSquaredDistance) const;
    const std::string& getName() const { return m_name; }
    Selection& nebulae() { return m_nebulas; }
    bool isFading() const { return m_fading; }
    float getCurrentTime() const { return m_currentTime; }
    float getDeathTime() const { return m_deathTime; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "NebulaGroup"; }

private:
    Nebula* first() const;

    std::string m_name;
    Selection m_nebulas;
    bool m_fading = false;
    float m_currentTime = 0.0f;
    float m_deathTime = 0.0f;

    friend struct NebulaGroupSaveAccess;
};

class NebulaGroupManager {
public:
    static NebulaGroupManager* instance();
    // The "NebulaGroupManager" entry of the game start-up list.
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);

    NebulaGroup* findOrCreateGroup(const char* name, Nebula* nebula);
    NebulaGroup* findGroup(const char* name) const { return m_nebulaGroup.find(name); }
    // Each group in name order; an empty one is deleted.
    void update(float dt);
    void applyMultipliersAndAbilities();
    // The nearest nebula of every group and its squared distance (the largest float and null
    // when there is none).
    Nebula* findNearest(const vector3& point, float& outSquaredDistance) const;
    const std::map<std::string, NebulaGroup*>& groups() const { return m_nebulaGroup.map(); }

private:
    NebulaGroupManager() = default;
    static NebulaGroupManager* s_instance;
    NamedGroups<NebulaGroup> m_nebulaGroup;
};
