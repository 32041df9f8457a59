// Plays a mission of a campaign headless, at the fixed step, as the program's command line starts
// one (-startingLevel=LEVEL -setCampaign=CAMPAIGN): the campaign opened on a fresh profile, its
// mission chosen, the game started with the campaign's pre-load step, the mission script running.
//
//   campaign_mission_driver DATA CAMPAIGN LEVEL SECONDS [--save-at T | --restore FILE]
//
// DATA is the data folder served as "Data:"; the working folder is served as the profile folder
// "player:", under which the campaign keeps its state folder (its saves and fleet files). Every
// tick prints "T tick digest", the state digest after it; "OVER tick won|lost" follows the tick at
// which the mission ended. --save-at T saves the game through the campaign (Campaign::SaveGame,
// into its state folder) after the tick that ends second T and prints "SAVED path" of the file
// written; --restore FILE loads such a save, as the program loads a save, and plays on from it. The last
// line gives each player's resource units and squadrons ("P player rus squadrons"). Exit status:
// 0 played, 1 the mission did not start or the save was refused or not written, 2 bad arguments.
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/Engine/CpuMatchGame.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: campaign_mission_driver DATA CAMPAIGN LEVEL SECONDS [--save-at T | --restore FILE]\n");
    return 2;
}

// The program asks for the game start through the application; here the mission starts below.
bool gStartAsked = false;
void AskStart() { gStartAsked = true; }

// The campaign's mission as the command line starts it, or its save loaded.
class Mission : public SimKit::PlayedFixture {
public:
    Mission(const std::string& campaign, const std::string& level, const SimKit::SavedGame& save)
        : PlayedFixture(SimKit::FixturePerturbation(), 2)
    {
        Qv2Identify::Initialize();
        LuaLoadLevelLib::Install();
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
        if (!gStartAsked) {
            std::fprintf(stderr, "campaign_mission_driver: the campaign '%s' asked for no start of '%s'\n",
                         campaign.c_str(), level.c_str());
            return;
        }
        // As the application's game start: the pre-load step chooses the mission's level.
        GameObj::OnPreLoad();
        const LevelDesc* desc = GameSettings::Instance()->getLevelDesc(false);
        if (desc == nullptr) {
            std::fprintf(stderr, "campaign_mission_driver: the campaign '%s' chose no level for '%s'\n",
                         campaign.c_str(), level.c_str());
            return;
        }
        start(LevelDesc(*desc));
    }
    ~Mission() override { Qv2Identify::Shutdown(); }

private:
    void Orders(int) override {}
};

// Serves `folder` as "player:", as the application serves the profile folder.
bool ServePlayerFolder(std::string folder)
{
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    return FilePath::AddAlias("player", "profile", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
}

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || (argc - 5) % 2 != 0)
        return Usage();
    const std::string dataDir = argv[1];
    const std::string campaign = argv[2];
    const std::string level = argv[3];
    const int seconds = std::atoi(argv[4]);
    int saveAt = 0;
    std::string restorePath;
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--save-at")
            saveAt = std::atoi(argv[i + 1]);
        else if (option == "--restore")
            restorePath = argv[i + 1];
        else
            return Usage();
    }
    if (seconds <= 0 || saveAt < 0 || (saveAt > 0 && !restorePath.empty()))
        return Usage();

    char here[PATH_MAX];
    const std::string workFolder = getcwd(here, sizeof(here)) != nullptr ? here : ".";
    if (!CpuMatch::MountData(dataDir) || !ServePlayerFolder(workFolder)) {
        std::fprintf(stderr, "campaign_mission_driver: cannot serve '%s' and '%s'\n", dataDir.c_str(), workFolder.c_str());
        return 1;
    }
    GameRulesLibrary::Startup();
    CampaignMan::Initialize();
    Campaign::s_requestStart = &AskStart;
    SimKit::SavedGame save;
    if (!restorePath.empty())
        save = SimKit::SavedGame::gameFile(restorePath[0] == '/' ? restorePath : workFolder + "/" + restorePath);

    int status = 0;
    SimKit::Diagnostics diagnostics;
    const auto report = [&diagnostics] { CpuMatch::Report(diagnostics); };
    {
        Mission mission(campaign, level, save);
        if (!mission.started() || GameObj::Instance() == nullptr) {
            report();
            if (save.any())
                std::fprintf(stderr, "campaign_mission_driver: %s\n", SimKit::loadRefusal().c_str());
            else
                std::fprintf(stderr, "campaign_mission_driver: the mission '%s' did not start\n", level.c_str());
            CampaignMan::Shutdown();
            return 1;
        }
        const int first = save.any() ? static_cast<int>(universe->m_frameCount) : 0;
        bool over = GameObj::Instance()->isGameOver();
        for (int tick = first; tick < first + seconds * CpuMatch::kTicksPerSecond; ++tick) {
            const uint64_t digest = mission.step(tick);
            std::printf("T %d %016" PRIx64 "\n", tick, digest);
            report();
            if (!over && GameObj::Instance() != nullptr && GameObj::Instance()->isGameOver()) {
                over = true;
                std::printf("OVER %d %s\n", tick, GameObj::Instance()->hasWon() ? "won" : "lost");
            }
            if (saveAt > 0 && tick + 1 == saveAt * CpuMatch::kTicksPerSecond) {
                const bool saved = Campaign::Instance()->SaveGame("mission.sav", L"Mission", true);
                const std::string path = SaveBelow(workFolder);
                std::printf("SAVED %s\n", saved && !path.empty() ? path.c_str() : "(none)");
                status = saved && !path.empty() ? status : 1;
            }
        }
        for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
            const Player* player = universe->getPlayer(static_cast<int32_t>(p));
            std::printf("P %u %d %zu\n", p, player->getNumResourceUnits(), player->m_ownedSquadrons.size());
        }
    }
    CampaignMan::Shutdown();
    CpuMatch::UnmountData();
    return status;
}
