// The player setup screen, "PlayerSetup": how one player looks in a match (team colour, stripe
// colour, emblem and, for the local player, the chat name). It edits the local player's entries of
// the current profile or one computer slot's. The colour editor works in an integer HSV space (hue
// 0-1535 in six sectors of 256, saturation and value 0-255): a hue and saturation field with a
// value bar, sixteen swatches the player can store and four race presets. Changes reach the profile
// on accept (everything) or on cancel (the swatches only). Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Menus/PlayerSetupHSV.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class PlayerProfile;

namespace UI {

class NewButton;

// One race preset: team colour, stripe colour and emblem.
struct RacePreset {
    const char* button;
    RGB team;
    RGB stripe;
    const char* emblem;
};
extern const RacePreset kRacePresets[4];

class PlayerSetup : public NewUIScreen {
public:
    static constexpr const char* NAME = "PlayerSetup";
    static constexpr int kSwatches = 16;
    static constexpr const char* kFallbackEmblem = "DATA:badges/Aldessan.tga";

    explicit PlayerSetup(const char* name);
    ~PlayerSetup() override;

    void OnActivate(bool activate) override;
    void OnPostLoad() override;

    // -1 edits the local player; otherwise the computer slot `slot`.
    void SetPlayerToSetup(bool local, int slot);
    void EnableChatNameTextInput(bool enable);
    void SetCPUName(const wchar_t* name);

    void SetTeamColor(int r, int g, int b);
    void SetStripeColor(int r, int g, int b);
    void SetTeamColorHSV(int h, int s, int v, bool commit);
    void SetStripeColorHSV(int h, int s, int v, bool commit);
    void SwapColors();
    void SetStripeEdit(bool stripe);
    void GetTeamColor(int& r, int& g, int& b) const;
    void GetStripeColor(int& r, int& g, int& b) const;

    void SetEmblemFileName(const char* path);
    void LoadColorsFromProfile(PlayerProfile* profile);
    bool ValidateChatName() const;
    void CommitValues();
    void CancelValues();
    void RestoreDefaults();
    // A preset of kRacePresets: its colours and emblem.
    void ApplyPreset(int index);

    // The colour field's pointer (pixels relative to the field) and the value bar's, while a drag
    // runs; both commit to the colour being edited.
    void PickAt(int x, int y);
    void PickValueAt(int y);
    void SaveSwatch(int index);
    void PickSwatch(int index);

    int Target() const { return m_target; }
    bool StripeEdit() const { return m_stripeEdit; }
    HSV Current() const { return m_current; }
    const std::string& Emblem() const { return m_emblem; }
    Color_4b Swatch(int index) const { return m_swatches[index]; }
    // The colour the cursors are drawn in: white on dark values, black otherwise.
    Color_4b CursorColour() const { return m_cursorColour; }
    std::wstring ChatName() const;

    static PlayerSetup* Find();

    // The colour field's and the value bar's mouse: press and release (window pixels) start and
    // end a drag, each move during it picks.
    static void OnColorPickerPressed(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnColorPicker(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnGreyScalePressed(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnGreyScale(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnRestoreDefaultsClicked(InterfaceElement* element);
    static void OnClickBase(InterfaceElement* element);
    static void OnClickStripe(InterfaceElement* element);
    static void OnDoubleClickSwap(InterfaceElement* element);
    static void OnAccept(InterfaceElement* element);
    static void OnCancel(InterfaceElement* element);
    static void OnPresetClicked(InterfaceElement* element);
    static void OnClickSaveSwatch(InterfaceElement* element);
    static void OnClickSwatch(InterfaceElement* element);

private:
    void ApplyHSV(int h, int s, int v, bool commit, bool stripe);
    void CommitColour(const Color_4b& colour, bool stripe);
    Size FieldSize() const;
    int BarHeight() const;

    bool m_stripeEdit = false;
    // While the left button is held on the colour field or the value bar.
    bool m_pickerDrag = false;
    bool m_valueDrag = false;
    bool m_reload = true;
    int m_target = -1;
    std::string m_emblem;
    HSV m_current;
    Color_4b m_team;
    Color_4b m_stripe;
    Color_4b m_swatches[kSwatches];
    Color_4b m_cursorColour;
    bool m_chatNameEnabled = true;
    std::wstring m_chatName;
};

}  // namespace UI
