// A counting effect style for the manager's suites: its objects log what they are asked (updates
// with their times, stops, displays with their fades, destruction) and finish when told to.
#pragma once

#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Render/FxGL/FXManager.h"

namespace FxTest {

struct Event {
    std::string what;
    int id;
    float value;
};

// The log all stub objects write to.
std::vector<Event>& Log();
std::vector<float> ValuesOf(const std::string& what, int id);

class StubType : public FXManager::Type {
public:
    explicit StubType(const char* name, int style = FXManager::STYLE_None, int budget = 6)
        : Type(name), m_style(style), m_budget(budget)
    {
    }
    int GetStyle() const override { return m_style; }
    int GetBudget() const override { return m_budget; }
    bool IsVisible() const override { return m_visible; }
    bool NeverDistanceCulled() const override { return m_neverCulled; }
    float GetMaximumDuration() const override { return 0.0f; }
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const override;
    void Precache() override {}
    void Flush() override {}
    void RenderBegin() const override;
    void RenderEnd() const override;
    void LinkedFx(std::list<std::string>&) const override {}
    void PropertyList(std::list<Property>&) const override {}
    bool PropertyAt(unsigned long, Property&) const override { return false; }
    bool PropertyGet(const char*, VarMulti&) const override { return false; }
    bool PropertySet(const char*, const VarMulti&) override { return false; }

    bool m_visible = true;
    bool m_neverCulled = false;
    int m_style;
    int m_budget;
    // A child type each update of this type's objects makes (once per object), or none.
    const FXManager::Type* m_spawns = nullptr;
    // An exposed beam record, for the beam style.
    float m_beam[16] = {};
    mutable int m_nextId = 0;
};

class StubObject : public FXManager::Object {
public:
    StubObject(const StubType* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~StubObject() override;
    void SetStop() override;
    bool Update(float t) override;
    void Display(float fade) override;
    bool ExposeBeam(vector4* out) const override;

    int id;
    bool finishNow = false;
    bool spawned = false;
};

// The stub object behind a live handle.
StubObject* Stub(const FXManager::Handle& handle);

// One sub-view at the origin looking down -z, 90 degrees high, near plane 1: an object at
// (0, 0, -d) of radius r has the projected radius r / d. Also the primary view.
void OneView();
// A fresh manager of budget factor 1 and an empty log; Finish ends it and forgets the views.
FXManager* FreshManager();
void Finish();

}  // namespace FxTest
