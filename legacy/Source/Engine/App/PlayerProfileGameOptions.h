// The options block of a player profile: five fixed records (sound, video, gameplay, controls,
// effects) read from and written to the profile's "Options" table, and pushed into the running
// sound, renderer, interface and effect systems. The changed key bindings are not kept here: they
// live in the application's binding list, and the block saves only those that differ from the
// defaults. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/App/ProfileAudioOptions.h"

class KeyBindingList;
class LuaConfig;

struct ProfileVideoOptions {
    int32_t screenResolutionW = 1024;
    int32_t screenResolutionH = 768;
    int32_t textureQuality = 2;        // stored only
    int32_t anisotropicFiltering = 0;  // stored only
    int32_t minLOD = 0;                // stored only
    int32_t maxLOD = 3;                // stored only
    bool enableVsync = false;
};

struct ProfileGameplayOptions {
    bool enableDSCL = true;
    bool enablePan = true;
    bool enableMilitary = true;
    bool enableRightClickMenu = true;
    float orderFeedbackDelay = 0.5f;  // 0 to 1 between the shortest and the longest fade
    float mouseSensitivity = 1.0f;    // stored only
};

struct ProfileControlsOptions {};

// The effect levels, in the order the profile stores them. Distance fog and weapon effects are
// stored only.
struct ProfileFXOptions {
    int32_t shadows = 1;
    int32_t distanceFog = 1;
    int32_t damageFX = 1;
    int32_t weaponFX = 1;
    int32_t hyperspaceQuality = 1;
    int32_t lightLOD = 3;
    int32_t greebles = 1;
    int32_t autoLOD = 1;
};

class PlayerProfileGameOptions {
public:
    PlayerProfileGameOptions();

    // The store's current table is "Options". False when one of the five tables is missing or a
    // value is missing or of the wrong type; what was read before the failure stays. A stored
    // 800 x 600 becomes 1024 x 768.
    bool Load(LuaConfig& options);
    // The profile's own reading. Every record is read each time, so `skipVideo` changes nothing
    // and no resolution ever asks for the profile to be saved again.
    bool Load(LuaConfig& options, bool& videoReset, bool skipVideo);
    // Writes the five tables; the key bindings only where they differ from the defaults. True.
    bool Save(LuaConfig& options);
    // Volumes, voice frequency, vertical sync; the gameplay switches only while a game runs; the
    // effect levels. True.
    bool Apply();
    // Hands the width and height to the game renderer, before its window opens. True.
    bool ApplyScreenResolution();
    // The effect levels come with the rest of the defaults: nothing more to reset.
    void DefaultFXOptions() {}

    ProfileAudioOptions GetAudioOptions() const { return m_records.audio; }
    void SetAudioOptions(const ProfileAudioOptions& options) { m_records.audio = options; }
    ProfileVideoOptions GetVideoOptions() const { return m_records.video; }
    void SetVideoOptions(const ProfileVideoOptions& options) { m_records.video = options; }
    ProfileGameplayOptions GetGameplayOptions() const { return m_records.gameplay; }
    void SetGameplayOptions(const ProfileGameplayOptions& options) { m_records.gameplay = options; }
    ProfileControlsOptions GetControlsOptions() const { return {}; }
    void SetControlsOptions(const ProfileControlsOptions&) {}
    ProfileFXOptions GetFXOptions() const { return m_records.fx; }
    void SetFXOptions(const ProfileFXOptions& options) { m_records.fx = options; }

    // The application's key bindings, which Load lays the saved ones over and Save compares with
    // the defaults; the application names them while it runs. Without them Load leaves the
    // bindings alone and Save writes an empty "keys".
    static void SetKeyBindings(KeyBindingList* current, const KeyBindingList* defaults);

    // The voice frequency as the sound event handler's modifier: 256 per unit, never below 0.
    static unsigned FrequencyModifier(float voiceFrequency);

private:
    struct Records {
        ProfileAudioOptions audio;
        ProfileVideoOptions video;
        ProfileGameplayOptions gameplay;
        ProfileControlsOptions controls;
        ProfileFXOptions fx;
    };
    Records m_records;
};
