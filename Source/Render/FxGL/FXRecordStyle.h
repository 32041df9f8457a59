// The recording style: effect types whose objects draw nothing and keep what they are told (the
// base object's transform, velocity, scale, length and rate, plus height, offset and fade time),
// age with their updates and finish after their type's longest life (0: only once stopped) or at
// the first update after a stop. The types note each precache they are asked for, so that the
// loads a game makes ahead of play can be followed too. Tools and tests define such types by name
// (FXManager::DefineType) so that the game's effect requests can be followed without the styles'
// effect files; the record of what they were told is FXRecordStyle::Log().
#pragma once

#include <string>
#include <vector>

#include "Source/Render/FxGL/FXManager.h"

class FXRecordType : public FXManager::Type {
public:
    FXRecordType(const char* name, float maximumDuration) : Type(name), m_maximumDuration(maximumDuration) {}
    void SetMaximumDuration(float seconds) { m_maximumDuration = seconds; }
    // Budget class and style a test may give the type (default: never limited, no style).
    void SetBudget(int budget) { m_budget = budget; }
    void SetStyle(int style) { m_style = style; }
    void SetVisibleType(bool visible) { m_visible = visible; }
    void SetNeverDistanceCulled(bool never) { m_neverCulled = never; }

    int GetStyle() const override { return m_style; }
    int GetBudget() const override { return m_budget; }
    bool IsVisible() const override { return m_visible; }
    bool NeverDistanceCulled() const override { return m_neverCulled; }
    float GetMaximumDuration() const override { return m_maximumDuration; }
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    // Notes "precache NAME".
    void Precache() override;
    void Flush() override {}
    void RenderBegin() const override {}
    void RenderEnd() const override {}
    void LinkedFx(std::list<std::string>&) const override {}
    void PropertyList(std::list<Property>&) const override {}
    bool PropertyAt(unsigned long, Property&) const override { return false; }
    bool PropertyGet(const char*, VarMulti&) const override { return false; }
    bool PropertySet(const char*, const VarMulti&) override { return false; }

private:
    float m_maximumDuration;
    int m_budget = 6;
    int m_style = FXManager::STYLE_None;
    bool m_visible = true;
    bool m_neverCulled = false;
};

class FXRecordObject : public FXManager::Object {
public:
    FXRecordObject(const FXRecordType* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~FXRecordObject() override;
    void SetStop() override;
    float GetHeight() const override { return height; }
    void SetHeight(float h) override { height = h; }
    void SetOffset(const vector3& o) override { offset = o; }
    bool GetOffset(vector3& out) const override
    {
        out = offset;
        return true;
    }
    bool SetFadeT(float t) override
    {
        fadeT = t;
        return true;
    }
    bool Update(float t) override;
    void Display(float) override {}

    const std::string& typeName() const { return type->GetName(); }

    float height = 1.0f;
    vector3 offset = vector3(0.0f, 0.0f, 0.0f);
    float fadeT = 0.0f;
    float age = 0.0f;
};

namespace FXRecordStyle {
// What recording objects and types were told, in order, plus "refuse NAME" for requests without a
// type.
const std::vector<std::string>& Log();
void ClearLog();
void Note(const char* what, const std::string& name);
// "create NAME" or "create-far NAME" when the type is a recording one.
void NoteCreated(const FXManager::Type* type, bool farMode);
}  // namespace FXRecordStyle
