// The options screens: the current player profile's options on four tabs (Gameplay, Audio, Video,
// Controls). FEGameOptions is the front end's: it edits working copies of the profile's records,
// saves the tab it leaves, offers the display's resolutions and the effect choices of its file's
// `CustomFX` list, and on Accept saves and applies the profile, offering a restart when the
// resolution changed. InGameOptions is the one shown over a running game: gameplay switches,
// volumes, the voice choice and the key bindings, read from the profile when it opens and written
// back on Accept. Both host the controls frame built from their "m_frameControlsTab" layout.
// Every click callback acts on its class's ms_screen and does nothing without it. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/App/PlayerProfileGameOptions.h"
#include "Source/UserInterface/NewUIScreen.h"

class KeyBindingList;
class PlayerProfile;

namespace UI {

// What the options screens reach of the application: its key-binding list, the running game's hot
// keys rebuilt from a list (MainScreen::ResetKeyBindings), its default bindings restored, the front
// end's skip-intro-movie flag (SpaghettiFrontEnd::g_skipIntroMovie) and its restart. The
// application installs them with the menus' screen classes; without them the screens leave the
// bindings alone and a restart is not asked for (traced).
struct OptionsScreenApp {
    KeyBindingList* (*keyBindings)() = nullptr;
    void (*resetKeyBindings)(const KeyBindingList& list) = nullptr;
    void (*restoreDefaultKeyBindings)() = nullptr;
    bool* skipIntroMovie = nullptr;
    void (*requestRestart)() = nullptr;
};
extern OptionsScreenApp g_optionsScreenApp;

class ControlsFrame;
class InterfaceElement;

// The resolutions the front-end screen offers (width, height), made by the first FEGameOptions
// and freed by the destructor of the one that made it.
extern std::vector<std::pair<unsigned, unsigned>>* pScreenResolutions;

// The volume sliders' callbacks of both screens (position changes and the thumb let go): volumes
// take effect on Accept only, so these do nothing.
struct OptionsVolumeCallbacks {
    static void OnScrollSFXVolume(InterfaceElement*, int) {}
    static void OnScrollSpeechVolume(InterfaceElement*, int) {}
    static void OnScrollMusicVolume(InterfaceElement*, int) {}
    static void OnScrollUIVolume(InterfaceElement*, int) {}
    static void OnScrollButtonReleasedSFXVolume(InterfaceElement*) {}
    static void OnScrollButtonReleasedSpeechVolume(InterfaceElement*) {}
    static void OnScrollButtonReleasedMusicVolume(InterfaceElement*) {}
    static void OnScrollButtonReleasedUIVolume(InterfaceElement*) {}
};

class FEGameOptions : public NewUIScreen, public OptionsVolumeCallbacks {
public:
    // A display mode as the system lists it.
    struct DisplayMode {
        unsigned bitsPerPixel = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned refresh = 0;
    };
    // The mode `index` of the main display (-1: the current one); false past the last. Tests
    // replace it with a list of their own.
    static bool (*s_displayMode)(int index, DisplayMode& mode);
    // The sizes offered from `modes` with the current mode `current`: 32 bits, a refresh of 0 or
    // the current one's, 1024 to 1920 wide and 720 to 1200 high, each size once in list order.
    static std::vector<std::pair<unsigned, unsigned>> OfferedResolutions(const DisplayMode& current,
                                                                        const std::vector<DisplayMode>& modes);

    explicit FEGameOptions(const char* name);
    ~FEGameOptions() override;

    void OnActivate(bool activate) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    void LoadAllOptions();
    // The effect entry of the `CustomFX` entry the configuration stands on.
    struct FXEntry;
    FXEntry LoadFXFrame(LuaConfig& entry);
    // Working copies into the controls.
    void LoadGameplayOptions();
    void LoadAudioOptions();
    void LoadVideoOptions();
    void LoadFXOptions();
    // Controls into the working copies.
    void SaveGameplayOptions();
    void SaveAudioOptions();
    void SaveVideoOptions();
    void SaveFXOptions();
    // The effect level of `record` named by its options-screen name ("fxShadows" ...): copied from
    // `value` when `store`, else into it. Any other name: value -1, nothing else.
    static void QueryFXOption(const char* name, bool store, int& value, ProfileFXOptions& record);
    // Saves the visible tab (Gameplay, Audio, or Video with the effects); Controls saves nothing.
    void SaveCurrentTabOptions();
    void Apply();
    void RestoreDefaults();

    // ---- callbacks ----
    static void OnTabClicked(InterfaceElement* element);
    static void OnGameplayTab(InterfaceElement* element);
    static void OnAudioTab(InterfaceElement* element);
    static void OnVideoTab(InterfaceElement* element);
    static void OnControlsTab(InterfaceElement* element);
    static void OnRestoreDefaultsClicked(InterfaceElement* element);
    static void OnRestoreDefaults_Yes(InterfaceElement* element);
    static void OnAcceptClicked(InterfaceElement* element);
    static void ApplyRezChange_Yes(InterfaceElement* element);
    static void ApplyRezChange_No(InterfaceElement* element);

    static FEGameOptions* ms_screen;

    // ---- what the tests read ----
    ControlsFrame* GetControlsFrame() const;
    ProfileAudioOptions& WorkingAudio();
    ProfileVideoOptions& WorkingVideo();
    ProfileGameplayOptions& WorkingGameplay();
    ProfileFXOptions& WorkingFX();
    const ProfileVideoOptions& OpeningVideo() const;
    std::vector<std::string> FXFrameNames() const;
    const std::wstring& SubTitleFormat() const;

    // The screen's own record (its elements and working copies), opaque outside the screen.
    struct Data;
    Data& Parts() const { return *m_data; }

private:
    void TakeWorkingCopies();

    std::unique_ptr<Data> m_data;
};

class InGameOptions : public NewUIScreen, public OptionsVolumeCallbacks {
public:
    explicit InGameOptions(const char* name);
    ~InGameOptions() override;

    void OnActivate(bool activate) override;
    void OnPostLoad() override;

    // The current profile's records into the controls.
    void LoadGameplayOptions();
    void LoadAudioOptions();
    void Apply();

    // ---- callbacks ----
    static void OnCancelClicked(InterfaceElement* element);
    static void OnAcceptClicked(InterfaceElement* element);
    static void OnTabClicked(InterfaceElement* element);
    static void OnGameplayTab(InterfaceElement* element);
    static void OnAudioTab(InterfaceElement* element);
    static void OnVideoTab(InterfaceElement* element);
    static void OnControlsTab(InterfaceElement* element);

    static InGameOptions* ms_screen;

    ControlsFrame* GetControlsFrame() const;
    // The screen's own record (its elements), opaque outside the screen.
    struct Data;
    Data& Parts() const { return *m_data; }

private:
    std::unique_ptr<Data> m_data;
};

}  // namespace UI
