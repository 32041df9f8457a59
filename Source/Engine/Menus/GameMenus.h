// The small screens a running game opens: the in-game menu with its button set chosen by the kind of
// game, the game-over notice, the rules list and the notice that a multiplayer player is lagging.
// Each is made by the menu factory under its class name. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameMenus_gameOver.h"
#include "Source/UserInterface/NewUIScreenManager.h"

class Player;

namespace UI {

class NewButton;
class NewTextLabel;
class NewListBox;

// What these screens ask of the running game; the game session installs the answers while a game
// object exists (none: no game-over menu is due, no player lags, no one may be kicked).
struct InGameQueries {
    bool (*gameOverMenuDue)() = nullptr;
    bool (*playerLagging)(uint64_t id) = nullptr;
    bool (*canKick)(uint64_t id) = nullptr;
    void (*dropPlayer)(uint64_t id) = nullptr;
};
extern InGameQueries g_inGameQueries;

// The in-game menu ("GameMenu"): one of eight button frames, moved into "frmButtonGroup", by the
// kind of game when it opens. While it is open the game's events are locked but for the exit (and
// the cancel and menu keys unless the campaign mission is lost).
class GameMenu : public NewUIScreen {
public:
    enum GameMenuType : int32_t {
        Campaign = 0,
        CampaignFailed = 1,
        PlayerVsCpu = 2,
        PlayerVsCpuFailed = 3,
        Multiplayer = 4,
        MultiplayerFailed = 5,
        Tutorial = 6,
        RecordedGame = 7,
        kTypeCount = 8
    };
    static const char* const kFrameNames[kTypeCount];

    explicit GameMenu(const char* name);
    ~GameMenu() override;
    void OnActivate(bool active) override;
    void OnPostLoad() override;

    // Shows one button set: the group loses its frames, the type's frame joins it, visible, and the
    // seven others are hidden.
    void SetGameMenuType(GameMenuType type);
    GameMenuType GetGameMenuType() const { return m_type; }
    // The type the kind of game asks for; false (reported fatally) for an unknown rules format.
    static bool ChooseType(GameMenuType& type);

    // The universe's pause state when the menu key opened the menu, restored when it closes.
    static bool ms_isGamePaused;

private:
    // Whether the universe's current player exists and is alive.
    static bool LocalPlayerAlive();

    InterfaceElement* m_btnLoad = nullptr;
    InterfaceElement* m_frames[kTypeCount] = {};
    InterfaceElement* m_frmButtonGroup = nullptr;
    GameMenuType m_type = Campaign;
    // Whether the in-game commands were already disabled, and the cursor visible, at the opening;
    // whether the opening went through (an unknown game type leaves everything as it was).
    bool m_commandsWereDisabled = false;
    bool m_cursorWasVisible = true;
    bool m_opened = false;
};

// The rules list ("RulesSelectScreen"): scrolled to its selected entry when it opens. The screen
// binds no list itself; whoever fills one binds it.
class RulesSelectScreen : public NewUIScreen {
public:
    explicit RulesSelectScreen(const char* name);
    ~RulesSelectScreen() override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig&) override {}
    void OnPostLoad() override {}
    void BindRulesList(NewListBox* list) { m_rulesList = list; }

    static RulesSelectScreen* ms_screen;

private:
    NewListBox* m_rulesList = nullptr;
};

// The notice that a player of a multiplayer game lags ("PlayerLaggingScreen"): names the player,
// offers to drop it when the local player may kick, and closes when the lag is over. A notice shows
// at the earliest 15 s after the screen was made and 15 s after the last report that came while
// one was shown; "btnNoMore" stops them for the rest of the game.
class PlayerLaggingScreen : public NewUIScreen {
public:
    static constexpr uint32_t kQuietMs = 15000;

    explicit PlayerLaggingScreen(const char* name);
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void Update(unsigned int ms) override;

    void ShowPlayerLagging(Player* player, uint64_t id);

    Player* LaggingPlayer() const { return m_player; }
    uint64_t LaggingId() const { return m_id; }
    bool NoMore() const { return m_noMore; }
    const std::wstring& MessageFormat() const { return m_format; }

    // The system's millisecond clock (timeGetTime); tests replace it.
    static uint32_t (*s_clock)();

    static void OnKickClicked(InterfaceElement* button);
    static void OnNoMoreClicked(InterfaceElement* button);

private:
    static PlayerLaggingScreen* Owner(InterfaceElement* element);

    Player* m_player = nullptr;
    uint64_t m_id = 0;
    bool m_noMore = false;
    uint32_t m_lastCheck = 0;
    std::wstring m_format;
    NewTextLabel* m_message = nullptr;
    NewButton* m_btnKick = nullptr;
    NewButton* m_btnNoMore = nullptr;
};

}  // namespace UI
