// The three small legacy attack styles: just shoot (fires without manoeuvring, turning the ships
// towards the target every second update when its tuning asks), dog fight (keeps flying at the
// target at no less than a fraction of its top speed) and kamikaze (flies straight into the target
// and never fires; the attack command makes the collision).
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class JustShootStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    bool faceTargetHorizontal = true;
    bool faceTargetVertical = false;
};

class DogFightStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    float minSpeedFraction = 0.8f;
};

// What the three share: one saved state field (in a chunk named after the class, before the base
// chunk), reset to 0 by SetStateToStart.
class SmallAttackStyle : public AttackStyle {
public:
    using AttackStyle::AttackStyle;
    void SetStateToStart() override { m_State = 0; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    int32_t m_State = 0;

protected:
    // The dog fight's and the kamikaze's cycle: 0 orders the flight (`fly`) and goes to 1, 1 goes
    // to 2 once an action starts, 2 back to 0 once it is over. False for an unknown state.
    template <class Fly>
    bool flyActCycle(Fly fly)
    {
        switch (m_State) {
        case 0:
            fly();
            m_State = 1;
            return true;
        case 1:
            if (PerformActions())
                m_State = 2;
            return true;
        case 2:
            if (ActionFinished())
                m_State = 0;
            return true;
        default:
            return false;
        }
    }
};

class JustShootAttackStyle : public SmallAttackStyle {
public:
    using SmallAttackStyle::SmallAttackStyle;
    int32_t update(float dt) override;
    int32_t GetType() const override { return JustShoot; }
    const char* saveToken() const override { return "JustShootAttackStyle"; }
};

class DogFightAttackStyle : public SmallAttackStyle {
public:
    using SmallAttackStyle::SmallAttackStyle;
    int32_t update(float dt) override;
    int32_t GetType() const override { return DogFight; }
    const char* saveToken() const override { return "DogFightAttackStyle"; }
};

class KamikazeAttackStyle : public SmallAttackStyle {
public:
    using SmallAttackStyle::SmallAttackStyle;
    int32_t update(float dt) override;
    int32_t GetType() const override { return Kamikaze; }
    const char* saveToken() const override { return "KamikazeAttackStyle"; }
};
