#include "Source/Engine/NIS/NISScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Source/Engine/Ent.h"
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

// The script whose event line runs (the alert output names its cinematic and line).
NISScript* g_running = nullptr;
const char* g_runningLine = nullptr;

void Alert(const char* message)
{
    const NIS* nis = g_running != nullptr ? g_running->cinematic() : nullptr;
    dbWarningfAux(0, "NIS %s: error in the event line \"%s\": %s", nis != nullptr ? nis->getName().c_str() : "?",
                  g_runningLine != nullptr ? g_runningLine : "", message != nullptr ? message : "");
}

// A command's script is its one upvalue, pushed after the arguments.
NISScript& Self(lua_State* L) { return *static_cast<NISScript*>(lua_touserdata(L, lua_gettop(L))); }
int Args(lua_State* L) { return lua_gettop(L) - 1; }
float Num(lua_State* L, int i) { return i <= Args(L) && lua_isnumber(L, i) ? static_cast<float>(lua_tonumber(L, i)) : 0.0f; }
const char* Text(lua_State* L, int i) { return i <= Args(L) && lua_isstring(L, i) ? lua_tostring(L, i) : ""; }
// A flag: nil and 0 are false.
bool Flag(lua_State* L, int i)
{
    if (i > Args(L) || lua_isnil(L, i))
        return false;
    return !lua_isnumber(L, i) || lua_tonumber(L, i) != 0.0;
}
NIS* Cinematic(lua_State* L) { return Self(L).cinematic(); }
MainUI* Interface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

struct Command {
    const char* name;
    lua_CFunction fn;
};

int None(lua_State*) { return 0; }

// The patch of "<folder><name>"; false when there is none.
bool Patch(const char* folder, const char* name, PatchID& patch)
{
    const std::string path = std::string(folder) + name;
    return patch.Load(path.c_str()) && patch.isValid();
}

void StartMusic(const char* name, float fade)
{
    PatchID patch;
    if (SoundManager* sound = SoundManager::i(); sound != nullptr && Patch("data:sound/music/nis/", name, patch))
        sound->MusicPlayNIS(patch, fade);
}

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
             follower->setDynamicFlag(2, true);
             follower->setEntGroupName(Text(L, 1));
         }
         return 0;
     }},
    {"keepMovingAtEnd",
     [](lua_State* L) {
         if (MotionFollowerBase* follower = Self(L).follower()) {
             follower->setDynamicFlag(4, true);
             follower->setKeepMovingTarget(Text(L, 1));
         }
         return 0;
     }},
    {"focusAtEnd",
     [](lua_State* L) {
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
         if (nis == nullptr || self.m_seeking)
             return 0;
         self.m_seeking = true;
         const float dt = Num(L, 1);
         nis->seekForward(dt);
         self.m_seeking = false;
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
         float hours = 0, minutes = 0, seconds = 0, frames = 0;
         std::sscanf(Text(L, 1), "%f:%f:%f:%f", &hours, &minutes, &seconds, &frames);
         const float fps = nis->getFramesPerSecond();
         hours = std::clamp(hours, 0.0f, 24.0f);
         minutes = std::clamp(minutes, 0.0f, 60.0f);
         seconds = std::clamp(seconds, 0.0f, 60.0f);
         frames = std::clamp(frames, 0.0f, fps);
         auto overlay = std::make_unique<SMPTE>();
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
         if (universe != nullptr && Patch("data:sound/music/", Text(L, 1), patch))
             universe->SoundMusicPlayType((std::string("data:sound/music/") + Text(L, 1)).c_str(), 0);
         return 0;
     }},
    {"musicVolume",
     [](lua_State* L) {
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
};

}  // namespace nis_script

NISScript::NISScript(NIS* nis) : m_state(std::make_unique<LuaConfig>("")), m_nis(nis)
{
    void* self = this;
    for (const nis_script::Command& command : nis_script::kCommands)
        m_state->RegisterCFunc(command.name, command.fn, 1, &self);
}

NISScript::~NISScript() = default;

bool NISScript::runCode(MotionFollowerBase* follower, Ent* object, const char* code)
{
    m_follower = follower;
    m_object = object;
    if (code == nullptr || code[0] == '\0')
        return false;
    NISScript* outerScript = nis_script::g_running;
    const char* outerLine = nis_script::g_runningLine;
    nis_script::g_running = this;
    nis_script::g_runningLine = code;
    m_state->SetAlertCallback(&nis_script::Alert);
    const bool ran = m_state->RunString(code, false);
    nis_script::g_running = outerScript;
    nis_script::g_runningLine = outerLine;
    return ran;
}
