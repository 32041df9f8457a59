/*
 * Keeps the effects attached to one object's visual placed, scaled and shown as the object moves.
 * attachEffect takes a slot in m_effects and hands back its index plus one, so 0 can stand for no
 * effect; the setters and deleteEffect find the slot again by that number. Each update runs
 * updateEffect over the slots in use, which drops dead instances and frees a slot once none is
 * left. A freed slot is given out again, so a holder must forget a number once its effect is over.
 */
#include "Source/Engine/SimVis/EffectContainer.h"

#include <algorithm>
#include <new>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Util/StringUtil.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

namespace {

FixedSlotPool<EffectContainer, 1000u> s_containerPool;

}  // namespace

// Row-vector layout: rows 0 to 2 are the axes and row 3 the position, so a position of (10, 0, 5)
// gives a last row of (10, 0, 5, 1), and in a product the left matrix applies first.
matrix4 EffectFrame(const matrix3& orientation, const vector3& position)
{
    matrix4 out = matrix4::ident;
    for (int row = 0; row < 3; ++row) {
        out.PutVector3InRow(row, orientation.GetRow(row));
        out(row, 3) = 0.0f;
    }
    out.PutVector3InRow(3, position);
    out(3, 3) = 1.0f;
    return out;
}

namespace {

int32_t AttachModeOf(const char* attach)
{
    if (attach == nullptr || attach[0] == '\0')
        return EffectContainer::None;
    if (strimatch(attach, "root"))
        return EffectContainer::Root;
    if (strimatch(attach, "center") || strimatch(attach, "centre"))
        return EffectContainer::Centre;
    if (strimatch(attach, "random"))
        return EffectContainer::RandomMarker;
    if (strimatch(attach, "relative"))
        return EffectContainer::Relative;
    // Any other text is taken as the name of a marker, so a marker that bears one of the words
    // above cannot be reached by name.
    return EffectContainer::NamedMarker;
}

}  // namespace

bool EffectObjectSeen(const Ent* object)
{
    if (object == nullptr)
        return false;
    if (object->isLocalFlagSet(Ent::LF_Hidden))
        return false;
    // With no current player, or with an object that keeps visibility for no players, there is
    // nobody to hide it from, and it counts as seen.
    const Player* viewer = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (viewer == nullptr)
        return true;
    const Visibility& seen = const_cast<Ent*>(object)->getVisibility();
    if (seen.playerCount() == 0)
        return true;
    return seen.getVisibility(static_cast<uint32_t>(viewer->m_playerIndex)) >= 2;
}

void* EffectContainer::operator new(size_t)
{
    void* slot = s_containerPool.Allocate();
    // An operator new that may throw must not return null, since the constructor would then run on
    // a null address; a full pool therefore has to throw.
    if (slot == nullptr)
        throw std::bad_alloc();
    return slot;
}

void EffectContainer::operator delete(void* p) { s_containerPool.Deallocate(p); }

EffectContainer::~EffectContainer()
{
    FXManager* fx = FXManager::Instance();
    for (const Effect& effect : m_effects) {
        for (const FXManager::Handle& handle : effect.instances)
            fx->ObjectStop(handle);
    }
}

const Ent* EffectContainer::object() const { return m_owner != nullptr ? m_owner->getEnt() : nullptr; }

void EffectContainer::addVisUpdate(EffectContainerVisUpdate* update)
{
    // Only the pointer is kept and the destructor does not delete it, so the update must live as
    // long as effectVisible can be called.
    if (update != nullptr)
        m_visUpdates.push_back(update);
}

const EffectContainer::Effect* EffectContainer::getEffect(uint32_t index) const
{
    // Unlike inUse, this also returns a slot whose effect has ended.
    return index >= 1 && index <= m_effects.size() ? &m_effects[index - 1] : nullptr;
}

EffectContainer::Effect* EffectContainer::inUse(uint32_t index)
{
    if (index == 0 || index > m_effects.size())
        return nullptr;
    Effect& effect = m_effects[index - 1];
    return effect.inUse != 0 ? &effect : nullptr;
}

uint32_t EffectContainer::attachEffect(const char* fx, const char* attach, unsigned long count, float scale,
                                       const vector3& position, const matrix3& orientation)
{
    if (fx == nullptr || fx[0] == '\0')
        return 0;
    const int32_t mode = AttachModeOf(attach);
    const RenderModel* model = m_instance != nullptr ? m_instance->getRenderModel() : nullptr;
    int32_t named = -1;
    if (mode == NamedMarker && model != nullptr)
        named = model->findMarker(attach);
    const bool visible = effectVisible(object());

    // The lowest free slot is taken: with slots 0 and 2 in use the new effect gets slot 1 and the
    // caller the number 2. Slots in use keep their index, so numbers already given out stay good.
    size_t slot = 0;
    while (slot < m_effects.size() && m_effects[slot].inUse != 0)
        ++slot;
    if (slot == m_effects.size())
        m_effects.emplace_back();
    Effect& effect = m_effects[slot];
    // Clears the flags, dscl and handles left by the slot's last effect.
    effect = Effect();
    effect.attachMode = mode;
    effect.offset = position;
    effect.orientation = orientation;

    FXManager* manager = FXManager::Instance();
    const matrix4 placed = EffectFrame(orientation, position);
    const unsigned long wanted = std::min<unsigned long>(count, kInstances);
    for (unsigned long i = 0; i < wanted; ++i) {
        const FXManager::Handle handle = manager->ObjectCreate(fx, nullptr, 2);
        // The first failure ends the loop but keeps the instances already made; if the very first
        // fails, inUse stays 0, the slot remains free and the caller gets 0.
        if (!handle.isValid())
            break;
        manager->ObjectSetTransform(handle, placed);
        manager->ObjectSetScale(handle, scale);
        manager->ObjectSetVisible(handle, visible);
        effect.instances[i] = handle;
        if (mode == NamedMarker) {
            effect.markers[i] = named;
        } else if (mode == RandomMarker && m_instance != nullptr) {
            const int32_t markers = model != nullptr ? model->getMarkerCount() : 0;
            effect.markers[i] = markers > 0 ? rand_wincompatible() % markers : -1;
        } else {
            effect.markers[i] = 0;
        }
        effect.inUse = 1;
    }
    if (effect.inUse == 0)
        return 0;
    // Puts the instances on the object at once instead of at the next update; the flags are still
    // clear, so the scale given above stands.
    updateEffect(nullptr, effect, true);
    return static_cast<uint32_t>(slot + 1);
}

void EffectContainer::addEffectFlag(uint32_t index, uint32_t bit)
{
    // bit is a position, not a mask: 2 sets the value 4.
    if (index != 0 && index <= m_effects.size())
        m_effects[index - 1].flags |= 1u << bit;
}

void EffectContainer::setEffectDscl(uint32_t index, float dscl)
{
    if (index != 0 && index <= m_effects.size())
        m_effects[index - 1].dscl = std::max(0.0f, dscl);
}

void EffectContainer::setEffectLength(uint32_t index, float length)
{
    // With a scale flag set, the next update overwrites this length, as it does a scale from
    // setEffectScale.
    if (Effect* effect = inUse(index))
        for (const FXManager::Handle& handle : effect->instances)
            FXManager::Instance()->ObjectSetLength(handle, length);
}

void EffectContainer::setEffectFadeT(uint32_t index, float fadeT)
{
    if (Effect* effect = inUse(index))
        for (const FXManager::Handle& handle : effect->instances)
            FXManager::Instance()->ObjectSetFadeT(handle, fadeT);
}

void EffectContainer::setEffectScale(uint32_t index, float scale)
{
    if (Effect* effect = inUse(index))
        for (const FXManager::Handle& handle : effect->instances)
            FXManager::Instance()->ObjectSetScale(handle, scale);
}

void EffectContainer::setEffectFarMode(uint32_t index, bool farMode)
{
    if (Effect* effect = inUse(index))
        for (const FXManager::Handle& handle : effect->instances)
            FXManager::Instance()->ObjectSetFarMode(handle, farMode);
}

void EffectContainer::deleteEffect(uint32_t index)
{
    Effect* effect = inUse(index);
    if (effect == nullptr)
        return;
    for (FXManager::Handle& handle : effect->instances) {
        FXManager::Instance()->ObjectDestroy(handle);
        handle = FXManager::InvalidHandle;
    }
    effect->inUse = 0;
}

void EffectContainer::update(const Camera* camera, float, float, bool visible)
{
    for (Effect& effect : m_effects) {
        if (effect.inUse != 0)
            updateEffect(camera, effect, visible);
    }
}

void EffectContainer::updateEffect(const Camera* camera, Effect& effect, bool visible)
{
    FXManager* manager = FXManager::Instance();
    const Ent* ent = object();
    // Worked out afresh: any living instance sets it again, and with none left the slot is free
    // for attachEffect.
    effect.inUse = 0;
    for (int i = 0; i < kInstances; ++i) {
        FXManager::Handle& handle = effect.instances[i];
        if (manager->ObjectIsDead(handle)) {
            handle = FXManager::InvalidHandle;
            continue;
        }
        effect.inUse = 1;
        manager->ObjectSetVisible(handle, visible);
        if (effect.attachMode == None || ent == nullptr)
            continue;
        vector3 position;
        matrix3 orientation;
        const InterpolEntData& interpolation = const_cast<Ent*>(ent)->getInterpolData();
        if (!interpolation.isBrandNew()) {
            position = interpolation.getInterpolPosition();
            orientation = interpolation.getInterpolCoordSys();
        } else if (ent->isZombie()) {
            manager->ObjectSetVisible(handle, false);
            continue;
        } else {
            // The raw frame only keeps the instance in place for later: effectVisible refuses
            // brand-new objects, so it stays hidden below.
            position = ent->getPosition();
            orientation = ent->getCoordSys();
        }
        const matrix4 objectFrame = EffectFrame(orientation, position);
        // Root and Centre match no branch below and use the object's frame as it is, as do the
        // marker modes without a mesh instance.
        matrix4 transform = objectFrame;
        if (effect.attachMode == RandomMarker || effect.attachMode == NamedMarker) {
            if (m_instance != nullptr) {
                matrix4 marker;
                m_instance->getMarkerTransform(effect.markers[i], marker);
                transform = marker * objectFrame;
            }
        } else if (effect.attachMode == Relative) {
            const vector3 at = position + effect.offset.x * orientation.GetRow(0) +
                               effect.offset.y * orientation.GetRow(1) + effect.offset.z * orientation.GetRow(2);
            transform = EffectFrame(effect.orientation * orientation, at);
        }
        float scale = 0.0f;
        bool scaled = true;
        // The first flag that matches wins; dscl is a growth over 1, so 0.5 gives a scale of 1.5.
        if ((effect.flags & ScaleByOwnDscl) != 0) {
            scale = ent->getCurrentDscl() + 1.0f;
        } else if ((effect.flags & ScaleByEffectDscl) != 0) {
            scale = effect.dscl + 1.0f;
        } else if ((effect.flags & ScaleByDepth) != 0 && camera != nullptr) {
            vector3 forward;
            camera->getNormalVector(forward);
            // Grows with distance along the view direction: a depth of 200 with dscl 0.01 gives 3;
            // behind the camera it stays at 1.
            const float depth = dot(transform.GetRow(3) - camera->getPosition(), forward) * effect.dscl;
            scale = depth < 0.0f ? 1.0f : depth + 1.0f;
        } else {
            scaled = false;
        }
        if (scaled) {
            manager->ObjectSetScale(handle, scale);
            manager->ObjectSetLength(handle, scale);
        }
        // For an instance bound to an object this replaces the value set from visible above.
        manager->ObjectSetVisible(handle, effectVisible(ent));
        manager->ObjectSetTransform(handle, transform);
    }
}

bool EffectContainer::effectVisible(const Ent* ent) const
{
    if (ent == nullptr)
        return true;
    if (const_cast<Ent*>(ent)->getInterpolData().isBrandNew())
        return false;
    if (!EffectObjectSeen(ent))
        return false;
    for (EffectContainerVisUpdate* update : m_visUpdates) {
        if (!update->IsVisible(ent))
            return false;
    }
    return true;
}
