// prevel_netmatch: one headless player of a legacy multiplayer match over the loopback DirectPlay
// kit. It hosts (writing the port it listens on to a file) or joins a host on a port, runs the
// staging area as a set-up screen nobody looks at (a joiner says it is ready once it holds its
// slot; the host starts once every expected player is ready), then starts the game as the program
// does (the game start-up list over the level and the data folder, the session handed over by the
// staging area to the game's lock step) and plays it through the game task, the lock step's task
// run beside it.
//
//   prevel_netmatch (-level=FILE | -fetch) -data=DIR -log=FILE -frames=N (-host -players=N
//                   -portfile=FILE | -port=PORT) [-orders=FILE] [-leaveAt=F] [-lose=N]
//                   [-outOfSync=F] [-dump=DIR] [-hostile] [-killAt=F]
//
// Between staging and the game every player runs the content download: each has a badge of its
// own in its profile folder (<log>.profile, the "profiles" alias: badges\crest<slot>.tga) and
// fetches the others'; a joiner started with -fetch has no level and fetches the one the host
// staged (by its digest) into the profile's level folder, which the game then plays.
//
// The log has "SLOT <slot>" once staged, "BADGE <slot> <md5>" for every staged player's badge
// once downloaded, "LEVEL <md5> <name>" for the level the game plays, then
// for each of the first N frames "FRAME <f> L1 <the level-1 sync word> <the universe's digest>"
// and "EXEC <f>" with the orders that frame ran ("<player>:<kind>:<first 8 hex digits of the
// order's bytes' md5>"); "DROP <f> <slot>" for each other player the game dropped (its player
// gone by frame f), "HOST <f>" when the session handed this player the host's part (the host gone
// by frame f), "SEES 1206" when this player was dropped itself, "CHAT <f> <sender> <kind>
// <recipient> <text>" for each chat line the game's chat ring received by frame f (chat orders
// run when they arrive, not on a frame, so they are not in the EXEC lines), and "END". The game plays on
// past N until every player has had time to receive this player's bundles. -leaveAt=F closes the session after frame F instead (the
// player leaves mid-game). -lose=N makes the kit lose one datagram in N, as a loaded machine does.
// -outOfSync=F forces this player out of step at frame F (the sync checker's draw): the others
// drop it, it sees message 1206 and holds. -dump=DIR is the folder of the out-of-sync dumps (the
// game saved and the frames kept), made when missing. -hostile sends, in each phase, what the
// others must refuse (staging records only the host may send, a slot record for another slot, a
// broken chat line; content headers of huge sizes and path names, chunks of files nobody sends,
// a cut message; packets under 4 bytes, a drop-player order from a joiner, an unreadable chat
// order, an order for another player's slot) and plays by the rules otherwise. Before END every
// player writes "REFUSED <staging> <download> <lock step>", the reasons each layer refused.
// -killAt=F ends this process by SIGKILL once frame F is written and what it sent has arrived, as
// a crash ends a player: the others hear nothing more of it until the transport gives it up (a
// killed host's part goes to one of them).
//
// The orders file holds one order a line, "<frame> <kind> <arguments>", sent for the local slot
// when the local game reaches that frame; squadrons are named by their index among the local
// player's squadrons:
//   move|hyperspace <x> <y> <z> <squadron>..., tactics <word> <squadron>..., halt|ping|retire
//   <squadron>..., cloak|field on|off <squadron>..., rally <x> <y> <z> <squadron>...,
//   research <item>, say <text>..., whisper <player> <text>...
// (the two chat lines are typed into the game's chat ring, to everyone or to one player).
// A line that does not read is refused with a line naming the file and its line number (status 2).
//
// -frontend sets the match up the way the program does (PrevelFrontEnd.h): the lobby's Steam back-end
// over the loopback broker on port PORT (-broker=PORT), the host's session hosted with its password
// (-password) and published by its setup screen, a joiner listing the games and joining the first
// at the address its description gives (with -password typed), every player on the game setup
// screen of the data folder's screen file, the host starting once -players humans are ready (and,
// with -holdstart=FILE, once that file exists). The host's level is the catalogue's -map=NAME (its
// first without); a joiner with -fetch has no level and fetches it in the content download. Before
// the game the log has "LOBBY <id>", a joiner's "LISTED <id> map=<map> players=<n>/<max>", "SETUPSLOT <slot>", "HUMANS <count>", "SLOTS <types>", "OPTIONS <choices>" and
// "MAP <text>" as the setup screen shows them change, "SEES <text>" for a message box shown,
// "MATCH <lobby>" and "SETTINGS <the host record's 79 bytes in hex>" at the start; a player the
// game does not take logs "REFUSED <text>", one whose setup screen was left "LEFT the game setup",
// and ends with status 3.
// -lobbyLostAt=F has the lobby's connection lost after frame F (its receiver told so, as the
// back-end reports it); a game that is ended for the player logs "RESULT <frame> <result code>
// <message>" (the application's game result). -waitSeconds=N is how long a front end waits for a
// game to list, join or start (90 s without).
//   prevel_netmatch -frontend -broker=PORT -user=NAME -data=DIR -log=FILE -frames=N [-host
//                   -players=N [-map=NAME] [-holdstart=FILE]] [-password=TEXT] [-fetch] [-orders=FILE] [-lobbyLostAt=F]
//                   [-waitSeconds=N]
// Exit status: 0 played, 1 the match did not meet, start or play, 2 bad arguments, 3 refused.
#include <algorithm>
#include <array>
#include <climits>
#include <cinttypes>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <unistd.h>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Network/SyncCheckingStreams.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/OrdersCommon.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Support/Net/LoopbackDirectPlay.h"
#include "tests/Support/Sim/DriverOutput.h"
#include "tests/legacy/Source/Engine/HeadlessGame.h"
#include "tests/legacy/Source/Engine/Network/LegacyNetWorlds.h"
#include "tests/legacy/Source/Engine/Network/LoopbackMatchKit.h"
#include "tests/legacy/Source/Engine/Network/PrevelFrontEnd.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"

namespace {

using Clock = std::chrono::steady_clock;
using HeadlessGame::Windows;

const GUID kApplication = {0x3B5A0C71, 0x2E94, 0x4F06, {0xA1, 0x7D, 0x52, 0x0C, 0x9E, 0x33, 0x6B, 0x18}};

struct Options {
    std::string level, data, log, orders, portFile, dump;
    bool host = false;
    uint32_t players = 2;
    uint16_t port = 0;
    uint32_t frames = 0;
    int64_t leaveAt = -1;
    uint32_t lose = 0;
    // The frame from which this player forces itself out of step (the program's option), or empty.
    std::string outOfSync;
    // A joiner without the level: it fetches the host's.
    bool fetch = false;
    bool hostile = false;
    int64_t killAt = -1;
    // Set up through the lobby and the game setup screen.
    bool frontEnd = false;
    uint16_t broker = 0;
    std::string user, password, map, holdStart;
    // The frame after which the lobby's connection is lost (the front end's), or -1.
    int64_t lobbyLostAt = -1;
    // How long the front end waits for a game to list, join or start.
    uint32_t waitSeconds = 90;
};

int Usage()
{
    std::fprintf(stderr, "usage: prevel_netmatch (-level=FILE | -fetch) -data=DIR -log=FILE -frames=N (-host "
                         "-players=N -portfile=FILE | -port=PORT) [-orders=FILE] [-leaveAt=F] [-lose=N] "
                         "[-outOfSync=F] [-dump=DIR] [-hostile] [-killAt=F]\n"
                         "       prevel_netmatch -frontend -broker=PORT -user=NAME -data=DIR -log=FILE -frames=N "
                         "[-host -players=N [-map=NAME] [-holdstart=FILE]] [-password=TEXT] [-fetch] [-orders=FILE] "
                         "[-lobbyLostAt=F] [-waitSeconds=N]\n");
    return 2;
}

bool Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const std::string value = equals != std::string::npos ? argument.substr(equals + 1) : std::string();
        const auto number = [&](auto& out) {
            char* end = nullptr;
            const long long read = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || read < 0)
                return false;
            out = static_cast<std::remove_reference_t<decltype(out)>>(read);
            return true;
        };
        bool ok = true;
        if (name == "-host" && equals == std::string::npos)
            options.host = true;
        else if (name == "-fetch" && equals == std::string::npos)
            options.fetch = true;
        else if (name == "-hostile" && equals == std::string::npos)
            options.hostile = true;
        else if (name == "-frontend" && equals == std::string::npos)
            options.frontEnd = true;
        else if (name == "-broker")
            ok = number(options.broker) && options.broker != 0;
        else if (name == "-user")
            ok = !(options.user = value).empty();
        else if (name == "-password")
            options.password = value;
        else if (name == "-map")
            options.map = value;
        else if (name == "-holdstart")
            options.holdStart = value;
        else if (name == "-lobbyLostAt")
            ok = number(options.lobbyLostAt);
        else if (name == "-waitSeconds")
            ok = number(options.waitSeconds) && options.waitSeconds != 0;
        else if (name == "-level")
            options.level = value;
        else if (name == "-data")
            options.data = value;
        else if (name == "-log")
            options.log = value;
        else if (name == "-orders")
            options.orders = value;
        else if (name == "-portfile")
            options.portFile = value;
        else if (name == "-dump")
            options.dump = value;
        else if (name == "-players")
            ok = number(options.players) && options.players >= 1 && options.players <= StagingArea::kSlots;
        else if (name == "-port")
            ok = number(options.port) && options.port != 0;
        else if (name == "-frames")
            ok = number(options.frames) && options.frames > 0;
        else if (name == "-leaveAt")
            ok = number(options.leaveAt);
        else if (name == "-lose")
            ok = number(options.lose);
        else if (name == "-killAt")
            ok = number(options.killAt);
        else if (name == "-outOfSync") {
            uint32_t frame = 0;
            ok = number(frame);
            options.outOfSync = value;
        }
        else
            ok = false;
        if (!ok)
            return false;
    }
    // The program's start moves to the executable's folder: files are named from where it started.
    char here[PATH_MAX];
    const std::string work = getcwd(here, sizeof here) != nullptr ? here : ".";
    for (std::string* path : {&options.level, &options.data, &options.log, &options.orders, &options.portFile,
                               &options.dump, &options.holdStart}) {
        if (!path->empty() && (*path)[0] != '/')
            *path = work + "/" + *path;
    }
    if (options.frontEnd)
        return options.broker != 0 && !options.user.empty() && !options.data.empty() && !options.log.empty() &&
               options.level.empty() && !(options.fetch && options.host);
    // A joiner may come without the level (it fetches it); the host stages its own.
    const bool level = options.fetch ? options.level.empty() && !options.host : !options.level.empty();
    return level && !options.data.empty() && !options.log.empty() && options.frames > 0 &&
           (options.host ? !options.portFile.empty() : options.port != 0);
}

// An order of the file, sent when the local game reaches its frame.
struct PlannedOrder {
    uint32_t frame = 0;
    std::string kind;
    std::vector<std::string> arguments;
};

bool ReadOrders(const std::string& path, std::vector<PlannedOrder>& out)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "prevel_netmatch: %s: the orders file cannot be read\n", path.c_str());
        return false;
    }
    static const std::map<std::string, size_t> kLeading = {{"move", 3},  {"hyperspace", 3}, {"rally", 3},
                                                           {"tactics", 1}, {"halt", 0},     {"ping", 0},
                                                           {"retire", 0}, {"cloak", 1},     {"field", 1},
                                                           {"research", 1}, {"say", 0},     {"whisper", 1}};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        PlannedOrder order;
        long long frame = -1;
        if (!(words >> frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
                continue;
            frame = -1;
        }
        words >> order.kind;
        for (std::string word; words >> word;)
            order.arguments.push_back(word);
        const auto known = kLeading.find(order.kind);
        bool ok = frame >= 0 && known != kLeading.end() && order.arguments.size() >= known->second;
        if (ok && order.kind == "research")
            ok = order.arguments.size() == 1;
        else if (ok)
            ok = order.arguments.size() > known->second;
        for (size_t i = 0; ok && i < order.arguments.size(); ++i) {
            const std::string& word = order.arguments[i];
            // A chat line's words are its text.
            if (order.kind == "say" || (order.kind == "whisper" && i > 0))
                continue;
            if ((order.kind == "cloak" || order.kind == "field") && i == 0) {
                ok = word == "on" || word == "off";
                continue;
            }
            char* end = nullptr;
            std::strtod(word.c_str(), &end);
            ok = !word.empty() && *end == '\0';
        }
        if (!ok) {
            std::fprintf(stderr, "prevel_netmatch: %s:%d: the order does not read\n", path.c_str(), number);
            return false;
        }
        order.frame = static_cast<uint32_t>(frame);
        out.push_back(std::move(order));
    }
    return true;
}

std::string Hex(const MD5Hash& hash, size_t digits = 32)
{
    uint8_t digest[16];
    hash.GetValue(digest);
    std::ostringstream out;
    for (uint8_t byte : digest)
        out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(byte);
    return out.str().substr(0, digits);
}

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// What this frame ran, as the orders' watch saw it.
std::vector<std::string> gExecuted;

void WatchExecuted(const Order& order)
{
    // A chat order runs when it arrives, outside the frames: its line is in the CHAT lines.
    if (order.getType() == OrderType::Chat)
        return;
    std::ostringstream bytes;
    order.Serialize(bytes);
    const std::string serialized = bytes.str();
    MD5Hash hash;
    hash.Update(reinterpret_cast<const uint8_t*>(serialized.data()), static_cast<unsigned>(serialized.size()));
    hash.Finish();
    gExecuted.push_back(std::to_string(order.getPlayer()) + ":" + std::to_string(static_cast<int>(order.getType())) +
                        ":" + Hex(hash, 8));
}

// The set-up screen nobody looks at; the host's stages the digest of its level, by which a joiner
// that lacks the level finds it once fetched.
class MatchScreen : public QvTest::StagingScreen {
public:
    void OnNetCreateHost(StagingArea::HostSettings& host) override
    {
        QvTest::StagingScreen::OnNetCreateHost(host);
        host.levelHash = levelHash;
    }
    std::array<uint8_t, 16> levelHash{};
};

using QvTest::Bytes;

// A player's badge: bytes of its own slot's.
Bytes BadgeOf(uint32_t slot) { return QvTest::Noise(600 + 40 * slot, 11 + slot); }

std::string BadgeName(uint32_t slot) { return "profiles:badges\\crest" + std::to_string(slot) + ".tga"; }

class Match {
public:
    Match(const Options& options, std::ostream& log) : m_options(options), m_log(log) {}
    // Until the start the staging area owns the session; from the start the settings hold it
    // for the game, which takes it.
    ~Match()
    {
        m_download.reset();
        m_staging.reset();
    }

    bool Meet(const std::string& levelText)
    {
        if (m_options.host) {
            MD5Hash level;
            level.Update(reinterpret_cast<const uint8_t*>(levelText.data()), static_cast<unsigned>(levelText.size()));
            level.Finish();
            level.GetValue(m_screen.levelHash.data());
            Net::SessionDescription description;
            description.sessionName = L"Legacy net match";
            description.maxPlayers = StagingArea::kSlots;
            description.application = kApplication;
            m_session = new Net::Session(Net::Authentication(), description, QvTest::Named(L"Host"), 0);
            m_staging = std::make_unique<StagingArea>(m_session, &m_screen);
            const std::string written = m_options.portFile + ".part";
            std::ofstream(written) << QvTest::HostPort(m_session->GetHostAddress()) << "\n";
            return std::rename(written.c_str(), m_options.portFile.c_str()) == 0;
        }
        m_session = QvTest::JoinLoopbackHost(kApplication, m_options.port);
        if (m_session == nullptr)
            return false;
        m_staging = std::make_unique<StagingArea>(m_session, &m_screen);
        return true;
    }

    // The match the game setup screen started: the settings hold the session and the players,
    // whose human slots are this match's players in slot order.
    bool AdoptSetup()
    {
        GameSettings& settings = *GameSettings::Instance();
        m_session = settings.takeSession();
        settings.setSession(m_session);
        if (m_session == nullptr)
            return false;
        for (uint32_t i = 0; i < settings.getMaxPlayers(); ++i)
            if (settings.getPlayerType(i) == GameSettings::PST_Human)
                m_ids.push_back(settings.slot(i).hostId);
        m_players = static_cast<uint32_t>(m_ids.size());
        const int32_t local = settings.GetLocalPlayerIndex();
        if (local < 0)
            return false;
        m_slot = static_cast<uint32_t>(local);
        m_log << "SLOT " << m_slot << "\n";
        settings.setSyncCheckingLevel(syncCheckingLevelMinimal);
        return true;
    }

    bool Stage()
    {
        const auto junk = [&] {
            if (m_options.hostile)
                Junk(QvTest::HostileStagingJunk(*m_staging));
        };
        if (!QvTest::StageUntilStarted(*m_staging, *m_session, m_options.players, junk))
            return false;
        // The players are the host's count of the slots that were handed out.
        m_players = 0;
        for (uint32_t i = 0; i < StagingArea::kSlots; ++i) {
            if (m_staging->slot(i).playerId == 0)
                continue;
            m_ids.push_back(m_staging->slot(i).playerId);
            if (m_ids.back() == m_session->GetLocalPlayerID())
                m_slot = m_players;
            ++m_players;
        }
        m_log << "SLOT " << m_slot << "\n";
        return true;
    }

    // The game's settings from the staged slots and the level's player table (without a level
    // yet, the staged slots alone): every staged player a human of its session id on a team of
    // its own, with its badge.
    void Settle(const std::string& text, const std::string& levelName, const LevelDesc* received = nullptr)
    {
        GameSettings& settings = *GameSettings::Instance();
        settings.setGameRubric(GameSettings::GR_MULTIPLAYER);
        const uint32_t slots = text.empty() ? static_cast<uint32_t>(m_ids.size()) : HeadlessGame::PlayersOf(text);
        settings.setMaxPlayers(slots);
        for (uint32_t p = 0; p < slots; ++p) {
            GameSettings::PlayerSlot& slot = settings.slot(p);
            slot = GameSettings::PlayerSlot();
            slot.race = text.empty() ? 0 : HeadlessGame::RaceOf(text, p);
            slot.team = static_cast<int32_t>(p);
            if (p < m_ids.size()) {
                slot.name = L"Player " + std::to_wstring(p);
                slot.type = GameSettings::PST_Human;
                slot.hostId = m_ids[p];
                slot.badge = BadgeName(p);
            }
        }
        settings.setNumHumanPlayers(static_cast<uint32_t>(m_ids.size()));
        settings.setRandomSeed(m_staging->hostSettings().randomSeed);
        // The level as the game's catalogue has it (its file, start points and players'
        // resources), named by its digest; without one yet, none.
        const LevelDesc* level = received != nullptr || text.empty() || LevelManager::instance() == nullptr
                                     ? received
                                     : LevelManager::instance()->GetLevel(LevelDesc::GameData, (levelName + ".level").c_str());
        settings.setLevel(level != nullptr ? level->hash : MD5Hash(), slots);
        settings.setSyncCheckingLevel(syncCheckingLevelMinimal);
    }

    // The content download over the game's own files: what staging kept of later phases first,
    // then the loop until every player is ready.
    bool Download()
    {
        m_download = std::make_unique<ContentDownloadFSM>(m_session);
        if (m_options.hostile)
            Junk(QvTest::HostileContentJunk());
        m_download->IssueFileRequests();
        for (const Net::Message& early : m_staging != nullptr ? m_staging->TakeLeftovers() : PrevelFrontEnd::TakeLeftovers())
            m_download->OnMessage(early);
        bool done = false;
        return QvTest::PollUntil([&] { return done; }, [&] { done = m_download->Step(); }, std::chrono::seconds(120));
    }

    // The hostile player's game-phase junk, once: packets under 4 bytes, a drop-player order from
    // a joiner, an unreadable chat order; and an order for another player's slot in its bundle.
    void GameJunk()
    {
        if (!m_options.hostile || m_gameJunkSent)
            return;
        m_gameJunkSent = true;
        Junk(QvTest::HostileLockStepJunk(m_slot, m_ids[0]));
        const uint32_t other = m_slot == 0 ? 1 : 0;
        GameObj::SendOrder(std::make_unique<SetTacticsOrder>(other, SquadronList(), 7u), false);
    }

    uint32_t Slot() const { return m_slot; }
    size_t Players() const { return m_ids.size(); }
    const StagingArea::HostSettings& Staged() const { return m_staging->hostSettings(); }
    size_t StagingRefusals() const { return m_staging != nullptr ? m_staging->refusals().Told() : 0; }
    size_t DownloadRefusals() const { return m_download != nullptr ? m_download->refusals().Told() : 0; }

private:
    void Junk(const std::vector<Bytes>& messages)
    {
        for (const Bytes& bytes : messages)
            m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::Reliable,
                                 Net::SendPriority::Normal);
    }

    const Options& m_options;
    std::ostream& m_log;
    Net::Session* m_session = nullptr;
    MatchScreen m_screen;
    std::unique_ptr<StagingArea> m_staging;
    std::unique_ptr<ContentDownloadFSM> m_download;
    std::vector<uint32_t> m_ids;
    uint32_t m_slot = 0;
    uint32_t m_players = 0;
    bool m_gameJunkSent = false;
};

SquadronList Squadrons(uint32_t slot, const std::vector<std::string>& indices, size_t from)
{
    SquadronList list;
    Player* player = universe->getPlayer(static_cast<int32_t>(slot));
    for (size_t i = from; player != nullptr && i < indices.size(); ++i) {
        const size_t index = static_cast<size_t>(std::strtoul(indices[i].c_str(), nullptr, 10));
        if (index < player->m_ownedSquadrons.size())
            list.push_back(player->m_ownedSquadrons[index]);
    }
    return list;
}

std::unique_ptr<Order> Make(uint32_t slot, const PlannedOrder& planned)
{
    const std::vector<std::string>& a = planned.arguments;
    const auto at = [&](size_t i) { return static_cast<float>(std::atof(a[i].c_str())); };
    const std::string& kind = planned.kind;
    if (kind == "move")
        return std::make_unique<MoveOrder>(slot, Squadrons(slot, a, 3), vector3(at(0), at(1), at(2)), vector3::zero,
                                           false, false);
    if (kind == "hyperspace")
        return std::make_unique<HyperspaceOrder>(slot, Squadrons(slot, a, 3), vector3(at(0), at(1), at(2)),
                                                 vector3::zero, false, false);
    if (kind == "rally")
        return std::make_unique<SetRallyPointOrder>(slot, Squadrons(slot, a, 3), vector3(at(0), at(1), at(2)));
    if (kind == "tactics")
        return std::make_unique<SetTacticsOrder>(slot, Squadrons(slot, a, 1),
                                                 static_cast<uint32_t>(std::strtoul(a[0].c_str(), nullptr, 10)));
    if (kind == "halt")
        return std::make_unique<HaltOrder>(slot, Squadrons(slot, a, 0), false);
    if (kind == "ping")
        return std::make_unique<SensorPingOrder>(slot, Squadrons(slot, a, 0), true);
    if (kind == "retire")
        return std::make_unique<RetireOrder>(slot, Squadrons(slot, a, 0), true);
    if (kind == "cloak")
        return std::make_unique<CloakOrder>(slot, Squadrons(slot, a, 1), a[0] == "on");
    if (kind == "field")
        return std::make_unique<DefenseFieldOrder>(slot, Squadrons(slot, a, 1), a[0] == "on");
    return std::make_unique<ResearchOrder>(slot, static_cast<uint32_t>(std::strtoul(a[0].c_str(), nullptr, 10)));
}

// A chat line of the file typed into the game's chat ring, which sends it as a chat order.
void Type(const PlannedOrder& planned)
{
    const std::vector<std::string>& a = planned.arguments;
    const size_t from = planned.kind == "whisper" ? 1 : 0;
    std::wstring text;
    for (size_t i = from; i < a.size(); ++i)
        text += (i > from ? L" " : L"") + std::wstring(a[i].begin(), a[i].end());
    ChatMsg* chat = ChatMsg::instance();
    if (planned.kind == "whisper")
        chat->initMessage(static_cast<char>(std::atoi(a[0].c_str())));
    else
        chat->initMessage(CMT_All);
    chat->onAccept(text.c_str());
}

std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* c = text; c != nullptr && *c != L'\0'; ++c)
        out.push_back(*c > 31 && *c < 127 ? static_cast<char>(*c) : '?');
    return out;
}

std::ostream* gFrontEndLog = nullptr;

void FrontEndLine(const std::string& line)
{
    if (gFrontEndLog != nullptr)
        *gFrontEndLog << line << std::endl;
}

// The match set up through the lobby and the game setup screen (PrevelFrontEnd.h); the player's
// profiles lie in its profile folder.
int SetUpThroughFrontEnd(const Options& options, const std::string& profile, std::ostream& log)
{
    std::error_code made;
    std::filesystem::create_directories(profile + "/Profiles", made);
    PlayerProfileMan::s_profilesFolder = Windows(profile + "/Profiles");
    setenv("QV_STEAM_BROKER", std::to_string(options.broker).c_str(), 1);
    gFrontEndLog = &log;
    PrevelFrontEnd::Request request;
    request.user = options.user;
    request.host = options.host;
    request.players = options.players;
    request.password = options.password;
    request.level = options.map;
    request.holdFile = options.holdStart;
    request.deadline = Clock::now() + std::chrono::seconds(options.waitSeconds);
    request.log = &FrontEndLine;
    return PrevelFrontEnd::SetUpMatch(request);
}

int Play(const Options& options)
{
    std::vector<PlannedOrder> planned;
    if (!options.orders.empty() && !ReadOrders(options.orders, planned))
        return 2;
    // By frame, lines of one frame in the file's order.
    std::stable_sort(planned.begin(), planned.end(),
                     [](const PlannedOrder& a, const PlannedOrder& b) { return a.frame < b.frame; });
    std::string text;
    // Through the front end the level is the catalogue's, read once the setup screen chose it.
    const bool ownLevel = !options.fetch && !options.frontEnd;
    if (ownLevel && !ReadFile(options.level, text)) {
        std::fprintf(stderr, "prevel_netmatch: %s: the level cannot be read\n", options.level.c_str());
        return 1;
    }
    std::ofstream log(options.log);
    if (!log) {
        std::fprintf(stderr, "prevel_netmatch: %s: the log cannot be written\n", options.log.c_str());
        return 1;
    }
    char absolute[PATH_MAX];
    const std::string data = realpath(options.data.c_str(), absolute) != nullptr ? absolute : options.data;
    const std::string level = !ownLevel || realpath(options.level.c_str(), absolute) == nullptr ? options.level
                                                                                                    : absolute;
    const size_t slash = level.rfind('/');
    std::string levelName = !ownLevel ? std::string() : level.substr(slash + 1);
    if (!FilePath::AddAlias("Data", "match data", 99, FilePathHD::Create(Windows(data).c_str(), SM_Read)) ||
        (ownLevel && !FilePath::AddAlias("levelfile", "match level", 99,
                                               FilePathHD::Create(Windows(level.substr(0, slash)).c_str(), SM_Read)))) {
        std::fprintf(stderr, "prevel_netmatch: %s: the data folder cannot be served\n", options.data.c_str());
        return 1;
    }
    // Through the front end the badges are the profiles' choices, the default one built in (the
    // data folder's "builtin", as the program's data path serves it).
    if (options.frontEnd && !FilePath::AddAlias("builtin", "match built-in badges", 0,
                                                FilePathHD::Create(Windows(data + "/builtin").c_str(), SM_Read))) {
        std::fprintf(stderr, "prevel_netmatch: %s: the built-in badges cannot be served\n", options.data.c_str());
        return 1;
    }
    // The player's profile: its badges and the levels it received.
    const std::string profile = options.log + ".profile";
    std::error_code madeProfile;
    std::filesystem::create_directories(profile + "/badges", madeProfile);
    if (madeProfile || !FilePath::AddAlias("profiles", "match profile", 100,
                                           FilePathHD::Create(Windows(profile).c_str(), SM_ReadWrite))) {
        std::fprintf(stderr, "prevel_netmatch: %s: the profile folder cannot be written\n", profile.c_str());
        return 1;
    }
    std::error_code made;
    if (!options.dump.empty())
        std::filesystem::create_directories(options.dump, made);
    if (!options.dump.empty() &&
        (made || !FilePath::AddAlias("sync", "match dumps", 100,
                                     FilePathHD::Create(Windows(options.dump).c_str(), SM_ReadWrite)))) {
        std::fprintf(stderr, "prevel_netmatch: %s: the dump folder cannot be written\n", options.dump.c_str());
        return 1;
    }

    if (!options.outOfSync.empty())
        CmdLine::Add("outOfSync", options.outOfSync.c_str());
    LoopbackDirectPlay::Registration registration;
    if (options.lose > 0)
        LoopbackDirectPlay::LoseOneIn(options.lose);
    GameSettings::Replace(MD5Hash());
    Recorder::i()->setMode(Recorder::Mode_Off);
    HeadlessGame::AppServices services;
    std::unique_ptr<Match> match;
    const auto stop = [&](int status) {
        match.reset();
        if (options.frontEnd)
            PrevelFrontEnd::Stop();
        GameObj::End();
        LevelManager::Shutdown();
        services.stop();
        GameSettings::Shutdown();
        return status;
    };
    if (!services.start()) {
        std::fprintf(stderr, "prevel_netmatch: the game's services over '%s' did not start\n", options.data.c_str());
        return stop(1);
    }
    // The host's level lies in its own folder, which the catalogue lists as the game data's; the
    // levels received come into the profile's digest folders.
    // Through the front end the catalogue is the data folder's multiplayer levels.
    const char* levels = options.fetch ? "profiles:levels\\"
                                       : (options.frontEnd ? "data:LevelData\\Multiplayer\\Deathmatch\\" : "levelfile:");
    LevelManager::Restart(levels, "profiles:levels\\");
    match = std::make_unique<Match>(options, log);
    if (options.frontEnd) {
        const int outcome = SetUpThroughFrontEnd(options, profile, log);
        if (outcome != 0) {
            log.flush();
            return stop(outcome);
        }
        if (!match->AdoptSetup()) {
            std::fprintf(stderr, "prevel_netmatch: the setup screen left no session or no local slot\n");
            return stop(1);
        }
    } else if (!match->Meet(text) || !match->Stage()) {
        std::fprintf(stderr, "prevel_netmatch: the match did not meet\n");
        return stop(1);
    }
    // This player's badge, which the others fetch; the level under its own name without the
    // extension, as the game's catalogue names levels.
    std::ofstream(profile + "/badges/crest" + std::to_string(match->Slot()) + ".tga", std::ios::binary)
        .write(reinterpret_cast<const char*>(BadgeOf(match->Slot()).data()),
               static_cast<std::streamsize>(BadgeOf(match->Slot()).size()));
    const MD5Hash staged = options.frontEnd ? GameSettings::Instance()->getLevel() : MD5Hash(match->Staged().levelHash.data());
    if (options.fetch) {
        // The level arrives in the folder of its staged digest, which must be there.
        std::ostringstream digest;
        staged.Print(digest);
        std::filesystem::create_directories(profile + "/levels/" + digest.str(), madeProfile);
    }
    if (!options.frontEnd)
        match->Settle(text, levelName.substr(0, levelName.find('.')));
    if (!match->Download()) {
        std::fprintf(stderr, "prevel_netmatch: the content download did not end\n");
        return stop(1);
    }
    if (options.fetch) {
        const LevelDesc* received = LevelManager::instance()->GetLevel(staged);
        std::vector<uint8_t> bytes;
        if (received == nullptr || !ContentDownloadFSM::World().ReadFile(received->path, bytes)) {
            std::fprintf(stderr, "prevel_netmatch: the host's level did not arrive\n");
            return stop(1);
        }
        text.assign(bytes.begin(), bytes.end());
        const std::string path = received->path;
        levelName = path.substr(path.find_last_of("\\/:") + 1);
        if (options.frontEnd)
            GameSettings::Instance()->setLevel(received->hash, GameSettings::Instance()->getMaxPlayers());
        else
            match->Settle(text, levelName.substr(0, levelName.find('.')), received);
    } else if (options.frontEnd) {
        // The level the setup screen chose, as its catalogue has it.
        const LevelDesc* chosen = LevelManager::instance()->GetLevel(staged);
        std::vector<uint8_t> bytes;
        if (chosen == nullptr || !ContentDownloadFSM::World().ReadFile(chosen->path, bytes)) {
            std::fprintf(stderr, "prevel_netmatch: the chosen level cannot be read\n");
            return stop(1);
        }
        text.assign(bytes.begin(), bytes.end());
        const std::string path = chosen->path;
        levelName = path.substr(path.find_last_of("\\/:") + 1);
    }
    for (uint32_t p = 0; !options.frontEnd && p < match->Players(); ++p) {
        std::vector<uint8_t> badge;
        const bool there = ContentDownloadFSM::World().ReadFile(BadgeName(p), badge);
        MD5Hash hash;
        hash.Update(badge.data(), static_cast<unsigned>(badge.size()));
        hash.Finish();
        log << "BADGE " << p << " " << (there ? Hex(hash) : std::string("missing")) << "\n";
    }
    MD5Hash levelHash;
    levelHash.Update(reinterpret_cast<const uint8_t*>(text.data()), static_cast<unsigned>(text.size()));
    levelHash.Finish();
    // The catalogue names a level in lower case, and a received level's file takes that name.
    std::string namedLevel = levelName;
    for (char& c : namedLevel)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    log << "LEVEL " << Hex(levelHash) << " " << namedLevel << "\n";
    if (!GameObj::StartGame() || universe == nullptr) {
        std::fprintf(stderr, "prevel_netmatch: %s: the level did not start\n", options.level.c_str());
        return stop(1);
    }
    GameObj* game = GameObj::Instance();
    auto* network = dynamic_cast<P2PNetwork*>(game->getNetwork());
    if (network == nullptr) {
        std::fprintf(stderr, "prevel_netmatch: the game started without the lock step\n");
        return stop(1);
    }
    // The game plays the slot its session holds: the one this player was staged in.
    const Player* local = universe->getCurrentPlayer();
    if (local == nullptr || local->getPlayerIndex() != static_cast<int32_t>(match->Slot())) {
        std::fprintf(stderr, "prevel_netmatch: the game plays slot %d, staged in slot %u\n",
                     local != nullptr ? static_cast<int>(local->getPlayerIndex()) : -1, match->Slot());
        return stop(1);
    }
    SimHooks::session().orderExecuted = &WatchExecuted;

    std::vector<bool> alive;
    for (size_t p = 0; p < match->Players(); ++p)
        alive.push_back(universe->getPlayer(static_cast<int32_t>(p))->isAlive());
    const Net::Session* session = game->getSession();
    bool host = session != nullptr && session->IsHost();
    size_t next = 0;
    uint32_t frame = universe->m_frameCount;
    const uint32_t first = frame;
    const uint32_t leaveAt = options.leaveAt >= 0 ? first + static_cast<uint32_t>(options.leaveAt) : UINT32_MAX;
    // Long enough past the compared frames for every peer to take this player's last bundles.
    const uint32_t end = first + options.frames + 40;
    const auto step = [&] {
        while (next < planned.size() && planned[next].frame <= frame - first) {
            const PlannedOrder& order = planned[next++];
            if (order.kind == "say" || order.kind == "whisper")
                Type(order);
            else
                GameObj::SendOrder(Make(match->Slot(), order), false);
        }
        network->taskFunction(0.0f);
        game->taskFunction(UniverseUpdatePeriod);
        if (options.frontEnd)
            PrevelFrontEnd::LobbyPass();
        if (universe->m_frameCount == frame)
            return;
        frame = universe->m_frameCount;
        const uint32_t f = frame - first;
        if (f == 1)
            match->GameJunk();
        if (f <= options.frames) {
            log << "FRAME " << f << " L1 " << std::hex << std::setw(8) << std::setfill('0')
                << SyncVotedMinimal() << " " << std::setw(16) << SimKit::digest(*universe)
                << std::dec << std::setfill(' ') << "\n";
            log << "EXEC " << f;
            for (const std::string& executed : gExecuted)
                log << " " << executed;
            log << "\n";
            if (options.lobbyLostAt >= 0 && f == static_cast<uint32_t>(options.lobbyLostAt)) {
                const bool told = PrevelFrontEnd::LoseLobby(L"The lobby server closed the connection.");
                log << "LOBBYLOST " << f << (told ? "" : " nobody was told") << "\n";
            }
            if (options.killAt >= 0 && f == static_cast<uint32_t>(options.killAt)) {
                // Once what it sent has arrived: this wire has no agreement on a vanished peer's
                // last bundles, so a death halfway through a send could part the others.
                log.flush();
                const auto sent = Clock::now() + std::chrono::seconds(5);
                while (LoopbackDirectPlay::Unacknowledged() != 0 && Clock::now() < sent)
                    std::this_thread::yield();
                kill(getpid(), SIGKILL);
            }
        }
        gExecuted.clear();
        const wchar_t* said = nullptr;
        char sender = 0, recipient = 0;
        ChatMsgType kind = CMT_All;
        while (ChatMsg::instance()->getReceivedMessage(&said, &sender, &kind, &recipient))
            log << "CHAT " << f << " " << static_cast<int>(sender) << " " << static_cast<int>(kind) << " "
                << static_cast<int>(recipient) << " " << Narrow(said) << "\n";
        for (size_t p = 0; p < alive.size() && frame <= end; ++p) {
            const bool now = universe->getPlayer(static_cast<int32_t>(p))->isAlive();
            // This player's own drop is the message it sees.
            if (alive[p] && !now && p != match->Slot())
                log << "DROP " << f << " " << p << "\n";
            alive[p] = now;
        }
        if (!host && session != nullptr && session->IsHost() && frame <= end) {
            host = true;
            log << "HOST " << f << "\n";
        }
    };
    const bool played = QvTest::PollUntil(
        [&] { return frame >= end || frame >= leaveAt || network->droppedLocal() || game->isExitRequested(); }, step,
        std::chrono::seconds(120));
    if (game->isExitRequested() && AppObj::Instance() != nullptr) {
        // The game was ended for this player: how, as the front end reports it when it comes back.
        const GameResult& result = AppObj::Instance()->GetGameResult();
        log << "RESULT " << (frame - first) << " " << result.resultCode << " " << Narrow(result.message.c_str()) << "\n";
    }
    if (network->droppedLocal())
        log << "SEES 1206\n";
    // A player that played to the end lingers a little, playing on, so that the bundles it sent
    // reach the others before it leaves; nothing of that time is written.
    if (played && frame >= end) {
        const auto linger = Clock::now() + std::chrono::milliseconds(1500);
        QvTest::PollUntil([&] { return Clock::now() > linger || network->droppedLocal(); }, step,
                          std::chrono::seconds(5));
    }
    SimHooks::session().orderExecuted = nullptr;
    log << "REFUSED " << match->StagingRefusals() << " " << match->DownloadRefusals() << " "
        << network->refusals().Told() << "\n";
    log << "END\n";
    log.flush();
    game->ExitGame();
    return stop(played ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options))
        return Usage();
    return SimKit::finishOutput("prevel_netmatch", Play(options));
}
