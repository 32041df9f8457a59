// A cinematic's followers, each standing for one game object that it creates at the start, places
// from its animated local transform (in its leader's frame, else the cinematic's origin) on every
// step and removes at the end, with the effects it carries and the flags the event script sets.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/NIS/MotionFollowerServices.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Render/FxGL/FXManager.h"

class MotionFollowerBase : public MotionNode {
public:
    enum DynamicFlag : uint32_t { kEndFocus = 1, kKeepInGame = 2, kKeepMoving = 4 };
    static constexpr int kEffectSlots = kNISEffectSlots;

    MotionFollowerBase();
    ~MotionFollowerBase() override = default;

    virtual void precache();
    virtual void start();
    virtual void update(float t, const vector3& origin, const matrix3& originOrient);
    virtual void evaluateCurves(float t, vector3& pos, matrix3& orient);
    virtual void renderTimeUpdate(float dt);
    virtual void stop();
    virtual void setLeader(MotionLeader* leader) { m_leader = leader; }
    virtual void setType(EntType type, const char* name, unsigned instance);
    virtual MotionLeader* getLeader() { return m_leader; }
    virtual const MotionLeader* getLeader() const { return m_leader; }
    virtual const char* getName() const { return m_name.c_str(); }
    virtual unsigned getInstance() const { return m_instance; }
    virtual const char* getEntName() const { return m_entName.c_str(); }
    virtual void setDynamicFlag(unsigned mask, bool on);
    virtual bool isDynamicFlagSet(unsigned mask) const { return (m_dynamicFlags & mask) != 0; }
    virtual void setEntGroupName(const char* name) { m_groupName = name ? name : ""; }
    virtual const char* getEntGroupName() const { return m_groupName.c_str(); }
    virtual void setKeepMovingTarget(const char* name) { m_keepMovingTarget = name ? name : ""; }
    virtual const char* getKeepMovingTarget() const { return m_keepMovingTarget.c_str(); }
    virtual const vector3& getVelocity() const { return m_velocity; }
    virtual void addEffect(const FXManager::Handle& handle);
    virtual void stopEffects();
    virtual void destroyEffects();
    virtual void draw3d(int mode, const vector3& origin, const matrix3& originOrient) = 0;
    virtual int isCentreShip(const char* name, int instance) = 0;
    virtual void setCentreShip() = 0;

    EntType getType() const { return m_type; }
    void setInitialDynamicFlags(uint32_t flags) { m_initialDynamicFlags = flags; }
    uint32_t getDynamicFlags() const { return m_dynamicFlags; }
    const FXManager::Handle& getEffect(int i) const { return m_effects[i]; }

    // The object for the type: a squadron's ship, a resource, a missile, a pebble or a point; a
    // point named "badNISFollower" for anything else or a creation that failed.
    Ent* createObject(EntType type, const std::string& name);
    // Hands a ship of another race than the current player's to player 1.
    bool maybeTransfer();

protected:
    void placeObject(Ent* ent, float t, const vector3& pos, const matrix3& orient);

    uint32_t m_initialDynamicFlags = 0;
    EntType m_type = EntType::Volume;
    std::string m_entName;
    unsigned m_instance = 0;
    MotionLeader* m_leader = nullptr;
    FXManager::Handle m_effects[kEffectSlots];
    uint32_t m_dynamicFlags = 0;
    std::string m_groupName;
    std::string m_keepMovingTarget;
    vector3 m_velocity;
};

class MotionFollower : public MotionFollowerBase {
public:
    int isCentreShip(const char* name, int instance) override;
    void setCentreShip() override { m_centreShip = true; }
    void draw3d(int mode, const vector3& origin, const matrix3& originOrient) override;

private:
    bool m_centreShip = false;
};
