/*
 * Turns what the viewing player sees of an object, its health and its selection into the alpha it
 * is drawn with, and passes animation events, markers and the highlight colour on to its model and
 * mesh instances. Two independent fades carry the alpha: updateAlpha steers and advances both,
 * onHealthChange sets up the delay before the death fade, and getAlpha multiplies them. A visual
 * built from saved data has no model instance until postRestore runs init, and effect events do
 * nothing before that.
 */
#include "Source/Engine/SimVis/EntVis.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/SimVis/RenderModelUpdates.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Visibility.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "Source/SoundManager/SoundManager.h"

RenderModelVis::RenderModelVis(const Ent* ent) : m_ent(ent), m_scars(new RenderModelScars(ent)) { init(); }

RenderModelVis::RenderModelVis(const Ent* ent, SaveGameData* data)
    : m_ent(ent), m_scars(new RenderModelScars(ent, data))
{
}

RenderModelVis::~RenderModelVis()
{
    SoundManager* sound = SoundManager::i();
    for (int slot = 0; slot < EmitterContainer::kSlots; ++slot) {
        const SoundEntityHandle handle = m_emitters.FindEmitter(static_cast<unsigned long>(slot));
        if (handle != SoundEntityHandle::Invalid && sound != nullptr)
            sound->RemoveEmmiter(handle, false);
    }
    // What the instance's animations started is stopped while the scars still exist.
    delete m_instance;
    delete m_scars;
}

void RenderModelVis::init()
{
    m_visibility = m_ent != nullptr ? &const_cast<Ent*>(m_ent)->getVisibility() : nullptr;
    const EntStatic* type = m_ent != nullptr ? m_ent->getStatic() : nullptr;
    const RenderModel* model = type != nullptr && type->model != nullptr ? type->model->renderModel : nullptr;
    // An instance that exists is kept, so calling this again only refreshes the visibility
    // pointer. A hierarchy stored by setHierarchy before there was an instance is handed over
    // here, after MakeInstance has set the mesh's own.
    if (m_instance == nullptr && model != nullptr) {
        m_instance = RenderModelEventSink::MakeInstance(model, m_ent);
        if (m_hierarchy != nullptr)
            m_instance->setHierarchy(m_hierarchy);
    }
}

void RenderModelVis::setHierarchy(const HierarchyDynamic* hierarchy)
{
    m_hierarchy = hierarchy;
    m_scars->setHierarchy(hierarchy);
    if (m_instance != nullptr)
        m_instance->setHierarchy(hierarchy);
}

bool RenderModelVis::hasEffectEvent(const char* name) const
{
    return m_instance != nullptr && m_instance->hasEffectAnimation(name);
}

void RenderModelVis::startEffectEvent(const char* name, float time)
{
    // Without an instance the request is dropped, not kept for an instance made later.
    if (m_instance != nullptr)
        m_instance->startEffectAnimation(name, time);
}

bool RenderModelVis::runningEffectEvent(const char* name) const
{
    return m_instance != nullptr && m_instance->runningEffectAnimation(name);
}

void RenderModelVis::stopEffectEvent(const char* name)
{
    if (m_instance != nullptr)
        m_instance->stopEffectAnimation(name);
}

void RenderModelVis::renderUpdate(float time, float dt)
{
    if (m_instance != nullptr)
        m_instance->update(time, dt);
}

int RenderModelVis::getMarkerID(const char* name) const
{
    const RenderModel* model = m_instance != nullptr ? m_instance->getRenderModel() : nullptr;
    // The type's own model stands in while there is no instance, so an index can be looked up
    // early, although getMarkerPosition still returns false until the instance exists.
    if (model == nullptr && m_ent != nullptr && m_ent->getStatic() != nullptr && m_ent->getStatic()->model != nullptr)
        model = m_ent->getStatic()->model->renderModel;
    return model != nullptr && name != nullptr ? model->findMarker(name) : -1;
}

bool RenderModelVis::getMarkerPosition(int marker, vector3& out) const
{
    if (marker < 0 || m_ent == nullptr || m_instance == nullptr)
        return false;
    out = RenderModelFollowedFrame(m_ent, m_instance, marker).GetRow(3);
    return true;
}

void RenderModelVis::postRestore()
{
    init();
    m_scars->postRestore();
}

void RenderModelVis::onHealthChange()
{
    m_scars->onHealthChange();
    // Once dying has begun, further health changes reach only the scars; they neither restart the
    // death clock nor call the death off.
    if (m_ent == nullptr || m_dying != 0)
        return;
    const float most = m_ent->getMaxHealth();
    // A maximum health of zero or less counts as nothing left. With 5 of 100 left the damage is
    // 0.95 and the method returns; at 0 or below it clamps to exactly 1 and dying starts.
    const float left = most > 0.0f ? m_ent->getCurrentHealth() / most : 0.0f;
    const float damage = std::clamp(1.0f - left, 0.0f, 1.0f);
    if (damage != 1.0f)
        return;
    const EntStatic* type = m_ent->getStatic();
    m_dying = 1;
    m_timeSinceDeath = 0.0f;
    // With a die time of 10 and a deadEntFadeTime of 0.25 the object stays opaque for 7.5 seconds,
    // and updateAlpha then fades it over the other 2.5.
    m_fadeDelay = type != nullptr ? (1.0f - type->deadEntFadeTime) * type->getEntDieTime() : 0.0f;
}

namespace {

constexpr float kFadeSeconds = 2.0f;

}  // namespace

void RenderModelVis::updateAlpha(float dt, int32_t player)
{
    if (m_ent == nullptr)
        return;
    // Covers a visual whose init has not run with an object yet, such as a restored one.
    if (m_visibility == nullptr)
        m_visibility = &const_cast<Ent*>(m_ent)->getVisibility();
    // A negative player index means nobody is viewing, which counts as seeing nothing.
    const int32_t level = player >= 0 ? m_visibility->getVisibility(static_cast<uint32_t>(player)) : VisNone;
    const EntStatic* type = m_ent->getStatic();
    const auto* ship = dynamic_cast<const Ship*>(m_ent);
    const bool revealed = ship != nullptr && ship->isFOWVisible();
    // Only the step in which a reveal begins arms the flag. It then stays armed, even if the
    // reveal ends, until a change of level to VisFull uses it up.
    if (revealed && m_wasRevealed == 0)
        m_instantReveal = 1;
    m_wasRevealed = revealed ? 1 : 0;
    // Targets are chosen only when the level changes; steps at the same level just let the running
    // fade advance.
    if (level != m_lastLevel) {
        const EntWithMesh* mesh = m_ent->getEntMeshPtr();
        const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
        const float time = owner != nullptr && owner->getPlayerIndex() == player ? 0.0f : kFadeSeconds;
        if (level == VisNone) {
            m_visibilityFade.SetTarget(0.0f, time);
        } else if (level == VisSecondary) {
            m_visibilityFade.SetTarget(type != nullptr && type->visibleInSecondary ? 1.0f : 0.0f, time);
        } else if (level == VisFull) {
            m_visibilityFade.SetTarget(1.0f, time);
            if (m_instantReveal != 0) {
                m_visibilityFade.SetTarget(1.0f, 0.0f);
                m_instantReveal = 0;
            }
        }
    }
    m_lastLevel = level;
    // Comes after the choice by level so that it overrides the target just set.
    if ((m_ent->getDeterministicFlags() & Ent::DF_NIS) != 0)
        m_visibilityFade.SetTarget(1.0f, 0.0f);
    if (m_dying != 0) {
        m_timeSinceDeath += dt;
        // The test for exactly 1 keeps the fade-out from being started again once it is under way.
        // Both targets are set before the updates below, so a new fade already advances in this
        // step.
        if (m_timeSinceDeath >= m_fadeDelay && m_existenceFade.Value() == 1.0f)
            m_existenceFade.SetTarget(0.0f, type != nullptr ? type->deadEntFadeTime * type->getEntDieTime() : 0.0f);
    }
    m_visibilityFade.Update(dt);
    m_existenceFade.Update(dt);
}

float RenderModelVis::getAlpha() const
{
    const FogOfWarVis* fog = FogOfWarVis::Instance();
    // This return also bypasses the death fade, the blink and the base alpha.
    if (fog == nullptr || !fog->m_enabled)
        return 1.0f;
    float alpha = m_visibilityFade.Value() * m_existenceFade.Value();
    const EntStatic* type = m_ent != nullptr ? m_ent->getStatic() : nullptr;
    if (SensorsManager::isEnabled() && m_ent != nullptr && m_ent->isSelected() && type != nullptr && type->canBlink)
        alpha *= SensorsManager::getBlinkAlpha();
    // For example, a visibility fade of 0.5, an existence fade of 1 and a base alpha of 0.8 give
    // 0.4 without a blink.
    return alpha * m_baseAlpha;
}

void RenderModelVis::setAdditiveColour(const vector4& colour, bool on)
{
    // The request is recorded even when there is no mesh instance to apply it to, so the getters
    // report what was last asked for.
    m_additiveColourActive = on ? 1 : 0;
    m_additiveColour = colour;
    activateAdditiveColour(m_ent != nullptr ? m_ent->getMeshInstance() : nullptr, on, colour);
}

void activateAdditiveColour(MeshInstance* mesh, bool on, const vector4& colour)
{
    if (mesh == nullptr)
        return;
    static const uint32_t kAddColour = stateVariableKey("$addColour");
    const float value[4] = {colour.x, colour.y, colour.z, colour.w};
    const int32_t current = mesh->getCurrentList();
    for (int32_t list = 0; list < 3; ++list) {
        // The calls by block index below take no list number, so the list has to be made current
        // first.
        mesh->setCurrentList(list);
        const int count = static_cast<int>(mesh->getShaders(list).size());
        for (int k = 0; k < count; ++k) {
            mesh->activateBlock(k, "additive", on);
            // Switching off leaves the stored colour values as they are.
            if (!on)
                continue;
            if (StateVariableInstance* values = mesh->getVariable(k)) {
                const int position = MeshDevice().findVariable(values, kAddColour);
                // A block without the variable gives a negative position and is skipped.
                if (position >= 0)
                    MeshDevice().setVariableData(values, position, value);
            }
        }
    }
    mesh->setCurrentList(current);
}
