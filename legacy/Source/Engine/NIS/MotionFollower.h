// A cinematic's followers, each standing for one game object that it creates at the start, places
// from its animated local transform (in its leader's frame, else the cinematic's origin) on every
// step and removes at the end, with up to four effects it carries and the flags the event script
// sets. This edition's follower is one class: it never stands for a missile (a missile follower
// is a plain point) and draws no debug geometry.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/NIS/MotionFollowerServices.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Render/FxGL/FXManager.h"

class MotionFollower : public MotionNode {
public:
    enum DynamicFlag : uint32_t { kEndFocus = 1, kKeepInGame = 2, kKeepMoving = 4 };
    static constexpr int kEffectSlots = kNISEffectSlots;

    MotionFollower() = default;
    ~MotionFollower() override = default;

    // Loads the static data of the object's type ahead of the start.
    void precache() { nisPrecache(m_type, m_entName); }
    // Creates the object and takes the initial dynamic flags.
    void start();
    void update(float t, const vector3& origin, const matrix3& originOrient);
    void renderTimeUpdate(float dt);
    // Removes the live object: a ship dies, anything else is deleted at once.
    void stop();
    void setLeader(MotionLeader* leader) { m_leader = leader; }
    MotionLeader* getLeader() { return m_leader; }
    const MotionLeader* getLeader() const { return m_leader; }
    void setType(EntType type, const char* name, unsigned extra)
    {
        m_type = type;
        m_entName = name ? name : "";
        m_extra = extra;
    }
    EntType getType() const { return m_type; }
    const char* getEntName() const { return m_entName.c_str(); }
    unsigned getExtra() const { return m_extra; }
    const char* getName() const { return m_name.c_str(); }

    void setDynamicFlag(unsigned bits, bool on) { m_dynamicFlags = on ? (m_dynamicFlags | bits) : (m_dynamicFlags & ~bits); }
    // True when any of the bits is set.
    bool isDynamicFlagSet(unsigned bits) const { return (m_dynamicFlags & bits) != 0; }
    void setInitialDynamicFlags(uint32_t flags) { m_initialDynamicFlags = flags; }
    uint32_t getDynamicFlags() const { return m_dynamicFlags; }
    void setEntGroupName(const char* name) { m_groupName = name ? name : ""; }
    const char* getEntGroupName() const { return m_groupName.c_str(); }
    void setKeepMovingTarget(const char* name) { m_keepMovingTarget = name ? name : ""; }
    const char* getKeepMovingTarget() const { return m_keepMovingTarget.c_str(); }
    const vector3& getVelocity() const { return m_velocity; }

    // Key frames relative to the leader's last key frame when there is a leader.
    void setLastTranslationKeyframe(const vector3& v) override;
    void getLastTranslationKeyframe(vector3& v) override;

    // Ended effects free their slots first; with all four slots held the handle is not kept.
    void addEffect(const FXManager::Handle& handle) { nisAddEffect(m_effects, handle); }
    void stopEffects() { nisStopEffects(m_effects); }
    void destroyEffects() { nisDestroyEffects(m_effects); }
    const FXManager::Handle& getEffect(int i) const { return m_effects[i]; }

    // The object for the type: a squadron's ship, a resource, a pebble or a point; a point named
    // "badNISFollower" for anything else or a creation that failed.
    static Ent* createObject(EntType type, const std::string& name);

private:
    uint32_t m_initialDynamicFlags = 0;
    EntType m_type = EntType::Volume;
    std::string m_entName;
    unsigned m_extra = 0;
    MotionLeader* m_leader = nullptr;
    uint32_t m_dynamicFlags = 0;
    std::string m_groupName;
    std::string m_keepMovingTarget;
    vector3 m_velocity;
    // Free slots hold the invalid handle.
    FXManager::Handle m_effects[kEffectSlots] = {};
};
