// The three small attack styles: just shoot (fires without manoeuvring, optionally turning the
// ships towards the target), dog fight (keeps flying at the target at no less than a fraction of
// its top speed) and kamikaze (flies straight into the target and never fires; the attack command
// makes the collision). Each passes every stance to the action selection.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class JustShootStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::JustShoot; }
    bool faceTargetHorizontal = true;
    bool faceTargetVertical = false;
};

class DogFightStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::DogFight; }
    float minSpeedFraction = 0.8f;
};

class KamikazeStatic : public AttackStyleStatic {
public:
    int32_t GetType() const override { return AttackStyle::Kamikaze; }
};

class JustShootAttackStyle : public AttackStyle {
public:
    using AttackStyle::AttackStyle;
    void SetStateToStart() override { m_State = 0; }
    bool doesAttackStyleDictateTargetPoint() const override { return true; }
    int32_t update(float dt) override;
    int32_t GetType() const override { return JustShoot; }
    const char* saveToken() const override { return "JustShootAttackStyle"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    int32_t m_State = 0;
};

class DogFightAttackStyle : public AttackStyle {
public:
    using AttackStyle::AttackStyle;
    void SetStateToStart() override { m_State = 0; }
    bool doesAttackStyleDictateTargetPoint() const override { return true; }
    int32_t update(float dt) override;
    int32_t GetType() const override { return DogFight; }
    const char* saveToken() const override { return "DogFightAttackStyle"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    int32_t m_State = 0;
};

class KamikazeAttackStyle : public AttackStyle {
public:
    using AttackStyle::AttackStyle;
    void SetStateToStart() override { m_State = 0; }
    bool doesAttackStyleDictateTargetPoint() const override { return true; }
    int32_t update(float dt) override;
    int32_t GetType() const override { return Kamikaze; }
    const char* saveToken() const override { return "KamikazeAttackStyle"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    int32_t m_State = 0;
};
