// The circle strafe: the formation flies round its target on a circle about the vertical axis, of
// a randomly chosen radius and height, firing as it goes; the StrafeReRange, StrafeReHeight and
// StrafeReSpin actions adjust the running circle. CircleStrafeBase is the state machine, which asks
// its subclass for the circle's geometry; the formation flies the circle itself.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class CircleStrafeBaseStatic : public AttackStyleStatic {
};

class CircleStrafeStatic : public CircleStrafeBaseStatic {
public:
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::CircleStrafe; }

    // By stance: aggressive, evasive, neutral. Fractions of the maximum weapon range.
    float rangeMin[3] = {0.75f, 0.75f, 0.75f};
    float rangeMax[3] = {0.95f, 0.95f, 0.95f};
    // Bound of the circle's height, a fraction of its radius.
    float heightRatio[3] = {0.25f, 0.25f, 0.25f};
    bool faceTarget = false;
};

class CircleStrafeBase : public AttackStyle {
public:
    enum State : int32_t { Deciding = 0, Approaching = 1, StartCircling = 2, Circling = 3 };

    CircleStrafeBase(const FormationAttackCommand* parent, Formation* formation, const Selection& targets, int32_t family);
    explicit CircleStrafeBase(SaveGameData* data);

    void SetStateToStart() override { m_State = Deciding; }
    int32_t update(float dt) override;

    virtual vector3 getAxisOfCircle() = 0;
    virtual bool getClockwiseCircle() = 0;
    virtual void startingToCircle() {}
    virtual bool shouldWeStopCircling() { return false; }
    virtual bool getFaceTarget() = 0;
    virtual float getMinRadiusOfCircle(float weaponRange) = 0;
    virtual float getMaxRadiusOfCircle(float weaponRange) = 0;
    virtual float getHeightLimit() = 0;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    int32_t m_State = Approaching;

protected:
    // The fraction a StrafeRe action uses: minParam within [0, 1], else a draw.
    static float strafeFraction(const AttackAction& action);
    void performStrafeAction(AttackAction& action, float weaponRange, float maxRadius);
};

class CircleStrafeAttackStyle : public CircleStrafeBase {
public:
    using CircleStrafeBase::CircleStrafeBase;

    bool doesAttackStyleDictateTargetPoint() const override { return true; }
    int32_t GetType() const override { return CircleStrafe; }
    vector3 getAxisOfCircle() override { return vector3(0.0f, 1.0f, 0.0f); }
    bool getClockwiseCircle() override { return (draw() & 1u) != 0; }
    bool getFaceTarget() override;
    float getMinRadiusOfCircle(float weaponRange) override;
    float getMaxRadiusOfCircle(float weaponRange) override;
    float getHeightLimit() override;

    const char* saveToken() const override { return "CircleStrafeAttackStyle"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

private:
    const CircleStrafeStatic* tuning() const;
};
