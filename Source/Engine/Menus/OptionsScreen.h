// The options screen: the current player profile's options (gameplay switches and sliders, sound
// volumes and the battle-chatter frequency, resolution and full screen, graphics-quality choices,
// key bindings, interface scales, timer, notifications and skins) on working copies that reach the
// profile, are applied and saved only on Accept. A new resolution is applied at once and kept only
// when the player confirms it within 30 seconds.
//
// OptionsScreenSupport holds the logic; FEGameOptions is the front end's screen and InGameOptions
// the one shown during a game, which never touches the resolution or full-screen controls. The
// screen file supplies the elements by name; every element is optional except "m_btnAccept",
// without which the screen stays inert. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfileGameOptions.h"
#include "Source/UserInterface/NewUIScreen.h"

class PlayerProfile;
struct deviceMode;

namespace UI {

class ControlsFrame;

class OptionsScreenSupport : public NewUIScreen {
public:
    explicit OptionsScreenSupport(const char* name);
    ~OptionsScreenSupport() override;

    void OnActivate(bool activate) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    // Working copies to elements.
    void LoadAllOptions();
    void LoadGameplayOptions();
    void LoadAudioOptions();
    void LoadVideoOptions();
    void LoadFXOptions();
    void LoadUIOptions();
    // Elements to working copies.
    void SaveGameplayOptions();
    void SaveAudioOptions();
    void SaveVideoOptions();
    void SaveFXOptions();
    // Reads (set false) or writes (set true) the FX option named `name`; false when there is none.
    static bool QueryFXOption(const char* name, bool set, int& value, ProfileFXOptions& fx);

    void Apply();
    void ApplyResOptions();
    void RebuildResolutions();
    void UpdateFXOptionsBasedOnResolution();
    void RestoreDefaults();

    // ---- the rules, on their own for the tables that check them ----
    // The mode bounds of a display of width x height (full screen wanted: 16000 x 16000 at 32 bits
    // and 60 Hz): minimum, maximum and preferred.
    static void ModeBounds(int width, int height, int bits, int refresh, deviceMode& minimum, deviceMode& maximum,
                           deviceMode& preferred);
    // The index of the size nearest to (width, height) by (|dw| + 1) * (|dh| + 1), the later one
    // winning ties; -1 for none.
    static int NearestMode(const std::vector<std::pair<int, int>>& sizes, int width, int height);
    // How many of `count` choices the FX frame `frame` offers at a chosen width with that much
    // video memory (MiB).
    static int UsableFXChoices(const std::string& frame, int width, int videoMiB, int count);

    // ---- callbacks (each acts on ms_screen, nothing without it) ----
    static void OnAcceptClicked(InterfaceElement* element);
    static void OnCancelClicked(InterfaceElement* element);
    static void OnRestoreDefaultsClicked(InterfaceElement* element);
    static void OnRestoreDefaults_Yes(InterfaceElement* element);
    static void OnTabClicked(InterfaceElement* element, int index);
    static void OnShowResolutions(InterfaceElement* element);
    static void OnResolutionSel(InterfaceElement* element, int index);
    static void OnHideFullscreen(InterfaceElement* element);
    static void OnCursorSkinSel(InterfaceElement* element, int index);
    static void OnCursorSkinEnter(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnCursorSkinExit(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnATISkinSel(InterfaceElement* element, int index);
    static void ApplyRezChange_Yes(InterfaceElement* element);
    static void ApplyRezChange_No(InterfaceElement* element);
    // Volumes take effect on Accept only: these do nothing.
    static void OnScrollSFXVolume(InterfaceElement*, float) {}
    static void OnScrollSpeechVolume(InterfaceElement*, float) {}
    static void OnScrollMusicVolume(InterfaceElement*, float) {}
    static void OnScrollUIVolume(InterfaceElement*, float) {}
    static void OnScrollButtonReleasedSFXVolume(InterfaceElement*) {}
    static void OnScrollButtonReleasedSpeechVolume(InterfaceElement*) {}
    static void OnScrollButtonReleasedMusicVolume(InterfaceElement*) {}
    static void OnScrollButtonReleasedUIVolume(InterfaceElement*) {}

    static OptionsScreenSupport* ms_screen;
    // The main display's video memory in MiB, taken when a screen loads.
    static int ms_videoMemoryMiB;
    // Where it comes from (bytes); tests replace it.
    static unsigned int (*s_videoMemoryBytes)();

    bool IsInGame() const { return m_inGame; }
    // Whether the screen found what it needs to work ("m_btnAccept").
    bool IsBound() const { return m_bound; }
    ControlsFrame* GetControlsFrame() const;
    // The working copies and the video options in force.
    ProfileAudioOptions& WorkingAudio();
    ProfileVideoOptions& WorkingVideo();
    ProfileGameplayOptions& WorkingGameplay();
    ProfileFXOptions& WorkingFX();
    ProfileUIOptions& WorkingUI();
    const ProfileVideoOptions& VideoInForce() const;
    // The FX frames' names in file order.
    std::vector<std::string> FXFrameNames() const;

protected:
    bool m_inGame = false;

private:
    // The profile's audio, video, gameplay, FX and interface options into the working copies.
    void TakeWorkingCopies();

    struct Data;
    std::unique_ptr<Data> m_data;
    bool m_bound = false;
};

class FEGameOptions : public OptionsScreenSupport {
public:
    explicit FEGameOptions(const char* name);
    ~FEGameOptions() override;
    void OnActivate(bool activate) override { OptionsScreenSupport::OnActivate(activate); }
    void OnLoad(LuaConfig& config) override { OptionsScreenSupport::OnLoad(config); }
    void OnPostLoad() override { OptionsScreenSupport::OnPostLoad(); }

    static FEGameOptions* ms_FEOptionsScreen;
};

class InGameOptions : public OptionsScreenSupport {
public:
    explicit InGameOptions(const char* name);
    ~InGameOptions() override;
    // After the base: the profile's interface options take the anchors as the game has them.
    void OnActivate(bool activate) override;
    void OnLoad(LuaConfig& config) override { OptionsScreenSupport::OnLoad(config); }
    void OnPostLoad() override { OptionsScreenSupport::OnPostLoad(); }

    static InGameOptions* ms_screen;
};

}  // namespace UI
