// Plays a legacy level with every slot a computer player, headless, through the game as the
// program starts it (the game start-up list, the game task at its fixed step of a tenth of a
// second).
//
//   prevel_cpu_match_driver LEVEL SECONDS SEED [--save-at T[,T...] | --restore FILE [--resave FILE]]
//                           [--dialog-save NAME | --dialog-load NAME [--dialog-resave NAME]] [--campaign NAME
//                           [--mission N] [--fleet FILE]] [--win-lose on|off]
//                           [--data DIR] [--noise N] [--dump DIR] [--draw N] [--player DIR [--playback NAME]]
//                           [-option=value ...]
//
// LEVEL is a level script file; the game's types, races, scripts and unit caps come from DIR served
// as "Data:" (by default the folder above the level's "LevelData" folder). The legacy computer
// player seeds its stream from the timer: SEED pins it, the driver's counter (counting on from
// SEED at every reading) standing for the performance counter from before the game starts. Every
// tick prints "T tick digest orders word": the state digest after the tick, a running hash of the
// orders the computer players sent up to it and the tick's sync word at the minimal level with the
// random streams; "L tick player n" when a player lost n squadrons in the tick, "E tick player"
// when it has none left, "I tick player units" when a player was credited harvested units in the
// tick, "OVER tick alive" when one player (or none) has squadrons left, after
// which the run stops. Before the first tick a "C player on|off script race N" line per computer
// player (the script it loaded); the last lines give each player's resource units, squadrons and
// finished research ("P player rus squadrons research") and the state of the computer players'
// random stream ("A" and its five words).
// --save-at T writes the game after the tick that ends second T to "<level file name>.T.sav" in the
// working folder ("SAVED path"); --restore FILE plays on from such a save (a save that is missing,
// empty or damaged is refused with one line naming the file), and --resave FILE writes the
// restored game again before its first tick. The --dialog options go through the save and load
// dialog as a player does, the working folder served as "player:": --dialog-save NAME (with
// --save-at) has the dialog save each save as NAME ("player:NAME.sav", "SAVED path"); --dialog-load
// NAME has the dialog load "player:NAME.sav" and play on from it; --dialog-resave NAME2 has the
// dialog save the loaded game again before its first tick, whose uncompressed bytes must be the
// loaded file's (exit 3 when they are not, "RESAVED path same|differs"). --campaign NAME plays LEVEL
// as the first mission of the campaign NAME of the data (a human slot 0 that orders nothing, the
// mission's script and hooks), whose dialog is the campaign's (its saves in
// "player:campaign/NAME/"; without a dialog the working folder is served as "player:" all the
// same, so a won mission leaves the next mission's fleet file there). --mission N plays LEVEL as
// the campaign's mission N instead of its first; --fleet FILE puts FILE where the campaign keeps
// that mission's persistent fleet once the campaign has started (as a player who won the mission
// before has it), for the mission's script to bring in. --win-lose off plays on past the
// mission's win or loss (the game's win and loss switched off), so that a short mission can be
// compared over more ticks. --noise N holds odd heap blocks and shuffles the
// data listing by the seed N, which must change nothing. "-option=value" anywhere is one of the
// program's options, as its command line gives it (-outOfSync=F: this peer forces itself out of
// step at frame F). --dump DIR keeps the sync checker's frame images
// as a network game does and, when the run ends, writes the out-of-sync dump into DIR (served as
// "sync:"; "DUMPED" follows). --draw N (1 to 8) draws the game N times after every tick as the
// view draws it between ticks, through a renderer table that records and draws nothing: the
// viewer's ship list (every awake ship) through the ship pass from a camera circling the first
// fleet, every mesh object's own drawing and its view test, and each ship's light and mesh
// sections; the lines must not change (the standard error's last line counts the passes and the
// renderer calls). --player DIR serves DIR as the profile's folder ("player:"), where a game
// recorded under -enablerecord=1 leaves "playback/temp/recGame-temp.rec"; every tick then also
// prints "W tick word", the tick's minimal (level-1) sync word without the random streams.
// --playback NAME loads the recording "player:playback\NAME" with the check flag before the start
// and plays it through the playback network (the computer players idle); its "W" word is the one
// the recorder's checked playback computes for the recording's level, and a recording that does not
// load (its result on one line) or whose level gives no word ends the run with 1. Exit status: 0
// played, 1 the level did not start or the save was refused, 2 bad arguments.
#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Viewer.h"
#include "Source/Render/GL/rglTable.h"
#include "tests/Support/GL/RglKit.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/PersistantData.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "tests/Source/Engine/CpuMatchProtocol.h"
#include "tests/Support/Sim/DriverOutput.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/HeadlessGame.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"

namespace {

using HeadlessGame::AppServices;
using HeadlessGame::PlayersOf;
using HeadlessGame::RaceOf;
using HeadlessGame::Windows;

constexpr int kTicksPerSecond = 10;

CpuMatchProtocol::OrderHash gOrderHash;
void (*gSend)(std::unique_ptr<Order>, bool) = nullptr;

void HashAndSend(std::unique_ptr<Order> order, bool fromRecording)
{
    if (order != nullptr)
        gOrderHash.add(*order);
    gSend(std::move(order), fromRecording);
}

// The pinned counter: the seed, then one more at every reading, so that intervals measured by the
// game still pass and the value the computer players seed from is the same in every run.
uint64_t gCounter = 1;
uint64_t PinnedCounter() { return ++gCounter; }

std::string Absolute(const std::string& path, const std::string& workFolder)
{
    return !path.empty() && path[0] == '/' ? path : workFolder + "/" + path;
}

int Usage()
{
    std::fprintf(stderr, "usage: prevel_cpu_match_driver LEVEL SECONDS SEED [--save-at T[,T...] | --restore FILE "
                         "[--resave FILE]] [--dialog-save NAME | --dialog-load NAME [--dialog-resave NAME]] [--campaign NAME "
                         "[--mission N] [--fleet FILE]] [--win-lose on|off] [--data DIR] [--noise N] [--dump DIR] [--draw N] [--player DIR [--playback NAME]] [-option=value ...]\n");
    return 2;
}

struct Options {
    std::string level;
    int seconds = 0;
    uint64_t seed = 0;
    std::vector<int> saveAt;
    std::string restore, resave, data, dump;
    // The names typed into the save and load dialog.
    std::string dialogSave, dialogLoad, dialogResave;
    // The campaign whose mission `mission` LEVEL is, and the fleet file that mission starts with.
    std::string campaign, fleet;
    unsigned int mission = 1;
    bool winLose = true;
    // The profile's folder, and the recording played back from it.
    std::string player, playback;
    uint32_t noise = 0;
    // Drawing passes after every tick.
    int draw = 0;
    // The program's options ("-name=value"), as name and value.
    std::vector<std::pair<std::string, std::string>> program;
};

bool Parse(int argc, char** argv, Options& options)
{
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::smatch found;
        const std::string argument = argv[i];
        if (i > 0 && std::regex_match(argument, found, std::regex("-([A-Za-z][A-Za-z0-9_]*)=(.*)")))
            options.program.emplace_back(found[1].str(), found[2].str());
        else
            rest.push_back(argv[i]);
    }
    argc = static_cast<int>(rest.size());
    argv = rest.data();
    if (argc < 4 || (argc - 4) % 2 != 0)
        return false;
    options.level = argv[1];
    options.seconds = std::atoi(argv[2]);
    char* end = nullptr;
    options.seed = std::strtoull(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || options.seconds <= 0)
        return false;
    options.data = CpuMatchProtocol::DataFolderOf(options.level);
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--save-at") {
            if (!CpuMatchProtocol::SaveSeconds(value, options.saveAt))
                return false;
        } else if (option == "--restore") {
            options.restore = value;
        } else if (option == "--resave") {
            options.resave = value;
        } else if (option == "--dialog-save") {
            options.dialogSave = value;
        } else if (option == "--dialog-load") {
            options.dialogLoad = value;
        } else if (option == "--dialog-resave") {
            options.dialogResave = value;
        } else if (option == "--campaign") {
            options.campaign = value;
        } else if (option == "--mission") {
            options.mission = static_cast<unsigned int>(std::strtoul(value.c_str(), &end, 10));
            if (end == value.c_str() || *end != '\0' || options.mission == 0)
                return false;
        } else if (option == "--fleet") {
            options.fleet = value;
        } else if (option == "--win-lose") {
            if (value != "on" && value != "off")
                return false;
            options.winLose = value == "on";
        } else if (option == "--data") {
            options.data = value;
        } else if (option == "--noise") {
            options.noise = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (option == "--dump") {
            options.dump = value;
        } else if (option == "--player") {
            options.player = value;
        } else if (option == "--playback") {
            options.playback = value;
        } else if (option == "--draw") {
            options.draw = std::atoi(value.c_str());
            if (options.draw < 1 || options.draw > 8)
                return false;
        } else {
            return false;
        }
    }
    const bool dialogOk = (options.dialogSave.empty() || (!options.saveAt.empty() && options.dialogLoad.empty())) &&
                          (options.dialogLoad.empty() || (options.restore.empty() && options.saveAt.empty())) &&
                          (options.dialogResave.empty() || !options.dialogLoad.empty());
    const bool campaignOk = !options.campaign.empty() || (options.mission == 1 && options.fleet.empty());
    return dialogOk && campaignOk && (options.saveAt.empty() || options.restore.empty()) &&
           (options.resave.empty() || !options.restore.empty()) &&
           (options.playback.empty() || (!options.player.empty() && options.restore.empty()));
}

// The save and load dialog as a player uses it, over the working folder served as "player:": the
// name typed, Save or Load pressed. The load it asks the application for is taken here.
std::string gDialogLoadRequest;
std::string gPlayerFolder;

struct Dialog {
    // A campaign's dialog is shown as the campaign's, on a screen manager of its own over the
    // recording renderer table; a skirmish's lists the player's folder as first made.
    Dialog(const std::string& folder, const std::string& campaign) : campaign(campaign)
    {
        gPlayerFolder = folder;
        served = FilePath::AddAlias("player", "match player", 100,
                                    FilePathHD::Create(HeadlessGame::Windows(folder).c_str(), SM_ReadWrite));
        UI::SaveLoadDialog::s_requestLoad = [](const std::string& path) { gDialogLoadRequest = path; };
        if (campaign.empty()) {
            own = std::make_unique<UI::SaveLoadDialog>(UI::SaveLoadDialog::NAME);
            own->OnActivate(true);
            return;
        }
        static const rndTable recording = RglKit::MakeTable();
        savedGl = gl;
        gl = recording;
        regions = regStartup();
        managed = UI::NewUIScreenManager::Create();
        auto* screen = new UI::SaveLoadDialog(UI::SaveLoadDialog::NAME);
        screen->Move(Vector_2i{0, 0});
        UI::NewUIScreenManager::i()->LoadScreen(screen);
        UI::NewUIScreenManager::i()->Flush();
    }
    ~Dialog()
    {
        own.reset();
        if (managed)
            UI::NewUIScreenManager::Destroy();
        if (regions)
            regShutdown();
        if (!campaign.empty())
            gl = savedGl;
        UI::SaveLoadDialog::s_requestLoad = nullptr;
        if (served)
            FilePath::RemoveAlias("player", "match player");
    }
    // The dialog as the kind of game shows it (a campaign's with its name).
    UI::SaveLoadDialog* shown(UI::SaveLoadDialogType inCampaign)
    {
        if (campaign.empty())
            return own.get();
        UI::SaveLoadDialog::Show(inCampaign, UI::ST_Add, campaign.c_str());
        UI::NewUIScreenManager::i()->Flush();
        return UI::SaveLoadDialog::ms_saveLoadDialog;
    }
    // The disk file the dialog wrote for NAME (none there before), as the folders name it; empty
    // when it wrote none.
    std::string save(const std::string& name)
    {
        UI::SaveLoadDialog* dialog = shown(UI::SLD_SaveCampaign);
        if (dialog == nullptr)
            return std::string();
        const std::string file = dialog->Folder() + name + ".sav";
        if (FilePath::FileExists(file.c_str()))
            FilePath::RemoveFile(file.c_str());
        dialog->SaveGame(std::wstring(name.begin(), name.end()).c_str());
        if (managed)
            UI::NewUIScreenManager::i()->Flush();
        return FilePath::FileExists(file.c_str()) ? Disk(file) : std::string();
    }
    // The disk path of a "player:" file: the folders name its parts whatever their case.
    static std::string Disk(const std::string& file)
    {
        const size_t colon = file.find(':');
        if (colon == std::string::npos)
            return std::string();
        std::filesystem::path at = gPlayerFolder;
        std::string rest = file.substr(colon + 1);
        for (char& c : rest)
            c = c == '\\' ? '/' : c;
        const auto lower = [](std::string text) {
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        size_t from = 0;
        while (from <= rest.size()) {
            const size_t slash = std::min(rest.find('/', from), rest.size());
            const std::string part = rest.substr(from, slash - from);
            from = slash + 1;
            if (part.empty())
                continue;
            std::filesystem::path found;
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(at, error))
                if (lower(entry.path().filename().string()) == lower(part))
                    found = entry.path();
            if (found.empty())
                return std::string();
            at = found;
        }
        return at.string();
    }
    // The path the dialog asked the application to load; empty when it asked none.
    std::string load(const std::string& name)
    {
        gDialogLoadRequest.clear();
        UI::SaveLoadDialog* dialog = shown(UI::SLD_LoadCampaign);
        if (dialog != nullptr)
            dialog->LoadGame(std::wstring(name.begin(), name.end()).c_str());
        return gDialogLoadRequest;
    }
    const std::string campaign;
    bool served = false, regions = false, managed = false;
    rndTable savedGl{};
    std::unique_ptr<UI::SaveLoadDialog> own;
};

// A saved game's uncompressed bytes; false when the file does not open.
bool Inflated(const std::string& path, std::string& out)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char block[4096];
    int n = 0;
    while ((n = gzread(file, block, sizeof block)) > 0)
        out.append(block, static_cast<size_t>(n));
    gzclose(file);
    return n == 0;
}

// What the drawing passes did, told on the standard error at the end ("drew P passes, C calls").
uint64_t g_drawnPasses = 0, g_drawnCalls = 0;

// A proxy that draws nothing: the passes reach the objects' drawing members only.
class NoProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

// The view's drawing between two ticks, `passes` times: the camera circling the first awake ship,
// the viewer's ship list through the ship pass, every mesh object's view test and own drawing, and
// every ship's light and mesh sections, all through the recording table (its calls dropped).
void DrawingPasses(int passes, int tick)
{
    if (passes <= 0 || universe == nullptr)
        return;
    static const rndTable recording = RglKit::MakeTable();
    const rndTable saved = gl;
    gl = recording;
    static Viewer* own = nullptr;
    if (g_pViewer == nullptr) {
        own = own != nullptr ? own : new Viewer;
        g_pViewer = own;
    }
    NoProxy proxy;
    CameraOrbitTarget camera;
    for (int pass = 0; pass < passes; ++pass) {
        Selection& listed = g_pViewer->getRenderListType(EntType::Ship);
        listed.clear();
        Ship* first = nullptr;
        for (Ent* ent : universe->getAwakeEnts()) {
            if (Ship* ship = ent->getShipPtr()) {
                listed.push_back(ship);
                first = first != nullptr ? first : ship;
            }
        }
        camera.setTarget(first != nullptr ? first->getPosition() : vector3(0.0f, 0.0f, 0.0f));
        camera.setDistance(1500.0f + 100.0f * static_cast<float>((tick + pass) % 10));
        camera.update();
        renderShips(&camera);
        for (Ent* ent : universe->getAwakeEnts()) {
            EntWithMesh* mesh = ent->getEntMeshPtr();
            if (mesh == nullptr)
                continue;
            float alpha = 0.0f;
            mesh->checkMeshInView(&camera, &alpha);
            if (Ship* ship = ent->getShipPtr()) {
                ship->renderSection(&camera, Ship::RS_Light, proxy, false, 3);
                ship->renderSection(&camera, Ship::RS_Mesh, proxy, false, 3);
            } else {
                mesh->render(&camera, proxy);
            }
        }
        g_drawnCalls += RglKit::Calls().size();
        ++g_drawnPasses;
        RglKit::Calls().clear();
    }
    if (g_pViewer == own)
        g_pViewer = nullptr;
    gl = saved;
}

// The settings a skirmish of computer players starts from: every slot a computer slot of the local
// host on a team of its own, its race and resources from the level's player table, the minimal
// sync word.
void Settle(const std::string& text, const std::string& levelFile)
{
    GameSettings& settings = *GameSettings::Replace(MD5Hash());
    settings.setGameRubric(GameSettings::GR_SKIRMISH);
    const uint32_t players = PlayersOf(text);
    settings.setMaxPlayers(players);
    for (uint32_t p = 0; p < players; ++p) {
        GameSettings::PlayerSlot& slot = settings.slot(p);
        slot.race = RaceOf(text, p);
        slot.team = static_cast<int32_t>(p);
        slot.name = L"CPU " + std::to_wstring(p);
        slot.type = GameSettings::PST_Computer;
        slot.hostId = 0;
    }
    // The level as a front end chooses one: the catalogue over the level's folder, the settings
    // naming it by its digest (its file, start points and players' resources are the catalogue's).
    LevelManager::Restart("levelfile:", "");
    const std::string file = levelFile.substr(levelFile.find(':') + 1);
    const LevelDesc* level = LevelManager::instance()->GetLevel(LevelDesc::GameData, file.c_str());
    settings.setLevel(level != nullptr ? level->hash : MD5Hash(), players);
    settings.setSyncCheckingLevel(syncCheckingLevelMinimal);
}

// The sync checker as a network game has it (frame images kept at every word), for the dump.
void KeepFrameImages()
{
    GameSettings& settings = *GameSettings::Instance();
    const GameSettings::GameRubric rubric = settings.getGameRubric();
    settings.setGameRubric(GameSettings::GR_MULTIPLAYER);
    settings.setSyncCheckingLevel(syncCheckingLevelExtremeText);
    SyncChecking::startupInGame();
    settings.setGameRubric(rubric);
    settings.setSyncCheckingLevel(syncCheckingLevelMinimal);
}

// While any alias is served a plain path is no disk path: a save or load goes through an alias of
// the file's own folder (one alias a role), and is named by it.
std::string ThroughFolder(const char* alias, const std::string& path, StreamMode mode)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash != std::string::npos ? path.substr(0, slash) : ".";
    FilePath::RemoveAlias(alias, "match files");
    if (!FilePath::AddAlias(alias, "match files", 100, FilePathHD::Create(Windows(folder).c_str(), mode)))
        return path;
    return std::string(alias) + ":" + path.substr(slash + 1);
}

// The fleet file `source` (a disk path) as the campaign's persistent fleet of the mission; false
// when it cannot be read or written.
bool PutFleet(const std::string& source, unsigned int mission)
{
    std::string bytes;
    if (!CpuMatchProtocol::ReadFile(source, bytes) || bytes.empty())
        return false;
    const std::string target = PersistantData::FileName(static_cast<int>(mission));
    std::unique_ptr<ByteStream> out(FilePath::OpenStream(target.c_str(), SM_Write));
    return out != nullptr && out->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

// Players with squadrons left.
int Alive()
{
    int alive = 0;
    for (uint32_t p = 0; p < universe->getPlayerCount(); ++p)
        alive += universe->getPlayer(static_cast<int32_t>(p))->m_ownedSquadrons.empty() ? 0 : 1;
    return alive;
}

int Play(const Options& options)
{
    char here[PATH_MAX];
    const std::string workFolder = getcwd(here, sizeof(here)) != nullptr ? here : ".";
    std::string text;
    if (!CpuMatchProtocol::ReadFile(options.level, text)) {
        std::fprintf(stderr, "prevel_cpu_match_driver: cannot read the level '%s'\n", options.level.c_str());
        return 1;
    }
    // Before anything reads the timer: the computer players' seed comes from it.
    gCounter = options.seed == 0 ? 1 : options.seed;
    Timer::setCounterSource(&PinnedCounter);
    for (const auto& [name, value] : options.program)
        CmdLine::Add(name.c_str(), value.c_str());

    DeterminismFixtureKit::HeapNoise heapNoise(options.noise);
    SimKit::Diagnostics diagnostics;
    const auto report = [&diagnostics] {
        for (const std::string& line : diagnostics.lines())
            std::fprintf(stderr, "%s\n", line.c_str());
        diagnostics.clear();
    };
    char absolute[PATH_MAX];
    const std::string data = realpath(options.data.c_str(), absolute) != nullptr ? absolute : options.data;
    const std::string level = realpath(options.level.c_str(), absolute) != nullptr ? absolute : options.level;
    const size_t slash = level.rfind('/');
    if (!FilePath::AddAlias("Data", "match data", 99, FilePathHD::Create(Windows(data).c_str(), SM_Read)) ||
        !FilePath::AddAlias("levelfile", "match level", 99,
                            FilePathHD::Create(Windows(level.substr(0, slash)).c_str(), SM_Read))) {
        std::fprintf(stderr, "prevel_cpu_match_driver: cannot serve the data folder '%s'\n", options.data.c_str());
        return 1;
    }
    if (options.noise != 0)
        FilePath::AddAlias("Data", SimKit::ShuffledListing::kName, 50, new SimKit::ShuffledListing(options.noise));
    if (!options.dump.empty() &&
        !FilePath::AddAlias("sync", "match dumps", 100,
                            FilePathHD::Create(Windows(Absolute(options.dump, workFolder)).c_str(), SM_ReadWrite))) {
        std::fprintf(stderr, "prevel_cpu_match_driver: cannot dump into '%s'\n", options.dump.c_str());
        return 1;
    }
    if (!options.player.empty() &&
        !FilePath::AddAlias("player", "match profile", 100,
                            FilePathHD::Create(Windows(Absolute(options.player, workFolder)).c_str(), SM_ReadWrite))) {
        std::fprintf(stderr, "prevel_cpu_match_driver: cannot serve the profile folder '%s'\n", options.player.c_str());
        return 1;
    }
    Settle(text, "levelfile:" + level.substr(slash + 1));
    AppServices services;
    if (!services.start()) {
        services.stop();
        report();
        std::fprintf(stderr, "prevel_cpu_match_driver: the game's services over '%s' did not start\n",
                     options.data.c_str());
        return 1;
    }
    GameIO::overrideFreeSpace(int64_t{1} << 40);

    std::unique_ptr<Dialog> dialog;
    if (!options.dialogSave.empty() || !options.dialogLoad.empty())
        dialog = std::make_unique<Dialog>(workFolder, options.campaign);
    // The campaign's saves and fleet files go below the working folder.
    const bool servedPlayer = !options.campaign.empty() && dialog == nullptr && options.player.empty();
    if (servedPlayer && !FilePath::AddAlias("player", "match player", 100,
                                            FilePathHD::Create(Windows(workFolder).c_str(), SM_ReadWrite))) {
        std::fprintf(stderr, "prevel_cpu_match_driver: cannot serve the working folder as the player's\n");
        return 1;
    }
    // A campaign's mission, set up as the campaign's pre-load sets it up.
    if (!options.campaign.empty()) {
        CampaignMan::Initialize();
        Campaign* campaign = Campaign::Instance();
        if (!campaign->StartCampaign(options.campaign)) {
            report();
            std::fprintf(stderr, "prevel_cpu_match_driver: the campaign '%s' did not start\n", options.campaign.c_str());
            return 1;
        }
        // After the start, which drops the fleet files of a campaign without progress.
        if (!options.fleet.empty() && !PutFleet(Absolute(options.fleet, workFolder), options.mission)) {
            std::fprintf(stderr, "prevel_cpu_match_driver: the fleet file '%s' could not be put in the campaign\n",
                         options.fleet.c_str());
            return 1;
        }
        if (options.dialogLoad.empty()) {
            campaign->m_currentMission = options.mission;
            GameSettings::Instance()->setGameRubric(GameSettings::GR_CAMPAIGN);
            if (!GameObj::OnPreLoad()) {
                report();
                std::fprintf(stderr, "prevel_cpu_match_driver: the campaign's mission %u did not prepare\n",
                             options.mission);
                return 1;
            }
        }
    }
    bool started = false;
    if (!options.playback.empty()) {
        // As the load dialog's recorded-game branch does: the recording's settings become the
        // game's, which then starts as any game does.
        const int32_t loaded = Recorder::i()->loadRecordedGame(options.playback.c_str(), true);
        report();
        if (loaded != Recorder::Status_Loaded) {
            std::fprintf(stderr, "prevel_cpu_match_driver: the recording '%s' did not load (%d)\n",
                         options.playback.c_str(), loaded);
        } else if (Recorder::i()->getSyncCheckFunction() == nullptr) {
            std::fprintf(stderr, "prevel_cpu_match_driver: the recording '%s' (level %d) gives no sync word\n",
                         options.playback.c_str(), Recorder::i()->getCheckedSyncLevel());
        } else {
            started = GameObj::StartGame() && universe != nullptr;
            if (!started)
                std::fprintf(stderr, "prevel_cpu_match_driver: the recording '%s' did not start\n",
                             options.playback.c_str());
        }
    } else if (!options.restore.empty() || !options.dialogLoad.empty()) {
        const bool throughDialog = !options.dialogLoad.empty();
        const std::string served =
            throughDialog ? dialog->load(options.dialogLoad) : ThroughFolder("matchload", Absolute(options.restore, workFolder), SM_Read);
        const std::string path = throughDialog ? (served.empty() ? workFolder + "/" + options.dialogLoad + ".sav"
                                                                 : Dialog::Disk(served))
                                               : Absolute(options.restore, workFolder);
        // The refusal names the file as it was given, not through the folder's alias.
        const auto named = [&](std::string refusal) {
            if (refusal.rfind(served, 0) == 0)
                refusal = path + refusal.substr(served.size());
            return refusal;
        };
        std::string bytes, refusal;
        if (served.empty()) {
            refusal = path + ": load refused (opening): the dialog asked for no load";
        } else if (!CpuMatchProtocol::ReadFile(path, bytes)) {
            refusal = path + ": load refused (opening): the file is missing";
        } else if (bytes.empty()) {
            refusal = path + ": load refused (opening): the file is empty";
        } else {
            SaveGameData whole(served.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
            if (!whole.checkReadable())
                refusal = named(whole.refusal());
        }
        // A save the program made names the rules it was played by: the catalogue of the data's
        // rules is there for the load to find them.
        if (refusal.empty() && GameRulesLibrary::Instance() == nullptr)
            GameRulesLibrary::Startup();
        if (refusal.empty()) {
            if (GameIO::loadGame(served.c_str()) == 0) {
                started = GameObj::Instance() != nullptr && universe != nullptr;
            } else {
                refusal = path + ": load refused (restoring): the game did not restore";
                for (const std::string& line : diagnostics.lines()) {
                    if (line.find(": load refused (") != std::string::npos) {
                        refusal = named(line);
                        break;
                    }
                }
            }
        }
        if (!refusal.empty())
            std::fprintf(stderr, "prevel_cpu_match_driver: %s\n", refusal.c_str());
    } else {
        started = GameObj::StartGame() && universe != nullptr;
        if (!started)
            std::fprintf(stderr, "prevel_cpu_match_driver: the level '%s' did not start\n", options.level.c_str());
    }
    report();
    if (!started) {
        GameObj::End();
        services.stop();
        Timer::setCounterSource(nullptr);
        return 1;
    }
    GameObj* game = GameObj::Instance();
    if (!options.winLose)
        game->setWinLoseEnabled(false);
    int status = 0;
    if (!options.resave.empty()) {
        const std::string path = Absolute(options.resave, workFolder);
        status = GameIO::saveGame(ThroughFolder("matchsave", path, SM_ReadWrite).c_str(), SaveType_Full) == 0 ? status : 1;
        std::printf("SAVED %s\n", path.c_str());
    }
    if (!options.dialogResave.empty()) {
        const std::string loaded = Dialog::Disk(gDialogLoadRequest);
        const std::string path = dialog->save(options.dialogResave);
        std::string before, again;
        const bool same = !path.empty() && Inflated(loaded, before) && Inflated(path, again) && !before.empty() &&
                          before == again;
        std::printf("RESAVED %s %s\n", path.c_str(), same ? "same" : "differs");
        status = same ? status : 3;
    }
    if (!options.dump.empty())
        KeepFrameImages();
    for (uint32_t i = 0; i < game->getCpuPlayerCount(); ++i) {
        const QV2CpuPlayer& cpu = game->getCpuPlayer(i);
        std::printf("C %u %s %s race %d\n", cpu.getPlayerIndex(), cpu.IsEnabled() ? "on" : "off",
                    cpu.getLoadedScript().empty() ? "(none)" : cpu.getLoadedScript().c_str(),
                    universe->getPlayer(static_cast<int32_t>(cpu.getPlayerIndex()))->getRace());
    }
    gSend = SimHooks::session().sendOrder;
    SimHooks::session().sendOrder = &HashAndSend;
    std::vector<size_t> fielded;
    std::vector<const Player*> players;
    for (uint32_t p = 0; p < universe->getPlayerCount(); ++p)
        players.push_back(universe->getPlayer(static_cast<int32_t>(p)));
    CpuMatchProtocol::Income income(players);
    for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
        fielded.push_back(universe->getPlayer(static_cast<int32_t>(p))->m_ownedSquadrons.size());
        universe->getPlayer(static_cast<int32_t>(p))->AddObserver(&income);
    }
    const int first = static_cast<int>(universe->m_frameCount);
    for (int tick = first; tick < first + options.seconds * kTicksPerSecond; ++tick) {
        game->taskFunction(UniverseUpdatePeriod);
        heapNoise.tick(tick);
        DrawingPasses(options.draw, tick);
        // As a network peer checks each frame (a forced desync draws then); the line's word is the
        // minimal one with the random streams' checksum, whatever level the checker runs at, so
        // that a draw shows at once and the computer players' stream is compared too.
        if (g_syncChecking != nullptr)
            g_syncChecking->process();
        const uint32_t word = SyncChecking::syncCheckingMinimal(false);
        std::printf("T %d %016" PRIx64 " %016" PRIx64 " %08x\n", tick, SimKit::digest(*universe), gOrderHash.value(),
                    word);
        if (!options.player.empty()) {
            // Without the random streams: a playback's computer players idle, drawing nothing.
            const Recorder::SyncCheckFunction checked = Recorder::i()->getSyncCheckFunction();
            std::printf("W %d %08x\n", tick,
                        options.playback.empty() ? SyncChecking::syncCheckingMinimal(true) : checked(true));
        }
        report();
        for (uint32_t p = 0; p < fielded.size(); ++p) {
            if (income.tick[p] != 0)
                std::printf("I %d %u %.3f\n", tick, p, static_cast<double>(income.tick[p]) / 1024.0);
            income.tick[p] = 0;
            CpuMatchProtocol::PrintLosses(tick, p, fielded[p],
                                          universe->getPlayer(static_cast<int32_t>(p))->m_ownedSquadrons.size());
        }
        for (const int second : options.saveAt) {
            if (tick + 1 != second * kTicksPerSecond)
                continue;
            if (dialog != nullptr) {
                const std::string path = dialog->save(options.dialogSave);
                status = !path.empty() ? status : 1;
                std::printf("SAVED %s\n", path.c_str());
                continue;
            }
            const std::string path = workFolder + "/" + level.substr(slash + 1) + "." + std::to_string(second) + ".sav";
            status = GameIO::saveGame(ThroughFolder("matchsave", path, SM_ReadWrite).c_str(), SaveType_Full) == 0
                         ? status
                         : 1;
            std::printf("SAVED %s\n", path.c_str());
        }
        const int alive = Alive();
        if (alive <= 1) {
            std::printf("OVER %d %d\n", tick, alive);
            break;
        }
    }
    if (options.draw > 0)
        std::fprintf(stderr, "prevel_cpu_match_driver: drew %" PRIu64 " passes, %" PRIu64 " renderer calls\n",
                     g_drawnPasses, g_drawnCalls);
    for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(p));
        std::printf("P %u %d %zu %zu\n", p, player->getNumResourceUnits(), player->m_ownedSquadrons.size(),
                    player->m_ResearchManager.getCompletedResearch().size());
    }
    if (randomStreams != nullptr) {
        uint32_t words[5] = {};
        randomStreams->stream(QV2CpuPlayer::kAIStream).parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
        std::printf("A %08x %08x %08x %08x %08x\n", words[0], words[1], words[2], words[3], words[4]);
    }
    if (!options.dump.empty() && g_syncChecking != nullptr) {
        g_syncChecking->dumpOutOfSync();
        std::printf("DUMPED\n");
    }
    for (uint32_t p = 0; p < universe->getPlayerCount(); ++p)
        universe->getPlayer(static_cast<int32_t>(p))->RemoveObserver(&income);
    SimHooks::session().sendOrder = gSend;
    report();
    game->ExitGame();
    GameObj::End();
    if (!options.campaign.empty())
        CampaignMan::Shutdown();
    dialog.reset();
    if (servedPlayer)
        FilePath::RemoveAlias("player", "match player");
    services.stop();
    Timer::setCounterSource(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options))
        return Usage();
    return SimKit::finishOutput("prevel_cpu_match_driver", Play(options));
}
