/*
 * Stub effect objects append an event to one shared log for each update, display, stop and
 * destruction, and their type logs the start and end of a render pass. Tests bracket their work
 * with FreshManager and Finish, then read the log directly or through ValuesOf. Ids come from a
 * counter in each type, so objects of two types can carry the same id.
 */
#include "tests/Source/Render/FxGL/FxStubStyle.h"

#include <algorithm>

namespace FxTest {

std::vector<Event>& Log()
{
    static std::vector<Event> log;
    return log;
}

// A negative id matches every object; values keep the order in which they were logged.
std::vector<float> ValuesOf(const std::string& what, int id)
{
    std::vector<float> values;
    for (const Event& e : Log())
        if (e.what == what && (id < 0 || e.id == id))
            values.push_back(e.value);
    return values;
}

void StubType::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<StubObject>(memory, this, self, parent, n);
}

void StubType::RenderBegin() const { Log().push_back({"begin " + GetName(), -1, 0.0f}); }
void StubType::RenderEnd() const { Log().push_back({"end " + GetName(), -1, 0.0f}); }

StubObject::StubObject(const StubType* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n), id(type_->m_nextId++)
{
    if (type_->m_budget >= 0 && type_->m_budget < FXManager::kBudgetClasses)
        ++FXManager::popCounts[type_->m_budget];
}

// Reads the name and budget through the type, so the type must outlive its objects. The range test
// mirrors the constructor's, keeping the population count balanced.
StubObject::~StubObject()
{
    const StubType* stub = static_cast<const StubType*>(type);
    Log().push_back({"destroy " + stub->GetName(), id, 0.0f});
    if (stub->m_budget >= 0 && stub->m_budget < FXManager::kBudgetClasses)
        --FXManager::popCounts[stub->m_budget];
}

void StubObject::SetStop()
{
    Log().push_back({"stop", id, 0.0f});
    Object::SetStop();
}

bool StubObject::Update(float t)
{
    Log().push_back({"update " + type->GetName(), id, t});
    const StubType* stub = static_cast<const StubType*>(type);
    if (stub->m_spawns != nullptr && !spawned) {
        spawned = true;
        FXManager::Instance()->ObjectCreateLink(stub->m_spawns, nullptr, self, 0.25f);
    }
    return finishNow || IsStopRequested();
}

void StubObject::Display(float fade)
{
    Log().push_back({"display " + type->GetName(), id, fade});
}

bool StubObject::ExposeBeam(vector4* out) const
{
    const float* beam = static_cast<const StubType*>(type)->m_beam;
    // Writes 16 floats starting at out->x, so the caller must provide room for four consecutive
    // vector4.
    std::copy(beam, beam + 16, &out->x);
    return true;
}

StubObject* Stub(const FXManager::Handle& handle)
{
    // Gives null when the object is not a StubObject.
    return const_cast<StubObject*>(dynamic_cast<const StubObject*>(FXManager::Instance()->ObjectGet(handle)));
}

void OneView()
{
    CameraInfo view;
    view.verticalFOV = 90.0f;
    view.nearClip = 1.0f;
    view.farClip = 100000.0f;
    view.view = matrix4::ident;
    view.projection = matrix4::ident;
    // An extent of 1 is the tangent of half the 90 degree field of view.
    for (float& e : view.fovExtents)
        e = 1.0f;
    view.build();
    Camera::m_subviewInfos[0] = view;
    Camera::m_primaryCam = view;
    Camera::m_primaryCam.ordinal = 1;
    Camera::m_primaryCam.globalIndex = 1;
}

FXManager* FreshManager()
{
    // Shutdown comes before the log is cleared, so events logged while it runs don't reach the
    // next test.
    FXManager::Shutdown();
    FXManager::SetBudgetFactorForTesting(1.0f);
    FXManager::Initialize();
    Log().clear();
    return FXManager::Instance();
}

void Finish()
{
    FXManager::Shutdown();
    FXManager::SetBudgetFactorForTesting(-1.0f);
    Camera::m_primaryCam = CameraInfo();
    Camera::m_subviewInfos[0] = CameraInfo();
}

}  // namespace FxTest
