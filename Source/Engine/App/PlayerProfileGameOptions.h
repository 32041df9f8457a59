// The options block of a player profile: audio, video, gameplay, heads-up display, interface
// layout, key bindings and render effect settings. It lives inside its PlayerProfile, loads from
// and saves to the profile's `Options` table, and pushes its values into the running program with
// Apply; loading alone applies nothing.
//
// The groups are plain values that callers copy out and back in whole. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Source/Engine/App/ProfileAudioOptions.h"
#include "Source/Render/GL/gfxEnv.h"

class LuaConfig;

struct ProfileVideoOptions {
    int32_t screenResolutionW = 1920;
    int32_t screenResolutionH = 1080;
    bool screenFullscreen = true;
    // Carried for the options screen; never stored in the profile.
    std::string text;
};

struct ProfileGameplayOptions {
    bool enableDSCL = true;
    bool enablePan = true;
    bool enableMilitary = true;
    bool enableRightClickMenu = true;
    bool enableRightClickRadialMenu = false;
    bool groupSelectionByStrikegroup = true;
    float orderFeedbackDelay = 3.0f;
    float dotScale = 1.0f;
    float mouseSensitivity = 1.0f;
    bool enableSubtitles = true;
    int32_t entSubstitutions = 0;
};

// The key bindings live in the application's binding list; the block loads and saves them itself.
struct ProfileControlsOptions {};

// The stored layout of one interface anchor. Flags say which values are stored: 0x01 position,
// 0x04 size, 0x10 scale, 0x20 visible, 0x40 enable. The values are in the screen manager's order:
// x, y, width, height, scale, visible, enable.
struct AnchorEntry {
    uint32_t identifier = 0;
    std::string name;
    uint32_t flags = 0;
    float values[7] = {0, 0, 0, 0, 1, 1, 1};
};

struct ProfileUIOptions {
    std::map<uint32_t, AnchorEntry> anchors;
    bool showTimer = false;
    std::string cursorSkin = "Default";
    std::string atiSkin = "Default";
    bool notifications = true;
    void Clear() { anchors.clear(); }
};

struct ProfileFXOptions {
    std::map<uint32_t, envEntry> entries;
    void Clear() { entries.clear(); }
};

class PlayerProfileGameOptions {
public:
    PlayerProfileGameOptions();

    // `options` is positioned on the `Options` table. False when one of the four main groups is
    // missing (the profile then restores the defaults). `videoReset` becomes true when the command
    // line forced the video defaults; the caller saves once then.
    bool Load(LuaConfig& options, bool& videoReset, bool skipVideo);
    bool Save(LuaConfig& options);
    // Pushes every option into the sound, render, interface and game systems. True.
    bool Apply();
    bool ApplyScreenResolution();
    // Refreshes the effect map; entries never chosen take their defaults.
    void VidInit();
    // Refills the effect map; each entry's choice becomes its "_DEF" setting when there is one.
    void DefaultFXOptions();
    // Refreshes the stored anchors from the screen manager's.
    void UpdateUIOptions();
    // The same for any interface options (the options screen's working copy): every anchor with
    // option flags, or stored already, takes the screen manager's current values.
    static void RefreshUIOptions(ProfileUIOptions& ui);

    ProfileAudioOptions GetAudioOptions() const { return m_audio; }
    void SetAudioOptions(const ProfileAudioOptions& options) { m_audio = options; }
    ProfileVideoOptions GetVideoOptions() const { return m_video; }
    void SetVideoOptions(const ProfileVideoOptions& options) { m_video = options; }
    ProfileGameplayOptions GetGameplayOptions() const { return m_gameplay; }
    void SetGameplayOptions(const ProfileGameplayOptions& options) { m_gameplay = options; }
    ProfileControlsOptions GetControlsOptions() const { return {}; }
    void SetControlsOptions(const ProfileControlsOptions&) {}
    void GetUIOptions(ProfileUIOptions& out) const { out = m_ui; }
    void SetUIOptions(const ProfileUIOptions& options) { m_ui = options; }
    void GetFXOptions(ProfileFXOptions& out) const { out = m_fx; }
    void SetFXOptions(const ProfileFXOptions& options) { m_fx = options; }

    // Forgets that the command line's video options were read (they are read on the first call
    // of a run only); for a program that starts again within one process.
    static void ResetCommandLineRead();

private:
    ProfileAudioOptions m_audio;
    ProfileVideoOptions m_video;
    ProfileGameplayOptions m_gameplay;
    ProfileUIOptions m_ui;
    ProfileFXOptions m_fx;
};

// Reads the video keys of the current table with the command-line overrides (on the first call of
// the run only): "forceVideoDefaults", "fullscreen", "windowed", "w" and "h" (raised to at least
// 1024 x 768 unless "forceResolution").
void HELP_GetGFXDims(LuaConfig& table, int& width, int& height, bool& fullscreen, bool& forceDefaults);
