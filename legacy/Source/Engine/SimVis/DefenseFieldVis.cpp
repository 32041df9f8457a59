/*
 * Maps plain numbers to live effect handles, so that the holder of a field needs to keep only an
 * integer. The show function creates an effect when it does not know the number and repositions it
 * on later calls; its result has to be passed back next time. The map is static to this file, so
 * removing the hooks leaves its entries in place until end or clear drops them.
 */
#include "Source/Engine/SimVis/DefenseFieldVis.h"

#include <map>

#include "Source/Engine/Ent.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Mathlib/matrix4.h"

namespace {

// By the numbers the field managers keep, from 1 upwards.
std::map<uint32_t, FXManager::Handle>& Effects()
{
    static std::map<uint32_t, FXManager::Handle> effects;
    return effects;
}

uint32_t Keep(const FXManager::Handle& handle)
{
    static uint32_t last = 0;
    // Zero means no effect, so the counter steps over it when it wraps: after 4294967295 comes 1.
    if (++last == 0)
        ++last;
    Effects()[last] = handle;
    return last;
}

// The field's frame: no turn, at the ship's drawn centre.
matrix4 FieldFrame(const Ent& ship)
{
    matrix4 frame = matrix4::ident;
    frame.PutVector3InRow(3, ship.getInterpolatedGeometricCenter());
    return frame;
}

void SetHooks(uint32_t (*show)(uint32_t, Ent*, const char*, float), void (*end)(uint32_t))
{
    SimHooks::effects().fieldEffect = show;
    SimHooks::effects().fieldEffectEnd = end;
}

}  // namespace

namespace DefenseFieldVis {

uint32_t show(uint32_t number, Ent* ship, const char* name, float radius)
{
    FXManager* fx = FXManager::Instance();
    if (fx == nullptr || ship == nullptr)
        return number;
    // An unknown number leads to creation, so passing back the 0 of a failed attempt tries again.
    auto found = Effects().find(number);
    if (found == Effects().end()) {
        // A name without an effect type shows nothing; the field stays up all the same.
        if (name == nullptr || name[0] == '\0')
            return 0;
        const FXManager::Handle handle = fx->ObjectCreate(name, nullptr, 2);
        if (!handle.isValid())
            return 0;
        fx->ObjectSetScale(handle, radius);
        number = Keep(handle);
        found = Effects().find(number);
    }
    fx->ObjectSetTransform(found->second, FieldFrame(*ship));
    return number;
}

void end(uint32_t number)
{
    // Copied out before the entry is erased, which happens even when there is no effect manager.
    const FXManager::Handle handle = effect(number);
    Effects().erase(number);
    FXManager* fx = FXManager::Instance();
    if (fx != nullptr && handle.isValid())
        fx->ObjectDestroy(handle);
}

FXManager::Handle effect(uint32_t number)
{
    const auto found = Effects().find(number);
    return found != Effects().end() ? found->second : FXManager::InvalidHandle;
}

size_t count() { return Effects().size(); }

void clear()
{
    if (FXManager* fx = FXManager::Instance())
        for (const auto& entry : Effects())
            fx->ObjectDestroy(entry.second);
    Effects().clear();
}

void installHooks() { SetHooks(&show, &end); }

void uninstallHooks()
{
    const SimHooks::Effects neutral;
    SetHooks(neutral.fieldEffect, neutral.fieldEffectEnd);
}

}  // namespace DefenseFieldVis
