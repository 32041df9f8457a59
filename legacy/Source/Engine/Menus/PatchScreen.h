// The game update screens, "PatchScreen" and "PatchInfoDialog". No update service is connected in
// this program: the update screen loads its elements and its fifteen messages, lets the player go
// back to the main menu and only asks its question on apply; the download, cancel and
// extra-information buttons do nothing. The message numbers (`LM_` in the screen's description)
// are what a service would drive it by. Game thread only.
#pragma once

#include <memory>
#include <string>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class InterfaceElement;

// The update screen's message numbers, set in its description before the file is read; message k
// of "LocalizedMessages" is the text for number k.
struct PatchMessageNumber {
    const char* name;
    int value;
};
extern const PatchMessageNumber kPatchMessageNumbers[15];
constexpr int kPatchUnavailable = 3;

class PatchScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "PatchScreen";
    static constexpr int kMessageCount = 15;

    explicit PatchScreen(const char* name);
    ~PatchScreen() override;

    void Update(unsigned int milliseconds) override;
    void OnActivate(bool activate) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    // The update check's answer (whatever it says): nothing to apply, only the way back shown.
    virtual void OnPatchCheckComplete(bool found, bool mandatory, const char* version, int size, const char* url);

    // Message `number` (1 to 15); empty outside them.
    const std::wstring& Message(int number) const;
    int State() const;
    const std::string& NextScreenName() const;
    int ExtraInfoFormatID() const;
    int ExtraInfoUnknownFormatID() const;
    size_t MirrorCount() const;

    static void OnCancelClicked(InterfaceElement* element);
    static void OnBackClicked(InterfaceElement* element);
    static void OnApplyClicked(InterfaceElement* element);
    static void OnApplyClicked_Yes(InterfaceElement* element);
    static void OnDownloadClicked(InterfaceElement* element);
    static void OnExtraInfoClicked(InterfaceElement* element);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// The answer No to "ApplyUpdate".
void OnPatchApply_No(InterfaceElement* element);

class PatchInfoDialog : public NewUIScreen {
public:
    static constexpr const char* NAME = "PatchInfoDialog";
    static PatchInfoDialog* ms_screen;

    explicit PatchInfoDialog(const char* name);
    ~PatchInfoDialog() override;

    void OnPostLoad() override;

    InterfaceElement* Title() const { return m_lblTitle; }
    InterfaceElement* Description() const { return m_lblDescription; }
    InterfaceElement* DialogRoot() const { return m_frmDialogRoot; }

private:
    InterfaceElement* m_lblTitle = nullptr;
    InterfaceElement* m_lblDescription = nullptr;
    InterfaceElement* m_frmDialogRoot = nullptr;
};

}  // namespace UI
