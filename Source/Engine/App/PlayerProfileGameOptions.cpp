/*
 * Carries a profile's options between three places: the Lua tables of the field store, the member
 * groups (sound, video, gameplay, interface, effects) and the running engine. Load fills the
 * members from the tables, Apply and ApplyScreenResolution push them into the engine, and Save
 * writes them back to the tables. Anchors and render effects sit in maps keyed by the hash of
 * their name, so live and stored values for one name meet in one entry. An effect whose chosen
 * value is -1 has no choice made: Apply and Save both pass over it. The command line's window
 * options are read through one flag shared by all instances.
 */
#include "Source/Engine/App/PlayerProfileGameOptions.h"

#include <cstdio>
#include <string>

#include "Source/Engine/ATI.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/SoundEventHandler.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The command line's video options are the player's choice for this run only: read once.
bool g_commandLineRead = false;

// Flags are stored as numbers, 1 or 0 as Save writes them; here a value other than 0 counts as
// true, so a stored 2 reads as true.
bool ReadBool(LuaConfig& config, const char* name, bool def)
{
    int value = def ? 1 : 0;
    config.GetInt(name, value, value);
    return value != 0;
}

// The result starts as the default, so a read that leaves it untouched still gives a usable value.
float ReadFloat(LuaConfig& config, const char* name, float def)
{
    float value = def;
    config.GetFloat(name, value, def);
    return value;
}

int ReadInt(LuaConfig& config, const char* name, int def)
{
    int value = def;
    config.GetInt(name, value, def);
    return value;
}

// Asked before a table is pushed, because a key that is missing or holds a plain value cannot be
// entered as a table.
bool IsOptionsTable(LuaConfig& config, const char* name) { return config.GetType(name) == LuaConfig::LT_Table; }

}  // namespace

// Reads the keys from whichever table is pushed at the moment, then lets the command line override
// them, but only on the first call of the run. forceDefaults is only ever raised here, so the
// caller must start it at false.
void HELP_GetGFXDims(LuaConfig& table, int& width, int& height, bool& fullscreen, bool& forceDefaults)
{
    width = ReadInt(table, "screenResolutionW", 1920);
    height = ReadInt(table, "screenResolutionH", 1080);
    // Stricter than ReadBool: only a stored 1 means full screen, other numbers mean windowed.
    fullscreen = ReadInt(table, "screenFullscreen", 1) == 1;
    if (g_commandLineRead)
        return;
    // Set before the options are looked at, so later loads take the stored size even when the
    // command line named another one.
    g_commandLineRead = true;
    if (CmdLine::Exist("forceVideoDefaults"))
        forceDefaults = true;
    if (CmdLine::Exist("fullscreen"))
        fullscreen = true;
    // Tested after "fullscreen", so "windowed" wins when both are given.
    if (CmdLine::Exist("windowed"))
        fullscreen = false;
    const bool force = CmdLine::Exist("forceResolution");
    int value = 0;
    // Width and height are handled apart, so giving one leaves the other as stored. Below the
    // minimum the value is raised: w 800 gives 1024, but stays 800 together with forceResolution.
    if (CmdLine::Get("w", value))
        width = force || value >= 1024 ? value : 1024;
    if (CmdLine::Get("h", value))
        height = force || value >= 768 ? value : 768;
}

// Lets the next HELP_GetGFXDims call take the command line into account again; this affects every
// instance, since the flag is global to the file.
void PlayerProfileGameOptions::ResetCommandLineRead() { g_commandLineRead = false; }

PlayerProfileGameOptions::PlayerProfileGameOptions() = default;

void PlayerProfileGameOptions::UpdateUIOptions() { RefreshUIOptions(m_ui); }

// Merges the screens' live anchors into the map. Entries for anchors that the screens do not list
// are left alone, so a stored layout survives while its screen is absent. Without a screen manager
// nothing changes.
void PlayerProfileGameOptions::RefreshUIOptions(ProfileUIOptions& ui)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    std::string name;
    // Anchor_Index hands out names by position; its first false ends the walk.
    for (int index = 0; screens->Anchor_Index(index, name); ++index) {
        const uint32_t id = GFX_identGenStr(name.c_str(), true);
        uint32_t flags = screens->Anchor_GetOptionFlags(name);
        auto found = ui.anchors.find(id);
        // Flags are joined, not replaced: if the profile holds a position and the screen reports a
        // size, the entry ends up with both.
        if (found != ui.anchors.end())
            flags |= found->second.flags;
        // An anchor with no option on either side gets no entry, which keeps the map to those
        // worth storing.
        if (flags == 0)
            continue;
        AnchorEntry& entry = ui.anchors[id];
        entry.identifier = id;
        if (entry.name.empty())
            entry.name = name;
        entry.flags = flags;
        // The values come from the screen even for flags known only from the profile. Load
        // therefore refreshes before it reads the stored layout, and Save refreshes to capture the
        // present one.
        screens->Anchor_GetElements(name, entry.values);
    }
}

// Fills the members group by group and returns false only when a main group is missing; odd or
// absent single values fall back instead. videoReset is raised when the command line forces the
// video defaults and is never cleared here. Each PushTable needs its PopTable, or the names that
// follow would be looked up in the wrong table.
bool PlayerProfileGameOptions::Load(LuaConfig& options, bool& videoReset, bool skipVideo)
{
    // 1. Without the four main groups the block is unusable: the profile restores the defaults.
    for (const char* group : {"AudioOptions", "VideoOptions", "GameplayOptions", "ControlsOptions"}) {
        if (!IsOptionsTable(options, group)) {
            bool force = false;
            // The screen members receive values even on this failing path, while the other groups
            // keep what they held.
            HELP_GetGFXDims(options, m_video.screenResolutionW, m_video.screenResolutionH, m_video.screenFullscreen,
                            force);
            return false;
        }
    }

    // 2. Audio and gameplay, each key with its default.
    options.PushTable("AudioOptions");
    m_audio.sfxVolume = ReadFloat(options, "sfxVolume", 1.0f);
    m_audio.speechVolume = ReadFloat(options, "speechVolume", 1.0f);
    m_audio.musicVolume = ReadFloat(options, "musicVolume", 1.0f);
    m_audio.uiVolume = ReadFloat(options, "uiVolume", 1.0f);
    m_audio.sfxChannels = ReadInt(options, "sfxChannels", 16);
    m_audio.soundQuality = ReadInt(options, "soundQuality", 2);
    m_audio.enableBattleChatter = ReadBool(options, "enableBattleChatter", true);
    m_audio.enableSelectionSpeech = ReadBool(options, "enableSelectionSpeech", true);
    m_audio.voiceFrequency = ReadFloat(options, "voiceFrequency", 1.0f);
    options.PopTable();

    options.PushTable("GameplayOptions");
    m_gameplay.enableDSCL = ReadBool(options, "enableDSCL", true);
    m_gameplay.enablePan = ReadBool(options, "enablePan", true);
    m_gameplay.enableMilitary = ReadBool(options, "enableMilitary", true);
    m_gameplay.enableRightClickMenu = ReadBool(options, "enableRightClickMenu", true);
    m_gameplay.enableRightClickRadialMenu = ReadBool(options, "enableRightClickRadialMenu", false);
    m_gameplay.groupSelectionByStrikegroup = ReadBool(options, "groupSelectionByStrikegroup", true);
    m_gameplay.orderFeedbackDelay = ReadFloat(options, "orderFeedbackDelay", 3.0f);
    m_gameplay.dotScale = ReadFloat(options, "dotScale", 1.0f);
    m_gameplay.mouseSensitivity = ReadFloat(options, "mouseSensitivity", 1.0f);
    m_gameplay.enableSubtitles = ReadBool(options, "enableSubtitles", true);
    m_gameplay.entSubstitutions = ReadInt(options, "entSubstitutions", 0);
    options.PopTable();

    // 3. The anchors as the screens have them now.
    UpdateUIOptions();

    // 4. The heads-up display.
    if (IsOptionsTable(options, "HUDOptions")) {
        options.PushTable("HUDOptions");
        // The present value serves as the default, so a missing key changes nothing; the skins
        // below fall back to "Default" instead.
        m_ui.showTimer = ReadBool(options, "showTimer", m_ui.showTimer);
        m_ui.notifications = ReadBool(options, "notifications", m_ui.notifications);
        // The type is checked as well as the read, so a value that is not a string, such as a
        // number, also ends up as "Default".
        if (!options.GetString("cursorSkin", m_ui.cursorSkin) ||
            options.GetType("cursorSkin") != LuaConfig::LT_String)
            m_ui.cursorSkin = "Default";
        if (!options.GetString("atiSkin", m_ui.atiSkin) || options.GetType("atiSkin") != LuaConfig::LT_String)
            m_ui.atiSkin = "Default";
        options.PopTable();
    }

    // 5. The stored anchor layout, entries "1", "2", ... up to the first gap.
    if (IsOptionsTable(options, "UIOptions")) {
        options.PushTable("UIOptions");
        for (int key = 1;; ++key) {
            const std::string name = std::to_string(key);
            // Leaving before the push keeps the table stack balanced. With entries "1", "2" and
            // "4", the last is never reached; Save numbers without gaps for this reason.
            if (!IsOptionsTable(options, name.c_str()))
                break;
            options.PushTable(name.c_str());
            std::string anchor;
            if (options.GetType("anchor") == LuaConfig::LT_String && options.GetString("anchor", anchor)) {
                // Must be hashed just as in RefreshUIOptions, or the stored entry would land
                // beside the live one instead of over it.
                const uint32_t id = GFX_identGenStr(anchor.c_str(), true);
                AnchorEntry& entry = m_ui.anchors[id];
                // An empty name marks an entry just created by the lookup, for an anchor the
                // screens did not supply; it needs its identity before Apply can address it by
                // name.
                if (entry.name.empty()) {
                    entry.identifier = id;
                    entry.name = anchor;
                }
                // posX alone decides whether a position is stored; a missing posY then counts as
                // 0. The size below works the same way with dimW.
                if (options.DoesExist("posX")) {
                    entry.flags |= UI::ANCHOR_Pos;
                    entry.values[0] = ReadFloat(options, "posX", 0.0f);
                    entry.values[1] = ReadFloat(options, "posY", 0.0f);
                }
                if (options.DoesExist("dimW")) {
                    entry.flags |= UI::ANCHOR_Dim;
                    entry.values[2] = ReadFloat(options, "dimW", 0.0f);
                    entry.values[3] = ReadFloat(options, "dimH", 0.0f);
                }
                const struct {
                    const char* key;
                    uint32_t flag;
                    int index;
                } singles[] = {{"scale", UI::ANCHOR_Scale, 4}, {"visible", UI::ANCHOR_Vis, 5},
                               {"enable", UI::ANCHOR_Enable, 6}};
                for (const auto& single : singles) {
                    float value = 0.0f;
                    // The flag goes up only when a value was read. Otherwise Apply would hand the
                    // screen a 0 that the profile never held.
                    if (options.GetFloat(single.key, value)) {
                        entry.flags |= single.flag;
                        entry.values[single.index] = value;
                    }
                }
            }
            options.PopTable();
        }
        options.PopTable();
    }

    // 6. Key bindings: the application's defaults with the stored changes over them.
    if (AppObj* app = AppObj::Instance()) {
        options.PushTable("ControlsOptions");
        if (IsOptionsTable(options, "keys")) {
            // The stored keys are only differences from the defaults, so the list must be back at
            // the defaults before they are laid over it. Without a "keys" table the present
            // bindings stay as they are.
            app->RestoreDefaultKeyBindings();
            app->GetKeyBindingList().loadChanges(options, app->GetDefaultKeyBindingList());
            // Those not bound as by default are the player's own.
            const KeyBindingList& bindings = app->GetKeyBindingList();
            uint32_t own = 0;
            for (uint32_t i = 0; i < bindings.size(); ++i) {
                const KeyBinding& binding = bindings.at(i);
                const KeyBinding* original = app->GetDefaultKeyBindingList().findBindId(binding.uniqueId);
                // A binding counts as the player's own when the defaults have no such id or give
                // it other keys. The count serves the trace line only.
                own += original == nullptr || !KeyCombosEqual(original->keys, binding.keys) ? 1u : 0u;
            }
            dbTracefAux("GAME -- Profile key bindings: %u, %u of them the player's own", bindings.size(), own);
        }
        options.PopTable();
    }

    // 7.
    if (skipVideo)
        return true;

    // 8. Video and effects.
    bool force = false;
    options.PushTable("VideoOptions");
    HELP_GetGFXDims(options, m_video.screenResolutionW, m_video.screenResolutionH, m_video.screenFullscreen, force);
    options.PopTable();
    if (force) {
        videoReset = true;
        // Stored effect choices are not read on this path, and the fixed size replaces any width
        // or height from the command line as well.
        GFX_envGetProfiled(m_fx.entries);
        m_video.screenResolutionW = 1920;
        m_video.screenResolutionH = 1080;
        m_video.screenFullscreen = false;
        DefaultFXOptions();
    } else {
        // The engine's entries come first, so that the stored choices read below replace those
        // with the same identifier.
        GFX_envGetProfiled(m_fx.entries);
        if (IsOptionsTable(options, "VidOptions")) {
            options.PushTable("VidOptions");
            for (int key = 1;; ++key) {
                const std::string name = std::to_string(key);
                if (!IsOptionsTable(options, name.c_str()))
                    break;
                options.PushTable(name.c_str());
                std::string param;
                if (options.GetType("param") == LuaConfig::LT_String && options.GetString("param", param)) {
                    // With no stored value the entry stays at -1, meaning not chosen, unless the
                    // command line supplies one.
                    int value = ReadInt(options, "value", -1);
                    int given = 0;
                    // An effect's own name works as a command line option and beats the stored
                    // value: 2 in the profile and 0 on the command line gives 0. Unlike the window
                    // options, this is looked up on every load that gets here.
                    if (CmdLine::Get(param.c_str(), given))
                        value = given;
                    envEntry entry;
                    entry.name = param;
                    entry.identifier = GFX_identGenStr(param.c_str(), true);
                    entry.current = value;
                    entry.toSet = value;
                    entry.chosen = value;
                    m_fx.entries[entry.identifier] = entry;
                }
                options.PopTable();
            }
            options.PopTable();
        }
    }

    // 9. The old default size is no longer offered.
    if (m_video.screenResolutionW == 800 && m_video.screenResolutionH == 600) {
        m_video.screenResolutionW = 1024;
        m_video.screenResolutionH = 768;
    }
    return true;
}

// Writes the members into the tables that Load reads, with the same key names; a key renamed on
// one side only would silently load as its default. This changes the Lua state only, and the
// result is always true.
bool PlayerProfileGameOptions::Save(LuaConfig& options)
{
    options.PushTableEx("AudioOptions");
    options.SetNumber("sfxVolume", m_audio.sfxVolume);
    options.SetNumber("speechVolume", m_audio.speechVolume);
    options.SetNumber("musicVolume", m_audio.musicVolume);
    options.SetNumber("uiVolume", m_audio.uiVolume);
    options.SetNumber("sfxChannels", m_audio.sfxChannels);
    options.SetNumber("soundQuality", m_audio.soundQuality);
    options.SetNumber("enableBattleChatter", m_audio.enableBattleChatter ? 1 : 0);
    options.SetNumber("enableSelectionSpeech", m_audio.enableSelectionSpeech ? 1 : 0);
    options.SetNumber("voiceFrequency", m_audio.voiceFrequency);
    options.PopTable();

    options.PushTableEx("VideoOptions");
    options.SetNumber("screenResolutionW", m_video.screenResolutionW);
    options.SetNumber("screenResolutionH", m_video.screenResolutionH);
    options.SetNumber("screenFullscreen", m_video.screenFullscreen ? 1 : 0);
    options.PopTable();

    options.PushTableEx("GameplayOptions");
    options.SetNumber("enableDSCL", m_gameplay.enableDSCL ? 1 : 0);
    options.SetNumber("enablePan", m_gameplay.enablePan ? 1 : 0);
    options.SetNumber("enableMilitary", m_gameplay.enableMilitary ? 1 : 0);
    options.SetNumber("enableRightClickMenu", m_gameplay.enableRightClickMenu ? 1 : 0);
    options.SetNumber("enableRightClickRadialMenu", m_gameplay.enableRightClickRadialMenu ? 1 : 0);
    options.SetNumber("groupSelectionByStrikegroup", m_gameplay.groupSelectionByStrikegroup ? 1 : 0);
    options.SetNumber("orderFeedbackDelay", m_gameplay.orderFeedbackDelay);
    options.SetNumber("dotScale", m_gameplay.dotScale);
    options.SetNumber("mouseSensitivity", m_gameplay.mouseSensitivity);
    options.SetNumber("enableSubtitles", m_gameplay.enableSubtitles ? 1 : 0);
    options.SetNumber("entSubstitutions", m_gameplay.entSubstitutions);
    options.PopTable();

    // Takes in the layout as the screens have it now, so changes made during play are stored and
    // not the values from the last load.
    UpdateUIOptions();
    options.PushTableEx("HUDOptions");
    options.SetNumber("showTimer", m_ui.showTimer ? 1 : 0);
    options.SetNumber("notifications", m_ui.notifications ? 1 : 0);
    options.SetString("cursorSkin", m_ui.cursorSkin.c_str());
    options.SetString("atiSkin", m_ui.atiSkin.c_str());
    options.PopTable();

    // Written afresh, so that an anchor no longer stored does not linger from the last save.
    options.ClearVariable("UIOptions");
    options.PushTableEx("UIOptions");
    int key = 0;
    for (const auto& [id, entry] : m_ui.anchors) {
        if (entry.flags == 0)
            continue;
        // The counter rises only for entries that are written, which keeps the keys consecutive as
        // Load's loop requires.
        const std::string name = std::to_string(++key);
        options.PushTableEx(name.c_str());
        options.SetString("anchor", entry.name.c_str());
        // Only the values whose flag is set are written, because on loading the mere presence of a
        // key sets the flag again.
        if (entry.flags & UI::ANCHOR_Pos) {
            options.SetNumber("posX", entry.values[0]);
            options.SetNumber("posY", entry.values[1]);
        }
        if (entry.flags & UI::ANCHOR_Dim) {
            options.SetNumber("dimW", entry.values[2]);
            options.SetNumber("dimH", entry.values[3]);
        }
        if (entry.flags & UI::ANCHOR_Scale)
            options.SetNumber("scale", entry.values[4]);
        if (entry.flags & UI::ANCHOR_Vis)
            options.SetNumber("visible", entry.values[5]);
        if (entry.flags & UI::ANCHOR_Enable)
            options.SetNumber("enable", entry.values[6]);
        options.PopTable();
    }
    options.PopTable();

    options.PushTableEx("ControlsOptions");
    // Stores the differences from the default bindings, the form that Load lays over them. Without
    // an application object no bindings are written.
    if (AppObj* app = AppObj::Instance())
        app->GetKeyBindingList().saveChanges(options, app->GetDefaultKeyBindingList());
    options.PopTable();

    // An empty map means the effects were never collected, as after a load that skipped video; the
    // stored choices are then kept instead of being wiped.
    if (!m_fx.entries.empty()) {
        options.ClearVariable("VidOptions");
        options.PushTableEx("VidOptions");
        key = 0;
        for (const auto& [id, entry] : m_fx.entries) {
            // Skipped before the counter rises: chosen values 2, -1 and 0 are stored under "1" and
            // "2", with no gap.
            if (entry.chosen == -1)
                continue;
            const std::string name = std::to_string(++key);
            options.PushTableEx(name.c_str());
            options.SetString("param", entry.name.c_str());
            options.SetNumber("value", entry.chosen);
            options.PopTable();
        }
        options.PopTable();
    }
    return true;
}

// Kept apart from Apply, which does not touch the window's size or mode, so a change of resolution
// needs this call as well.
bool PlayerProfileGameOptions::ApplyScreenResolution()
{
    // The renderer fits the size to the display's modes when it opens the window.
    dbTracefAux("GAME -- Profile screen: %d x %d, %s", m_video.screenResolutionW, m_video.screenResolutionH,
                m_video.screenFullscreen ? "full screen" : "windowed");
    gameRendererSetDims(static_cast<uint32_t>(m_video.screenResolutionW),
                        static_cast<uint32_t>(m_video.screenResolutionH), m_video.screenFullscreen);
    return true;
}

// Turns the engine's current values into choices for effects that have none. From then on Apply
// sets them and Save stores them like the player's own.
void PlayerProfileGameOptions::VidInit()
{
    GFX_envGetProfiled(m_fx.entries);
    for (auto& [id, entry] : m_fx.entries) {
        if (entry.chosen == -1) {
            entry.chosen = entry.current;
            entry.toSet = entry.current;
        }
    }
}

// Each effect's default is a separate static entry with "_DEF" added to its name. A negative
// result counts as no default and leaves the choice as it was. Only the choice changes here; Apply
// passes it on to the renderer.
void PlayerProfileGameOptions::DefaultFXOptions()
{
    GFX_envGetProfiled(m_fx.entries);
    for (auto& [id, entry] : m_fx.entries) {
        const std::string defaultName = entry.name + "_DEF";
        const int value = GFX_envGetEntryStatic(GFX_identGenStr(defaultName.c_str(), true));
        if (value >= 0)
            entry.chosen = value;
    }
}

// Pushes the members into whichever parts of the engine exist at the moment. Most managers are
// checked for null first, so it can run with no game in progress; what was skipped then needs
// another call once the game is up.
bool PlayerProfileGameOptions::Apply()
{
    // 1. Sound.
    if (SoundManager* sound = SoundManager::i()) {
        sound->SFXSetVolume(m_audio.sfxVolume);
        sound->SpeechSetVolume(m_audio.speechVolume);
        sound->MusicSetVolume(m_audio.musicVolume);
        // What the sound manager took (it refuses values outside 0 to 1).
        dbTracefAux("GAME -- Profile volumes: effects %.2f, speech %.2f, music %.2f", sound->SFXGetVolume(),
                    sound->SpeechGetVolume(), sound->MusicGetVolume());
    }
    // Movies play at the music's volume.
    if (VideoInterface* movies = VideoInterface::GetInstance())
        movies->SetMovieVolume(m_audio.musicVolume);
    UI::UISoundManager::Instance()->SetVolume(m_audio.uiVolume);
    if (SoundEventHandler::i() != nullptr)
        SoundEventHandler::setGlobalFrequencyModifier(static_cast<unsigned>(m_audio.voiceFrequency * 256.0f));

    // 2. Render effects. An entry never chosen has no value to give and changes nothing.
    for (auto& [id, entry] : m_fx.entries) {
        // The choice must reach toSet before the entries are handed over, since loading defaults
        // changes only the choice.
        if (entry.chosen != -1)
            entry.toSet = entry.chosen;
    }
    GFX_envSetEntries(m_fx.entries);

    // 3. The running game's interface.
    if (GameObj::Instance() != nullptr) {
        g_bUseNLips = m_gameplay.enableDSCL;
        if (MainUI* ui = MainUI::i()) {
            ui->enablePanning(m_gameplay.enablePan);
            ui->m_enableMilitary = m_gameplay.enableMilitary;
            ui->enableRightClickMenu(m_gameplay.enableRightClickMenu);
            ui->setRightClickMenuType(m_gameplay.enableRightClickRadialMenu ? 1 : 0);
            ui->setGroupSelectionByStrikegroup(m_gameplay.groupSelectionByStrikegroup);
        }
        if (DotManager* dots = DotManager::i())
            dots->setDotScaleMultiplier(m_gameplay.dotScale);
        if (OrderFeedbackManager* feedback = OrderFeedbackManager::i()) {
            // The setting is a multiple of the span between the two fade limits, not a time: 0
            // gives the minimum, 1 the maximum, and the default 3 the minimum plus three spans.
            const float span = static_cast<float>(OrderFeedbackManager::getMaxFadeValue() -
                                                  OrderFeedbackManager::getMinFadeValue());
            const float value = static_cast<float>(OrderFeedbackManager::getMinFadeValue()) +
                                span * m_gameplay.orderFeedbackDelay;
            // Converting a negative float to unsigned is undefined in C++, so values at or below
            // zero become 0 first.
            feedback->setFadeValue(value <= 0.0f ? 0u : static_cast<unsigned>(value));
        }
    }

    // 4. Always.
    if (MainUI* ui = MainUI::i())
        ui->enableSubtitles(m_gameplay.enableSubtitles);
    else if (MainUI::s_subtitlesVisible != nullptr)
        *MainUI::s_subtitlesVisible = m_gameplay.enableSubtitles;
    Player::s_defaultEntSubstitutions = static_cast<uint32_t>(m_gameplay.entSubstitutions);

    // 5. The stored anchor layout over the screens'.
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens != nullptr) {
        for (const auto& [id, entry] : m_ui.anchors) {
            // The profile's flags are added to those the screen already has, so options that the
            // screen declared itself are kept.
            screens->Anchor_SetOptionFlags(entry.name, screens->Anchor_GetOptionFlags(entry.name) | entry.flags);
            screens->Anchor_SetElements(entry.name, entry.flags, entry.values, true);
        }
        // 6. The game timer of the taskbar.
        if (UI::NewUIScreen* taskbar = screens->FindScreen("NewTaskbar", false)) {
            if (UI::InterfaceElement* timer = taskbar->FindNamedElement("GameTimer")) {
                // Hidden and disabled together, so that a timer switched off is not left enabled
                // while out of sight.
                timer->SetVisible(m_ui.showTimer);
                timer->SetEnabled(m_ui.showTimer);
            }
        }
    }
    // 6. The chat screen's notifications.
    UI::FEChatScreen::SetNotifications(m_ui.notifications);

    // 7. The cursor's skin and the tactical overlay's.
    if (g_pCursor != nullptr)
        g_pCursor->setSkinActive(0, m_ui.cursorSkin.c_str());
    ATISkins::setSkinActive(0, m_ui.atiSkin.c_str());

    // 8. Fixed render settings.
    BattleScarOption::SetEnable(false);
    LightOption::SetLOD(3);
    AutoLODOption::SetGreebleEnable(true);
    AutoLODOption::SetScalingEnable(false);
    return true;
}
