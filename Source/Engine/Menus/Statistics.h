// The statistics screen shown after a skirmish or a multiplayer game, "Stats": the players of the
// last game with their names, badges and colours, one tab of statistics at a time (a row per
// player, a column per statistic), the level name, the game's length and a victory or defeat
// subtitle. Every activation writes the statistics of every player to a ".stats" file in the
// player's folder and raises the end-of-match telemetry. Which screen Back leads to is set by the
// kind of game that ended (`SetLastGameRubric`). The values come from the statistics facade
// (StatLogging); a few composite scores weigh them with multipliers read from
// "data:ui/newui/stats.lua". Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"

class LuaConfig;
class Lobby;
class StatLogging;

namespace UI {

class GameSetup;

class Statistics : public NewUIScreen {
public:
    enum LastGameRubric {
        LGR_Skirmish = 0,
        LGR_Campaign = 1,
        LGR_LanGame = 2,
        LGR_SteamLobbyGame = 3,
        LGR_DirectGame = 4,
    };

    // One statistic of a tab: its column, the statistic id (a row of the statistics table) and
    // the wide format its value fills.
    struct Stat {
        enum Kind { PlayerStat = 0 };
        Kind kind = PlayerStat;
        std::wstring title;
        std::wstring helpTip;
        std::string name;
        std::string stat;
        std::wstring format;
        int position = 0;
    };

    struct StatsTab {
        std::wstring title;
        std::vector<Stat> stats;
    };

    // The composite scores' weights, zero until read; a read that stops early keeps the values
    // of the keys not reached.
    struct Multipliers {
        float shipBuiltRU = 0.0f;
        float shipsCapturedRU = 0.0f;
        float shipsDestroyedRU = 0.0f;
        float shipsLostRU = 0.0f;
        float resourcesHarvestedRU = 0.0f;
        float resourcesSpentRU = 0.0f;
        float collectorsBuiltRU = 0.0f;
        float refineriesRU = 0.0f;
        float buildShipsRU = 0.0f;
        float subsystemsRU = 0.0f;
        float researchRU = 0.0f;
        float tributeDonatedRU = 0.0f;
        float tributeReceivedRU = 0.0f;
        float deathTimeLoserSec = 0.0f;
        float deathTimeWinnerSec = 0.0f;
    };

    struct StatsImpl {
        static Statistics* ms_screen;
        static Multipliers ms_multipliers;
        static constexpr const char* kMultipliersFile = "data:ui/newui/stats.lua";
        static constexpr int kMaxPlayerSlots = 8;

        // Reads the multipliers in their fixed order, stopping at the first missing key (traced).
        static void LoadMultipliers(const char* file = kMultipliersFile);

        // Slot i shows the logger's i-th player; the rest are hidden.
        void InitStatPlayers();
        StatsTab LoadStatsTab(LuaConfig& config);
        void SetTab(const StatsTab& tab);
        // Writes the statistic of the player into the label; false (the label untouched) when
        // the id names no statistic.
        bool SetStat(InterfaceElement* label, unsigned int player, const std::string& id, const std::wstring& format);
        void ClearAllStats();
        void SetGlobalStats();
        // The victory or defeat subtitle of the game that ended, as this edition's screen shows it.
        void ShowResult();
        // Whether the game that ended was won, where the application tells it (null: defeat).
        static bool (*ms_gameWon)();
        void DumpStats();
        // The statistics file's name part for the level: false when none can be written for it.
        static bool FileLevelName(std::string& level);
        // The name the statistics file gives a race (null: none).
        static const char* RaceName(int32_t race);
        // After each activation's file: this edition's end-of-match report.
        static void ReportMatchEnd();
        // Where Back leads, as far as the edition's screens differ: the setup screen (loaded when
        // needed), its kind of the last game, and the lobby screen after a LAN or Steam game.
        static GameSetup* SetupScreen();
        static void SetLastGameKind(GameSetup& setup, int kind);
        void ReturnToLobby(Lobby& lobby, bool lan);
        // The statistics file's name for the level and the local time: "player:Stats/..." (empty
        // when the level name is no plain file name: traced, nothing written).
        static std::string StatsFileName(const std::wstring& levelName, bool haveTime, int month, int day, int year,
                                         int hour, int minute, int second);
        // One entry of a player's tab table: a number, the time of death as text, or nothing for
        // an id that names no statistic.
        void WriteStat(LuaConfig& config, unsigned int player, const std::string& id);

        static void OnBackClicked(InterfaceElement* element);
        static void OnTabButton(InterfaceElement* element);
        static void OnReplayClicked(InterfaceElement* element);
        static void OnSaveRecordingClicked(InterfaceElement* element);
        static void OnMainMenuClicked(InterfaceElement* element);
        static void OnNewGameClicked(InterfaceElement* element);

        Statistics* screen = nullptr;
        const StatLogging* logger = nullptr;
        int statCount = 0;
        int playerCount = 0;
        InterfaceElement* frameStats = nullptr;
        InterfaceElement* framePlayers = nullptr;
        InterfaceElement* lblStat = nullptr;
        InterfaceElement* lblStatTitle = nullptr;
        InterfaceElement* statTitlesParentFrame = nullptr;
        InterfaceElement* framePlayerInfoToClone = nullptr;
        InterfaceElement* frameStatSlotToClone = nullptr;
        InterfaceElement* frameTabButtons = nullptr;
        InterfaceElement* btnTabButtonToClone = nullptr;
        InterfaceElement* txtLblSUBTITLE = nullptr;
        InterfaceElement* lblSubtitleVictory = nullptr;
        InterfaceElement* lblSubtitleDefeat = nullptr;
        InterfaceElement* lblLevelName = nullptr;
        InterfaceElement* lblTotalTime = nullptr;
        InterfaceElement* btnBack = nullptr;
        InterfaceElement* btnReplay = nullptr;
        InterfaceElement* btnSaveRecorded = nullptr;
        InterfaceElement* btnMainMenu = nullptr;
        InterfaceElement* btnNewGame = nullptr;
        InterfaceElement* frameSteam = nullptr;
        std::wstring noTimeKilledText;
        std::wstring victoryText;
        std::wstring defeatText;
        std::string onMPDone;
        std::string onSPSkirmishDone;
        std::wstring levelNameFormat;
        std::wstring timeFormat;
        std::vector<InterfaceElement*> playerSlots;
        std::vector<std::vector<InterfaceElement*>> statLabels;
        std::vector<InterfaceElement*> titleLabels;
        std::vector<InterfaceElement*> tabButtons;
        std::vector<StatsTab> tabs;
        // The file the last activation wrote (empty when none).
        std::string lastFile;
    };

    explicit Statistics(const char* name);
    ~Statistics() override;

    void Update(unsigned int ms) override;
    void OnActivate(bool activate) override;
    void OnPreLoad(LuaConfig&) override {}
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    void SetLastGameRubric(LastGameRubric rubric);
    // -1 until a rubric is set.
    int GetLastGameRubric() const { return m_lastGameRubric; }

    StatsImpl& Impl() { return *m_impl; }

private:
    std::unique_ptr<StatsImpl> m_impl;
    int m_lastGameRubric = -1;
};

}  // namespace UI
