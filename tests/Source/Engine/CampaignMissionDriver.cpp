// Plays a mission of a campaign headless, at the fixed step, as the program's command line starts
// one (-startingLevel=LEVEL -setCampaign=CAMPAIGN): the campaign opened on a fresh profile, its
// mission chosen, the game started with the campaign's pre-load step, the mission script running.
//
//   campaign_mission_driver DATA CAMPAIGN LEVEL SECONDS [--next SECONDS2 [--lose NAME]]
//                           [--save-at T | --restore FILE]
//
// DATA is the data folder served as "Data:"; the working folder holds the profiles folder
// "Profiles" with the profile "Driver" (made when missing, opened when there), whose folder is
// "player:", under which the campaign keeps its state folder (its saves and fleet files). Every
// tick prints "T tick digest", the state digest after it; "OVER tick won|lost" follows the tick at
// which the mission ended. --save-at T saves the game through the campaign (Campaign::SaveGame,
// into its state folder) after the tick that ends second T and prints "SAVED path" of the file
// written, then "C ..." (the campaign's state, below); --restore FILE loads such a save, as the
// program loads a save, prints "C ..." and plays on from it.
//
// --next SECONDS2 plays LEVEL (for at most SECONDS) until the campaign has left it after its win,
// each tick as "T1 tick digest" and its end as "OVER1 tick won|lost"; then, as the front end does
// after a won mission, the campaign continues with its next mission, which is played SECONDS2 with
// the lines above (--save-at counts in it). "START1 name=type ..." gives the player's squadrons
// after the first mission's first tick, "FLEET1 ..." when the first mission was left and
// "CARRIED ..." after the first tick of the next mission, each by name. --lose NAME has the first mission lose the squadron of
// that name: an order of the tick that begins its second 1 destroys its lead ship.
//
// "C mission N campaign NAME alias PATH max M complete K..." is the state a restored campaign
// depends on: the current mission, the campaign, where the alias "campaign" leads (below the
// working folder, in the file layer's upper case; "(none)" without the alias), the furthest mission
// the profile lets the player choose and the missions it marks complete. The last line gives each player's resource units and squadrons ("P player rus
// squadrons"). Exit status: 0 played, 1 the mission did not start, the save was refused or not
// written, or the first mission was not won and left; 2 bad arguments.
#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/LuaMainUI.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "tests/Source/Engine/CpuMatchGame.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

constexpr const wchar_t* kProfileName = L"Driver";

int Usage()
{
    std::fprintf(stderr, "usage: campaign_mission_driver DATA CAMPAIGN LEVEL SECONDS [--next SECONDS2 [--lose NAME]] "
                         "[--save-at T | --restore FILE]\n");
    return 2;
}

// The program asks for the game start through the application; here the mission starts below.
bool gStartAsked = false;
void AskStart() { gStartAsked = true; }

// The engine's form of a disk path.
std::string WindowsForm(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// The profile "Driver" under `folder`\Profiles made current, as the program opens the player's
// profile before any game: its folder becomes "player:". False when it cannot be made or opened.
bool OpenProfile(const std::string& folder)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    // The kit's own profile, which has no folder, is let go unsaved.
    profiles->SetCurrentProfile(nullptr);
    PlayerProfileMan::s_profilesFolder = WindowsForm(folder + "/Profiles");
    if (!profiles->Init())
        return false;
    if (!profiles->ProfileExists(kProfileName) && !profiles->ProfileCreate(kProfileName))
        return false;
    return profiles->SetCurrentProfile(kProfileName) && profiles->GetCurrentProfile() != nullptr;
}

// The campaign's mission as the command line starts it, or its save loaded.
class Mission : public SimKit::PlayedFixture {
public:
    Mission(const std::string& workFolder, const std::string& campaign, const std::string& level,
            const SimKit::SavedGame& save, const std::string& lose)
        : PlayedFixture(SimKit::FixturePerturbation(), 2), m_lose(lose)
    {
        Qv2Identify::Initialize();
        LuaLoadLevelLib::Install();
        // The interface's script functions join the registry as the application's Lua start-up
        // makes them: mission scripts lock the interface and show screens through them.
        LuaAppMainUILib::instance();
        LuaGameMainUILib::instance();
        if (!OpenProfile(workFolder)) {
            std::fprintf(stderr, "campaign_mission_driver: cannot open the profile under '%s'\n", workFolder.c_str());
            return;
        }
        if (save.any()) {
            start(*GameSettings::Instance()->getLevelDesc(false), save);
            return;
        }
        MD5Hash rules;
        if (GameRulesLibrary* library = GameRulesLibrary::Instance())
            library->GetDefaultRules(rules);
        GameSettings::Restart(rules, true);
        GameSettings::Instance()->addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
        CampaignMan::Instance()->SetCampaign(campaign);
        Campaign* running = Campaign::Instance();
        if (!running->IsOpen()) {
            std::fprintf(stderr, "campaign_mission_driver: no campaign '%s'\n", campaign.c_str());
            return;
        }
        running->setLevelName(level.c_str());
        running->ResumeCampaign();
        StartAsked(level);
    }
    ~Mission() override { Qv2Identify::Shutdown(); }

    // After a won mission the campaign has left: the game ended as the application ends it, then,
    // as the front end does after a won campaign mission, the campaign continues with the mission it
    // advanced to. False (with a line why) when there is none or it did not start.
    bool Next()
    {
        Campaign* running = Campaign::Instance();
        GameObj* game = GameObj::Instance();
        const bool won = game != nullptr && game->hasWon();
        if (game != nullptr)
            game->ExitGame();
        if (!won || running->getCurrentLevel() > running->getNumLevels()) {
            std::fprintf(stderr, "campaign_mission_driver: no next mission of '%s' (won %d, mission %d of %d)\n",
                         running->m_campaignName.c_str(), won ? 1 : 0, running->getCurrentLevel(),
                         running->getNumLevels());
            return false;
        }
        m_lose.clear();
        gStartAsked = false;
        running->ResumeCampaign();
        return StartAsked(running->GetCurrentLevel().level) && started() && GameObj::Instance() != nullptr;
    }

private:
    void Orders(int tick) override
    {
        if (m_lose.empty() || tick != CpuMatch::kTicksPerSecond)
            return;
        const Squadron* lost = SimKit::namedSquadron(m_lose.c_str());
        if (lost != nullptr && lost->getLeadShip() != nullptr)
            lost->getLeadShip()->kill();
    }

    // As the application's game start on the campaign's request: the pre-load step chooses the
    // mission's level.
    bool StartAsked(const std::string& level)
    {
        const std::string campaign = Campaign::Instance()->m_campaignName;
        if (!gStartAsked) {
            std::fprintf(stderr, "campaign_mission_driver: the campaign '%s' asked for no start of '%s'\n",
                         campaign.c_str(), level.c_str());
            return false;
        }
        GameObj::OnPreLoad();
        const LevelDesc* desc = GameSettings::Instance()->getLevelDesc(false);
        if (desc == nullptr) {
            std::fprintf(stderr, "campaign_mission_driver: the campaign '%s' chose no level for '%s'\n",
                         campaign.c_str(), level.c_str());
            return false;
        }
        start(LevelDesc(*desc));
        return true;
    }

    // The squadron the first mission loses; empty once it is over.
    std::string m_lose;
};

// The save file below `folder`: the campaign names a new save itself, in its state folder.
std::string SaveBelow(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sav")
            return entry.path().string();
    }
    return "";
}

// The local player's squadrons, awake and asleep, as "name=type" in name order.
std::string FleetLine()
{
    const Player* player = universe != nullptr ? universe->getPlayer(0) : nullptr;
    if (player == nullptr)
        return "";
    std::multimap<std::string, std::string> byName;
    for (const SquadronList* list : {&player->m_ownedSquadrons, &player->m_sleepingSquadrons}) {
        for (const Squadron* squadron : *list) {
            const char* type = Qv2Identify::GetEntStaticName(squadron->getShipTypeId());
            byName.emplace(squadron->m_name, type != nullptr ? type : "?");
        }
    }
    std::string line;
    for (const auto& [name, type] : byName)
        line += " " + name + "=" + type;
    return line;
}

// What a restored campaign depends on: "C mission N campaign NAME alias PATH max M complete K...".
void PrintCampaignState(const std::string& workFolder)
{
    Campaign* running = Campaign::Instance();
    char path[PATH_MAX] = "campaign:";
    std::string alias = "(none)";
    bool aliased = false;
    for (const FilePath::SourceInfo& source : FilePath::GetSourceTable())
        aliased = aliased || source.sourceName == "campaignstate";
    if (aliased && FilePath::ConvertFromAlias(path, SM_Read, false)) {
        // The file layer gives the path in upper case.
        const auto upper = [](std::string text) {
            for (char& c : text)
                c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return text;
        };
        alias = upper(path);
        const std::string below = upper(workFolder + "/");
        if (alias.compare(0, below.size(), below) == 0)
            alias = alias.substr(below.size());
    }
    std::string complete;
    unsigned int reached = 0;
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr) {
        reached = profile->GetMaxMission(running->m_campaignName.c_str());
        for (int mission = 1; mission <= running->getNumLevels(); ++mission) {
            if (profile->GetMissionComplete(running->m_campaignName.c_str(), static_cast<unsigned int>(mission)))
                complete += " " + std::to_string(mission);
        }
    }
    std::printf("C mission %d campaign %s alias %s max %u complete%s\n", running->getCurrentLevel(),
                running->m_campaignName.c_str(), alias.c_str(), reached, complete.c_str());
}

// Plays the mission (and with `nextSeconds` the campaign's next one) as the header says; the exit
// status.
int Play(const std::string& workFolder, const std::string& campaign, const std::string& level, int seconds,
         int nextSeconds, int saveAt, const std::string& lose, const SimKit::SavedGame& save,
         SimKit::Diagnostics& diagnostics)
{
    const auto report = [&diagnostics] { CpuMatch::Report(diagnostics); };
    Mission mission(workFolder, campaign, level, save, lose);
    if (!mission.started() || GameObj::Instance() == nullptr) {
        report();
        if (save.any())
            std::fprintf(stderr, "campaign_mission_driver: %s\n", SimKit::loadRefusal().c_str());
        else
            std::fprintf(stderr, "campaign_mission_driver: the mission '%s' did not start\n", level.c_str());
        return 1;
    }
    if (nextSeconds > 0) {
        // The first mission, until the campaign has left it.
        bool over = false;
        bool left = false;
        for (int tick = 0; tick < seconds * CpuMatch::kTicksPerSecond && !left; ++tick) {
            std::printf("T1 %d %016" PRIx64 "\n", tick, mission.step(tick));
            report();
            if (tick == 0)
                std::printf("START1%s\n", FleetLine().c_str());
            const GameObj* game = GameObj::Instance();
            if (!over && game != nullptr && game->isGameOver()) {
                over = true;
                std::printf("OVER1 %d %s\n", tick, game->hasWon() ? "won" : "lost");
            }
            left = game != nullptr && game->getState() == GameObj::State_Leaving;
        }
        if (!left) {
            std::fprintf(stderr, "campaign_mission_driver: the mission '%s' was not left within %d s\n", level.c_str(),
                         seconds);
            return 1;
        }
        std::printf("FLEET1%s\n", FleetLine().c_str());
        const bool next = mission.Next();
        report();
        if (!next)
            return 1;
        seconds = nextSeconds;
    }
    if (save.any())
        PrintCampaignState(workFolder);
    int status = 0;
    const int first = save.any() ? static_cast<int>(universe->m_frameCount) : 0;
    bool over = GameObj::Instance()->isGameOver();
    for (int tick = first; tick < first + seconds * CpuMatch::kTicksPerSecond; ++tick) {
        const uint64_t digest = mission.step(tick);
        std::printf("T %d %016" PRIx64 "\n", tick, digest);
        report();
        if (nextSeconds > 0 && tick == 0)
            std::printf("CARRIED%s\n", FleetLine().c_str());
        if (!over && GameObj::Instance() != nullptr && GameObj::Instance()->isGameOver()) {
            over = true;
            std::printf("OVER %d %s\n", tick, GameObj::Instance()->hasWon() ? "won" : "lost");
        }
        if (saveAt > 0 && tick + 1 == saveAt * CpuMatch::kTicksPerSecond) {
            const bool saved = Campaign::Instance()->SaveGame("mission.sav", L"Mission", true);
            const std::string path = SaveBelow(workFolder);
            std::printf("SAVED %s\n", saved && !path.empty() ? path.c_str() : "(none)");
            PrintCampaignState(workFolder);
            status = saved && !path.empty() ? status : 1;
        }
    }
    for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(p));
        std::printf("P %u %d %zu\n", p, player->getNumResourceUnits(), player->m_ownedSquadrons.size());
    }
    return status;
}

}  // namespace

namespace {

int CampaignMissionDriverMain(int argc, char** argv)
{
    if (argc < 5 || (argc - 5) % 2 != 0)
        return Usage();
    const std::string dataDir = argv[1];
    const std::string campaign = argv[2];
    const std::string level = argv[3];
    int seconds = std::atoi(argv[4]);
    int saveAt = 0;
    int nextSeconds = 0;
    std::string restorePath;
    std::string lose;
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--save-at")
            saveAt = std::atoi(argv[i + 1]);
        else if (option == "--restore")
            restorePath = argv[i + 1];
        else if (option == "--next" && std::atoi(argv[i + 1]) > 0)
            nextSeconds = std::atoi(argv[i + 1]);
        else if (option == "--lose")
            lose = argv[i + 1];
        else
            return Usage();
    }
    if (seconds <= 0 || saveAt < 0 || (saveAt > 0 && !restorePath.empty()) || (nextSeconds > 0 && !restorePath.empty()) ||
        (!lose.empty() && nextSeconds == 0))
        return Usage();

    char here[PATH_MAX];
    const std::string workFolder = getcwd(here, sizeof(here)) != nullptr ? here : ".";
    if (!CpuMatch::MountData(dataDir)) {
        std::fprintf(stderr, "campaign_mission_driver: cannot serve '%s'\n", dataDir.c_str());
        return 1;
    }
    GameRulesLibrary::Startup();
    CampaignMan::Initialize();
    Campaign::s_requestStart = &AskStart;
    SimKit::SavedGame save;
    if (!restorePath.empty())
        save = SimKit::SavedGame::gameFile(restorePath[0] == '/' ? restorePath : workFolder + "/" + restorePath);

    SimKit::Diagnostics diagnostics;
    const int status = Play(workFolder, campaign, level, seconds, nextSeconds, saveAt, lose, save, diagnostics);
    CampaignMan::Shutdown();
    PlayerProfileMan::Shutdown();
    CpuMatch::UnmountData();
    return status;
}

}  // namespace

int main(int argc, char** argv) { return SimKit::finishOutput("campaign_mission_driver", CampaignMissionDriverMain(argc, argv)); }
