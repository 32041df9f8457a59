/*
 * Connects the commands a cinematic's script may call to the engine. Each entry of one table pairs
 * a Lua name with a small function that reads its arguments, finds the follower, object or
 * cinematic the event belongs to, and passes the work on to the cinematic, the UI, the sound or
 * the object itself. The script object is registered along with the functions, which is how they
 * find their way back to it. Missing objects and managers make a command do nothing rather than
 * raise an error, and the commands return no values to Lua.
 */
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISScriptArgs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MadStateNames.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/SMPTE.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace nis_script {

// The follower and the object belong to the event being run; an event can have neither, so null
// has to be expected from both.
MotionFollower* Follower(lua_State* L) { return Self(L).follower(); }
Ent* Object(lua_State* L) { return Self(L).object(); }
// Only the type test makes this cast valid; other entities and null give null.
Ship* ShipOf(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }
Ship* CurrentShip(lua_State* L) { return ShipOf(Object(L)); }
EntWithMesh* MeshOf(Ent* ent) { return ent != nullptr ? ent->getEntMeshPtr() : nullptr; }
// Null until the main UI exists, so fades asked for without an interface are dropped.
MainUIImpl* Interface() { return MainUI::isCreated() && MainUI::i() != nullptr ? &MainUI::i()->impl() : nullptr; }
SoundManager* Sound() { return SoundManager::i(); }
// Reads the first argument and limits it to 0 .. 1 for the three volume commands: 1.7 becomes 1
// and -0.2 becomes 0.
float Volume(lua_State* L) { return std::clamp(Num(L, 1), 0.0f, 1.0f); }

// The patch of "<folder><name>"; false (nothing played, nothing reported) when it does not load.
bool Patch(const char* folder, const char* name, PatchID& patch)
{
    // The missing sound manager is covered by the false result too, so a caller that gets true can
    // use Sound() without testing it again.
    SoundManager* sound = Sound();
    const std::string path = std::string(folder) + name;
    return sound != nullptr && patch.Load(path.c_str()) && patch.isValid();
}

// Shared by musicStart, which passes -1 as the fade, and musicStartFade, which passes the script's
// own value.
void StartNISMusic(const char* name, float fade)
{
    PatchID patch;
    if (Patch("data:sound/music/nis/", name, patch)) Sound()->MusicPlayNIS(patch, fade);
}

// Finds a running animation of the current ship by the name in the first argument. Each link may
// be absent, the ship, its mesh, its states or the animator, and each gives null.
AnimatorMad* AnimatorNamed(lua_State* L)
{
    EntWithMesh* mesh = MeshOf(CurrentShip(L));
    MadState* states = mesh != nullptr ? mesh->getMadState() : nullptr;
    return states != nullptr ? states->findAnimatorReferenceByName(Text(L, 1)) : nullptr;
}

// The render clock of the frame: the interpolated time of the last step and the time since it.
float RenderClock() { return Interpolator::m_lastTime + Interpolator::m_realRenderTime; }

// "hours:minutes:seconds:frames", each clamped, as seconds at the frame rate.
float Timecode(const char* text, float fps)
{
    // Fields that sscanf does not reach keep their 0, so a short text is read from the left: "1:2"
    // is one hour and two minutes, 3720 seconds. Null is read as empty text and gives 0.
    float h = 0.0f, m = 0.0f, s = 0.0f, f = 0.0f;
    std::sscanf(text != nullptr ? text : "", "%f:%f:%f:%f", &h, &m, &s, &f);
    h = std::clamp(h, 0.0f, 24.0f);
    m = std::clamp(m, 0.0f, 60.0f);
    s = std::clamp(s, 0.0f, 60.0f);
    f = std::clamp(f, 0.0f, fps);
    // At 30 frames a second "00:01:10:15" gives 60 + 10 + 0.5 = 70.5 seconds. Without a positive
    // frame rate the frame part counts as 0, which avoids a division by zero.
    return (fps > 0.0f ? f / fps : 0.0f) + s + m * 60.0f + h * 3600.0f;
}

struct ScriptCommand {
    const char* name;
    lua_CFunction fn;
};

// Keeps a command's name callable where it has no effect here, so a script that uses it runs on.
int None(lua_State*) { return 0; }

// The commands in registration order. commandName exposes the positions in this table, so moving
// an entry changes its index. The functions capture nothing, which lets them convert to plain
// lua_CFunction pointers; what they need comes from the Lua state.
const ScriptCommand kCommands[] = {
    {"wideScreenIn",
     [](lua_State* L) {
         if (MainUI::isCreated() && MainUI::i() != nullptr) MainUI::i()->wideScreenIn(Num(L, 1));
         return 0;
     }},
    {"wideScreenOut",
     [](lua_State* L) {
         // Marks the script before the cinematic acts. NIS::skip reads this mark: it ends its run
         // through the events there and refuses to start once the mark is set.
         Self(L).setWideScreenOut();
         if (NIS* nis = Cinematic(L)) nis->wideScreenOut(Num(L, 1));
         return 0;
     }},
    {"nisOut",
     [](lua_State* L) {
         // Counts as the way out just as wideScreenOut does, so it uses the same mark.
         Self(L).setWideScreenOut();
         if (NIS* nis = Cinematic(L)) nis->nisOut(Num(L, 1));
         return 0;
     }},
    {"fadeTo",
     [](lua_State* L) {
         if (MainUIImpl* ui = Interface()) ui->fadeOut(Num(L, 1), Num(L, 2));
         return 0;
     }},
    {"fadeSet",
     [](lua_State* L) {
         if (MainUIImpl* ui = Interface()) ui->fadeSet(Num(L, 1));
         return 0;
     }},
    {"displayCard",
     [](lua_State* L) {
         // Cards belong to the manager and not to the cinematic, so this command needs the manager
         // only.
         NISManager* manager = NISManager::i();
         if (manager == nullptr) return 0;
         // A path too long for the buffer is cut off, but still ends with a null character.
         char file[512];
         std::snprintf(file, sizeof file, "data:%s", Text(L, 1));
         // The arguments are the path, two corner points, the first and last opacity, and the fade
         // time. The start is the render clock at this moment, so the fade begins when the command
         // runs.
         manager->displayCard(file, vector2(Num(L, 2), Num(L, 3)), vector2(Num(L, 4), Num(L, 5)), Num(L, 6),
                              Num(L, 7), RenderClock(), Num(L, 8));
         return 0;
     }},
    {"hide",
     [](lua_State* L) {
         // The effects are stopped separately from hiding the object, and show does not start them
         // again.
         if (MotionFollower* follower = Follower(L)) follower->stopEffects();
         if (Ent* object = Object(L)) object->setHidden(true);
         return 0;
     }},
    {"show",
     [](lua_State* L) {
         if (Ent* object = Object(L)) object->setHidden(false);
         return 0;
     }},
    {"invincible",
     [](lua_State* L) {
         if (Ent* object = Object(L)) object->setInvincible(true);
         return 0;
     }},
    {"vincible",
     [](lua_State* L) {
         if (Ent* object = Object(L)) object->setInvincible(false);
         return 0;
     }},
    {"cameraCut",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->setCurrentCamera(Text(L, 1));
         return 0;
     }},
    {"cameraBlendIn",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->setCameraBlendIn(Text(L, 1), Num(L, 2));
         return 0;
     }},
    {"cameraFadeIn",
     [](lua_State* L) {
         // The three numbers are the fade out, the hold and the fade in, in that order.
         if (NIS* nis = Cinematic(L)) nis->setCameraFadeIn(Text(L, 1), Num(L, 2), Num(L, 3), Num(L, 4));
         return 0;
     }},
    {"cameraLeave",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->setCameraLeave();
         return 0;
     }},
    {"musicStart",
     [](lua_State* L) {
         StartNISMusic(Text(L, 1), -1.0f);
         return 0;
     }},
    {"musicStartFade",
     [](lua_State* L) {
         StartNISMusic(Text(L, 1), Num(L, 2));
         return 0;
     }},
    {"musicStop",
     [](lua_State* L) {
         if (SoundManager* sound = Sound()) sound->MusicStop(Num(L, 1));
         return 0;
     }},
    {"musicStartAtEnd",
     [](lua_State* L) {
         // Takes its patch from the general music folder and plays it as ordinary music, whereas
         // the other two start commands use the cinematic folder and MusicPlayNIS.
         PatchID patch;
         if (Patch("data:sound/music/", Text(L, 1), patch)) Sound()->MusicPlay(patch, 0, -1.0f, -1);
         return 0;
     }},
    {"death",
     [](lua_State* L) {
         if (Ent* object = Object(L)) {
             // An earlier invincible command would otherwise still protect the object from the
             // damage on the next line.
             object->setInvincible(false);
             // The amount is the largest finite float, so the object's health does not matter. The
             // text argument goes along with the damage.
             object->takeDamage(3.4028235e38f, Text(L, 1), 0, static_cast<Ent::ReasonDied>(0));
         }
         return 0;
     }},
    {"attack",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->attack(Object(L), Text(L, 1));
         return 0;
     }},
    {"haltAttack",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->haltAttack(Object(L));
         return 0;
     }},
    {"fire",
     [](lua_State* L) {
         if (Ship* ship = CurrentShip(L))
             for (Weapon* weapon : ship->getWeapons())
                 if (weapon != nullptr) weapon->blindFire(1, ship->getPosition());
         return 0;
     }},
    {"musicVolume",
     [](lua_State* L) {
         if (SoundManager* sound = Sound()) sound->MusicSetVolume(Volume(L));
         return 0;
     }},
    {"speechVolume",
     [](lua_State* L) {
         if (SoundManager* sound = Sound()) sound->SpeechSetVolume(Volume(L));
         return 0;
     }},
    {"SFXVolume",
     [](lua_State* L) {
         if (SoundManager* sound = Sound()) sound->SFXSetVolume(Volume(L));
         return 0;
     }},
    {"speechSetDir",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->speechSetDirectory(Text(L, 1));
         return 0;
     }},
    {"soundEvent",
     [](lua_State* L) {
         PatchID patch;
         if (Patch("data:sound/sfx/", Text(L, 1), patch)) Sound()->PlayPatch(patch, -1, nullptr, -1, -1.0f);
         return 0;
     }},
    {"speechEvent",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->playSpeech(Text(L, 1), Num(L, 2));
         return 0;
     }},
    {"fleetSpeechEvent", None},
    {"health",
     [](lua_State* L) {
         // The argument is a share of the maximum and not an amount: 0.25 on an object with a
         // maximum of 800 sets 200.
         if (Ent* object = Object(L)) object->setCurrentHealth(Num(L, 1) * object->getMaxHealth());
         return 0;
     }},
    {"lockLOD",
     [](lua_State* L) {
         // The same bit as kLODLocked in the playing code, which clears it when a kept ship is
         // handed to the game. The two values have to stay equal.
         if (Ent* object = Object(L)) object->setLocalFlag(0x2000000u, Flag(L, 1));
         return 0;
     }},
    {"remainAtEnd",
     [](lua_State* L) {
         // Only leaves a mark and a group name on the follower; the hand-over happens when the
         // cinematic stops. An empty name keeps the ship without adding it to a group.
         if (MotionFollower* follower = Follower(L)) {
             follower->setDynamicFlag(MotionFollower::kKeepInGame, true);
             follower->setEntGroupName(Text(L, 1));
         }
         return 0;
     }},
    {"keepMovingAtEnd",
     [](lua_State* L) {
         // Takes effect only together with remainAtEnd, because the movement order is given during
         // the hand-over of kept ships. The name may be that of a group or a volume.
         if (MotionFollower* follower = Follower(L)) {
             follower->setDynamicFlag(MotionFollower::kKeepMoving, true);
             follower->setKeepMovingTarget(Text(L, 1));
         }
         return 0;
     }},
    {"meshAnimStart",
     [](lua_State* L) {
         if (EntWithMesh* mesh = MeshOf(CurrentShip(L))) mesh->startAnimation(Text(L, 1));
         return 0;
     }},
    {"meshAnimStop",
     [](lua_State* L) {
         if (AnimatorMad* animator = AnimatorNamed(L)) animator->flagForDeletion();
         return 0;
     }},
    {"meshAnimPause",
     [](lua_State* L) {
         if (AnimatorMad* animator = AnimatorNamed(L)) animator->pause(true);
         return 0;
     }},
    {"setMADState",
     [](lua_State* L) {
         EntWithMesh* mesh = MeshOf(CurrentShip(L));
         MadState* states = mesh != nullptr ? mesh->getMadState() : nullptr;
         // A negative state is not applied, so such a result of the name lookup leaves the ship's
         // state as it is.
         const int32_t state = static_cast<int32_t>(madsGetStateFromString(Text(L, 1)));
         if (states != nullptr && state >= 0) states->setState(state);
         return 0;
     }},
    {"newNIS",
     [](lua_State* L) {
         if (NISManager* manager = NISManager::i()) manager->play(Text(L, 1), vector3(0.0f, 0.0f, 0.0f), matrix3::ident);
         return 0;
     }},
    {"focusAtEnd",
     [](lua_State* L) {
         // Marks the follower and no more. The focus command collects the marked followers, so it
         // has to run after this one.
         if (MotionFollower* follower = Follower(L)) follower->setDynamicFlag(MotionFollower::kEndFocus, true);
         return 0;
     }},
    {"focus",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->focus();
         return 0;
     }},
    {"pauseUniverse",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->pauseUniverse(Flag(L, 1));
         return 0;
     }},
    {"hideUniverse",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->hideUniverse(Flag(L, 1));
         return 0;
     }},
    {"trailZero", None},
    {"trailMove",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->trailMove(Follower(L));
         return 0;
     }},
    {"hyperspaceIn",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->hyperspaceIn(Object(L));
         return 0;
     }},
    {"hyperspaceOut",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->hyperspaceOut(Object(L));
         return 0;
     }},
    {"setInHyperspace",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->setInHyperspace(Object(L));
         return 0;
     }},
    {"navlightSpeed",
     [](lua_State* L) {
         if (NavLightManager* lights = NavLightManager::instance()) lights->setSpeedMultiplier(Num(L, 1));
         return 0;
     }},
    {"navlightPower",
     [](lua_State* L) {
         EntWithMesh* mesh = MeshOf(CurrentShip(L));
         if (NavLights* lights = mesh != nullptr ? mesh->getNavLights() : nullptr) lights->setPower(Num(L, 1));
         return 0;
     }},
    {"engineSoundVolume", None},
    {"ambientSoundVolume", None},
    {"startEffectEvent",
     [](lua_State* L) {
         // Works on any object with a mesh, where the animation commands ask for a ship. The
         // effect is timed by the render clock.
         if (EntWithMesh* mesh = MeshOf(Object(L))) mesh->startEffectEvent(Text(L, 1), RenderClock());
         return 0;
     }},
    {"setEnginePower",
     [](lua_State* L) {
         // The strength is limited to 0 .. 1, so a script cannot ask for more than full thrust.
         EntWithMesh* mesh = MeshOf(CurrentShip(L));
         if (EngineTrailSystem* trails = mesh != nullptr ? mesh->getEngineTrails() : nullptr)
             trails->setThrustStrength(std::clamp(Num(L, 1), 0.0f, 1.0f));
         return 0;
     }},
    {"triggerEffect",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->triggerEffect(Follower(L), Num(L, 1));
         return 0;
     }},
    {"destroyEffect",
     [](lua_State* L) {
         if (MotionFollower* follower = Follower(L)) follower->destroyEffects();
         return 0;
     }},
    {"setPlayer",
     [](lua_State* L) {
         Ship* ship = CurrentShip(L);
         Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
         if (squadron == nullptr || universe == nullptr) return 0;
         // The index comes from the cinematic's data: it is checked against the players here.
         const double asked = Num(L, 1);
         // The comparison is made on the number as given, before it is converted to an integer.
         // With 2 players, 0 and 1 pass, 1.9 passes and is cut to 1, while 2 and -0.5 are refused
         // with a trace.
         const uint32_t players = universe->getPlayerCount();
         if (asked < 0.0 || asked >= double(players)) {
             dbTracefAux("    NISScript::setPlayer(%d) Player index is out of range.  Max is %d\n", int(asked),
                         int(players));
             return 0;
         }
         const int32_t index = static_cast<int32_t>(asked);
         Player* receiver = universe->getPlayer(index);
         // The squadron changes hands only between two different, existing players. The team
         // colour below is set in any case, and for this ship alone.
         if (Player* owner = squadron->getPlayerOwner(); owner != nullptr && receiver != nullptr && owner != receiver)
             owner->transferOneOfOurSquadronsTo(squadron, receiver);
         ship->setTeamColourHandle(static_cast<uint32_t>(index));
         return 0;
     }},
    {"setResourceValue",
     [](lua_State* L) {
         Ent* object = Object(L);
         // Both types are treated as resources; the test has to come before the cast, which checks
         // nothing itself. The fraction of the argument is dropped on its way to an integer.
         if (object != nullptr && (object->getEntType() == EntType::Asteroid || object->getEntType() == EntType::Salvage))
             static_cast<Resource*>(object)->setResourceValue(QV2_Fixed<10>(static_cast<int>(Num(L, 1))));
         return 0;
     }},
    {"runSaga",
     [](lua_State* L) {
         // Only into a mission state that exists; the text is the cinematic's own data.
         Saga* saga = Saga::i();
         // The text runs in the mission's Lua state and not in the cinematic's own, so it sees the
         // mission's functions and variables.
         if (saga != nullptr && saga->getLuaConfig() != nullptr) saga->getLuaConfig()->RunString(Text(L, 1), false);
         return 0;
     }},
    {"stayFadedAtEnd",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->stayFadedAtEnd();
         return 0;
     }},
    {"SMPTEOn",
     [](lua_State* L) {
         NIS* nis = Cinematic(L);
         if (nis == nullptr) return 0;
         const float fps = nis->getFramesPerSecond();
         auto overlay = std::make_unique<SMPTE>();
         // The start is moved back by the timecode, so that the time elapsed since it equals the
         // timecode now. At render time 12, "00:00:10:00" gives a start of 2.
         overlay->setStartTime(nis->getRenderTime() - Timecode(Text(L, 1), fps));
         overlay->setFrameRate(fps);
         overlay->setFont("default");
         overlay->setPosition(Num(L, 2), Num(L, 3));
         // The cinematic takes ownership of the overlay; SMPTEOff has it removed.
         nis->setSMPTE(std::move(overlay));
         return 0;
     }},
    {"SMPTEOff",
     [](lua_State* L) {
         if (NIS* nis = Cinematic(L)) nis->removeSMPTE();
         return 0;
     }},
};

// Stops the build when an entry is added or removed without changing the count in the class.
// commandName relies on that count as the bound of the table.
static_assert(sizeof kCommands / sizeof kCommands[0] == ::NISScript::kCommandCount, "the command table");

}  // namespace nis_script

// The Lua state is made before the body runs, as luaSetup registers into it. The cinematic is held
// by plain pointer and is not owned here.
NISScript::NISScript(NIS* nis) : m_state(std::make_unique<LuaConfig>("")), m_nis(nis) { luaSetup(); }

NISScript::~NISScript() = default;

// Registers the whole table, passing this object's address as the one value that accompanies each
// function. The address must therefore stay valid for as long as the Lua state can run a command.
void NISScript::luaSetup()
{
    void* self = this;
    for (const nis_script::ScriptCommand& command : nis_script::kCommands) m_state->RegisterCFunc(command.name, command.fn, 1, &self);
}

// Replaces the state with a fresh one, which drops all globals and functions the script had
// defined. The commands were registered in the old state, so they have to be registered again
// before script code can call them.
void NISScript::luaReset()
{
    m_state = std::make_unique<LuaConfig>("");
    luaSetup();
}

// Null for an index outside 0 .. kCommandCount - 1. The text is a literal of the table: it lives
// as long as the program and is not to be freed.
const char* NISScript::commandName(int index)
{
    return index >= 0 && index < kCommandCount ? nis_script::kCommands[index].name : nullptr;
}
