// What the simulation tells the sound: speech, music, positional sounds of ships and turrets, the
// level's ambient sounds and the sounds its data names. Installed by the sound (qv_soundmanager:
// installSoundHooks, Source/SoundManager/SoundHooks.h). The rules of these tables are in README.md
// here.
#pragma once

#include <cstdint>

class Ent;
class PatchID;
class Ship;
class vector3;

namespace SimHooks {

// Every member starts as its neutral form: nothing happens, and a question gets the answer of a
// game with no sound, so a caller calls a member without testing it.
struct Sound {
    void (*setSubtitlePath)(const char* path) = [](const char*) {};
    void (*setMuteActor)(const char* name) = [](const char*) {};
    // An intelligence event begins (true) or ends.
    void (*intelEvent)(bool active) = [](bool) {};
    void (*enableSpeech)(bool enable) = [](bool) {};
    void (*setLevelTrack)(const PatchID& patch) = [](const PatchID&) {};
    void (*setBattleTrack)(const PatchID& patch) = [](const PatchID&) {};
    // Whether the local player is in battle (any of its awake ships attacking or attacked).
    void (*battleMusic)(bool inBattle) = [](bool) {};
    void (*playMusic)(const PatchID& patch, int type) = [](const PatchID&, int) {};
    void (*play)(const PatchID& patch) = [](const PatchID&) {};
    void (*play3D)(const PatchID& patch, const vector3& position) = [](const PatchID&, const vector3&) {};
    // A level's ambient sound at a place.
    void (*addAmbient)(const PatchID& patch, const vector3& position) = [](const PatchID&, const vector3&) {};
    void (*pause)(bool pause, float fade) = [](bool, float) {};
    // A ship's positional sounds: its loops start when it is made, its sounds follow it each
    // tick, all stop when it leaves the simulation.
    void (*shipStarted)(Ship* ship) = [](Ship*) {};
    void (*shipTicked)(Ship* ship, float dt) = [](Ship*, float) {};
    void (*shipRemoved)(Ship* ship) = [](Ship*) {};
    // A turret's turning sound (`patch` the weapon type's; `emitter` the handle the weapon
    // keeps, 0 for none): stopped once the turret points at its target; otherwise, while the
    // local player sees the target fully, started at the muzzle or moved there.
    void (*turretTurning)(uint32_t& emitter, const PatchID& patch, const vector3& muzzle, Ent* target,
                          bool onTarget) = [](uint32_t&, const PatchID&, const vector3&, Ent*, bool) {};
    // The turret goes: its turning sound stops.
    void (*turretSilenced)(uint32_t& emitter) = [](uint32_t&) {};
    // A sound a render model's event file names, loaded ahead of use.
    void (*precache)(const char* path) = [](const char*) {};
};

// The installed hooks; `sound() = Sound()` puts every member back to its neutral form.
Sound& sound();

}  // namespace SimHooks
