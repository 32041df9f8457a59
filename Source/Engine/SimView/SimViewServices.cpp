// The hooks of the effects, the game renderer, the interface, the sound and the camera: each passes
// what the simulation tells on to the part of the view that shows it.
#include <map>
#include <string>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/SimVis/EffectContainer.h"
#include "Source/Engine/SimVis/EffectCreate.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/FxGL/FXDynamicsNewton.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

namespace {

// Effects --------------------------------------------------------------------------------------

// A bullet struck: its travelling effect goes with it (the bullet dies in this tick).
void BulletEnded(WeaponFire* fire, float)
{
    // A null fire gives a null container, so the test below returns before fire is read; number 0
    // means that no effect is attached.
    EntVis* visual = fire != nullptr ? fire->getEntVis() : nullptr;
    EffectContainer* container = visual != nullptr ? visual->getEffectContainer() : nullptr;
    if (container == nullptr || fire->getEffect() == 0)
        return;
    container->deleteEffect(fire->getEffect());
    // Once deleteEffect has freed the slot, attachEffect can give the same number to another
    // effect, so a number kept here would act on that one.
    fire->setEffect(0);
}

// An effect the data names: its type and its distance table, ahead of use.
void PrecacheEffect(const char* name)
{
    FXManager::TypePrecache(name);
    if (LodFX* lod = LodFX::Instance())
        lod->Precache(name);
}

void PrecacheSound(const char* path)
{
    PatchID patch;
    patch.Load(path);
}

// Needs a live object; one without a visual ignores the event. EffectEventStopped keeps to the
// same rule.
void EffectEventStarted(EntWithMesh* ent, const char* name, float time)
{
    if (EntVis* visual = ent->getEntVis())
        visual->startEffectEvent(name, time);
}

void EffectEventStopped(EntWithMesh* ent, const char* name)
{
    if (EntVis* visual = ent->getEntVis())
        visual->stopEffectEvent(name);
}

// Drawing --------------------------------------------------------------------------------------

void BackgroundTick(float dt)
{
    if (Background* background = gameRenderGetBackground())
        background->updateSim(dt);
}

bool DebugDrawing(int filter) { return DebugRender::FilterTest(static_cast<uint32_t>(filter)); }

// White in the default channel, lingering two seconds (fading over the last) so that a contact of
// one step can be read.
void DebugText3D(const vector3& position, const char* text)
{
    DebugRender::Text3D record;
    record.position = position;
    record.setText(text);
    record.colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    record.lifetime = 2.0f;
    DebugRender::Draw(record, "");
}

Texture* FindTexture(const std::string& fileName, int32_t reference, int32_t load, int32_t ignoreAlias,
                     const char* space)
{
    return TextureRegistry::find(fileName, reference != 0, load != 0, ignoreAlias != 0, space);
}

// Interface ------------------------------------------------------------------------------------

// The first threshold is held to the camera's farthest distance.
void SetSensorsThreshold(float first, float second, float third)
{
    // Without camera tuning the cap is the value itself, which leaves it unchanged. With a
    // farthest distance of 5000, a first threshold of 8000 becomes 5000 and one of 3000 stays; the
    // second and third are passed on as given.
    const float cap = CameraTuning::i() != nullptr ? CameraTuning::i()->cameraDistanceMax : first;
    if (MainUI* ui = MainUI::i())
        ui->setSensorsThreshold(first < cap ? first : cap, second, third);
}

void SetSensorsCameraDistances(float minimum, float maximum)
{
    smSetMinCameraDistance(minimum);
    smSetMaxCameraDistance(maximum);
}

void AddSensorsPlane(float first, float second, const vector4& colour)
{
    if (MainUI* ui = MainUI::i())
        ui->addSensorsPlane(first, second, colour);
}

// Sound ----------------------------------------------------------------------------------------

void IntelEvent(bool active)
{
    if (active)
        SoundManager::i()->SpeechEnterIntelEvent();
    else
        SoundManager::i()->SpeechExitIntelEvent();
}

void AddAmbient(const PatchID& patch, const vector3& position)
{
    // The emitter number that AddEmmiter returns is not kept, so nothing here can move or remove
    // an ambient sound later.
    if (SoundManager* sound = SoundManager::i())
        sound->AddEmmiter(patch, position);
}

void ShipStarted(Ship* ship)
{
    ship->resolveSoundMarkers();
    ship->startLoopingSounds();
}

// emitter is the caller's variable, shared with TurretTurning: INVALID_EMITTER means silent,
// anything else is a running sound. A second call finds it silent and does nothing.
void TurretSilenced(uint32_t& emitter)
{
    if (emitter == SoundManager::INVALID_EMITTER)
        return;
    if (SoundManager* sound = SoundManager::i())
        sound->RemoveEmmiter(emitter, 0);
    // Cleared even without a sound manager, so that the next TurretTurning starts a new emitter
    // instead of moving one that is gone.
    emitter = SoundManager::INVALID_EMITTER;
}

// One call either starts, moves or ends the turning sound, depending on onTarget and on what
// emitter holds; the caller has to hand in the same variable each time, INVALID_EMITTER at first.
void TurretTurning(uint32_t& emitter, uint32_t patch, const vector3& muzzle, Ent* target, bool onTarget)
{
    // Tested before the player and the target, so that a turret that has come to rest falls silent
    // even when target is null.
    if (onTarget) {
        TurretSilenced(emitter);
        return;
    }
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    // The target, not the turret, has to be fully visible to the current player. This return
    // leaves a running emitter as it is, neither moved nor stopped.
    if (local == nullptr || target == nullptr ||
        target->getVisibility().getVisibility(static_cast<uint32_t>(local->m_playerIndex)) != VisFull)
        return;
    SoundManager* sound = SoundManager::i();
    if (sound == nullptr)
        return;
    // The first call that gets here starts the sound at the muzzle and stores its number; later
    // ones only move it.
    if (emitter == SoundManager::INVALID_EMITTER)
        emitter = sound->AddEmmiter(PatchID(patch), muzzle);
    else
        sound->EmmiterSetPosition(emitter, muzzle);
}

// Camera ---------------------------------------------------------------------------------------

void DeathShake(float amount)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->setDeathShake(amount);
}

void DockedInside(Ship* lead, Ship* carrier)
{
    if (lead == nullptr || carrier == nullptr)
        return;
    if (g_pViewer != nullptr)
        g_pViewer->removeFromRenderList(lead);
    // The camera goes over to the carrier only if it was focused on this ship, and a latched ship
    // leaves it alone. MainUIImpl is read last, after the checks on the camera command and the
    // latch.
    if (g_pCameraCommand != nullptr && !lead->isLatched() && MainUIImpl::i()->m_cameraFocus.has(lead))
        g_pCameraCommand->focusToDistanceWithSpeed(0.0f, 0.0f, 1000.0f, *carrier, true);
}

void ShipTaken(Ship* ship)
{
    if (ship == nullptr)
        return;
    if (g_pViewer != nullptr && ship->isInRenderList())
        g_pViewer->removeFromRenderList(ship);
    MainUIImpl::i()->m_selector.removeFromSelected(ship);
}

void FocusOnPoint(const vector3& target, const vector3& eye)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->focusOnPointGivenEye(target, eye, false, true);
}

// The environment's own effects (dust clouds, nebulae and their tendrils) by the numbers the
// simulation keeps: 1 upwards, 0 for none. The numbers are the view's; the simulation only hands
// them back.
std::map<uint32_t, FXManager::Handle>& EnvironmentEffects()
{
    // Built on first use, so no start-up order matters. An entry stays until EnvironmentEnd erases
    // it, even if its effect has run out before.
    static std::map<uint32_t, FXManager::Handle> effects;
    return effects;
}

uint32_t KeepEnvironmentEffect(const FXManager::Handle& handle)
{
    static uint32_t last = 0;
    if (!handle.isValid())
        return 0;
    // After 4294967295 the counter wraps to 0, which means no effect, so it steps on to 1.
    if (++last == 0)
        ++last;
    EnvironmentEffects()[last] = handle;
    return last;
}

// An effect of that name in far mode or not, placed, visible, at scale 1 and that rate; invalid
// when the type does not exist or there is no effect manager.
FXManager::Handle PlaceEffect(const char* name, bool farMode, const matrix3& orientation, const vector3& at,
                              float scale, float rate)
{
    FXManager* fx = FXManager::Instance();
    // An unnamed effect is treated like an unknown one: the caller gets an invalid handle, which
    // KeepEnvironmentEffect turns into 0.
    if (fx == nullptr || name == nullptr || name[0] == '\0')
        return FXManager::InvalidHandle;
    const FXManager::Handle handle = farMode ? fx->ObjectCreateFarMode(name, nullptr, 2) : fx->ObjectCreate(name, nullptr, 2);
    if (!handle.isValid())
        return handle;
    fx->ObjectSetTransform(handle, EffectFrame(orientation, at));
    fx->ObjectSetScale(handle, scale);
    fx->ObjectSetVisible(handle, true);
    fx->ObjectSetRate(handle, rate);
    return handle;
}

uint32_t EnvironmentEffect(Ent* ent, const char* name, float rate, float advance)
{
    if (ent == nullptr)
        return 0;
    // The frame is read once: the effect stays where the object is now and does not follow it,
    // unlike those in an EffectContainer.
    const FXManager::Handle handle = PlaceEffect(name, true, ent->getCoordSys(), ent->getPosition(), 1.0f, rate);
    // A valid handle proves that the manager exists, since PlaceEffect returns an invalid one
    // without it; hence no second check. With an advance of 0 or less the effect is not moved on
    // in time.
    if (handle.isValid() && advance > 0.0f)
        FXManager::Instance()->ObjectAdvanceTime(handle, advance);
    return KeepEnvironmentEffect(handle);
}

void EnvironmentFade(uint32_t id, float fade)
{
    // find adds no entry for an unknown number, as operator[] would; 0 is never a key, so it is
    // ignored.
    const auto found = EnvironmentEffects().find(id);
    if (FXManager* fx = FXManager::Instance(); fx != nullptr && found != EnvironmentEffects().end())
        fx->ObjectSetFadeT(found->second, fade);
}

void EnvironmentEnd(uint32_t id)
{
    const auto found = EnvironmentEffects().find(id);
    if (found == EnvironmentEffects().end())
        return;
    // Destroy before erase, as the handle lives in the entry. The entry goes even without a
    // manager, and a second call with the number finds nothing.
    if (FXManager* fx = FXManager::Instance())
        fx->ObjectDestroy(found->second);
    EnvironmentEffects().erase(found);
}

void Lightning(const char* name, const vector3& from, const vector3& to)
{
    if (FXManager::Instance() != nullptr)
        EffectCreate::lightningEffect(from, to, name);
}

// The tendril from one nebula towards the next, in far mode, and its link effect stretched to the
// distance, not in far mode.
void Tendril(Ent* from, Ent* to, const char* effect, const char* link, float scale, float length, float rate,
             uint32_t* handles)
{
    // handles must have room for two numbers, the tendril's and the link's. Both are zeroed before
    // any return, so the caller never reads stale ones.
    handles[0] = handles[1] = 0;
    if (from == nullptr || to == nullptr)
        return;
    const vector3 span = to->getPosition() - from->getPosition();
    const float distance = span.length();
    // Two nebulae at the same point give distance 0, and dividing by it would yield no direction,
    // so +z is used. A span of (0, 30, 40) has length 50 and gives (0, 0.6, 0.8).
    const matrix3 orientation =
        EffectCreate::pointingAlong(distance > 0.0f ? span / distance : vector3(0.0f, 0.0f, 1.0f));
    handles[0] = KeepEnvironmentEffect(PlaceEffect(effect, true, orientation, from->getPosition(), scale, rate));
    const FXManager::Handle linked = PlaceEffect(link, false, orientation, from->getPosition(), scale, rate);
    // length comes from the caller; the distance worked out above serves the direction alone.
    if (linked.isValid())
        FXManager::Instance()->ObjectSetLength(linked, length);
    // Each number stands alone: an unknown link leaves 0 here while the tendril lives on, and each
    // has to be ended by its own EnvironmentEnd.
    handles[1] = KeepEnvironmentEffect(linked);
}

}  // namespace

void SimView::installEffects()
{
    SimHooks::View::Effects& hooks = SimHooks::view().effects;
    hooks.death = &EffectCreate::deathEffect;
    hooks.missileTrail = &EffectCreate::missileTrailEffect;
    hooks.latchStart = &EffectCreate::latchStartEffect;
    hooks.latchEnd = &EffectCreate::latchEndEffect;
    hooks.bullet = &EffectCreate::bulletEffect;
    hooks.bulletEnded = &BulletEnded;
    hooks.beam = &EffectCreate::beamEffect;
    hooks.fireLength = &EffectCreate::setWeaponFireLength;
    hooks.fireFadeT = &EffectCreate::setWeaponFireFadeT;
    hooks.fireScale = &EffectCreate::setWeaponFireScale;
    // fireEffect is overloaded: this cast picks the form that takes a WeaponFireStatic and two
    // vectors, the next one the form for a live WeaponFire. A change to either signature stops the
    // build here.
    hooks.muzzle = static_cast<void (*)(const WeaponFireStatic*, Ent*, const vector3&, const vector3&)>(
        &EffectCreate::fireEffect);
    hooks.fireEvent = static_cast<void (*)(WeaponFire*, float, Ent*, const char*)>(&EffectCreate::fireEffect);
    hooks.hit = &EffectCreate::hitEffect;
    hooks.blowthrough = &EffectCreate::blowthroughEffect;
    hooks.defenseFieldHit = &EffectCreate::defenseFieldHitEffect;
    hooks.cloakGen = &EffectCreate::cloakGenEffect;
    hooks.boarding = &EffectCreate::boardingEffect;
    hooks.clusterMissile = &EffectCreate::clusterMissileEffect;
    hooks.eventStarted = &EffectEventStarted;
    hooks.eventStopped = &EffectEventStopped;
    hooks.precache = &PrecacheEffect;
    RenderModel::SetPrecache(&PrecacheEffect, &PrecacheSound);
    hooks.setWind = &FXDynamicsNewton::SetWind;
    hooks.environment = &EnvironmentEffect;
    hooks.environmentFade = &EnvironmentFade;
    hooks.environmentEnd = &EnvironmentEnd;
    hooks.lightning = &Lightning;
    hooks.tendril = &Tendril;
    // The manager is looked up on each call, so the hook can be installed before one exists; with
    // none, the priority is dropped.
    hooks.setMaxLightPriority = [](int priority) {
        if (FXManager* fx = FXManager::Instance())
            fx->SetMaxLightPriority(priority);
    };
}

void SimView::installDrawing()
{
    SimHooks::View::Drawing& hooks = SimHooks::view().drawing;
    hooks.loadBackground = [](const char* name) { gameRenderLoadBackground(name); };
    hooks.backgroundTick = &BackgroundTick;
    hooks.debugDrawing = &DebugDrawing;
    hooks.debugText3D = &DebugText3D;
    hooks.findTexture = &FindTexture;
    hooks.registerTweaks = &gameRenderDebugRegisterTweaks;
    hooks.registerScriptFunctions = &engineTrailScriptingInit;
}

void SimView::installInterface()
{
    SimHooks::View::Interface& hooks = SimHooks::view().interface;
    hooks.setSensorsThreshold = &SetSensorsThreshold;
    hooks.setSensorsCameraDistances = &SetSensorsCameraDistances;
    hooks.addSensorsPlane = &AddSensorsPlane;
    hooks.tacticalIcon = &TacticalOverlay::getTacticalIcon;
    hooks.registerTweaks = &muiRegisterTweaks;
    hooks.shipTaken = &ShipTaken;
    // A shared_ptr<void> still carries the deleter of the real type, so the holder can keep and
    // release the icon without knowing what it is.
    hooks.strikeGroupIcon = [](LuaConfig& icon) -> std::shared_ptr<void> { return UI::SharedGraphicFactory::Create(icon); };
}

void SimView::installSound()
{
    SimHooks::View::Sound& hooks = SimHooks::view().sound;
    // The lambdas here fetch the sound manager when called, not when installed, so installing does
    // not need one.
    hooks.setSubtitlePath = [](const char* path) { SoundManager::i()->SetSubtitlePath(path); };
    hooks.setMuteActor = [](const char* name) { SoundManager::i()->SetMuteActor(name); };
    hooks.intelEvent = &IntelEvent;
    hooks.enableSpeech = [](bool enable) { SoundManager::i()->EnableSpeech(enable); };
    hooks.setLevelTrack = [](const PatchID& patch) { SoundManager::i()->SetLevelTrack(patch); };
    hooks.setBattleTrack = [](const PatchID& patch) { SoundManager::i()->SetBattleTrack(patch); };
    hooks.playMusic = [](const PatchID& patch, int type) { SoundManager::i()->MusicPlay(patch, type, -1, -1); };
    hooks.play = [](const PatchID& patch) { SoundManager::i()->PlayPatch(patch, -1, nullptr, -1, 0); };
    hooks.play3D = [](const PatchID& patch, const vector3& at) { SoundManager::i()->PlayPatch(patch, at, -1, -1, false); };
    hooks.addAmbient = &AddAmbient;
    hooks.pause = [](bool pause, float fade) { SoundManager::i()->SoundPause(pause, fade); };
    hooks.shipStarted = &ShipStarted;
    hooks.shipTicked = [](Ship* ship, float dt) { ship->updateSounds(dt); };
    hooks.shipRemoved = [](Ship* ship) { ship->stopAllSounds(); };
    hooks.turretTurning = &TurretTurning;
    hooks.turretSilenced = &TurretSilenced;
}

void SimView::installCamera()
{
    SimHooks::View::Camera& hooks = SimHooks::view().camera;
    hooks.deathShake = &DeathShake;
    hooks.focusOnPoint = &FocusOnPoint;
    hooks.dockedInside = &DockedInside;
    hooks.loadTweaks = &cameraTweakablesStartup;
    hooks.unloadTweaks = &cameraTweakablesShutdown;
    hooks.orbitCamera = []() -> const CameraOrbitTarget* {
        return g_pCameraCommand != nullptr ? g_pCameraCommand->getOrbitCamera() : nullptr;
    };
    // camera is read unchecked, so a caller has to test what orbitCamera returned: that is null
    // while there is no camera command.
    hooks.position = [](const CameraOrbitTarget* camera) { return camera->getPosition(); };
}

void SimView::install()
{
    // Visuals and scars fill different members of the same table, so neither undoes the other, and
    // a second install just stores the same pointers again.
    installVisuals();
    installScars();
    installEffects();
    installDrawing();
    installInterface();
    installSound();
    installCamera();
}

void SimView::uninstall() { SimHooks::resetView(); }
