// Plays a level with every slot a computer player, headless, at the fixed step.
//
//   cpu_match_driver LEVEL SECONDS SEED [--save-at T[,T...] | --restore FILE] [--data DIR]
//                    [--noise N] [--trace LEVEL] [--record DIR | --playback DIR/playback/NAME]
//                    [--stats DIR] [--quick-save-at T]
//
// LEVEL is a level script file; its types, races and scripts come from DIR served as "Data:" (by
// default the folder above the level's "LevelData" folder). SEED is the computer players' seed
// (the option forceSeed). Every tick prints "T tick digest orders": the state digest after the
// tick and a running hash of the orders the computer players sent up to it; "L tick player n" when
// a player lost n squadrons in the tick, "E tick player" when it has none left, "I tick player ru"
// when a player was credited harvested resource units in the tick (their sum, to a thousandth).
// Slot 0 is handed to a computer player before the first tick (as the option autoAI does), the
// other slots are computer slots from the start. --save-at T writes the game after the tick that
// ends second T to "<level file name>.T.sav" in the working folder ("SAVED path"); a list of
// seconds and ranges ("1-120,300") saves at each. --restore FILE plays on from such a save; a save
// that is missing, empty or damaged is refused with one line naming the file, where the load stood
// and why (never a new game in its place). --noise N holds odd heap blocks and shuffles the data
// listing by the seed N, which must change nothing; --trace sets the computer players' trace level
// (doAITrace). --record DIR records the match into DIR/playback/temp (DIR served as the profile
// folder "player:"); --playback plays such a recording back instead of letting the computer players
// think: every order then comes from the file (--checked-playback: under the strictest sync checking);
// "ENDED tick frame" follows the tick at which the recording ended, and the run stops there.
// --stats DIR writes the game's statistics file into DIR (served as the log folder) when the run
// ends ("STATS" follows). --quick-save-at T presses the quick-save key (the main screen's game
// event) after the tick that ends second T, with the working folder served as the profile folder
// "player:", and prints "QUICKSAVED path" of the "quick.sav" it wrote (--restore plays on from it).
// Before the first tick a "C player on|off script race" line per computer player; the last lines
// give each player's resource units, squadrons and finished research ("P player rus squadrons
// research"), the resource units it gathered in the run, those it had at the run's first tick and
// the most it had after a tick ("R player gathered first most") and each computer player's groups
// ("G player kind/state/size ..."), and where each player's collectors unloaded ("U player type
// ticks underway": the ticks at which a drop-off of that type held one of them still carrying
// resources, and at how many of those it was moving). Exit status: 0 played, 1 the level did not
// start or the save was refused, 2 bad arguments.
#include <algorithm>
#include <climits>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Source/Engine/CpuMatchGame.h"
#include "tests/Source/Engine/CpuMatchProtocol.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The orders the computer players send, hashed in sending order.
CpuMatchProtocol::OrderHash gOrderHash;
void (*gSend)(std::unique_ptr<Order>, bool) = nullptr;

void HashAndSend(std::unique_ptr<Order> order, bool fromRecording)
{
    gOrderHash.add(*order);
    gSend(std::move(order), fromRecording);
}

// Where each player's collectors unloaded: by player and drop-off type, the ticks at which a ship
// of that type held one of the player's ships still carrying resources (it unloads each tick it is
// docked so), and of those the ticks at which the drop-off was under way (faster than 1 a second).
struct Unloads {
    void count()
    {
        const Selection& awake = universe->getAwakeEntsOfType(EntType::Ship);
        for (uint32_t i = 0; i < awake.size(); ++i) {
            const auto* dropOff = dynamic_cast<const Ship*>(awake[i]);
            if (dropOff == nullptr || dropOff->getShipHold() == nullptr || !(dropOff->getResourceDropOffRate() > 0.0f))
                continue;
            const bool underWay = dropOff->getVelocity().length() > 1.0f;
            for (const Squadron* squadron : dropOff->getShipHold()->m_squadsInHold) {
                const Ship* docked = squadron != nullptr ? squadron->m_ship : nullptr;
                if (docked == nullptr || docked->getResources().Raw() <= 0 || docked->getPlayerOwner() == nullptr)
                    continue;
                std::pair<int, int>& ticks = byPlayerAndType[{docked->getPlayerOwner()->m_playerIndex, dropOff->getShipStatic()->name}];
                ++ticks.first;
                ticks.second += underWay ? 1 : 0;
            }
        }
    }
    std::map<std::pair<int32_t, std::string>, std::pair<int, int>> byPlayerAndType;
};

double Units(int64_t raw) { return static_cast<double>(raw) / 1024.0; }

int Usage()
{
    std::fprintf(stderr, "usage: cpu_match_driver LEVEL SECONDS SEED [--save-at T[,T...] | --restore FILE] "
                         "[--data DIR] [--noise N] [--trace LEVEL] [--record DIR | --[checked-]playback DIR/playback/NAME] "
                         "[--stats DIR] [--quick-save-at T]\n");
    return 2;
}

}  // namespace

namespace {

int CpuMatchDriverMain(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::string levelPath = argv[1];
    const int seconds = std::atoi(argv[2]);
    const std::string seed = argv[3];
    std::vector<int> saveAt;
    std::string restorePath, dataDir = CpuMatch::DataFolderOf(levelPath);
    uint32_t noise = 0;
    std::string recordFolder, playbackPath, statsFolder;
    bool checked = false;
    int quickSaveAt = 0;
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--save-at") {
            if (!CpuMatchProtocol::SaveSeconds(argv[i + 1], saveAt))
                return Usage();
        } else if (option == "--restore")
            restorePath = argv[i + 1];
        else if (option == "--data")
            dataDir = argv[i + 1];
        else if (option == "--trace")
            CmdLine::Add("doAITrace", argv[i + 1]);
        else if (option == "--noise")
            noise = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--record")
            recordFolder = argv[i + 1];
        else if (option == "--stats")
            statsFolder = argv[i + 1];
        else if (option == "--quick-save-at")
            quickSaveAt = std::atoi(argv[i + 1]);
        else if (option == "--playback" || option == "--checked-playback") {
            playbackPath = argv[i + 1];
            checked = option == "--checked-playback";
        }
        else
            return Usage();
    }
    if (seconds <= 0 || (argc - 4) % 2 != 0 || (!saveAt.empty() && !restorePath.empty()) || quickSaveAt < 0 ||
        (quickSaveAt > 0 && !recordFolder.empty()))
        return Usage();

    // The working folder as started: the game's start-up may move it.
    char here[PATH_MAX];
    const std::string workFolder = getcwd(here, sizeof(here)) != nullptr ? here : ".";
    std::string text;
    if (!CpuMatchProtocol::ReadFile(levelPath, text)) {
        std::fprintf(stderr, "cpu_match_driver: cannot read the level '%s'\n", levelPath.c_str());
        return 1;
    }
    // The save is read by the load itself, which refuses what it cannot play on from.
    SimKit::SavedGame save;
    if (!restorePath.empty())
        save = SimKit::SavedGame::gameFile(restorePath[0] == '/' ? restorePath : workFolder + "/" + restorePath);
    const int players = CpuMatch::PlayersOf(text);
    if (!CpuMatch::MountData(dataDir)) {
        std::fprintf(stderr, "cpu_match_driver: cannot serve the data folder '%s'\n", dataDir.c_str());
        return 1;
    }
    CmdLine::Add("forceSeed", seed.c_str());

    SimKit::FixturePerturbation perturbation;
    perturbation.heapSeed = noise;
    perturbation.listingSeed = noise;
    // The profile folder that recordings are written to and played from.
    const auto servePlayerFolder = [&workFolder](std::string folder) {
        if (folder.empty() || folder[0] != '/')
            folder = workFolder + "/" + folder;
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        return FilePath::AddAlias("player", "recordings", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
    };
    if (!recordFolder.empty()) {
        if (!servePlayerFolder(recordFolder)) {
            std::fprintf(stderr, "cpu_match_driver: cannot record into '%s'\n", recordFolder.c_str());
            return 1;
        }
        CmdLine::Add("enablerecord", "");
        perturbation.record = true;
    } else if (!playbackPath.empty()) {
        const size_t at = playbackPath.rfind("/playback/");
        if (at == std::string::npos || !servePlayerFolder(playbackPath.substr(0, at))) {
            std::fprintf(stderr, "cpu_match_driver: '%s' is not a recording in a playback folder\n", playbackPath.c_str());
            return 1;
        }
        perturbation.playback = playbackPath.substr(at + 10);
        perturbation.checkedPlayback = checked;
        for (char& c : perturbation.playback)
            c = c == '/' ? '\\' : c;
    }
    if (quickSaveAt > 0 && !servePlayerFolder(workFolder)) {
        std::fprintf(stderr, "cpu_match_driver: cannot quick-save into '%s'\n", workFolder.c_str());
        return 1;
    }
    int status = 0;
    SimKit::Diagnostics diagnostics;
    const auto report = [&diagnostics] { CpuMatch::Report(diagnostics); };
    {
        CpuMatch::Game game(perturbation, std::vector<char>(text.begin(), text.end()), players, save);
        if (!game.started() || GameObj::Instance() == nullptr) {
            report();
            if (!playbackPath.empty())
                std::fprintf(stderr, "cpu_match_driver: the recording '%s' could not be played (%d)\n",
                             playbackPath.c_str(), Recorder::i()->getStatus());
            else if (save.any())
                std::fprintf(stderr, "cpu_match_driver: %s\n", SimKit::loadRefusal().c_str());
            else
                std::fprintf(stderr, "cpu_match_driver: the level '%s' did not start\n", levelPath.c_str());
            return 1;
        }
        GameObj::Instance()->SetLocalPlayerToCpuPlayer();
        for (const QV2CpuPlayer* cpu : GameObj::Instance()->getCPUPlayers())
            std::printf("C %d %s %s race %u\n", cpu->GetPlayerID(), cpu->IsEnabled() ? "on" : "off", cpu->getScript().c_str(),
                        universe->getPlayer(cpu->GetPlayerID())->m_raceID);
        gSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = &HashAndSend;
        const int first = save.any() ? static_cast<int>(universe->m_frameCount) : 0;
        std::vector<size_t> fielded;
        std::vector<int32_t> firstUnits, mostUnits;
        std::vector<const Player*> players;
        for (uint32_t p = 0; p < universe->getPlayerCount(); ++p)
            players.push_back(universe->getPlayer(static_cast<int32_t>(p)));
        CpuMatchProtocol::Income income(players);
        Unloads unloads;
        for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
            Player* player = universe->getPlayer(static_cast<int32_t>(p));
            fielded.push_back(player->m_ownedSquadrons.size());
            firstUnits.push_back(player->getNumResourceUnits());
            mostUnits.push_back(player->getNumResourceUnits());
            player->AddObserver(&income);
        }
        for (int tick = first; tick < first + seconds * CpuMatch::kTicksPerSecond; ++tick) {
            const uint64_t digest = game.step(tick);
            std::printf("T %d %016" PRIx64 " %016" PRIx64 "\n", tick, digest, gOrderHash.value());
            report();
            // A recording played to its end runs no more frames.
            if (!playbackPath.empty() && Recorder::i()->getStatus() == Recorder::Play_Ended) {
                std::printf("ENDED %d frame %u\n", tick, universe->m_frameCount);
                break;
            }
            unloads.count();
            for (uint32_t p = 0; p < fielded.size(); ++p) {
                if (income.tick[p] != 0)
                    std::printf("I %d %u %.3f\n", tick, p, Units(income.tick[p]));
                income.tick[p] = 0;
                mostUnits[p] = std::max(mostUnits[p], universe->getPlayer(static_cast<int32_t>(p))->getNumResourceUnits());
                CpuMatchProtocol::PrintLosses(tick, p, fielded[p],
                                              universe->getPlayer(static_cast<int32_t>(p))->m_ownedSquadrons.size());
            }
            if (quickSaveAt > 0 && tick + 1 == quickSaveAt * CpuMatch::kTicksPerSecond) {
                // As the player's key does it: the game event through the main screen.
                MainScreen::MainRegionUserEvent(MainScreen::eQuickSave, 0, 0);
                const bool saved = FilePath::FileExists("player:quick.sav");
                std::printf("QUICKSAVED %s\n", saved ? (workFolder + "/quick.sav").c_str() : "(none)");
                status = saved ? status : 1;
            }
            for (const int second : saveAt) {
                if (tick + 1 != second * CpuMatch::kTicksPerSecond)
                    continue;
                const size_t slash = levelPath.rfind('/');
                const std::string path = workFolder + "/" +
                                         (slash != std::string::npos ? levelPath.substr(slash + 1) : levelPath) + "." +
                                         std::to_string(second) + ".sav";
                const bool saved = SimKit::saveWholeGameFile(path);
                std::printf("SAVED %s\n", path.c_str());
                status = saved ? status : 1;
            }
        }
        for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
            const Player* player = universe->getPlayer(static_cast<int32_t>(p));
            std::printf("P %u %d %zu %zu\n", p, player->getNumResourceUnits(), player->m_ownedSquadrons.size(),
                        player->m_ResearchManager.getCompletedResearch().size());
        }
        for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
            std::printf("R %u %.3f %d %d\n", p, Units(income.total[p]), firstUnits[p], mostUnits[p]);
            universe->getPlayer(static_cast<int32_t>(p))->RemoveObserver(&income);
        }
        for (const auto& [where, ticks] : unloads.byPlayerAndType)
            std::printf("U %d %s %d %d\n", where.first, where.second.c_str(), ticks.first, ticks.second);
        for (const QV2CpuPlayer* cpu : GameObj::Instance()->getCPUPlayers()) {
            std::printf("G %d", cpu->GetPlayerID());
            for (const CpuSquadGroup* group : cpu->getFleetCommand()->groups())
                std::printf(" %d/%d/%zu", static_cast<int>(group->m_kind), static_cast<int>(group->stateType()),
                            group->m_squadrons.size());
            std::printf("\n");
        }
        if (!statsFolder.empty()) {
            std::string folder = statsFolder[0] == '/' ? statsFolder : workFolder + "/" + statsFolder;
            for (char& c : folder)
                c = c == '/' ? '\\' : c;
            if (StatLogging::Instance() == nullptr ||
                !FilePath::AddAlias("log", "statistics", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false)) {
                std::fprintf(stderr, "cpu_match_driver: cannot write the statistics into '%s'\n", statsFolder.c_str());
                status = 1;
            } else {
                StatLogging::Instance()->DumpFramesToDisk("match");
                FilePath::RemoveAlias("log", "statistics");
                std::printf("STATS\n");
            }
        }
        SimHooks::session().sendOrder = gSend;
    }
    CpuMatch::UnmountData();
    return status;
}

}  // namespace

int main(int argc, char** argv) { return SimKit::finishOutput("cpu_match_driver", CpuMatchDriverMain(argc, argv)); }
