// The sound manager's private state record (SoundManager.h describes the fields' owners).
#pragma once

#include <string>
#include <vector>

#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"

class SoundParamManager;

// The defaults are the state before any tuning is read. Channels and destinations use -1 for none,
// so that 0 stays usable as an id.
struct SoundManagerState {
    std::string subtitlePath;
    // Null until set; SetRootPath then reports false.
    SoundParamManager* params = nullptr;
    std::string muteActor;
    // Cleared while focus is lost; new two-dimensional sounds are refused until it is set again.
    bool active = true;
    bool ambientEnabled = true;
    bool musicEnabled = true;
    bool speechEnabled = true;
    // Separate from active: Update still runs music and the engine while this is set.
    bool paused = false;
    bool inSensorsManager = false;
    float musicVolume = 0.75f;
    float effectsVolume = 0.75f;
    float speechVolume = 0.75f;
    float frontEndMusicFactor = 1.0f;
    // "dxa streamer", "dxaudio", "fdaudio", "fda streamer".
    int32_t destinations[4] = {-1, -1, -1, -1};
    SoundManager::Listener listener{vector3(0, 1000, 0), vector3(0, 0, 1), vector3(0, 1, 0), vector3()};
    float nearestDistance = 0;
    bool nearestActive = false;
    bool battleMusic = false;
    // Signed, so Update raises negative values to 0 before handing it to the emitters.
    int32_t maxAmbients = 24;
    long speechCounter = 0;
    float speechQueueTimeout = 5.0f;
    int32_t speechInterruptPriority = 100;
    long stingerChannel = -1;
    long musicChannel = -1;
    long battleChannel = -1;
    PatchID currentTrack;
    PatchID battleTrack;
    PatchID frontEndTrack;
    int musicState = 0;
    int musicType = 0;
    SoundEntityList emitters;
    std::vector<SoundManager::SpeechQueue> speech;
    seDestModeInfo mode;
    int32_t defaultEnvType = 0;
    bool emittersAllowed = true;
    bool intelEvent = false;
    float duckingLevel = 0.7f;
    long duckedChannel = -1;
    float cameraMaxVelocity = 1000.0f;
    float sensorsVolFactor = 0.5f;
    // One record for each MusicType value, 0 to 3, used as the index.
    SoundManager::MusicTuning tuning[4];
};
