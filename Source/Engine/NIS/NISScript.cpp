/*
 * Gives a cinematic's Lua events their vocabulary: one table pairs command names with C functions,
 * and the constructor registers each pair in the script's own Lua state together with a pointer to
 * the script. Through that pointer a command reaches the follower, its object and the cinematic;
 * it reads its arguments by position and passes the work on to the NIS, its manager or an engine
 * service. Commands return no Lua values, and many do nothing when the object or service they need
 * is absent. NIS::dispatch starts the code that calls them, in normal play, seeking and skipping
 * alike.
 */
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISScriptArgs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Graphics/LuaSkyLib.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NIS/NISStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/Weapon.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/Saga.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/SMPTE.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/GameUtility.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace nis_script {

MainUI* Interface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

// Shares its name with the engine's own Command, so code in this namespace has to write ::Command
// for the latter.
struct Command {
    const char* name;
    lua_CFunction fn;
};

// Accepts a command and ignores it. The name still has to be registered, as calling an unknown
// name is an error in Lua and would cut off the rest of the event's code.
int None(lua_State*) { return 0; }

// The patch of "<folder><name>"; false when there is none.
bool Patch(const char* folder, const char* name, PatchID& patch)
{
    // Plain joining, so the folder must end in a slash.
    const std::string path = std::string(folder) + name;
    return patch.Load(path.c_str()) && patch.isValid();
}

// A missing sound manager or a name with no valid patch leaves the music that is playing alone.
// musicStart passes a fade of -1, musicStartFade the script's own number.
void StartMusic(const char* name, float fade)
{
    PatchID patch;
    if (SoundManager* sound = SoundManager::i(); sound != nullptr && Patch("data:sound/music/nis/", name, patch))
        sound->MusicPlayNIS(patch, fade);
}

// The type tag is checked before the static_cast, which makes no check of its own; only types that
// derive from EntWithMesh may be added to the list, and the rest give null.
EntWithMesh* MeshObjectOf(Ent* ent)
{
    if (ent == nullptr)
        return nullptr;
    switch (ent->getEntType()) {
    case EntType::Ship:
    case EntType::SubSystem:
    case EntType::Missile:
    case EntType::Asteroid:
    case EntType::Salvage: return static_cast<EntWithMesh*>(ent);
    default: return nullptr;
    }
}

// The frame jumps: the renderer's sub-views and the post-processing filters start afresh.
void MarkCameraCut()
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->m_cameraCut = true;
}

// The render clock: the interpolated clock of the frame.
float RenderClock() { return Interpolator::m_lastTime + Interpolator::m_realRenderTime; }

// A vector argument: a table of three numbers; anything else is 0, 0, 0.
vector3 Vec(lua_State* L, int i)
{
    vector3 v;
    // The count is checked first, because a slot above the last argument is not one of the call's.
    if (i > Args(L) || !lua_istable(L, i))
        return v;
    float* out[3] = {&v.x, &v.y, &v.z};
    for (int k = 0; k < 3; ++k) {
        // Lua counts from 1. Each value pushed is popped again in the same pass, which keeps the
        // stack level. An entry that is not a number leaves its component at 0, so {1, true, 3}
        // reads as 1, 0, 3.
        lua_rawgeti(L, i, k + 1);
        if (lua_isnumber(L, -1))
            *out[k] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    return v;
}

// Null when the object is no ship or the ship has no MAD state, so callers test the result before
// using it.
AnimatorMad* AnimatorNamed(lua_State* L)
{
    Ship* ship = nisShipOf(Self(L).object());
    MadState* states = ship != nullptr ? ship->getMadState() : nullptr;
    return states != nullptr ? states->findAnimatorReferenceByName(Text(L, 1)) : nullptr;
}

// Builds a team colour from the script's numbers, registers it and gives the ship the handle that
// comes back. Colours get an alpha of 1. Nothing happens for an object that is not a ship.
void ColourScheme(lua_State* L, const vector3& base, const vector3& stripe, const char* badge, const vector3& trail,
                  const char* trailTexture)
{
    Ship* ship = nisShipOf(Self(L).object());
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (ship == nullptr || registry == nullptr)
        return;
    TeamColour colour;
    colour.setTeamColours(vector4(base.x, base.y, base.z, 1.0f), vector4(stripe.x, stripe.y, stripe.z, 1.0f));
    colour.setTrailColour(vector4(trail.x, trail.y, trail.z, 1.0f));
    // A texture name shorter than two characters counts as none.
    if (trailTexture != nullptr && std::strlen(trailTexture) > 1)
        colour.setTrailColourTexture(trailTexture);
    colour.setBadgeTexture(badge);
    ship->setOriginalTeamColourHandle(registry->AddTeamColour(colour));
    // Without this the ship's shaders could go on showing the old colours.
    ship->markShadersDirty();
}

// Each function is a lambda without captures, so it converts to the plain pointer lua_CFunction
// asks for; whatever it needs must come through L or from a global service. Returning 0 tells Lua
// that there are no results. A new command needs only an entry here, as the constructor walks the
// whole table.
const Command kCommands[] = {
    {"wideScreenIn",
     [](lua_State* L) {
         if (MainUI* ui = Interface())
             ui->wideScreenIn(Num(L, 1));
         return 0;
     }},
    {"wideScreenOut",
     [](lua_State* L) {
         Self(L).setClosing();
         if (NIS* nis = Cinematic(L)) {
             if (MainUI* ui = Interface())
                 ui->wideScreenDisable(false);
             nis->wideScreenOut(Num(L, 1));
         }
         return 0;
     }},
    {"nisOut",
     [](lua_State* L) {
         Self(L).setClosing();
         if (NIS* nis = Cinematic(L))
             nis->nisOut(Num(L, 1));
         return 0;
     }},
    {"fadeTo",
     [](lua_State* L) {
         if (MainUI* ui = Interface())
             ui->fadeOut(Num(L, 1), Num(L, 2));
         return 0;
     }},
    {"fadeSet",
     [](lua_State* L) {
         if (MainUI* ui = Interface())
             ui->fadeSet(Num(L, 1));
         return 0;
     }},
    {"hide",
     [](lua_State* L) {
         // Effects stop before the object disappears, and show does not start them again.
         if (MotionFollowerBase* follower = Self(L).follower())
             follower->stopEffects();
         if (Ent* object = Self(L).object()) {
             object->setHidden(true);
             object->setGhost(true);
         }
         return 0;
     }},
    {"show",
     [](lua_State* L) {
         if (Ent* object = Self(L).object()) {
             object->setHidden(false);
             object->setGhost(false);
         }
         return 0;
     }},
    {"invincible",
     [](lua_State* L) {
         if (Ent* object = Self(L).object())
             object->setInvincible(true);
         return 0;
     }},
    {"vincible",
     [](lua_State* L) {
         if (Ent* object = Self(L).object())
             object->setInvincible(false);
         return 0;
     }},
    {"cameraCut",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setCurrentCamera(Text(L, 1));
         // The cut is marked even if the name matches no camera and the view stays as it was.
         MarkCameraCut();
         return 0;
     }},
    {"cameraBlendIn",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setCameraBlendIn(Text(L, 1), Num(L, 2));
         return 0;
     }},
    {"cameraFadeIn",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setCameraFadeIn(Text(L, 1), Num(L, 2), Num(L, 3), Num(L, 4));
         return 0;
     }},
    {"cameraBlendOut",
     [](lua_State* L) {
         // Ignored during a skip, because NIS::skip starts the transition recorded by the OnSkip
         // commands itself once the events have run.
         if (NIS* nis = Cinematic(L); nis != nullptr && !nis->isSkipping())
             nis->setCameraBlendOut(Text(L, 1), Num(L, 2));
         return 0;
     }},
    {"cameraBlendOutOnSkip",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setCameraBlendOutOnSkip(Text(L, 1), Num(L, 2));
         return 0;
     }},
    {"cameraFadeOut",
     [](lua_State* L) {
         // Left out while skipping, as with cameraBlendOut. Otherwise this only prepares the fade;
         // it starts when the cinematic's out transition is executed.
         if (NIS* nis = Cinematic(L); nis != nullptr && !nis->isSkipping())
             nis->setCameraFadeOut(Text(L, 1), Num(L, 2), Num(L, 3), Num(L, 4));
         return 0;
     }},
    {"cameraFadeOutOnSkip",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setCameraFadeOutOnSkip(Text(L, 1), Num(L, 2), Num(L, 3), Num(L, 4));
         return 0;
     }},
    {"cameraLeave",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setCameraLeave();
         return 0;
     }},
    {"cameraLeaveOnSkip", None},
    {"fleetSpeechEvent", None},
    {"speechSetDir",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->speechSetDirectory(Text(L, 1));
         return 0;
     }},
    {"lockLOD",
     [](lua_State* L) {
         if (Ent* object = Self(L).object())
             object->setLocalFlag(Ent::LF_LODLocked, Flag(L, 1));
         return 0;
     }},
    {"remainAtEnd",
     [](lua_State* L) {
         if (MotionFollowerBase* follower = Self(L).follower()) {
             // 2 is the flag NIS::stop tests to keep the object in the game; the text names the
             // group its squadron joins, none if empty.
             follower->setDynamicFlag(2, true);
             follower->setEntGroupName(Text(L, 1));
         }
         return 0;
     }},
    {"keepMovingAtEnd",
     [](lua_State* L) {
         if (MotionFollowerBase* follower = Self(L).follower()) {
             // NIS::handleRemainAtEnd reads this target, and NIS::stop calls that only for
             // followers flagged by remainAtEnd, so a script needs both commands.
             follower->setDynamicFlag(4, true);
             follower->setKeepMovingTarget(Text(L, 1));
         }
         return 0;
     }},
    {"focusAtEnd",
     [](lua_State* L) {
         // 1 is the flag NIS::focus collects by, so a script has to flag its objects before it
         // calls focus.
         if (MotionFollowerBase* follower = Self(L).follower())
             follower->setDynamicFlag(1, true);
         return 0;
     }},
    {"focus",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->focus();
         return 0;
     }},
    {"pauseUniverse",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->pauseUniverse(Flag(L, 1));
         return 0;
     }},
    {"hideUniverse",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->hideUniverse(Flag(L, 1));
         return 0;
     }},
    {"trailMove", None},
    {"engineSoundVolume", None},
    {"ambientSoundVolume", None},
    {"stayFadedAtEnd",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->stayFadedAtEnd();
         return 0;
     }},
    {"seekForward",
     [](lua_State* L) {
         NISScript& self = Self(L);
         NIS* nis = self.cinematic();
         // Seeking can run further events, and one of them may call seekForward again. The flag
         // makes that inner call do nothing, so seeks do not nest.
         if (nis == nullptr || self.m_seeking)
             return 0;
         self.m_seeking = true;
         const float dt = Num(L, 1);
         nis->seekForward(dt);
         self.m_seeking = false;
         // The view has jumped in time, so the frame counts as a cut even if the camera is the
         // same.
         MarkCameraCut();
         return 0;
     }},
    {"setPlayer",
     [](lua_State* L) {
         Ent* object = Self(L).object();
         if (object == nullptr || object->getEntType() != EntType::Ship || universe == nullptr)
             return 0;
         Squadron* squadron = static_cast<Ship*>(object)->getSquadron();
         const int index = static_cast<int>(Num(L, 1));
         const int players = static_cast<int>(universe->getPlayerCount());
         // Valid indices run from 0 to one less than the player count: with two players, 0 and 1.
         // Others are traced and change nothing.
         if (index >= 0 && index < players) {
             if (squadron != nullptr)
                 GameUtility::SwitchPlayer(squadron, static_cast<uint32_t>(index));
         } else {
             dbTracefAux("    NISScript::setPlayer(%d) Player index is out of range.  Max is %d\n", index, players - 1);
         }
         return 0;
     }},
    {"SMPTEOn",
     [](lua_State* L) {
         NIS* nis = Cinematic(L);
         if (nis == nullptr)
             return 0;
         // Fields the text leaves out stay 0, since sscanf writes only those it matches.
         float hours = 0, minutes = 0, seconds = 0, frames = 0;
         std::sscanf(Text(L, 1), "%f:%f:%f:%f", &hours, &minutes, &seconds, &frames);
         const float fps = nis->getFramesPerSecond();
         hours = std::clamp(hours, 0.0f, 24.0f);
         minutes = std::clamp(minutes, 0.0f, 60.0f);
         seconds = std::clamp(seconds, 0.0f, 60.0f);
         frames = std::clamp(frames, 0.0f, fps);
         auto overlay = std::make_unique<SMPTE>();
         // The start lies in the past by the given time, so the overlay reads that time now. At 24
         // frames a second, 01:00:10:12 is 0.5 + 10 + 0 + 3600, a start 3610.5 seconds before the
         // render time.
         overlay->setStartTime(nis->getRenderTime() - (frames / fps + seconds + minutes * 60.0f + hours * 3600.0f));
         overlay->setFrameRate(fps);
         overlay->setFont("default");
         overlay->setPosition(Num(L, 2), Num(L, 3));
         nis->setSMPTE(std::move(overlay));
         return 0;
     }},
    {"SMPTEOff",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->removeSMPTE();
         return 0;
     }},
    {"musicStart",
     [](lua_State* L) {
         StartMusic(Text(L, 1), -1.0f);
         return 0;
     }},
    {"musicStartFade",
     [](lua_State* L) {
         StartMusic(Text(L, 1), Num(L, 2));
         return 0;
     }},
    {"musicStop",
     [](lua_State* L) {
         if (SoundManager* sound = SoundManager::i())
             sound->MusicStop(Num(L, 1));
         return 0;
     }},
    {"musicStartAtEnd",
     [](lua_State* L) {
         PatchID patch;
         // The patch is loaded only to find out whether the music exists; the universe is given
         // the path, not the patch. The folder is the general music folder and not the nis one
         // musicStart uses.
         if (universe != nullptr && Patch("data:sound/music/", Text(L, 1), patch))
             universe->SoundMusicPlayType((std::string("data:sound/music/") + Text(L, 1)).c_str(), 0);
         return 0;
     }},
    {"musicVolume",
     [](lua_State* L) {
         // Volumes are held between 0 and 1, so 1.5 counts as 1. movieMode noted the earlier
         // volumes when the cinematic began, unless it was told to keep the settings.
         if (SoundManager* sound = SoundManager::i())
             sound->MusicSetVolume(std::clamp(Num(L, 1), 0.0f, 1.0f));
         return 0;
     }},
    {"speechVolume",
     [](lua_State* L) {
         if (SoundManager* sound = SoundManager::i())
             sound->SpeechSetVolume(std::clamp(Num(L, 1), 0.0f, 1.0f));
         return 0;
     }},
    {"SFXVolume",
     [](lua_State* L) {
         if (SoundManager* sound = SoundManager::i())
             sound->SFXSetVolume(std::clamp(Num(L, 1), 0.0f, 1.0f));
         return 0;
     }},
    {"soundEvent",
     [](lua_State* L) {
         PatchID patch;
         if (SoundManager* sound = SoundManager::i(); sound != nullptr && Patch("data:sound/sfx/", Text(L, 1), patch))
             sound->PlayPatch(patch, -1, nullptr, -1, 0.0f);
         return 0;
     }},
    {"speechEvent",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->playSpeech(Text(L, 1), 0, Num(L, 2));
         return 0;
     }},
    {"speechEventActor",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->playSpeech(Text(L, 1), static_cast<int>(Num(L, 2)), Num(L, 3));
         return 0;
     }},
    {"MeshSetSurface", None},
    {"centreShip", None},
    {"displayCard",
     [](lua_State* L) {
         NISManager* manager = NISManager::i();
         if (manager == nullptr)
             return 0;
         char path[300];
         // The name is taken relative to the data root, and snprintf cuts a longer path at 299
         // characters.
         std::snprintf(path, sizeof path, "data:%s", Text(L, 1));
         manager->displayCard(path, vector2(Num(L, 2), Num(L, 3)), vector2(Num(L, 4), Num(L, 5)), Num(L, 6), Num(L, 7),
                              RenderClock(), Num(L, 8));
         return 0;
     }},
    {"death",
     [](lua_State* L) {
         if (Ent* object = Self(L).object()) {
             // Invincibility has to go first, or an earlier invincible command could keep the
             // object alive through the damage.
             object->setInvincible(false);
             object->takeDamage(std::numeric_limits<float>::max(), Text(L, 1), 0, static_cast<Ent::ReasonDied>(0), false);
         }
         return 0;
     }},
    {"attack",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->attack(Self(L).object(), Text(L, 1));
         return 0;
     }},
    {"attackEntGroup",
     [](lua_State* L) {
         Ship* ship = nisShipOf(Self(L).object());
         Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
         if (squadron == nullptr || universe == nullptr)
             return 0;
         ENTGroup* group = universe->getENTGroupManager().getENTGroup(Text(L, 1));
         if (group == nullptr) {
             // A group that does not exist is traced and leaves the squadron's orders as they
             // were.
             sagaTracefAux("NIS", "NISScript::AttackEntGroup: could not find entgroup (%s)", Text(L, 1));
             return 0;
         }
         Selection targets;
         GroupLibrary::ShipsOf(*group, targets);
         squadron->orderAttackCommand(targets, nisOwnerIndex(*ship), ::Command::CO_Script, false, false, vector3::zero, false);
         return 0;
     }},
    {"haltAttack",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->haltAttack(Self(L).object());
         return 0;
     }},
    {"fire",
     [](lua_State* L) {
         if (Ship* ship = nisShipOf(Self(L).object()))
             for (Weapon* weapon : ship->getWeapons())
                 if (weapon != nullptr)
                     weapon->blindFire(1, ship->getPosition());
         return 0;
     }},
    {"health",
     [](lua_State* L) {
         // The argument is a fraction of full health: 0.5 on an object with a maximum of 2000
         // gives 1000.
         if (Ent* object = Self(L).object())
             object->setCurrentHealth(Num(L, 1) * object->getMaxHealth());
         return 0;
     }},
    {"meshAnimStart",
     [](lua_State* L) {
         if (Ship* ship = nisShipOf(Self(L).object()))
             ship->startAnimation(Text(L, 1));
         return 0;
     }},
    {"meshAnimStop",
     [](lua_State* L) {
         if (AnimatorMad* animator = AnimatorNamed(L))
             animator->flagForDeletion();
         return 0;
     }},
    {"meshAnimPause",
     [](lua_State* L) {
         if (AnimatorMad* animator = AnimatorNamed(L))
             animator->pause(true);
         return 0;
     }},
    {"setMADState",
     [](lua_State* L) {
         Ship* ship = nisShipOf(Self(L).object());
         const int32_t state = madsGetStateFromString(Text(L, 1));
         if (ship != nullptr && state >= 0)
             ship->setMadStateOn(state);
         return 0;
     }},
    {"newNIS",
     [](lua_State* L) {
         NIS* nis = Cinematic(L);
         NISManager* manager = NISManager::i();
         if (nis == nullptr || manager == nullptr)
             return 0;
         // Copied, because Text hands out a pointer and the name is needed again after the current
         // cinematic has been stopped.
         const std::string name = Text(L, 1);
         // Loading comes before anything is stopped, so a name that fails to load leaves the
         // current cinematic playing.
         if (manager->load(name.c_str()) == nullptr)
             return 0;
         // The origin and orientation are copied while the old cinematic is still current, so the
         // new one plays in the same place.
         const vector3 origin = nis->getOrigin();
         const matrix3 orientation = nis->getOriginOrient();
         // Has to precede play, which returns 0 while m_playing is set. The final true in the play
         // call keeps the settings that were saved when the first cinematic began.
         manager->continueToNewNIS();
         manager->play(name.c_str(), origin, orientation, true);
         return 0;
     }},
    {"trailZero",
     [](lua_State* L) {
         if (Ship* ship = nisShipOf(Self(L).object()))
             if (EngineTrailSystem* trails = ship->getEngineTrails())
                 trails->setZero();
         return 0;
     }},
    {"hyperspaceIn",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->hyperspaceIn(Self(L).object());
         return 0;
     }},
    {"hyperspaceOut",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->hyperspaceOut(Self(L).object());
         return 0;
     }},
    {"setInHyperspace",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setInHyperspace(Self(L).object());
         return 0;
     }},
    {"navlightSpeed",
     [](lua_State* L) {
         if (NavLightManager* lights = NavLightManager::instance())
             lights->setSpeedMultiplier(Num(L, 1));
         return 0;
     }},
    {"navlightPower",
     [](lua_State* L) {
         if (Ship* ship = nisShipOf(Self(L).object()))
             if (NavLights* lights = ship->getNavLights())
                 lights->setPower(Num(L, 1));
         return 0;
     }},
    {"startEffectEvent",
     [](lua_State* L) {
         if (auto* object = MeshObjectOf(Self(L).object()))
             object->startEffectEvent(Text(L, 1), RenderClock());
         return 0;
     }},
    {"setEnginePower",
     [](lua_State* L) {
         if (Ship* ship = nisShipOf(Self(L).object()))
             if (EngineTrailSystem* trails = ship->getEngineTrails())
                 trails->setThrustStrength(std::clamp(Num(L, 1), 0.0f, 1.0f));
         return 0;
     }},
    {"triggerEffect",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->triggerEffect(Self(L).follower(), Num(L, 1));
         return 0;
     }},
    {"destroyEffect",
     [](lua_State* L) {
         if (MotionFollowerBase* follower = Self(L).follower())
             follower->destroyEffects();
         return 0;
     }},
    {"setResourceValue",
     [](lua_State* L) {
         // The cast gives null for an object that is not a resource, and for no object. The
         // fraction of the number is dropped before the fixed-point value is made: 99.9 becomes
         // 99.
         if (auto* resource = dynamic_cast<Resource*>(Self(L).object()))
             resource->setResourceValue(QV2_Fixed<10>(static_cast<int32_t>(Num(L, 1))));
         return 0;
     }},
    {"runSaga",
     [](lua_State* L) {
         // The text runs in the Saga's Lua state, not in this script's, so it works on that
         // state's globals.
         if (Saga* saga = Saga::i())
             if (LuaConfig* state = saga->getLuaConfig())
                 state->RunString(Text(L, 1), false);
         return 0;
     }},
    {"staticOn",
     [](lua_State* L) {
         NIS* nis = Cinematic(L);
         if (nis == nullptr)
             return 0;
         // Cut to a whole number before the range test, so 2.7 addresses overlay 2.
         const int32_t index = static_cast<int32_t>(Num(L, 1));
         if (index < 0 || index > NISStatic::kMaxIndex) {
             // Overlays are kept by index: a script may not grow them without bound.
             sagaTracefAux("NIS", "NISScript::staticOn(%d) index out of range 0 .. %d", index, NISStatic::kMaxIndex);
             return 0;
         }
         NISStatic overlay;
         overlay.count = static_cast<int32_t>(Num(L, 2));
         overlay.variation = static_cast<int32_t>(Num(L, 3));
         overlay.widthCentre = Num(L, 4);
         overlay.widthRange = Num(L, 5);
         overlay.bandCentre = Num(L, 6);
         overlay.bandHalfHeight = Num(L, 7);
         overlay.hueCentre = Num(L, 8);
         overlay.hueRange = Num(L, 9);
         overlay.lightnessCentre = Num(L, 10);
         overlay.lightnessRange = Num(L, 11);
         overlay.saturationCentre = Num(L, 12);
         overlay.saturationRange = Num(L, 13);
         overlay.alphaCentre = Num(L, 14);
         overlay.alphaRange = Num(L, 15);
         // Off only for a range of exactly 0 and a centre of exactly 1, that is for an overlay at
         // constant full alpha; a centre of 0.5 alone turns it on.
         overlay.randomAlpha = overlay.alphaRange != 0.0f || overlay.alphaCentre != 1.0f;
         overlay.textured = Flag(L, 16);
         nis->setStatic(index, overlay);
         return 0;
     }},
    {"staticOff",
     [](lua_State* L) {
         const int32_t index = static_cast<int32_t>(Num(L, 1));
         // The same limits as staticOn, so an index it refused is refused here too.
         if (NIS* nis = Cinematic(L); nis != nullptr && index >= 0 && index <= NISStatic::kMaxIndex)
             nis->removeStatic(index);
         return 0;
     }},
    {"colourScheme",
     [](lua_State* L) {
         // The trail takes the base colour, the first argument.
         ColourScheme(L, Vec(L, 1), Vec(L, 2), Text(L, 3), Vec(L, 1), "");
         return 0;
     }},
    {"colourSchemeTrail",
     [](lua_State* L) {
         ColourScheme(L, Vec(L, 1), Vec(L, 2), Text(L, 3), Vec(L, 4), Text(L, 5));
         return 0;
     }},
    {"DOFFade",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setCameraDOFFade(Text(L, 1), Num(L, 2), Num(L, 3), Num(L, 4));
         return 0;
     }},
    {"DOFFollowFade",
     [](lua_State* L) {
         // The null stands for no joint, so no joint name is read and the last number moves up to
         // third place.
         if (NIS* nis = Cinematic(L))
             nis->setCameraDOFFocusFade(Text(L, 1), Num(L, 2), Self(L).object(), nullptr, Num(L, 3));
         return 0;
     }},
    {"DOFFollowJointFade",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L))
             nis->setCameraDOFFocusFade(Text(L, 1), Num(L, 2), Self(L).object(), Text(L, 3), Num(L, 4));
         return 0;
     }},
    {"loadBackground",
     [](lua_State* L) {
         SimHooks::drawing().loadBackground(Text(L, 1));
         return 0;
     }},
    {"playerOwner",
     [](lua_State* L) {
         Ship* ship = nisShipOf(Self(L).object());
         Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
         const int index = static_cast<int>(Num(L, 1));
         // Unlike setPlayer, this passes over an index out of range without a trace and does
         // nothing when the ship already has that owner. The ship pointer is known to be set here,
         // as the squadron was found through it.
         if (squadron != nullptr && universe != nullptr && index >= 0 &&
             index < static_cast<int>(universe->getPlayerCount()) && nisOwnerIndex(*ship) != index)
             GameUtility::SwitchPlayer(squadron, static_cast<uint32_t>(index));
         return 0;
     }},
    {"BKG_MeshSetSurface",
     [](lua_State* L) {
         BKGAPI::BKG_MeshSetSurface(Text(L, 1), Text(L, 2));
         return 0;
     }},
    {"BKG_MeshSetParamTime",
     [](lua_State* L) {
         BKGAPI::BKG_MeshSetParamTime(Text(L, 1), Text(L, 2), Num(L, 3), Num(L, 4));
         return 0;
     }},
    {"BKG_MeshSetParamF1",
     [](lua_State* L) {
         BKGAPI::BKG_MeshSetParamF1(Text(L, 1), Text(L, 2), Num(L, 3));
         return 0;
     }},
    {"MeshSetParamTime",
     [](lua_State* L) {
         if (Ent* object = Self(L).object())
             if (MeshInstance* mesh = object->getMeshInstance())
                 mesh->setSurfParamTime(Text(L, 1), Text(L, 2), Num(L, 3), Num(L, 4));
         return 0;
     }},
    {"MeshSetParamF1",
     [](lua_State* L) {
         if (Ent* object = Self(L).object())
             if (MeshInstance* mesh = object->getMeshInstance()) {
                 // Held in a variable because setSurfParam takes the value by address.
                 const float value = Num(L, 3);
                 mesh->setSurfParam(Text(L, 1), Text(L, 2), DT_Float, &value, 4);
             }
         return 0;
     }},
};

}  // namespace nis_script

// Each command is registered with one extra value, the address of this object, which Self turns
// back into the script. The script must therefore not move while its Lua state exists, and m_state
// has to be made before the loop runs.
NISScript::NISScript(NIS* nis) : m_state(std::make_unique<LuaConfig>("")), m_nis(nis)
{
    void* self = this;
    for (const nis_script::Command& command : nis_script::kCommands)
        m_state->RegisterCFunc(command.name, command.fn, 1, &self);
}

NISScript::~NISScript() = default;
