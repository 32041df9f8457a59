/*
 * Keeps a player profile's options in memory and moves them between the profile's script store and
 * the running systems. Load fills the records table by table, and Save writes them back under the
 * same key names. Loading pushes no record into sound, interface or renderer: that takes a later
 * Apply, and the screen size goes out separately through ApplyScreenResolution. Key bindings are
 * the exception, since Load changes the application's own list directly. That list and its
 * defaults are shared by all profile objects through two file-level pointers, so SetKeyBindings
 * must run before a Load or Save that is to include bindings.
 */
#include "Source/Engine/App/PlayerProfileGameOptions.h"

#include <cmath>

#include "Source/Engine/App/AppGameOptions.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/SoundEventHandler.h"
#include "Source/Engine/renderer.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Borrowed, not owned: both pointers must be set for Load and Save to touch the bindings, and
// either one being null counts as having none.
KeyBindingList* g_bindings = nullptr;
const KeyBindingList* g_defaultBindings = nullptr;

// Looks the name up in the store's current table; a value of another type under that name counts
// as missing.
bool HasTable(LuaConfig& config, const char* name) { return config.GetType(name) == LuaConfig::LT_Table; }

// Reads the keys of one table in order and stops at the first that is missing or not a number.
class GroupReader {
public:
    // Calls are chained on one temporary, and ok() at the end tells whether the whole chain
    // succeeded. The reader neither pushes nor pops, so the caller must have made the right table
    // current first.
    explicit GroupReader(LuaConfig& config) : m_config(config) {}
    GroupReader& Float(const char* name, float& out)
    {
        // Once m_ok is false the && skips the lookup, so one failure makes the rest of the chain
        // do nothing and those fields keep their earlier values.
        m_ok = m_ok && m_config.GetFloat(name, out);
        return *this;
    }
    GroupReader& Int(const char* name, int32_t& out)
    {
        // Read into a local first, so a failed read leaves the record's field as it was. The
        // assignment inside the condition records the outcome for the calls that follow.
        int value = 0;
        if (m_ok && (m_ok = m_config.GetInt(name, value)))
            out = value;
        return *this;
    }
    GroupReader& Bool(const char* name, bool& out)
    {
        m_ok = m_ok && m_config.GetBool(name, out);
        return *this;
    }
    bool ok() const { return m_ok; }

private:
    LuaConfig& m_config;
    bool m_ok = true;
};

// Writes into whichever table is current, so Save pushes "FXOptions" around the call. The key
// names must match the ones Load asks for, because a single missing key makes Load return false.
void WriteFX(LuaConfig& options, const ProfileFXOptions& fx)
{
    options.SetNumber("shadows", fx.shadows);
    options.SetNumber("distanceFog", fx.distanceFog);
    options.SetNumber("damageFX", fx.damageFX);
    options.SetNumber("weaponFX", fx.weaponFX);
    options.SetNumber("hyperspaceQuality", fx.hyperspaceQuality);
    options.SetNumber("lightLOD", fx.lightLOD);
    options.SetNumber("greebles", fx.greebles);
    options.SetNumber("autoLOD", fx.autoLOD);
}

// The effects', speech and music volumes to a running sound manager (which refuses values outside
// 0 to 1).
void ApplySoundVolumes(const ProfileAudioOptions& audio)
{
    // Without a sound manager the volumes simply stay in the record until the next Apply. The
    // interface volume is not set here; Apply gives it to the interface's own sound manager.
    if (SoundManager* sound = SoundManager::i()) {
        sound->SFXSetVolume(audio.sfxVolume);
        sound->SpeechSetVolume(audio.speechVolume);
        sound->MusicSetVolume(audio.musicVolume);
    }
}

// The voices' frequency modifier to the battle chatter, while its handler exists.
void ApplyVoiceFrequency(unsigned modifier)
{
    if (SoundEventHandler::i() != nullptr)
        SoundEventHandler::setGlobalFrequencyModifier(modifier);
}

}  // namespace

PlayerProfileGameOptions::PlayerProfileGameOptions() = default;

void PlayerProfileGameOptions::SetKeyBindings(KeyBindingList* current, const KeyBindingList* defaults)
{
    // Only the addresses are kept, so both lists must outlive their use here; passing nulls
    // detaches them before they are destroyed.
    g_bindings = current;
    g_defaultBindings = defaults;
}

unsigned PlayerProfileGameOptions::FrequencyModifier(float voiceFrequency)
{
    // A negative or non-number frequency would make the conversion undefined: it plays nothing
    // faster than silence, so it becomes 0.
    const float scaled = voiceFrequency * 256.0f;
    if (!(scaled > 0.0f))
        return 0u;
    // As a float this limit rounds up to 4294967296, so everything that reaches the cast below
    // fits in 32 bits. Larger values and infinity give the highest modifier instead of an
    // undefined conversion.
    if (scaled >= 4294967295.0f)
        return 4294967295u;
    // The fraction is cut off: 1.0 gives 256, 0.5 gives 128, and 0.003 scales to 0.768 and gives
    // 0.
    return static_cast<unsigned>(scaled);
}

bool PlayerProfileGameOptions::Load(LuaConfig& options, bool& videoReset, bool /*skipVideo*/)
{
    // Set before reading, so the caller sees false even when the load fails.
    videoReset = false;
    return Load(options);
}

bool PlayerProfileGameOptions::Load(LuaConfig& options)
{
    static const char* const kTables[] = {"AudioOptions", "VideoOptions", "GameplayOptions", "ControlsOptions",
                                          "FXOptions"};
    // All five tables are checked before the first value is read, so a missing table leaves the
    // records and the bindings untouched. Later failures do not have that property: the tables
    // already read keep their new values.
    for (const char* table : kTables) {
        if (!HasTable(options, table))
            return false;
    }

    ProfileAudioOptions& audio = m_records.audio;
    options.PushTable("AudioOptions");
    const bool audioRead = GroupReader(options)
                               .Float("sfxVolume", audio.sfxVolume)
                               .Float("speechVolume", audio.speechVolume)
                               .Float("musicVolume", audio.musicVolume)
                               .Float("uiVolume", audio.uiVolume)
                               .Int("sfxChannels", audio.sfxChannels)
                               .Int("soundQuality", audio.soundQuality)
                               .Bool("enableBattleChatter", audio.enableBattleChatter)
                               .Bool("enableSelectionSpeech", audio.enableSelectionSpeech)
                               .Float("voiceFrequency", audio.voiceFrequency)
                               .ok();
    // Popped before the result is tested, so a failed read also returns with the caller's table
    // current. The other tables follow the same order.
    options.PopTable();
    if (!audioRead)
        return false;

    ProfileVideoOptions& video = m_records.video;
    options.PushTable("VideoOptions");
    const bool videoRead = GroupReader(options)
                               .Int("screenResolutionW", video.screenResolutionW)
                               .Int("screenResolutionH", video.screenResolutionH)
                               .Int("textureQuality", video.textureQuality)
                               .Int("anisotropicFiltering", video.anisotropicFiltering)
                               .Int("minLOD", video.minLOD)
                               .Int("maxLOD", video.maxLOD)
                               .Bool("enableVsync", video.enableVsync)
                               .ok();
    options.PopTable();
    // The smallest size the screens were ever laid out for is no longer offered.
    if (video.screenResolutionW == 800 && video.screenResolutionH == 600) {
        // Only the exact pair is replaced; 800 x 480, for example, stays. This runs ahead of the
        // failure test, so the record is corrected even when a later video key could not be read.
        video.screenResolutionW = 1024;
        video.screenResolutionH = 768;
    }
    if (!videoRead)
        return false;

    ProfileGameplayOptions& gameplay = m_records.gameplay;
    options.PushTable("GameplayOptions");
    const bool gameplayRead = GroupReader(options)
                                  .Bool("enableDSCL", gameplay.enableDSCL)
                                  .Bool("enablePan", gameplay.enablePan)
                                  .Bool("enableMilitary", gameplay.enableMilitary)
                                  .Bool("enableRightClickMenu", gameplay.enableRightClickMenu)
                                  .Float("orderFeedbackDelay", gameplay.orderFeedbackDelay)
                                  .Float("mouseSensitivity", gameplay.mouseSensitivity)
                                  .ok();
    options.PopTable();
    if (!gameplayRead)
        return false;

    // The saved bindings over the defaults; without "keys" the bindings stay as they are.
    options.PushTable("ControlsOptions");
    // The list becomes the defaults with the saved bindings laid over them.
    if (g_bindings != nullptr && g_defaultBindings != nullptr)
        g_bindings->loadChanges(options, *g_defaultBindings);
    // The bindings have no say in Load's result. They are already replaced at this point, so a
    // failure in the effects table below returns false with the new bindings in place.
    options.PopTable();

    ProfileFXOptions& fx = m_records.fx;
    options.PushTable("FXOptions");
    const bool fxRead = GroupReader(options)
                            .Int("shadows", fx.shadows)
                            .Int("distanceFog", fx.distanceFog)
                            .Int("damageFX", fx.damageFX)
                            .Int("weaponFX", fx.weaponFX)
                            .Int("hyperspaceQuality", fx.hyperspaceQuality)
                            .Int("lightLOD", fx.lightLOD)
                            .Int("greebles", fx.greebles)
                            .Int("autoLOD", fx.autoLOD)
                            .ok();
    options.PopTable();
    return fxRead;
}

bool PlayerProfileGameOptions::Save(LuaConfig& options)
{
    const ProfileAudioOptions& audio = m_records.audio;
    options.PushTableEx("AudioOptions");
    options.SetNumber("sfxVolume", audio.sfxVolume);
    options.SetNumber("speechVolume", audio.speechVolume);
    options.SetNumber("musicVolume", audio.musicVolume);
    options.SetNumber("uiVolume", audio.uiVolume);
    options.SetNumber("sfxChannels", audio.sfxChannels);
    options.SetNumber("soundQuality", audio.soundQuality);
    // Switches are stored as the numbers 1 and 0, and Load reads them back through GetBool.
    options.SetNumber("enableBattleChatter", audio.enableBattleChatter ? 1 : 0);
    options.SetNumber("enableSelectionSpeech", audio.enableSelectionSpeech ? 1 : 0);
    options.SetNumber("voiceFrequency", audio.voiceFrequency);
    options.PopTable();

    const ProfileVideoOptions& video = m_records.video;
    options.PushTableEx("VideoOptions");
    options.SetNumber("screenResolutionW", video.screenResolutionW);
    options.SetNumber("screenResolutionH", video.screenResolutionH);
    options.SetNumber("textureQuality", video.textureQuality);
    options.SetNumber("anisotropicFiltering", video.anisotropicFiltering);
    options.SetNumber("minLOD", video.minLOD);
    options.SetNumber("maxLOD", video.maxLOD);
    options.SetNumber("enableVsync", video.enableVsync ? 1 : 0);
    options.PopTable();

    const ProfileGameplayOptions& gameplay = m_records.gameplay;
    options.PushTableEx("GameplayOptions");
    options.SetNumber("enableDSCL", gameplay.enableDSCL ? 1 : 0);
    options.SetNumber("enablePan", gameplay.enablePan ? 1 : 0);
    options.SetNumber("enableMilitary", gameplay.enableMilitary ? 1 : 0);
    options.SetNumber("enableRightClickMenu", gameplay.enableRightClickMenu ? 1 : 0);
    options.SetNumber("orderFeedbackDelay", gameplay.orderFeedbackDelay);
    options.SetNumber("mouseSensitivity", gameplay.mouseSensitivity);
    options.PopTable();

    // "keys" is written afresh: only the bindings that differ from the defaults.
    options.PushTableEx("ControlsOptions");
    options.ClearVariable("keys");
    if (g_bindings != nullptr && g_defaultBindings != nullptr) {
        g_bindings->saveChanges(options, *g_defaultBindings);
    } else {
        // AddTable leaves the new table current, which is why it gets a pop of its own before the
        // one that closes "ControlsOptions".
        options.AddTable("keys");
        options.PopTable();
    }
    options.PopTable();

    options.PushTableEx("FXOptions");
    WriteFX(options, m_records.fx);
    options.PopTable();
    return true;
}

bool PlayerProfileGameOptions::Apply()
{
    const ProfileAudioOptions& audio = m_records.audio;
    // 1 and 2. Sound.
    ApplySoundVolumes(audio);
    UI::UISoundManager::Instance()->SetVolume(audio.uiVolume);
    ApplyVoiceFrequency(FrequencyModifier(audio.voiceFrequency));

    // 4. The gameplay switches reach a running game only; applied again when one starts.
    if (GameObj::IsRunning()) {
        const ProfileGameplayOptions& gameplay = m_records.gameplay;
        g_bUseNLips = gameplay.enableDSCL;
        // The interface and the feedback manager are each tested separately, since either may be
        // absent while a game runs.
        if (MainUI* ui = MainUI::i()) {
            ui->enableMousePanning(gameplay.enablePan);
            ui->m_enableMilitary = gameplay.enableMilitary;
            ui->enableRightClickMenu(gameplay.enableRightClickMenu);
        }
        if (OrderFeedbackManager* feedback = OrderFeedbackManager::i()) {
            const unsigned low = OrderFeedbackManager::getMinFadeValue();
            const unsigned high = OrderFeedbackManager::getMaxFadeValue();
            // Places the delay linearly between the two limits: with limits 10 and 50, a delay of
            // 0.5 gives a span of 20 and a fade value of 30. The subtraction is unsigned, so it
            // relies on the maximum not being below the minimum. A negative or non-number delay
            // fails the test below and gives the minimum.
            const float span = static_cast<float>(high - low) * gameplay.orderFeedbackDelay;
            feedback->setFadeValue(low + (span > 0.0f ? static_cast<unsigned>(span) : 0u));
        }
    }

    // 3, 5 and 6. Vertical sync, shadows, hyperspace and the detail switches.
    ProfileFXLevels levels;
    // Copies the eight effect levels into the base part only; vertical sync is not among them and
    // comes from the video record on the next line.
    static_cast<ProfileFXOptions&>(levels) = m_records.fx;
    levels.enableVsync = m_records.video.enableVsync;
    // The levels are applied by the call inside this trace's arguments, and the log shows the text
    // it returns. Removing the line as mere logging would stop effects and vertical sync from
    // being applied.
    dbTracefAux("Game options: %s", AppGameOptions::Apply(levels).c_str());
    return true;
}

bool PlayerProfileGameOptions::ApplyScreenResolution()
{
    const ProfileVideoOptions& video = m_records.video;
    // Width and height go out together or not at all. A negative value would turn into a huge
    // unsigned size, so a non-positive one leaves the renderer's current size alone, and the
    // result is still true.
    if (video.screenResolutionW > 0 && video.screenResolutionH > 0) {
        gameRendererSetWidth(static_cast<unsigned>(video.screenResolutionW));
        gameRendererSetHeight(static_cast<unsigned>(video.screenResolutionH));
    }
    return true;
}
