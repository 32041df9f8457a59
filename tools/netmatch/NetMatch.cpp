// netmatch: one headless player of a multiplayer match over the loopback Steam stand-in. It hosts
// a lobby (or lists the lobbies and joins the first), runs the staging area as a setup screen that
// nobody looks at, starts the game when every expected player has a slot, and plays the lock step
// under the game-session task on a deterministic stand-in simulation: orders change a count and a
// hash through the order execution hook, and the sync word (through the sync checker) is the count
// in its high half and the hash in its low half.
//
//   netmatch -platform=loopback:PORT -user=NAME [-name=TEXT] [-host -players=N] -frames=N [-orders=FILE]
//            [-desyncAt=F] [-log=FILE] [-syncdir=DIR] [-timeout=SECONDS] [-timing]
//            [-level=FILE | -fetch] [-data=DIR] [-synclevel=1|4] [-resstart=RUS] [-badge=FILE]
//            [-tmsurl=URL] [-replay=FRAME:CAPTURE_MS:LATER_MS[:OVER_MS]] [-orderpackets]
//            [-frontend -data=DIR [-rules=NAME] [-map=NAME] [-holdstart=FILE] [-screens]]
//
// -frontend sets the match up the way the program does (FrontEndMode.h): the application's lobby
// with its Steam back-end; the host makes a lobby and its session with the hosting call, a client
// lists the games and joins the first with the connection agent; both then sit on the game setup
// screen loaded from DIR's "UI\NewUI\GameSetup.lua" (headless, under SDL's offscreen driver), ready
// their slots, and the host starts once -players humans hold slots (and, with -holdstart, FILE
// exists: a driver lets further players try to join first). The rules are DIR's
// "Scripts\Rules\NAME.lua" (the catalogue's first by default), the level the multiplayer
// catalogue's NAME (its first by default), played with the real order execution. Before START the
// log has "LOBBY <id>", "SETUPSLOT <slot>", "HUMANS <count>" as it changes, "MATCH <lobby id>" and
// "SETTINGS <the host settings' 83 bytes in hex>"; a player the game does not take logs
// "REFUSED <why>" and ends with status 3. With -screens the game also runs the taskbar and the
// in-game chat and diplomacy screens of DIR's screen files; the orders file may then hold
// "whisper <name> <text>", "requestalliance <player>" and "acceptalliance", done through those
// screens (logged as "SCREEN <frame> <kind>"), and the log shows "FLASH <frame> <count>" (the chat
// button flashing), "REQUESTED <frame> <player>", "ACCEPTED <frame> <player>" and
// "ALLIED <frame> <a> <b> 0|1" (FrontEndMode.h).
//
// -replay captures, from frame FRAME on (0: from the first packet of the match, before the game),
// CAPTURE_MS of the datagrams this player takes in and plays them again from LATER_MS after the
// capture began, over OVER_MS (by default CAPTURE_MS), each from its sender's address, as a party
// that captured the link could (Loopback::CaptureForReplay). The log then has "CAPTURE <ms since
// START> <CAPTURE_MS> <LATER_MS> <OVER_MS>" (negative before the start) and, before END,
// "REPLAYED <datagrams captured> <copies arrived>".
// With -level the match plays that level (read once and held in memory, as a level received from
// a host is) with the real order execution, and the sync word is the sync checker's own, of the
// level -synclevel names (1 by default); -data names a folder served as "data:" (the level's ship
// definitions, races, build and research files, and the game's tuning, "scripts/tuning.lua").
// Each FRAME line then also carries the level-1 word ("L1 <hex>"). -resstart gives every player
// that many RUs at the start (the game setting of that name). With -fetch a client holds no level:
// it fetches the host's in the content download before the game, and plays it as with -level.
// -badge names an image file that becomes the local player's badge (from the badge folder
// "badges:", which only this player has); other players fetch it. After the start the log has
// "LEVEL <digest> <name>" (the level the game plays, by its digest) and, for each badge received,
// "BADGE <name> <bytes> <md5>". -tmsurl starts the online-service client against that address (as
// the application's "Pyrel" start-up entry does); the log's last line before END is then
// "ONLINE <sign-in state>". On a real level, every frame, a
// QUEUE line per build queue holds its queued jobs' ids, its interface jobs' ids and the ids
// predicted but not yet executed: "QUEUE <f> <squadron> jobs <ids> ui <ids> predicted <ids>"; and
// each squadron's strike group (0: none) and active command kind whenever either changes:
// "SQUAD <f> <squadron> group <id> command <kind>"; and each squadron's owning player (its slot, -1
// for none) whenever it changes: "OWNER <f> <squadron> <slot>".
//
// -name gives the name the platform shows the other players (NAME by default), as long as it is
// given.
//
// The orders file holds one order a line, "<frame> <kind> <arguments>", sent through the send
// functions for the local slot when that frame is reached. With -orderpackets the number names
// the local bundle the order rides in instead (it is sent just before this player's bundle of that
// number is closed): which frame a player has reached when an order is sent follows the wall
// clock, its bundle does not, so two runs of one match then execute every order on the same frame
// and log the same sync words:
//   research <item> [slot <s>] (another slot: every peer must refuse it for a human slot),
//   cancelresearch <item>, researchtop <item>, pauseresearch, chat <text>, rawchat <count> (a line
//   of count characters sent as a changed client would, past the sender's own cut),
//   build <squadron> <item> <count>, cancelbuild <squadron> <job>, pausequeue <squadron> <kind>,
//   pausejob <squadron> <job>, jobtop <squadron> <index>, autolaunch <squadron>,
//   rally <squadron> <x> <y> <z>, rallyobject <squadron> <object>, halt <squadron>..., scuttle
//   <squadron>..., retiresubsystems <squadron>, surrender, pause, unpause, alliance <action> <slot>, transfer <slot> <amount>
//   [<squadron>...], shader <player> <channel> <mask> <count> <value>×count <squadron>...;
//   squadron orders: move|attackmove|rotate|hyperspace <x> <y> <z> <squadron>... (moves split the
//   squadrons off their strike groups), groupmove <x> <y> <z> <squadron>... (a move that keeps
//   them in their groups), waypoints <n>
//   <x y z>×n <squadron>..., tempwaypoints <n> <x y z>×n <squadron>..., attack|kamikaze|harvest|
//   guard|repair|capture|salcap <target> <squadron>..., moveto|dock|launch|parade|salvage|custom|
//   gate|viagate <target> <squadron>..., retire|despawn|ping
//   <squadron>..., tactics <word> <squadron>..., formgroup <formation> <squadron>..., leavegroup
//   <option> <squadron>..., cloak|field on|off <squadron>..., mines <corner> <face> <extent>
//   (three numbers each) <squadron>...
// Squadrons are named as the level names them (a target may also be "asteroid<n>" or "salvage<n>",
// the n-th of those resources by id; "-" names none: a harvester then picks its own rock); build and research items are numbers or the names
// of the ship types and studies. -desyncAt perturbs both halves of the sync word
// from that frame on. The log has one line per event:
//   ID <id>  SLOT <slot>  START  FRAME <f> SYNC <hex> [L1 <hex>]
//   EXEC <f> <sender id> <slot> <type> <hex bytes>  LOCAL <f> <player> <type> <hex bytes>
//   SCHEDULED <id> <drop frame>  DROP <id> <frame>  HOST <id>  OUTOFSYNC  END <frame>  ERROR <text>
// and with -timing, for every frame, TIME <frame> <milliseconds since START>.
// A player that has played its frames stays in the lock step until every other player still in
// the game has played them too and knows the same of it (or has gone); then it leaves, so a
// leaving player never puts its drop into another's frames up to the last one. Meanwhile it logs
// no more frames, orders or host changes (drops still show, with their frames).
// The exit status is 0 when the frames were played (or the game ended for this player by the
// network), 1 on a failure to set the match up, 2 for bad arguments.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Compat/Steam/Loopback/LoopbackBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Badge.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Player.h"
#include "tools/netmatch/FrontEndMode.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/RamStream.h"
#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sensors blobs' file a game start needs, served below every data folder (no templates: a
// headless player draws nothing).
class InterfaceData : public FilePath::Source {
public:
    bool ConvertFromAlias(char*, const char*, StreamMode) override { return false; }
    bool ConvertToAlias(char*, const char*) override { return false; }
    ByteStream* FileOpen(const char* rest, StreamMode mode) override
    {
        std::string path(rest != nullptr ? rest : "");
        for (char& c : path)
            c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (mode != SM_Read || path != "ui\\sensorsmanager\\blobs.lua")
            return nullptr;
        static const char kText[] = "-- netmatch draws no blobs\n";
        auto* stream = new RamStream();
        stream->Open(sizeof kText - 1);
        stream->Write(kText, sizeof kText - 1);
        stream->SetPos(0);
        return stream;
    }
    bool FileDel(const char*) override { return false; }
    int FileType(const char*, StreamMode) override { return 0; }
    void FileList(const char*, FilePath::NameList&) override {}
};

FILE* gLog = stdout;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    // Traces come from the session's receive thread too: a line is written whole, never with
    // another thread's line inside it.
    flockfile(gLog);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(gLog, format, arguments);
    va_end(arguments);
    std::fputc('\n', gLog);
    std::fflush(gLog);
    funlockfile(gLog);
}

// The engine's traces go to the log, one line each.
void TraceToLog(const char** pieces, uint32_t count, uint32_t)
{
    static const Clock::time_point start = Clock::now();
    std::string line = "TRACE " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()) + " ";
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i];
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    Log("%s", line.c_str());
}

struct Options {
    uint32_t port = 0;
    std::string user = "Player";
    std::string name;
    bool host = false;
    int players = 2;
    uint32_t frames = 200;
    std::string orders;
    int64_t desyncAt = -1;
    std::string log;
    std::string syncDir;
    int timeout = 55;
    bool timing = false;
    std::string level;
    std::string data;
    int syncLevel = 1;
    std::string resStart;
    bool fetch = false;
    std::string badge;
    std::string tmsUrl;
    int64_t replayFrame = -1;
    uint32_t replayCaptureMs = 0;
    uint32_t replayLaterMs = 0;
    uint32_t replayOverMs = 0;
    bool orderPackets = false;
    bool frontEnd = false;
    std::string rules;
    std::string map;
    std::string holdStart;
    bool screens = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const std::string prefix = std::string("-") + name + "=";
            return argument.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
        };
        if (const char* v = value("platform")) {
            if (std::strncmp(v, "loopback:", 9) != 0)
                return false;
            options.port = static_cast<uint32_t>(std::strtoul(v + 9, nullptr, 10));
        } else if (const char* v = value("user")) {
            options.user = v;
        } else if (const char* v = value("name")) {
            options.name = v;
        } else if (argument == "-orderpackets") {
            options.orderPackets = true;
        } else if (argument == "-host") {
            options.host = true;
        } else if (argument == "-frontend") {
            options.frontEnd = true;
        } else if (argument == "-screens") {
            options.screens = true;
        } else if (const char* v = value("rules")) {
            options.rules = v;
        } else if (const char* v = value("map")) {
            options.map = v;
        } else if (const char* v = value("holdstart")) {
            options.holdStart = v;
        } else if (const char* v = value("players")) {
            options.players = std::atoi(v);
        } else if (const char* v = value("frames")) {
            options.frames = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (const char* v = value("orders")) {
            options.orders = v;
        } else if (const char* v = value("desyncAt")) {
            options.desyncAt = std::atoll(v);
        } else if (const char* v = value("log")) {
            options.log = v;
        } else if (const char* v = value("syncdir")) {
            options.syncDir = v;
        } else if (const char* v = value("timeout")) {
            options.timeout = std::atoi(v);
        } else if (argument == "-timing") {
            options.timing = true;
        } else if (const char* v = value("level")) {
            options.level = v;
        } else if (const char* v = value("data")) {
            options.data = v;
        } else if (argument == "-fetch") {
            options.fetch = true;
        } else if (const char* v = value("tmsurl")) {
            options.tmsUrl = v;
        } else if (const char* v = value("badge")) {
            options.badge = v;
        } else if (const char* v = value("resstart")) {
            options.resStart = v;
        } else if (const char* v = value("replay")) {
            unsigned long frame = 0, capture = 0, later = 0, over = 0;
            char end = '\0';
            const int fields = std::sscanf(v, "%lu:%lu:%lu:%lu%c", &frame, &capture, &later, &over, &end);
            if ((fields != 3 && fields != 4) || capture == 0 || later == 0)
                return false;
            options.replayFrame = static_cast<int64_t>(frame);
            options.replayCaptureMs = static_cast<uint32_t>(capture);
            options.replayLaterMs = static_cast<uint32_t>(later);
            options.replayOverMs = static_cast<uint32_t>(fields == 4 ? over : capture);
        } else if (const char* v = value("synclevel")) {
            options.syncLevel = std::atoi(v);
            if (options.syncLevel != 1 && options.syncLevel != 4)
                return false;
        } else {
            return false;
        }
    }
    if (options.fetch && (options.host || !options.level.empty()))
        return false;
    // The front end plays a level of the data folder's catalogue, chosen on the setup screen.
    if (options.frontEnd && (options.fetch || !options.level.empty() || options.data.empty()))
        return false;
    if (options.screens && !options.frontEnd)
        return false;
    return options.port != 0 && options.players >= 1 && options.players <= 8;
}

// ---- The stand-in simulation -------------------------------------------------------------------

struct SimState {
    uint32_t count = 0;
    uint32_t hash = 0x1234;
};

SimState gState;
int64_t gDesyncAt = -1;
// A real level: real execution, the sync checker's own words.
bool gRealLevel = false;
int gSyncLevel = 1;
// The lock step once the game runs; its queues tell who takes part.
const P2PNetwork* gNetwork = nullptr;
// Players with a receive queue, and the drop frames seen, as last logged.
std::set<uint64_t> gInGame;
std::map<uint64_t, uint32_t> gScheduled;
// With -timing: when the game started.
bool gTiming = false;
Clock::time_point gStarted;
// Frames past the last one asked for may run in the pass that reaches it: they are not logged, so
// every player's log ends at the same frame.
uint32_t gFrameLimit = 0xFFFFFFFFu;
// The game's screens run (-screens): alliances are then logged once per simulated frame.
bool gScreens = false;

std::string Hex(const std::string& bytes)
{
    static const char* const digits = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 15]);
    }
    return text;
}

uint64_t SlotId(uint32_t slot)
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr && slot < settings->getMaxPlayers() ? settings->GetGPInfoFromPlayerID(slot)->networkID : 0;
}

// Every executed order changes the state by its bytes, in execution order.
void OnExecute(const Order& order)
{
    std::ostringstream out;
    order.Serialize(out);
    const std::string bytes = out.str();
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
    // Player numbers 16 and up are a local change that never travels (shader values): logged apart.
    if (frame <= gFrameLimit && order.getPlayer() >= 16)
        Log("LOCAL %u %u %d %s", frame, order.getPlayer(), static_cast<int>(order.getType()), Hex(bytes).c_str());
    else if (frame <= gFrameLimit)
        Log("EXEC %u %llu %u %d %s", frame, static_cast<unsigned long long>(SlotId(order.getPlayer())), order.getPlayer(),
            static_cast<int>(order.getType()), Hex(bytes).c_str());
    if (gRealLevel || order.getPlayer() >= 16)
        return;
    if (order.getType() == OrderType::Chat || order.getType() == OrderType::QueuePlayerDrop ||
        order.getType() == OrderType::PlayerKick || order.getType() == OrderType::DropPlayer)
        return;
    ++gState.count;
    for (unsigned char c : bytes)
        gState.hash = gState.hash * 31u + c;
}

// Logs drops scheduled and players gone: from inside each frame (where the frame is exact) and
// after each pass (removals between frames).
void NoteQueues()
{
    if (gNetwork == nullptr || universe == nullptr)
        return;
    const uint32_t frame = universe->m_frameCount;
    std::set<uint64_t> now;
    for (const auto& [id, queue] : gNetwork->getQueues()) {
        now.insert(id);
        if (!queue.TakesPart() && gScheduled.count(id) == 0) {
            gScheduled[id] = queue.dropFrame;
            Log("SCHEDULED %llu %u", static_cast<unsigned long long>(id), queue.dropFrame);
        }
    }
    for (uint64_t id : gInGame)
        if (now.count(id) == 0)
            Log("DROP %llu %u", static_cast<unsigned long long>(id), frame);
    gInGame = now;
}

// The build queues' job ids (queued, shown, predicted), one QUEUE line per queue, in the order of
// the squadrons' ids.
void LogQueues(uint32_t frame)
{
    if (universe == nullptr)
        return;
    const auto joined = [](const auto& ids) {
        std::string text;
        for (const uint32_t id : ids)
            text += " " + std::to_string(id);
        return text;
    };
    for (const auto& entry : universe->getSquadronIDMap()) {
        const Ship* ship = entry.second->getLeadShip();
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        std::vector<uint32_t> jobs;
        for (const BuildJob* job : queue->getJobs())
            jobs.push_back(job->m_id);
        std::vector<uint32_t> shown;
        for (const UIBuildJob* job : queue->getUIJobs())
            shown.push_back(job->m_id);
        Log("QUEUE %u %s jobs%s ui%s predicted%s", frame, entry.second->m_name.c_str(), joined(jobs).c_str(), joined(shown).c_str(),
            joined(queue->getPredictedIds()).c_str());
    }
}

// Each squadron's strike group (0: none) and active command kind, logged when they change.
void LogSquadrons(uint32_t frame)
{
    static std::map<uint32_t, std::string> last;
    if (universe == nullptr)
        return;
    for (const auto& entry : universe->getSquadronIDMap()) {
        const Squadron* squadron = entry.second;
        const Command* active = squadron->getActiveCommand();
        const std::string now = "group " + std::to_string(squadron->m_strikeGroup != nullptr ? squadron->m_strikeGroup->m_id : 0u) +
                                " command " + std::to_string(active != nullptr ? static_cast<int>(active->getCommandType()) : -1);
        if (last[entry.first] == now)
            continue;
        last[entry.first] = now;
        Log("SQUAD %u %s %s", frame, squadron->m_name.c_str(), now.c_str());
    }
}

// Each squadron's owning player (its slot; -1: none), logged when it changes: a capture shows.
void LogOwners(uint32_t frame)
{
    static std::map<uint32_t, int32_t> last;
    if (universe == nullptr)
        return;
    for (const auto& entry : universe->getSquadronIDMap()) {
        const Player* owner = entry.second->getPlayerOwner();
        const int32_t slot = owner != nullptr ? static_cast<int32_t>(owner->m_playerIndex) : -1;
        const auto known = last.find(entry.first);
        if (known != last.end() && known->second == slot)
            continue;
        last[entry.first] = slot;
        Log("OWNER %u %s %d", frame, entry.second->m_name.c_str(), slot);
    }
}

// Each player's RUs (in 1/1024 units), logged when they change: harvest and salvage income show.
void LogResources(uint32_t frame)
{
    static std::map<int32_t, int64_t> last;
    if (universe == nullptr)
        return;
    for (int32_t slot = 0; slot < static_cast<int32_t>(universe->getPlayerCount()); ++slot) {
        const Player* player = universe->getPlayer(slot);
        if (player == nullptr)
            continue;
        const int64_t units = player->getNumResourceUnitsFixedPoint().Raw();
        const auto known = last.find(slot);
        if (known != last.end() && known->second == units)
            continue;
        last[slot] = units;
        Log("RU %u %d %lld", frame, slot, static_cast<long long>(units));
    }
}

// The real level's word: the sync checker's own function of the level asked for, with the level-1
// word beside it in the log.
uint32_t RealSyncWord(bool full)
{
    NoteQueues();
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
    const uint32_t minimal = SyncChecking::syncCheckingMinimal(full);
    uint32_t word = gSyncLevel == 4 ? SyncChecking::syncCheckingExtremeBinary(full) : minimal;
    if (gDesyncAt >= 0 && frame >= static_cast<uint32_t>(gDesyncAt))
        word ^= 0x01015A5Au;
    if (frame <= gFrameLimit)
        Log("FRAME %u SYNC %08x L1 %08x", frame, word, minimal);
    if (gScreens && frame <= gFrameLimit)
        NetMatchFrontEnd::NoteAlliances(frame, [](const std::string& line) { Log("%s", line.c_str()); });
    if (frame <= gFrameLimit) {
        LogQueues(frame);
        LogSquadrons(frame);
        LogOwners(frame);
        LogResources(frame);
    }
    return word;
}

uint32_t SyncWord(bool)
{
    NoteQueues();
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
    uint32_t high = gState.count & 0xFFFF;
    uint32_t low = (gState.hash ^ frame * 2654435761u) & 0xFFFF;
    if (gDesyncAt >= 0 && frame >= static_cast<uint32_t>(gDesyncAt)) {
        high = (high + 0x101) & 0xFFFF;
        low ^= 0x5A5A;
    }
    const uint32_t word = high << 16 | low;
    if (frame <= gFrameLimit)
        Log("FRAME %u SYNC %08x", frame, word);
    if (gScreens && frame <= gFrameLimit)
        NetMatchFrontEnd::NoteAlliances(frame, [](const std::string& line) { Log("%s", line.c_str()); });
    if (gTiming && gNetwork != nullptr && frame <= gFrameLimit)
        Log("TIME %u %lld", frame,
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - gStarted).count()));
    return word;
}

// ---- Orders from the file ------------------------------------------------------------------------

struct PlannedOrder {
    uint32_t frame = 0;
    std::string kind;
    uint32_t value = 0;
    int slot = -1;
    std::string text;
    // The other words of the line, as written.
    std::vector<std::string> words;
};

const std::set<std::string> kOrderKinds = {"cancelresearch", "researchtop", "pauseresearch", "build", "cancelbuild",
                                            "pausequeue", "pausejob", "jobtop", "autolaunch", "rally", "halt",
                                            "scuttle", "retiresubsystems", "surrender", "pause", "unpause",
                                            "alliance", "transfer", "move", "groupmove", "attackmove", "rotate", "moveto",
                                            "waypoints", "hyperspace", "attack", "kamikaze", "harvest", "guard",
                                            "repair", "capture", "dock", "launch", "parade", "salvage", "retire",
                                            "despawn", "custom", "tactics", "formgroup", "leavegroup", "ping",
                                            "cloak", "field", "mines", "shader", "salcap", "tempwaypoints",
                                            "gate", "viagate", "rallyobject"};

// The living squadron of that level name, null when none.
Squadron* NamedSquadron(const std::string& name)
{
    if (universe == nullptr)
        return nullptr;
    for (const auto& entry : universe->getSquadronIDMap()) {
        if (entry.second->m_name == name && entry.second->getLeadShip() != nullptr)
            return entry.second;
    }
    return nullptr;
}

EntID NamedShip(const std::string& name)
{
    const Squadron* squadron = NamedSquadron(name);
    return squadron != nullptr ? squadron->getLeadShip()->getEntID() : EntID();
}

// An order's target: a squadron's ship by the squadron's name, or "asteroid<n>" / "salvage<n>", the
// n-th living resource of that kind in the order they were made (ids), which every peer counts alike.
Ent* NamedTarget(const std::string& name)
{
    for (const auto& [prefix, type] : {std::pair<std::string, EntType>{"asteroid", EntType::Asteroid},
                                       std::pair<std::string, EntType>{"salvage", EntType::Salvage}}) {
        if (universe == nullptr || name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        char* end = nullptr;
        const unsigned long index = std::strtoul(name.c_str() + prefix.size(), &end, 10);
        if (end == nullptr || *end != '\0')
            return nullptr;
        std::map<uint32_t, Ent*> byId;
        for (Selection* list : {&universe->getAwakeEntsOfType(type), &universe->getSleepingEntsOfType(type)}) {
            for (Ent* ent : *list) {
                if (ent != nullptr && !ent->isDead())
                    byId[ent->getID()] = ent;
            }
        }
        if (index >= byId.size())
            return nullptr;
        return std::next(byId.begin(), static_cast<std::ptrdiff_t>(index))->second;
    }
    return NamedShip(name).getEntPtr();
}

uint32_t Number(const std::vector<std::string>& words, size_t index)
{
    return index < words.size() ? static_cast<uint32_t>(std::strtoul(words[index].c_str(), nullptr, 10)) : 0u;
}

// A build or research item: a number as written, or the identifier of the name written.
uint32_t Item(const std::vector<std::string>& words, size_t index)
{
    if (index >= words.size())
        return 0u;
    const std::string& word = words[index];
    if (!word.empty() && word[0] >= '0' && word[0] <= '9')
        return static_cast<uint32_t>(std::strtoul(word.c_str(), nullptr, 10));
    return Qv2Identify::GetHash(word.c_str());
}

float Real(const std::vector<std::string>& words, size_t index)
{
    return index < words.size() ? std::strtof(words[index].c_str(), nullptr) : 0.0f;
}

// The squadrons named from `first` on (the missing ones left out).
SquadronList NamedSquadrons(const std::vector<std::string>& words, size_t first)
{
    SquadronList list;
    for (size_t i = first; i < words.size(); ++i) {
        if (Squadron* squadron = NamedSquadron(words[i]))
            list.push_back(squadron);
    }
    return list;
}

// Sends one planned order of the kinds in kOrderKinds for the local slot.
void SendPlanned(const PlannedOrder& order, uint32_t local)
{
    const std::vector<std::string>& w = order.words;
    const std::string& kind = order.kind;
    if (kind == "cancelresearch") {
        sendCancelResearchOrder(Item(w, 0), local);
    } else if (kind == "researchtop") {
        sendMoveToTopOfResearchQueue(local, Item(w, 0));
    } else if (kind == "pauseresearch") {
        sendPauseResearchOrder(local);
    } else if (kind == "build") {
        sendBuildOrder(NamedShip(w.empty() ? "" : w[0]), local, Item(w, 1), EntID(), Number(w, 2));
    } else if (kind == "cancelbuild") {
        sendCancelBuildOrder(NamedShip(w.empty() ? "" : w[0]), local, Item(w, 1));
    } else if (kind == "pausequeue") {
        sendPauseQueueOrder(NamedShip(w.empty() ? "" : w[0]), local, Number(w, 1));
    } else if (kind == "pausejob") {
        // The job pause has no send function of its own: the interface sends the order itself.
        if (GameObj::Instance() != nullptr)
            GameObj::SendOrder(std::make_unique<PauseBuildJobOrder>(local, NamedShip(w.empty() ? "" : w[0]),
                                                                    static_cast<int32_t>(Number(w, 1))));
    } else if (kind == "jobtop") {
        sendMoveToTopOfBuildQueue(NamedShip(w.empty() ? "" : w[0]), local, Number(w, 1));
    } else if (kind == "autolaunch") {
        sendToggleAutoLaunchOrder(NamedShip(w.empty() ? "" : w[0]), local);
    } else if (kind == "rally") {
        SquadronList carrier = NamedSquadrons({w.empty() ? "" : w[0]}, 0);
        sendSetRallyPointOrder(carrier, local, vector3(Real(w, 1), Real(w, 2), Real(w, 3)));
    } else if (kind == "rallyobject") {
        SquadronList carrier = NamedSquadrons({w.empty() ? "" : w[0]}, 0);
        sendSetRallyPointOrder(carrier, local, NamedShip(w.size() > 1 ? w[1] : ""));
    } else if (kind == "shader") {
        // shader <player> <channel> <mask> <count> <value>×count <squadron>...: the player as
        // written (16 and up: a local change that does not travel).
        const uint32_t count = std::min<uint32_t>(Number(w, 3), 32);
        std::vector<float> values;
        for (uint32_t i = 0; i < count; ++i)
            values.push_back(Real(w, 4 + i));
        sendShaderData(NamedSquadrons(w, 4 + count), Number(w, 0), static_cast<uint16_t>(Number(w, 1)), count,
                       static_cast<int32_t>(std::strtol(w.size() > 2 ? w[2].c_str() : "0", nullptr, 0)), values.data());
    } else if (kind == "tempwaypoints") {
        // tempwaypoints <count> <x y z>... <squadron>...
        const uint32_t count = std::min<uint32_t>(Number(w, 0), 64);
        std::vector<vector3> points;
        for (uint32_t i = 0; i < count; ++i)
            points.emplace_back(Real(w, 1 + 3 * i), Real(w, 2 + 3 * i), Real(w, 3 + 3 * i));
        sendMoveTempWaypointOrder(NamedSquadrons(w, 1 + 3 * count), points, false, false, EntID(), local, true);
    } else if (kind == "halt") {
        sendHaltOrder(NamedSquadrons(w, 0), local, true);
    } else if (kind == "scuttle" || kind == "retiresubsystems") {
        Selection objects;
        for (Squadron* squadron : NamedSquadrons(w, 0)) {
            Ship* ship = squadron->getLeadShip();
            if (kind == "scuttle") {
                objects.push_back(ship);
            } else {
                for (SubSystem* subsystem : ship->getSubSystems())
                    objects.push_back(subsystem);
            }
        }
        if (kind == "scuttle")
            sendOrderScuttle(objects, local);
        else
            sendRetireSubSystemsOrder(objects, local);
    } else if (kind == "surrender") {
        sendSurrenderOrder();
    } else if (kind == "pause" || kind == "unpause") {
        sendPauseUniverse(kind == "pause", local);
    } else if (kind == "alliance") {
        sendAlliance(Number(w, 0), local, Number(w, 1));
    } else if (kind == "move" || kind == "groupmove" || kind == "attackmove" || kind == "hyperspace") {
        const vector3 to(Real(w, 0), Real(w, 1), Real(w, 2));
        if (kind == "groupmove")
            sendMoveOrder(NamedSquadrons(w, 3), to, vector3::zero, local, false, false);
        else if (kind == "hyperspace")
            sendHyperspaceOrder(NamedSquadrons(w, 3), to, vector3::zero, false, local, true);
        else
            sendMoveOrder(NamedSquadrons(w, 3), to, vector3::zero, local, kind == "attackmove", true);
    } else if (kind == "rotate") {
        sendRotateOrder(NamedSquadrons(w, 3), vector3(Real(w, 0), Real(w, 1), Real(w, 2)), vector3::zero, local);
    } else if (kind == "waypoints") {
        // waypoints <count> <x y z>... <squadron>...
        const uint32_t count = std::min<uint32_t>(Number(w, 0), 64);
        std::vector<vector3> points;
        for (uint32_t i = 0; i < count; ++i)
            points.emplace_back(Real(w, 1 + 3 * i), Real(w, 2 + 3 * i), Real(w, 3 + 3 * i));
        sendMoveWaypointOrder(NamedSquadrons(w, 1 + 3 * count), vector3::zero, points, 0, true, local, false, true);
    } else if (kind == "attack" || kind == "kamikaze" || kind == "harvest" || kind == "guard" || kind == "repair" ||
               kind == "capture" || kind == "salcap") {
        // <kind> <target> <squadron>...
        Selection targets;
        if (Ent* target = NamedTarget(w.empty() ? "" : w[0]))
            targets.push_back(target);
        const SquadronList squadrons = NamedSquadrons(w, 1);
        if (kind == "attack")
            sendAttackOrder(squadrons, targets, false, local, true);
        else if (kind == "kamikaze")
            sendKamikazeOrder(squadrons, targets, local, true);
        else if (kind == "harvest")
            sendResourceOrder(squadrons, targets, local, true);
        else if (kind == "guard")
            sendGuardOrder(squadrons, targets, local, true);
        else if (kind == "repair")
            sendRepairOrder(squadrons, targets, local, true);
        else if (kind == "salcap")
            sendSalCapOrder(squadrons, targets, local, true);
        else
            sendCaptureOrder(squadrons, targets, local, true);
    } else if (kind == "moveto" || kind == "dock" || kind == "launch" || kind == "parade" || kind == "salvage" ||
               kind == "custom" || kind == "gate" || kind == "viagate") {
        // <kind> <target> <squadron>...
        const EntID target = NamedShip(w.empty() ? "" : w[0]);
        const SquadronList squadrons = NamedSquadrons(w, 1);
        if (kind == "moveto")
            sendMoveToEntOrder(squadrons, target, vector3::zero, vector3::zero, local, true);
        else if (kind == "dock")
            sendDockOrder(squadrons, target, local, true);
        else if (kind == "launch")
            sendLaunchOrder(squadrons, target, local, false, true);
        else if (kind == "parade")
            sendParadeOrder(squadrons, target, local, true);
        else if (kind == "salvage")
            sendSalvageOrder(squadrons, target, local, true);
        else if (kind == "gate")
            sendFormHyperspaceGateOrder(squadrons, target, local);
        else if (kind == "viagate")
            sendHyperspaceViaGateOrder(squadrons, target, local);
        else
            sendCustomOrder(squadrons, target, local);
    } else if (kind == "retire") {
        sendRetireOrder(NamedSquadrons(w, 0), local);
    } else if (kind == "despawn") {
        // No send function of its own (mission scripts give it): the order itself.
        if (GameObj::Instance() != nullptr)
            GameObj::SendOrder(std::make_unique<DeSpawnOrder>(local, NamedSquadrons(w, 0), true));
    } else if (kind == "tactics") {
        // The word as written, in decimal or with 0x in hexadecimal.
        const uint32_t word = w.empty() ? 0u : static_cast<uint32_t>(std::strtoul(w[0].c_str(), nullptr, 0));
        sendSetTactics(NamedSquadrons(w, 1), word, local);
    } else if (kind == "formgroup") {
        sendFormStrikeGroup(NamedSquadrons(w, 1), Number(w, 0), local);
    } else if (kind == "leavegroup") {
        sendLeaveStrikeGroup(NamedSquadrons(w, 1), local, static_cast<int32_t>(Number(w, 0)));
    } else if (kind == "ping") {
        sendSensorPingOrder(NamedSquadrons(w, 0), local);
    } else if (kind == "cloak" || kind == "field") {
        // <kind> on|off <squadron>...
        const bool on = !w.empty() && w[0] == "on";
        if (kind == "cloak")
            sendCloakOrder(NamedSquadrons(w, 1), on, local);
        else
            sendDefenseFieldOrder(NamedSquadrons(w, 1), on, local);
    } else if (kind == "mines") {
        // mines <corner x y z> <face x y z> <extent x y z> <squadron>...
        const vector3 corner(Real(w, 0), Real(w, 1), Real(w, 2));
        const vector3 face(Real(w, 3), Real(w, 4), Real(w, 5));
        const vector3 extent(Real(w, 6), Real(w, 7), Real(w, 8));
        sendLayMinesOrder(NamedSquadrons(w, 9), corner, face, extent, local);
    } else if (kind == "transfer") {
        const SquadronList ships = NamedSquadrons(w, 2);
        sendAllianceTransfer(local, Number(w, 0), static_cast<int32_t>(std::strtol(w.size() > 1 ? w[1].c_str() : "0", nullptr, 10)),
                             ships.empty() ? nullptr : &ships);
    }
}

bool ReadOrders(const std::string& path, std::vector<PlannedOrder>& planned)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        PlannedOrder order;
        if (!(fields >> order.frame >> order.kind))
            continue;
        if (order.kind == "research") {
            std::string word;
            fields >> word;
            order.value = Item({word}, 0);
            if (fields >> word && word == "slot")
                fields >> order.slot;
        } else if (order.kind == "rawchat") {
            fields >> order.value;
        } else if (order.kind == "chat" || order.kind == "whisper") {
            std::getline(fields, order.text);
            if (!order.text.empty() && order.text[0] == ' ')
                order.text.erase(0, 1);
        } else if (kOrderKinds.count(order.kind) != 0 || order.kind == "requestalliance" || order.kind == "acceptalliance") {
            std::string word;
            while (fields >> word)
                order.words.push_back(word);
        } else {
            Log("ERROR the orders file '%s' has an unknown order '%s'", path.c_str(), order.kind.c_str());
            continue;
        }
        planned.push_back(order);
    }
    return true;
}

// ---- The headless setup screen -----------------------------------------------------------------

class Screen : public StagingArea::ICallbacks {
public:
    explicit Screen(int players) : m_players(players) {}
    // The match's level digest the host announces; the local player's badge.
    unsigned char levelDigest[16] = {};
    uint8_t badgeFolder = 2;
    std::string badgeFile = "default.tga";
    void OnNetCreateHost(StagingArea::HostSettings& settings) override
    {
        for (int i = 0; i < 8; ++i) {
            // The host takes its own slot as the first player to join its session.
            settings.slotTypes[i] = i < m_players ? StagingArea::ST_Open : StagingArea::ST_Closed;
            settings.startPositions[i] = static_cast<uint8_t>(i);
        }
        settings.levelPlayers = static_cast<uint8_t>(m_players);
        std::memcpy(settings.levelDigest, levelDigest, 16);
    }
    bool OnNetCreatePlayer(StagingArea::PlayerSettings& settings) override
    {
        for (int i = 0; i < 8; ++i) {
            if (staging->hostSettings().slotTypes[i] == StagingArea::ST_Open) {
                settings.flags = static_cast<uint16_t>(i | i << 5);
                // The host's record of who took which slot, in join order: a test that needs
                // one player seated before the next starts waits for it.
                Log("STAGING SLOT %d", i);
                settings.badgeFolder = badgeFolder;
                std::memset(settings.badgeFile, 0, sizeof settings.badgeFile);
                std::memcpy(settings.badgeFile, badgeFile.data(), std::min(badgeFile.size(), sizeof settings.badgeFile));
                return true;
            }
        }
        return false;
    }
    void OnNetDestroyPlayer(int slot) override { Log("STAGING LEFT %d", slot); }
    void OnNetPlayerSettings(const StagingArea::PlayerSettings&, const wchar_t*, bool, bool) override {}
    void OnNetHostSettings(const StagingArea::HostSettings&) override {}
    void OnNetStartGame() override { started = true; }
    void OnNetChat(int, unsigned long long, const wchar_t*) override {}
    void OnNetHostMigration(SessionDisconnectReason reason) override { Log("STAGING HOSTMIGRATION %d", static_cast<int>(reason)); }
    void OnLocalPlayerDropped() override { dropped = true; }

    StagingArea* staging = nullptr;
    bool started = false;
    bool dropped = false;

private:
    int m_players;
};

class Events : public SteamEvent {
public:
    void OnClearServerList() override {}
    void OnServerAdded(unsigned long long lobby) override { listed.push_back(lobby); }
    void OnServerListFinished() override { listFinished = true; }
    void OnServerUpdated(unsigned long long) override {}
    void OnChatRoomAdded(unsigned long long) override {}
    void OnChatRoomConnected(unsigned long long, const char*, bool) override {}
    void OnChatRoomUserChanged(unsigned long long, unsigned long long, unsigned int) override {}
    void OnLobbyDataUpdated(unsigned long long, unsigned long long, const wchar_t*) override {}
    void OnChat(SteamLobbyChatType, unsigned long long, unsigned long long, const char*, const char*, bool) override {}
    void OnLobbyEntryReturned(unsigned long long) override {}
    void OnLobbyMemberJoined(unsigned long long, unsigned long long) override {}
    void OnLobbyMemberLeft(unsigned long long, unsigned long long) override {}

    std::vector<unsigned long long> listed;
    bool listFinished = false;
};

class Joiner {
public:
    void Join(CSteamID lobby) { m_result.Set(NetworkFuncs::JoinLobby(lobby), this, &Joiner::OnEntered); }
    void OnEntered(LobbyEnter_t* entered, bool failure)
    {
        done = true;
        ok = !failure && entered->m_EChatRoomEnterResponse == k_EChatRoomEnterResponseSuccess;
    }
    bool done = false;
    bool ok = false;

private:
    CCallResult<Joiner, LobbyEnter_t> m_result;
};

// Paces a loop at `period` without drifting; never a fixed sleep of its own.
class Pacer {
public:
    explicit Pacer(std::chrono::milliseconds period) : m_period(period), m_next(Clock::now()) {}
    void Wait()
    {
        m_next += m_period;
        const Clock::time_point now = Clock::now();
        if (m_next > now)
            std::this_thread::sleep_until(m_next);
        else
            m_next = now;
    }

private:
    std::chrono::milliseconds m_period;
    Clock::time_point m_next;
};

bool Expired(Clock::time_point deadline)
{
    if (Clock::now() < deadline)
        return false;
    Log("ERROR timeout");
    return true;
}

// The staging records into the game settings: their slot codes differ (staging: 0 open, 1 human,
// 2 computer; settings: 0 human, 1 computer, 2 open; 3 closed in both).
void FillGameSettings(const StagingArea& staging, uint64_t local)
{
    GameSettings* settings = GameSettings::Instance();
    static const int32_t kSettingsType[4] = {GameSettings::PST_Open, GameSettings::PST_Human, GameSettings::PST_Computer,
                                             GameSettings::PST_Closed};
    const int players = staging.hostSettings().levelPlayers;
    for (int i = 0; i < players; ++i) {
        const StagingArea::PlayerSettings& slot = staging.playerSettings(i);
        GamePlayerInfo info;
        info.slotType = kSettingsType[staging.hostSettings().slotTypes[i] & 3];
        info.networkID = slot.networkId;
        info.team = slot.Team();
        info.race = 1;
        info.SetName(u"Player" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        settings->addPlayer(info);
        settings->setPlayerBadge(static_cast<uint32_t>(i), slot.badgeFolder,
                                 std::string(slot.badgeFile, strnlen(slot.badgeFile, sizeof slot.badgeFile)));
        if (slot.networkId == local && local != 0)
            settings->setLocalPlayerIndex(i);
    }
    settings->m_randomSeed = staging.hostSettings().randomSeed;
}

}  // namespace

// The match set up without the front end: the lobby made or joined through the caller's SteamPeer
// (which the session goes on using for the whole match) and the staging area run by a setup
// screen of this tool's own.
bool SetUpDirectly(const Options& options, Clock::time_point deadline, uint64_t self, GameSettings* settings,
                   const MD5Hash& levelDigest, const std::string& badgeFile, Events& events, SteamPeer& peer)
{
    peer.Initialize("Quorvane", "1", &events);
    Net::Authentication authentication;
    Net::PlayerDescription player;
    const std::string& shown = options.name.empty() ? options.user : options.name;
    player.name = std::wstring(shown.begin(), shown.end());
    std::unique_ptr<Net::SteamSession> session;
    CSteamID lobby;
    try {
        if (options.host) {
            SteamLobbySessionDesc description;
            description.SetParam("name", "netmatch");
            description.SetParam("maxplayers", std::to_string(options.players).c_str());
            peer.SessionHost(description);
            while (peer.GetLobbyID() == 0) {
                if (Expired(deadline))
                    return false;
                SteamAPI_RunCallbacks();
                usleep(2000);
            }
            lobby = CSteamID(peer.GetLobbyID());
            Net::SteamSessionDescription sessionDescription;
            sessionDescription.sessionName = L"netmatch";
            sessionDescription.maxPlayers = static_cast<uint32_t>(options.players < 2 ? 2 : options.players);
            session = std::make_unique<Net::SteamSession>(authentication, lobby, sessionDescription, player, &peer);
        } else {
            while (events.listed.empty()) {
                if (Expired(deadline))
                    return false;
                events.listFinished = false;
                peer.SessionGetList(3, 1);
                while (!events.listFinished && !Expired(deadline)) {
                    SteamAPI_RunCallbacks();
                    usleep(2000);
                }
            }
            lobby = CSteamID(events.listed.front());
            Joiner joiner;
            joiner.Join(lobby);
            while (!joiner.done) {
                if (Expired(deadline))
                    return false;
                SteamAPI_RunCallbacks();
                usleep(2000);
            }
            if (!joiner.ok) {
                Log("ERROR the lobby refused to be joined");
                return false;
            }
            peer.SetLobbyID(lobby.ConvertToUint64());
            session = std::make_unique<Net::SteamSession>(0u, authentication, lobby, L"", player, &peer);
        }
    } catch (const std::exception& failure) {
        Log("ERROR %s", failure.what());
        return false;
    }

    // Staging: the host starts once every expected player holds a slot.
    Screen screen(options.players);
    if (options.host)
        levelDigest.GetValue(screen.levelDigest);
    if (!badgeFile.empty()) {
        screen.badgeFolder = 5;
        screen.badgeFile = badgeFile;
    }
    auto staging = std::make_unique<StagingArea>(std::unique_ptr<Net::Session>(session.release()), &screen, lobby.ConvertToUint64());
    screen.staging = staging.get();
    Pacer pacer(std::chrono::milliseconds(10));
    while (!staging->started()) {
        if (Expired(deadline) || screen.dropped)
            return false;
        SteamAPI_RunCallbacks();
        staging->Update(0.01f);
        if (options.host && !staging->startAnnounced()) {
            int humans = 0;
            for (int i = 0; i < 8; ++i)
                humans += staging->hostSettings().slotTypes[i] == StagingArea::ST_Human && staging->playerSettings(i).networkId != 0;
            if (humans >= options.players)
                staging->StartGame();
        }
        pacer.Wait();
    }
    dbTracefAux("netmatch: staging ended");
    FillGameSettings(*staging, self);
    Log("SLOT %d", settings->GetLocalPlayerIndex());
    staging.reset();
    return true;
}

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: netmatch -platform=loopback:PORT -user=NAME [-host -players=N] -frames=N [-orders=FILE] "
                     "[-desyncAt=F] [-log=FILE] [-syncdir=DIR] [-timeout=SECONDS] [-timing] "
                     "[-level=FILE | -fetch] [-data=DIR] [-synclevel=1|4] [-resstart=RUS] [-badge=FILE] [-tmsurl=URL] "
                     "[-replay=FRAME:CAPTURE_MS:LATER_MS[:OVER_MS]]\n");
        return 2;
    }
    if (!options.log.empty()) {
        gLog = std::fopen(options.log.c_str(), "w");
        if (gLog == nullptr) {
            std::fprintf(stderr, "netmatch: cannot write the log '%s'\n", options.log.c_str());
            return 2;
        }
    }
    std::vector<PlannedOrder> planned;
    if (!options.orders.empty() && !ReadOrders(options.orders, planned)) {
        Log("ERROR cannot read the orders file '%s'", options.orders.c_str());
        return 2;
    }
    gDesyncAt = options.desyncAt;
    gTiming = options.timing;
    gFrameLimit = options.frames;
    dbSilentErrors(true);
    dbOutputHandlerAdd(TraceToLog);
    // The porting layer's threads (the session's receive thread) start from a prepared main thread.
    VRK::PrepareMainThread();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.timeout);

    setenv("QV_STEAM_BROKER", std::to_string(options.port).c_str(), 1);
    setenv("QV_STEAM_USER", (options.name.empty() ? options.user : options.name).c_str(), 1);
    if (!NetworkFuncs::Startup() || !NetworkFuncs::IsSteamworksInitialized()) {
        Log("ERROR no loopback platform on port %u", options.port);
        return 1;
    }
    const uint64_t self = NetworkFuncs::GetSteamID();
    Log("ID %llu", static_cast<unsigned long long>(self));
    // A capture from the match's first packet is armed before any arrives.
    Clock::time_point captureArmedAt{};
    if (options.replayFrame == 0) {
        Loopback::CaptureForReplay(options.replayCaptureMs, options.replayLaterMs, options.replayOverMs);
        captureArmedAt = Clock::now();
    }
    if (!options.tmsUrl.empty()) {
        CmdLine::Add("tmsurl", options.tmsUrl.c_str());
        PyrelStartup();
    }

    // What a game relies on of the application: named interfaces, the application's hooks in the
    // simulation's table, random streams, the scheduler (one simulation period per pass), a
    // profile, and the game settings the staging area fills.
    NamedInterfaceImpl::startup();
    SessionHooks::InstallApplication();
    initAllRandomStreams();
    taskStartup();
    taskSetFixedTimeElapsed(UniverseUpdatePeriod);
    static PlayerProfile profile(L"netmatch");
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    GameSettings* settings = GameSettings::Create(GameSettings::RF_MULTIPLAYER);
    // The level held in memory, as a level received from a host is: the file's, or an empty map.
    static std::vector<char> levelScript = [] {
        const char text[] = "-- netmatch: an empty map\n";
        return std::vector<char>(text, text + sizeof(text) - 1);
    }();
    if (!options.level.empty()) {
        std::ifstream in(options.level, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            Log("ERROR cannot read the level '%s'", options.level.c_str());
            return 2;
        }
        if (bytes.empty()) {
            Log("ERROR the level '%s' is missing or empty", options.level.c_str());
            return 2;
        }
        levelScript = std::move(bytes);
        gRealLevel = true;
        gSyncLevel = options.syncLevel;
        settings->setSyncCheckingLevel(options.syncLevel);
    }
    if (options.fetch) {
        gRealLevel = true;
        gSyncLevel = options.syncLevel;
        settings->setSyncCheckingLevel(options.syncLevel);
    }
    // A level given here is named by the digest of its bytes.
    MD5Hash levelDigest;
    levelDigest.Update(levelScript.data(), static_cast<unsigned>(levelScript.size()));
    levelDigest.Finish();
    if (options.frontEnd) {
        gRealLevel = true;
        gSyncLevel = options.syncLevel;
    } else if (!options.fetch) {
        LevelDesc level;
        level.name = "netmatch";
        level.path = "data:levels/netmatch.level";
        level.maxPlayers = options.players;
        level.cachedBytes = &levelScript;
        level.hash = levelDigest;
        // The tool plays without rules options: every slot's start units are the level's.
        if (!options.resStart.empty()) {
            for (uint32_t p = 0; p < LevelDesc::kMaxPlayers; ++p)
                level.players[p].resources = static_cast<float>(std::atof(options.resStart.c_str()));
        }
        settings->setLevel(level);
    }
    // Badges: the built-in images, those received before the game, and this player's own.
    FilePath::AddAlias("builtin", "builtin", 0, new BuiltinSource, false);
    FilePath::AddAlias("data", "netmatch interface data", -2000, new InterfaceData, false);
    BadgeDownload::Startup();
    std::string badgeFile;
    if (!options.badge.empty()) {
        const size_t slash = options.badge.find_last_of('/');
        std::string folder = slash == std::string::npos ? "." : options.badge.substr(0, slash);
        badgeFile = slash == std::string::npos ? options.badge : options.badge.substr(slash + 1);
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        if (FilePathHD* source = FilePathHD::Create(folder.c_str(), SM_Read))
            FilePath::AddAlias("badges", "hd", 100, source, false);
        else
            Log("ERROR the badge folder '%s' cannot be used", folder.c_str());
    }
    if (!options.data.empty()) {
        std::string folder = options.data;
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        if (FilePathHD* source = FilePathHD::Create(folder.c_str(), SM_Read))
            FilePath::AddAlias("data", "hd", 100, source, false);
        else
            Log("ERROR the data folder '%s' cannot be used", options.data.c_str());
        // The game's tuning, as the application's start-up reads it (its defaults without the file).
        ITweak::initialize();
        // The mesh animation states' table, as the application's start-up reads it: which state
        // setting one clears (a cloak or a field switched off clears its "on" state).
        if (FilePath::FileExists("data:Scripts\\MeshAnimation.lua"))
            MadsSystem::Startup();
    }
    if (!options.syncDir.empty()) {
        // The file layer takes folders in the Windows form.
        std::string folder = options.syncDir;
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        if (FilePathHD* source = FilePathHD::Create(folder.c_str(), SM_ReadWrite))
            FilePath::AddAlias("sync", "hd", 100, source, false);
        else
            Log("ERROR the sync folder '%s' cannot be used", options.syncDir.c_str());
    }

    // The peer and its event sink live as long as the match: the session keeps using the peer.
    Events events;
    SteamPeer peer;
    if (options.frontEnd) {
        NetMatchFrontEnd::Request request;
        request.user = options.user;
        request.host = options.host;
        request.players = options.players;
        request.rules = options.rules;
        request.level = options.map;
        request.holdFile = options.holdStart;
        request.deadline = deadline;
        request.log = [](const std::string& line) { Log("%s", line.c_str()); };
        const int outcome = NetMatchFrontEnd::SetUpMatch(request);
        if (outcome != 0) {
            std::fflush(gLog);
            _exit(outcome);
        }
        // The setup screen's rules made the settings afresh; the sync checking asked for goes on top.
        settings = GameSettings::Instance();
        if (settings == nullptr) {
            Log("ERROR the setup screen left no game settings");
            return 1;
        }
        settings->setSyncCheckingLevel(options.syncLevel);
        dbTracefAux("netmatch: the setup screen started the game");
        Log("SLOT %d", settings->GetLocalPlayerIndex());
    } else if (!SetUpDirectly(options, deadline, self, settings, levelDigest, badgeFile, events, peer)) {
        return 1;
    }

    // The game: the sync checker's level function is the stand-in simulation's digest.
    SimHooks::session().orderExecuted = &OnExecute;
    dbTracefAux("netmatch: the game starts");
    Log("START");
    if (!GameObj::StartGame()) {
        Log("ERROR the game did not start");
        return 1;
    }
    if (g_syncChecking != nullptr)
        g_syncChecking->setLevelFunction(gRealLevel ? RealSyncWord : SyncWord);
    if (options.screens && !NetMatchFrontEnd::StartGameScreens([](const std::string& line) { Log("%s", line.c_str()); }))
        return 1;
    gScreens = options.screens;
    if (const LevelDesc* played = settings->getLevelDesc(false)) {
        unsigned char digest[16] = {};
        played->hash.GetValue(digest);
        Log("LEVEL %s %s", Hex(std::string(reinterpret_cast<char*>(digest), 16)).c_str(), played->name.c_str());
    }
    if (const BadgeDownload* badges = BadgeDownload::Instance()) {
        for (const BadgeDownload::Entry& entry : badges->entries()) {
            MD5Hash hash;
            hash.Update(entry.data.data(), static_cast<unsigned>(entry.data.size()));
            hash.Finish();
            unsigned char digest[16] = {};
            hash.GetValue(digest);
            Log("BADGE %s %zu %s", entry.name.c_str(), entry.data.size(), Hex(std::string(reinterpret_cast<char*>(digest), 16)).c_str());
        }
    }
    GameObj* game = GameObj::Instance();
    auto* network = game != nullptr ? dynamic_cast<P2PNetwork*>(game->getNetwork()) : nullptr;
    if (network == nullptr) {
        Log("ERROR no lock-step network");
        return 1;
    }
    for (const auto& queue : network->getQueues())
        gInGame.insert(queue.first);
    gNetwork = network;
    gStarted = Clock::now();
    const auto logCapture = [&](Clock::time_point armedAt) {
        Log("CAPTURE %lld %u %u %u", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(armedAt - gStarted).count()),
            options.replayCaptureMs, options.replayLaterMs, options.replayOverMs);
    };
    if (options.replayFrame == 0)
        logCapture(captureArmedAt);
    uint64_t host = game->getSession()->GetHostID();
    Log("HOST %llu", static_cast<unsigned long long>(host));

    size_t nextOrder = 0;
    Clock::time_point endedAt{};
    Pacer gamePacer(std::chrono::milliseconds(25));
    for (;;) {
        if (Expired(deadline))
            return 1;
        SteamAPI_RunCallbacks();
        const uint32_t frame = universe->m_frameCount;
        if (options.replayFrame > 0 && frame >= options.replayFrame && captureArmedAt == Clock::time_point{}) {
            Loopback::CaptureForReplay(options.replayCaptureMs, options.replayLaterMs, options.replayOverMs);
            captureArmedAt = Clock::now();
            logCapture(captureArmedAt);
        }
        // One pass closes at most one bundle (one simulation period a pass), so an order keyed to a
        // bundle goes out right before that bundle closes.
        const uint32_t due = options.orderPackets ? network->getPacketsSent() : frame;
        while (nextOrder < planned.size() && planned[nextOrder].frame <= due) {
            const PlannedOrder& order = planned[nextOrder++];
            const int32_t local = settings->GetLocalPlayerIndex();
            if (order.kind == "research") {
                // The local slot's through the send function (with its prediction); another slot's
                // as a peer in that slot's name would send it.
                if (order.slot < 0 || order.slot == local)
                    sendResearchOrder(order.value, static_cast<uint32_t>(local));
                else
                    GameObj::SendOrder(std::make_unique<ResearchOrder>(static_cast<uint32_t>(order.slot), order.value));
            } else if (options.screens && NetMatchFrontEnd::ScreenOrder(order.kind, order.text, order.words)) {
                Log("SCREEN %u %s", frame, order.kind.c_str());
            } else if (order.kind == "chat" || order.kind == "rawchat") {
                GameMsg_Chat chat;
                chat.from = static_cast<uint8_t>(local);
                chat.kind = CMT_All;
                if (order.kind == "chat") {
                    chat.text = std::wstring(order.text.begin(), order.text.end());
                    sendChatOrder(chat);
                } else {
                    chat.text.assign(order.value, L'x');
                    GameObj::SendOrder(std::make_unique<ChatOrder>(chat));
                }
            } else if (local >= 0) {
                SendPlanned(order, static_cast<uint32_t>(local));
            }
        }
        taskDispatch();
        if (options.screens)
            NetMatchFrontEnd::GameScreensPass(universe->m_frameCount, 0.025f, [](const std::string& line) { Log("%s", line.c_str()); });
        // Drops scheduled, players leaving the lock step, and the host role moving.
        NoteQueues();
        // Past the last frame the others leave in turn and the host role moves with them: the log
        // ends with the match.
        if (game->getSession()->GetHostID() != host && universe->m_frameCount <= options.frames) {
            host = game->getSession()->GetHostID();
            Log("HOST %llu", static_cast<unsigned long long>(host));
        }
        if (game->isNetworkEnded()) {
            if (endedAt == Clock::time_point{}) {
                endedAt = Clock::now();
                Log("OUTOFSYNC");
            }
            // The network task goes on a little: the bundles its queued sync words allow carry the
            // others to this player's drop frame.
            if (Clock::now() - endedAt > std::chrono::seconds(3))
                break;
        } else if (universe->m_frameCount >= options.frames && network->MayLeaveAfter(options.frames)) {
            // The match ends at the agreed frame on every peer: each plays on in the lock step
            // (logging nothing past it) until the others have played it too and know the same of
            // this one, so that no peer's leaving puts a drop into another's frames up to it.
            break;
        }
        gamePacer.Wait();
    }
    if (!options.tmsUrl.empty())
        Log("ONLINE %d", PyrelInterface().AuthStateValue());
    if (options.replayFrame >= 0) {
        const Loopback::P2PStats stats = Loopback::CurrentP2PStats();
        Log("REPLAYED %llu %llu", static_cast<unsigned long long>(stats.captured),
            static_cast<unsigned long long>(stats.replayedCaptured));
    }
    Log("END %u", std::min(universe->m_frameCount, options.frames));
    std::fflush(gLog);
    // The process goes without tearing the game down: its peers see it leave as a killed one.
    _exit(0);
}
