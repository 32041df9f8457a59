// The dialog "CreateGameScreen" shown before a multiplayer game is hosted or joined. Hosting: the
// player names the game, chooses its rules and may protect it with a password typed twice.
// Joining: it shows the game's name (and rules, when known) and asks for the password. Its opener
// gives an accept callback and the screen to return to on cancel; on accept the dialog calls the
// callbacks and closes, and the opener reads the name, password and rules through the getters.
#pragma once

#include <memory>
#include <string>

#include "Source/UserInterface/NewUIScreen.h"

class MD5Hash;

namespace UI {

class InterfaceElement;

class CreateGameScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "CreateGameScreen";
    typedef void (*AcceptHandler)(InterfaceElement*);

    explicit CreateGameScreen(const char* name);
    ~CreateGameScreen() override;

    void Update(unsigned int ms) override;
    void OnActivate(bool activate) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    // The loaded dialog, or null.
    static CreateGameScreen* Find();
    // Opens the loaded dialog to host: `gameName` proposed (may be null), the rules to choose,
    // the password off. Nothing without the dialog.
    static void ShowCreate(const wchar_t* gameName, AcceptHandler onAccept, const char* previousScreen);
    // Opens the loaded dialog to join the named game: only the password may be typed; the rules
    // row shows only for a non-empty `gameType`. Nothing without the dialog.
    static void ShowJoin(const wchar_t* gameName, const wchar_t* gameType, AcceptHandler onAccept,
                         const char* previousScreen);

    // Forgets every accept callback (openers do this first in their accept).
    void DisconnectSlots();
    std::wstring GetGameName() const;
    std::wstring GetPassword() const;
    // The display name of the chosen rules; empty when none is chosen.
    std::wstring GetGameRules() const;
    bool IsCreateMode() const;
    const std::string& ReturnScreen() const;

    // Fills the rules list with every multiplayer rule set, the first one chosen.
    void PopulateGameRules();
    void AddGameRules(const MD5Hash& rules);

    static void OnUsePassClicked(InterfaceElement* button);
    static void OnAcceptClicked(InterfaceElement* button);
    static void OnCancelClicked(InterfaceElement* button);
    static void OnGameTypeInfoClicked(InterfaceElement* button);

    // Whether two passwords are the same, letter case aside.
    static bool SamePassword(const std::wstring& a, const std::wstring& b);

private:
    struct State;
    void Open(bool create, AcceptHandler onAccept, const char* previousScreen);
    void Accept();
    void Cancel();

    std::unique_ptr<State> m_state;
};

}  // namespace UI
