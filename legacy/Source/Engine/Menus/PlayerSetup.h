// The player setup screen, "PlayerSetup": the team colour, stripe colour, badge and chat name of
// the local player, or the colours and badge of one computer slot of the game setup screen. The
// colours are edited in hue (0-1535), saturation and value (0-255) on a colour picker (hue from
// left to right, saturation from bottom to top) and a grey scale (value from bottom to top); the
// choices reach the profile on accept. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Menus/PlayerSetupHSV.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class PlayerProfile;

namespace UI {

class InterfaceElement;
class RadioButton;

class PlayerSetup : public NewUIScreen {
public:
    static constexpr const char* NAME = "PlayerSetup";
    static constexpr int kSwatches = 16;

    explicit PlayerSetup(const char* name);
    ~PlayerSetup() override;

    void OnPostLoad() override;
    void OnActivate(bool activate) override;
    void OnFocus(bool) override {}

    // The local player (CPU index -1, restore-defaults shown) or a computer slot (hidden); the
    // current profile's colours, badge and swatches for that player.
    void SetPlayerToSetup(bool human, int cpuIndex);
    void SetTeamColorHSV(int hue, int saturation, int value, bool apply);
    void SetStripeColorHSV(int hue, int saturation, int value, bool apply);
    void SetStripeEdit(bool stripe);
    void EnableChatNameTextInput(bool enable);
    void SetEmblemFileName(const char* path);
    void SetCPUName(const std::wstring& name);
    void SetTeamColor(uint32_t colour);
    // The team colour by its three channels, as the emblem screen reads and sets it.
    void SetTeamColor(int r, int g, int b);
    void GetTeamColor(int& r, int& g, int& b) const;
    void SetStripeColor(uint32_t colour);
    void SwapColors();
    // Colours as 32-bit values, red in the low byte, alpha in the high one.
    uint32_t GetTeamColor() const { return m_teamColour; }
    uint32_t GetStripeColor() const { return m_stripeColour; }
    void LoadColorsFromProfile(PlayerProfile* profile);
    // False for an empty chat name or one of spaces only.
    bool ValidateChatName() const;
    void CommitValues();
    void CancelValues();
    void RestoreDefaults();

    int Hue() const { return m_hue; }
    int Saturation() const { return m_saturation; }
    int Value() const { return m_value; }
    bool StripeEdit() const { return m_stripeEdit; }
    int CPUIndex() const { return m_cpuIndex; }
    const std::string& EmblemFileName() const { return m_emblemFileName; }
    const std::string& Emblem() const { return m_emblemFileName; }
    std::wstring ChatName() const;
    void SetChatName(const std::wstring& name);

    static PlayerSetup* Find();
    static void OnColorPickerPressed(InterfaceElement* picker, int x, int y, unsigned int buttons);
    static void OnColorPicker(InterfaceElement* picker, int x, int y, unsigned int buttons);
    static void OnGreyScalePressed(InterfaceElement* greyScale, int x, int y, unsigned int buttons);
    static void OnGreyScale(InterfaceElement* greyScale, int x, int y, unsigned int buttons);
    static void OnRestoreDefaultsClicked(InterfaceElement* button);
    static void OnClickBase(InterfaceElement* button);
    static void OnClickStripe(InterfaceElement* button);
    static void OnDoubleClickSwap(InterfaceElement* button, int x, int y, unsigned int buttons);
    static void OnAccept(InterfaceElement* button);
    static void OnAcceptChatNameWarning(InterfaceElement* button);
    static void OnCancel(InterfaceElement* button);
    static void OnClickSaveSwatch(InterfaceElement* button);
    static void OnClickSwatch(InterfaceElement* button);

private:
    void ApplyHSV(int hue, int saturation, int value, bool apply, bool stripe);
    void CommitAndClose();

    InterfaceElement* m_colorPicker = nullptr;
    InterfaceElement* m_greyScale = nullptr;
    InterfaceElement* m_shipTeamColor = nullptr;
    InterfaceElement* m_shipStripeColor = nullptr;
    InterfaceElement* m_vShipTeamColor = nullptr;
    InterfaceElement* m_vShipStripeColor = nullptr;
    RadioButton* m_teamColorButton = nullptr;
    RadioButton* m_stripeColorButton = nullptr;
    InterfaceElement* m_emblemBack = nullptr;
    InterfaceElement* m_emblemStripes = nullptr;
    InterfaceElement* m_emblems[4] = {};
    InterfaceElement* m_swatches = nullptr;
    InterfaceElement* m_chatName = nullptr;
    InterfaceElement* m_restoreDefaults = nullptr;
    int m_hue = 0;
    int m_saturation = 0;
    int m_value = 0;
    bool m_stripeEdit = false;
    bool m_pickerPressed = false;
    bool m_greyScalePressed = false;
    int m_cpuIndex = -1;
    std::string m_emblemFileName;
    uint32_t m_teamColour = 0xFFFFFFFFu;
    uint32_t m_stripeColour = 0xFFFFFFFFu;
    uint32_t m_swatchColours[kSwatches] = {};
    bool m_chatNameEnabled = true;
    std::wstring m_cpuName;
};

}  // namespace UI
