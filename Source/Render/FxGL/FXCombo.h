// Combo (style 4) and conditional (style 5) effects draw nothing themselves: they start other
// effect types as linked children and steer them as one. A combo starts up to eight children
// (Fx1, Fx2, FX3 ... FX8), passes its transform, velocity, scale, length, rate, fade, time and shader
// parameters on to them, and lives until all of them are gone. A conditional starts Fx1 and Fx2;
// as soon as one of them is gone it stops the other, and it lives until both are gone.
#pragma once

#include <string>

#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"

namespace FXCombo {

constexpr int kChildren = 8;

class Type : public FXSilentType {
public:
    static constexpr int STYLE = FXManager::STYLE_Combo;
    explicit Type(const char* name);
    int GetStyle() const override { return STYLE; }
    int GetBudget() const override { return 5; }
    float GetMaximumDuration() const override;
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    void Precache() override;
    void LinkedFx(std::list<std::string>& names) const override;
    FX_PROPERTY_ACCESS

    std::string fx[kChildren];

private:
    FXPropOwner m_props;
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    void SetTransform(const matrix4& transform) override;
    void SetVelocity(const vector3& velocity) override;
    void SetScale(float scale) override;
    void SetLength(float length) override;
    void SetRate(float rate) override;
    bool AdvanceTime(float t) override;
    void SetShaderParamsCRC(unsigned int nameCRC, unsigned int paramCRC, dataType type, const void* data,
                            int count) override;
    bool SetFadeT(float t) override;
    bool Update(float dt) override;
    void Display(float) override {}

    // The children started. Their handles are the manager's list of this object's children (the
    // object's room holds no eight handles): a child that has gone has left that list.
    int count = 0;

private:
    template<class F>
    void ForEachChild(F f) const;
};

}  // namespace FXCombo

namespace FXConditional {

class Type : public FXSilentType {
public:
    static constexpr int STYLE = FXManager::STYLE_Conditional;
    explicit Type(const char* name);
    int GetStyle() const override { return STYLE; }
    int GetBudget() const override { return 6; }
    float GetMaximumDuration() const override;
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    void Precache() override;
    void LinkedFx(std::list<std::string>& names) const override;
    FX_PROPERTY_ACCESS

    std::string fx1;
    std::string fx2;

private:
    FXPropOwner m_props;
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    void SetTransform(const matrix4& transform) override;
    void SetScale(float scale) override;
    void SetLength(float length) override;
    void SetVisible(bool visible) override;
    void SetStop() override;
    bool Update(float dt) override;
    void Display(float) override {}

    FXManager::Handle children[2];
    int count = 0;
};

}  // namespace FXConditional
