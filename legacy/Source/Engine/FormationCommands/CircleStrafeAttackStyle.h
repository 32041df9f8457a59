// The legacy circle strafe: intercepts its target until within range, then circles it, firing,
// until the target gets out of range. The base leaves the circle to its subclass.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class CircleStrafeStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::CircleStrafe; }
    float inRangeMultiplier = 0.9f;
    // Scales the lead's own bounding radius; the target's radius is added to the product
    // afterwards.
    float optimumRangeMultiplier = 15.0f;
    float rangeMultiplierForHeight = 0.1f;
};

class CircleStrafeBase : public AttackStyle {
public:
    CircleStrafeBase(const FormationAttackCommand* command, Formation* formation, const Selection& targets,
                     int32_t family);
    explicit CircleStrafeBase(SaveGameData* data);

    int32_t update(float dt) override;
    void SetStateToStart() override { m_State = 0; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    // The four getters describe one circle. update asks for them again each time state 2 orders
    // one, so they may answer differently from circle to circle.
    virtual vector3 getAxisOfCircle() = 0;
    virtual float getHeightOfCircle() = 0;
    virtual float getRadiusOfCircle() = 0;
    virtual bool getClockwiseCircle() = 0;
    // Called after the circle is ordered and m_State is already 3, so a state set by an override
    // stands.
    virtual void startingToCircle() {}
    // True sends update back to state 2 for a fresh circle with new draws; it does not end the
    // attack.
    virtual bool shouldWeStopCircling() { return false; }

    // A value above 3 makes update return RunOver.
    int32_t m_State = 1;
};

class CircleStrafeAttackStyle : public CircleStrafeBase {
public:
    using CircleStrafeBase::CircleStrafeBase;
    int32_t GetType() const override { return CircleStrafe; }
    const char* saveToken() const override { return "CircleStrafeAttackStyle"; }

    vector3 getAxisOfCircle() override { return vector3(0.0f, 1.0f, 0.0f); }
    float getHeightOfCircle() override;
    float getRadiusOfCircle() override;
    bool getClockwiseCircle() override;
};
