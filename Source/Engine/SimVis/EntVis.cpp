/*
 * Drives what a drawn object shows of itself from one update per frame: attached effects, model
 * animation, death countdown, the two fades, highlight and scars, in that order. Health changes
 * feed the "Damage" effect variable and the scars, and at full damage start the countdown that
 * later fades the object out. Sight and death are kept as separate fades, which getSepAlphas joins
 * with the base alpha and the sensors blink when the alpha is asked for. The highlight goes
 * straight to the mesh's surface instances through one value set shared by every mesh.
 */
#include "Source/Engine/SimVis/EntVis.h"

#include <cmath>
#include <new>
#include <type_traits>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/Visibility.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/Objects/MeshInstance.h"

namespace {

// Seconds over which another player's object fades in or out with the fog of war.
constexpr float kFogFadeTime = 2.0f;

// The one-entry value set "ENT_uieffect", sorted once (a single entry is sorted).
struct UIEffectValue {
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    namedData value;
    std::vector<namedData*> set;
    UIEffectValue()
    {
        value.identifier = GFX_identGenStr("ENT_uieffect", false);
        value.size = sizeof(colour);
        value.type = DT_Float;
        // The value points at this struct's own colour array and the set at its own value, so a
        // copy of the struct would still point into the first one. It has to stay where it was
        // built.
        value.data = colour;
        set.push_back(&value);
    }
};

UIEffectValue& UIEffect()
{
    static UIEffectValue value;
    return value;
}

// The bit of a surface that has no per-instance data.
constexpr uint32_t kSurfaceWithoutInstanceData = 0x100;

}  // namespace

void RenderModelVisApplyColour(MeshInstance* mesh, const vector4& colour, bool on)
{
    if (mesh == nullptr)
        return;
    UIEffectValue& ui = UIEffect();
    ui.colour[0] = colour.x;
    ui.colour[1] = colour.y;
    ui.colour[2] = colour.z;
    ui.colour[3] = on ? colour.w : 0.0f;
    // The same buffer is rewritten for each mesh and each colour, so the revision moves on with
    // every write, before the set is handed to the surfaces.
    ui.value.revision = HELP_BumpRevision(ui.value.revision);
    for (const dynHandle surface : mesh->getSurfaceInstances())
        GFX_surfInstanceSetData(surface, &ui.set);
    bool perInstance = false;
    for (const MeshInstance::SurfaceInfo& info : mesh->getSurfaces())
        perInstance = perInstance || (info.surfaceFlags & kSurfaceWithoutInstanceData) == 0;
    // One surface with bit 0x100 clear keeps per-instance data on for good. A mesh whose surfaces
    // all have the bit set needs it only while the highlight's alpha is above 0, so switching the
    // colour off also clears the flag.
    mesh->perInstanceData = perInstance || ui.colour[3] > 0.0f;
}

// RenderModelVis ---------------------------------------------------------------------------------

RenderModelVis::RenderModelVis(const Ent* ent) : RenderModelVis(ent, nullptr)
{
    // The delegated constructor leaves the visibility record null, since a restored object gets
    // its own in postRestore. A new object takes it here.
    m_visibility = ent != nullptr ? &const_cast<Ent*>(ent)->getVisibility() : nullptr;
}

RenderModelVis::RenderModelVis(const Ent* ent, SaveGameData* data)
    : EntVis(ent), m_instance(new RenderModelEventSink(nullptr, ent))
{
    // The sink has to exist before the instance that is built with it, so it starts with a null
    // instance and is given the real one here.
    static_cast<RenderModelEventSink*>(m_instance.getSink())->setInstance(&m_instance);
    m_emitters = new EmitterContainer;
    m_visibilityFade = LinearInterp(0.0f);
    m_existenceFade = LinearInterp(0.0f);
    m_existenceFade.SetTarget(1.0f, 0.0f);
    m_scars = data != nullptr ? new RenderModelScars(ent, data) : new RenderModelScars(ent);
    m_effects = new EffectContainer(this, &m_instance);
}

RenderModelVis::~RenderModelVis()
{
    // The effect container was given this visual and the address of m_instance. As a member,
    // m_instance is destroyed after this body, so it still exists while the container goes.
    delete m_effects;
    delete m_emitters;
    delete m_scars;
}

void RenderModelVis::init()
{
    const EntStatic* type = m_ent != nullptr ? m_ent->getStatic() : nullptr;
    m_instance.setRenderModel(type != nullptr && type->model != nullptr ? type->model->renderModel : nullptr);
}

void RenderModelVis::setHierarchy(const HierarchyDynamic* hierarchy)
{
    m_instance.setHierarchy(hierarchy);
    m_scars->setHierarchy(hierarchy);
}

int RenderModelVis::visibilityLevel(int playerIndex) const
{
    // No record yet, or no player, counts as unseen. The negative test must come before the cast,
    // which would turn -1 into a huge index.
    if (m_visibility == nullptr || playerIndex < 0)
        return VisNone;
    return m_visibility->getVisibility(static_cast<uint32_t>(playerIndex));
}

void RenderModelVis::update(const Camera& camera, float renderTime, float frameTime, int playerIndex)
{
    const int level = visibilityLevel(playerIndex);
    m_effects->update(&camera, renderTime, frameTime, level == VisFull);
    m_instance.update(renderTime, frameTime);
    // Runs before updateAlpha, so a death fade started here is already advanced by this frame's
    // time.
    if (m_dying != 0)
        updatePostDeath(frameTime);
    updateAlpha(frameTime, playerIndex);
    updateAdditiveColour(frameTime);
    m_scars->updateBattleScars(camera, renderTime);
}

void RenderModelVis::updateAlpha(float dt, int playerIndex)
{
    const int level = visibilityLevel(playerIndex);
    // Fade targets are set only when the level changes; setting them every frame would keep
    // restarting the two-second fade. The viewer's own objects change with no fade time.
    if (level != m_lastVisibilityLevel) {
        const EntWithMesh* mesh = m_ent != nullptr ? m_ent->getEntMeshPtr() : nullptr;
        const bool own =
            mesh != nullptr && mesh->getPlayerOwner() != nullptr && mesh->getPlayerOwner()->m_playerIndex == playerIndex;
        const float fadeTime = own ? 0.0f : kFogFadeTime;
        const EntStatic* type = m_ent != nullptr ? m_ent->getStatic() : nullptr;
        switch (level) {
        case VisNone:
            m_visibilityFade.SetTarget(0.0f, fadeTime);
            break;
        case VisSecondary:
            m_visibilityFade.SetTarget(type != nullptr && type->visibleInSecondary ? 1.0f : 0.0f, fadeTime);
            break;
        case VisFull:
            m_visibilityFade.SetTarget(1.0f, fadeTime);
            // The request waits until the level next changes to full, replaces the timed fade just
            // set, and is then used up.
            if (m_instantReveal != 0) {
                m_visibilityFade.SetTarget(1.0f, 0.0f);
                m_instantReveal = 0;
            }
            break;
        default:
            break;
        }
    }
    m_lastVisibilityLevel = level;
    // Checked every frame and after the switch, so an object with this flag is shown in full
    // whatever level the player has.
    if (m_ent != nullptr && (m_ent->getDeterministicFlags() & Ent::DF_NIS) != 0)
        m_visibilityFade.SetTarget(1.0f, 0.0f);
    m_visibilityFade.Update(dt);
    m_existenceFade.Update(dt);
}

float RenderModelVis::defaultDieTime() const { return m_ent != nullptr ? m_ent->getEntDieTime(nullptr) : 0.0f; }

void RenderModelVis::onHealthChange()
{
    float damage = 0.0f;
    if (m_ent != nullptr && m_ent->getMaxHealth() > 0.0f)
        damage = 1.0f - m_ent->getCurrentHealth() / m_ent->getMaxHealth();
    // Health above the maximum would give a negative damage and health below zero more than 1. The
    // clamp also makes the exact comparison with 1 below dependable: any health at or below zero
    // gives 1.
    damage = damage < 0.0f ? 0.0f : (damage > 1.0f ? 1.0f : damage);
    setEffectVariable("Damage", damage, Interpolator::m_oldTime + Interpolator::m_renderTime);
    m_scars->onHealthChange();
    if (damage == 1.0f) {
        const EntStatic* type = m_ent->getStatic();
        const float fadeShare = type != nullptr ? type->deadEntFadeTime : 1.0f;
        m_dying = 1;
        m_timeSinceDeath = 0.0f;
        // The die time is split into a wait and a fade. With a die time of 8 seconds and a fade
        // share of 0.25, the object stays solid for 6 seconds and updatePostDeath then fades it
        // over the other 2.
        m_fadeDelay = (1.0f - fadeShare) * defaultDieTime();
    }
}

void RenderModelVis::updatePostDeath(float dt)
{
    m_timeSinceDeath += dt;
    // The fade still being at exactly 1 means it has not begun. Once it has dropped, the target is
    // not set again, which would restart the fade each frame.
    if (m_timeSinceDeath >= m_fadeDelay && m_existenceFade.Value() == 1.0f) {
        const EntStatic* type = m_ent != nullptr ? m_ent->getStatic() : nullptr;
        const float fadeShare = type != nullptr ? type->deadEntFadeTime : 1.0f;
        m_existenceFade.SetTarget(0.0f, fadeShare * defaultDieTime());
    }
}

float RenderModelVis::getSepAlphas(float& existenceAlpha) const
{
    existenceAlpha = m_existenceFade.Value();
    const FogOfWarVis* fog = FogOfWarVis::Instance();
    // With the switch off the visibility fade is ignored but still kept up to date by updateAlpha,
    // so turning the switch on again picks up the current value.
    float visibility = fog != nullptr && fog->m_enabled ? m_visibilityFade.Value() : 1.0f;
    const EntStatic* type = m_ent != nullptr ? m_ent->getStatic() : nullptr;
    if (SensorsManager::isEnabled() && m_ent != nullptr && m_ent->isSelected() && type != nullptr && type->canBlink)
        visibility *= SensorsManager::getBlinkAlpha();
    // A fade of 0.5, a blink of 0.5 and a base alpha of 0.8 return 0.2; with an existence alpha of
    // 0.5, getAlpha then gives 0.1.
    return visibility * m_baseAlpha;
}

float RenderModelVis::getAlpha() const
{
    float existence = 1.0f;
    const float visibility = getSepAlphas(existence);
    return visibility * existence;
}

void RenderModelVis::setAdditiveColour(const vector4& colour, AdditiveColourMode mode, unsigned long frames)
{
    // A caller may ask for the same colour every frame: that only renews the mode and the frame
    // count, without touching the surfaces. The pulse clock restarts only when no highlight was
    // active, so a change of colour does not make the pulse jump.
    if (m_additiveColourActive != 0 && colour.x == m_additiveColour.x && colour.y == m_additiveColour.y &&
        colour.z == m_additiveColour.z && colour.w == m_additiveColour.w) {
        m_additiveColourMode = mode;
        m_framesLeft = frames;
        return;
    }
    if (m_additiveColourActive == 0) {
        m_additiveColourActive = 1;
        m_pulseTime = 0.0f;
    }
    m_additiveColour = colour;
    RenderModelVisApplyColour(m_ent != nullptr ? m_ent->getMeshInstance() : nullptr, colour, true);
    m_additiveColourMode = mode;
    m_framesLeft = frames;
}

void RenderModelVis::updateAdditiveColour(float dt)
{
    if (m_additiveColourActive == 0)
        return;
    MeshInstance* mesh = m_ent != nullptr ? m_ent->getMeshInstance() : nullptr;
    // Tested before the count goes down, so a request for 1 frame is drawn by one update and
    // cleared by the next.
    if (m_framesLeft == 0) {
        m_additiveColourActive = 0;
        RenderModelVisApplyColour(mesh, vector4(0.0f, 0.0f, 0.0f, 0.0f), false);
        return;
    }
    float alpha = m_additiveColour.w;
    if (m_additiveColourMode == Pulsing) {
        m_pulseTime += dt;
        const float offset = muiTwkMouseOverPulseAlphaOffset;
        const float wave = std::cos(m_pulseTime * muiTwkMouseOverPulseFreqMult);
        // The squared cosine runs from 0 to 1, so the alpha swings between offset times the
        // colour's alpha and that full alpha. With an offset of 0.4 and an alpha of 0.5 it moves
        // between 0.2 and 0.5.
        alpha *= (1.0f - offset) * wave * wave + offset;
    }
    RenderModelVisApplyColour(mesh, vector4(m_additiveColour.x, m_additiveColour.y, m_additiveColour.z, alpha), true);
    --m_framesLeft;
}

bool RenderModelVis::hasEffectEvent(const char* name) const { return m_instance.hasEffectAnimation(name); }

void RenderModelVis::startEffectEvent(const char* name, float time) { m_instance.startEffectAnimation(name, time); }

bool RenderModelVis::runningEffectEvent(const char* name) { return m_instance.runningEffectAnimation(name); }

void RenderModelVis::stopEffectEvent(const char* name) { m_instance.stopEffectAnimation(name); }

void RenderModelVis::setEffectVariable(const char* name, float value, float time)
{
    m_instance.setEffectVariable(name, value, time);
}

bool RenderModelVis::save(SaveGameData* data)
{
    m_scars->save(data);
    return true;
}

bool RenderModelVis::restore(SaveGameData* data)
{
    m_scars->restore(data);
    return true;
}

void RenderModelVis::postRestore(SaveGameData* data)
{
    init();
    // Until this point a restored visual has no visibility record and visibilityLevel reports it
    // as unseen.
    m_visibility = m_ent != nullptr ? &const_cast<Ent*>(m_ent)->getVisibility() : nullptr;
    m_scars->postRestore(data);
}

int RenderModelVis::getMarkerID(const char* name) const
{
    const RenderModel* model = m_instance.getRenderModel();
    return model != nullptr && name != nullptr ? model->findMarker(name) : -1;
}

bool RenderModelVis::getMarkerPosition(int marker, vector3& out) const
{
    if (marker < 0 || m_ent == nullptr)
        return false;
    matrix4 local;
    m_instance.getMarkerTransform(marker, local);
    // Matrices here act on row vectors: the marker's transform comes first, then the object's, and
    // the position is the last row.
    const matrix4 world = local * RenderModelGetEntTransform(m_ent);
    out = world.GetRow(3);
    return true;
}
