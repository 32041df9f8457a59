// What the legacy effect suites share: a step-recording effect style (its objects log each update
// with its time and each draw with its fade, may spawn a linked child on their first update and
// have a culling radius of their type's), a fresh manager per test, and a camera looking down -z
// from the origin with its frustum.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Mathlib/Frustum.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "tests/Source/Render/FxGL/FxFiles.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"

namespace FxKit {

inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

inline std::string Fixed(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

class StepType : public FXRecordType {
public:
    StepType(const char* name, float life, float radius) : FXRecordType(name, life), radius(radius) {}
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    void RenderBegin() const override { Log().push_back("begin " + GetName()); }
    void RenderEnd() const override { Log().push_back("end " + GetName()); }
    using FXRecordType::SetSortOrder;

    float radius;
    // A child of this type is linked on the first update, with this time offset.
    std::string spawn;
    float spawnOffset = 0.0f;
};

class StepObject : public FXRecordObject {
public:
    StepObject(const StepType* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n)
        : FXRecordObject(type, self, parent, n)
    {
        SetCullingRadius(type->radius);
    }
    bool Update(float t) override
    {
        Log().push_back("update " + typeName() + " " + Fixed(t));
        const StepType* own = static_cast<const StepType*>(type);
        if (!spawned && !own->spawn.empty()) {
            spawned = true;
            FXManager::Instance()->ObjectCreateLink(own->spawn.c_str(), nullptr, self, own->spawnOffset);
        }
        return FXRecordObject::Update(t);
    }
    void Display(float fade) override { Log().push_back("draw " + typeName() + " " + Fixed(fade)); }

    bool spawned = false;
};

inline void StepType::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                                   int n) const
{
    Construct<StepObject>(memory, this, self, parent, n);
}

// A new manager for each test, with an empty log.
class ManagerFixture {
public:
    ManagerFixture()
    {
        FXManager::Shutdown();
        FXManager::Initialize();
        Log().clear();
        FXRecordStyle::ClearLog();
    }
    ~ManagerFixture()
    {
        FXManager::Shutdown();
        FXGL::m_gl = nullptr;
    }
    FXManager& fx() { return *FXManager::Instance(); }
    StepType* Define(const char* name, float life, float radius)
    {
        StepType* type = new StepType(name, life, radius);
        fx().TypeAdd(type);
        return type;
    }
    // An object of the type placed at (x, y, z).
    FXManager::Handle Place(const char* name, float x, float y, float z, bool far = false)
    {
        const FXManager::Handle h =
            far ? fx().ObjectCreateFarMode(name, nullptr, 0) : fx().ObjectCreate(name, nullptr, 0);
        matrix4 m = matrix4::ident;
        m.m[12] = x;
        m.m[13] = y;
        m.m[14] = z;
        fx().ObjectSetTransform(h, m);
        return h;
    }
    // The logged lines that begin with the prefix.
    static std::vector<std::string> Lines(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : Log())
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line);
        return out;
    }
};

// The default camera (identity view, 70 degrees, aspect 1) with its frustum.
struct ViewKit {
    ViewKit()
    {
        camera.update();
        camera.createFrustum(frustum);
    }
    Camera camera;
    Frustum frustum;
};

// Effect files written by a test: a temporary folder behind the alias "data" while it lives.
using EffectFolder = FxTest::BasicEffectFolder<LegacyAliasFolder>;
using FxTest::Prop;

}  // namespace FxKit
