/*
 * Keeps a list of slots for sky effects and moves the live ones with the camera. AddFX creates an
 * effect hidden and hands out an id; the first Place after that puts it along its direction and
 * shows it. StopFX and DestroyFX share endFX, which frees the slot at once, while Place frees the
 * slots of effects that died by themselves. A freed slot goes to a later AddFX, so an id must not
 * be used after its effect has ended.
 */
#include "Source/Engine/Graphics/BackgroundFX.h"

#include <cmath>

#include "Source/Engine/StandIn.h"

namespace {
BackgroundFX* gBackgroundFX = nullptr;
}

// stand-in: none
bool BackgroundFX::Startup()
{
    if (!StandIn::succeeds("BackgroundFX::Startup"))
        return false;
    if (gBackgroundFX != nullptr)
        return false;
    gBackgroundFX = new BackgroundFX();
    return true;
}

// stand-in: none
bool BackgroundFX::Shutdown()
{
    delete gBackgroundFX;
    gBackgroundFX = nullptr;
    return StandIn::succeeds("BackgroundFX::Shutdown");
}

BackgroundFX* BackgroundFX::Instance() { return gBackgroundFX; }

CameraCommandExtUpdate* BackgroundFX::GetUpdater() { return &m_updater; }

unsigned BackgroundFX::AddFX(const char* name, const vector3& direction, const matrix3& orientation, float scale)
{
    FXManager* effects = FXManager::Instance();
    if (effects == nullptr || name == nullptr)
        return 0;
    const FXManager::Handle handle = effects->ObjectCreateFarMode(name, nullptr, 2);
    if (!handle.isValid())
        return 0;
    // The first free slot is taken before the list grows: with slots 0 and 2 active and 1 free,
    // the new effect gets slot 1 and id 2.
    size_t slot = 0;
    while (slot < m_entries.size() && m_entries[slot].active)
        ++slot;
    if (slot == m_entries.size())
        m_entries.emplace_back();
    Entry& entry = m_entries[slot];
    const float length = std::sqrt(dot(direction, direction));
    entry.handle = handle;
    // Place multiplies by this direction, so it must have length 1; a zero vector becomes +z
    // instead of dividing by zero.
    entry.direction = length > 0.0f ? direction * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    entry.orientation = orientation;
    entry.active = true;
    effects->ObjectSetVisible(handle, false);
    effects->ObjectSetScale(handle, scale);
    // Until the first update places it, the effect sits at the direction given (not normalised).
    matrix4 transform = matrix4::ident;
    transform.PutVector3InRow(3, direction);
    effects->ObjectSetTransform(handle, transform);
    return static_cast<unsigned>(slot + 1);
}

void BackgroundFX::endFX(unsigned id, void (FXManager::*end)(const FXManager::Handle&))
{
    FXManager* effects = FXManager::Instance();
    if (id == 0 || id > m_entries.size() || !m_entries[id - 1].active)
        return;
    if (effects != nullptr)
        (effects->*end)(m_entries[id - 1].handle);
    // The slot is freed even without an effect manager; its old handle stays until Place clears it
    // or AddFX overwrites it.
    m_entries[id - 1].active = false;
}

void BackgroundFX::StopFX(unsigned id) { endFX(id, &FXManager::ObjectStop); }

void BackgroundFX::DestroyFX(unsigned id) { endFX(id, &FXManager::ObjectDestroy); }

void BackgroundFX::Place(const vector3& eye, float farClip)
{
    FXManager* effects = FXManager::Instance();
    if (effects == nullptr)
        return;
    const float distance = 0.75f * farClip;
    for (Entry& entry : m_entries) {
        if (!entry.active || effects->ObjectIsDead(entry.handle)) {
            entry.handle = FXManager::Handle();
            entry.active = false;
            continue;
        }
        matrix4 transform = matrix4::ident;
        for (int r = 0; r < 3; ++r)
            transform.PutVector3InRow(r, entry.orientation.GetRow(r));
        // Rows 0 to 2 hold the rotation and row 3 the position; a far clip of 10000 puts the
        // effect 7500 from the eye.
        transform.PutVector3InRow(3, eye + entry.direction * distance);
        effects->ObjectSetTransform(entry.handle, transform);
        effects->ObjectSetVisible(entry.handle, true);
        effects->ObjectForceDynamicsUpdate(entry.handle);
    }
}
