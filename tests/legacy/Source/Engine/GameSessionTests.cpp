// The legacy game's start, load and end over a session made in the test: the network a game
// gets (a recording's, the lock step's after every human player said it started, or the one of a
// game without a session), the wait for the players' start messages, the send queues emptied
// before a leaving player goes, lag checks by ascending id, host migration, the start fleets'
// files, the game's end in its order and the telemetry events that go nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Network/NetworkEvents.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/WarningLog.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyLevelFile.h"
#include "tests/legacy/Source/Engine/LegacyUnitCapsRows.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// A session whose transport is the test: players and messages arrive when the test says, sends
// and send queues are kept and scripted.
class ScriptedSession : public Net::Session {
public:
    struct Sent {
        uint32_t to;
        std::vector<uint8_t> bytes;
        Net::SendMode mode;
        Net::SendPriority priority;
    };

    void join(uint32_t id, bool host = false) { OnCreatePlayer(id, L"player " + std::to_wstring(id), host); }
    void leave(uint32_t id) { OnDestroyPlayer(id); }
    void receive(uint32_t from, std::vector<uint8_t> data) { OnReceive(from, data); }

    bool SendTo(uint32_t id, const void* data, uint32_t length, Net::SendMode mode, Net::SendPriority priority) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        sent.push_back({id, std::vector<uint8_t>(bytes, bytes + length), mode, priority});
        return true;
    }
    // Each query takes one message off the player's queue; the answers in order of asking.
    bool GetSendQueueInfo(uint32_t id, unsigned long& messages, unsigned long& bytes) const override
    {
        asked.push_back(id);
        unsigned long& left = queued[id];
        messages = left;
        bytes = left * 8;
        if (left > 0)
            --left;
        return true;
    }

    std::vector<Sent> sent;
    mutable std::map<uint32_t, unsigned long> queued;
    mutable std::vector<uint32_t> asked;
};

// The lobby's back-end as the game reaches it: a LAN back-end that lists nothing and writes the
// lobby's steps and the playing flag to the recorder, in order with the game's other calls.
class RecordingLAN : public LobbyLAN {
public:
    RecordingLAN() : LobbyLAN([] { return std::unique_ptr<LobbyLAN::Lister>(); }) {}
    void Think() override { StandIn::record("Lobby::Think"); }
    void PlayerSetPlaying(bool playing) override { StandIn::record("Lobby::PlayerSetPlaying", playing ? 1u : 0u); }
};

class LegacyGameSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        GameSettings* settings = GameSettings::Replace(MD5Hash());
        settings->setGameRubric(GameSettings::GR_SKIRMISH);
        universe = SimKit::newUniverse();
        Player* local = new Player(0, 0);
        local->setName(L"Admiral");
        universe->addPlayer(local);
        universe->addPlayer(new Player(1, 1));
        StatLogging::Initialize();
        Saga::Startup();
        Recorder::i()->setMode(Recorder::Mode_Off);
        GameObj::hooks() = GameObj::Hooks();
        // The lobby the application object would own: the game steps it while it waits.
        m_lobby.SetNetwork(new RecordingLAN);
        SetApplicationLobby(&m_lobby);
    }
    void TearDown() override
    {
        GameObj::End();
        SetApplicationLobby(nullptr);
        GameObj::hooks() = GameObj::Hooks();
        Recorder::i()->setMode(Recorder::Mode_Off);
        Campaign::Instance()->SetDirectory("");
        Campaign::Instance()->GetLocalizers().clear();
        delete universe;
        universe = nullptr;
        Saga::Shutdown();
        StatLogging::Shutdown();
        GameSettings::Shutdown();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        // A case that names its own races leaves no race table to the cases after it.
        Race::Clear();
    }
    GameSettings& Settings() { return *GameSettings::Instance(); }
    Lobby m_lobby;
};

TEST_F(LegacyGameSession, AGameGetsTheNetworkOfItsRecordingItsSessionOrNone)
{
    struct Case {
        const char* name;
        Recorder::Mode mode;
        bool session;
        std::vector<std::string> made;
        bool lockStep;
        bool proxy;
    };
    const Case cases[] = {
        {"a recording played back", Recorder::Mode_Playback, true, {}, false, false},
        {"a session", Recorder::Mode_Off, true, {"Lobby::Think"}, true, true},
        {"no session", Recorder::Mode_Off, false, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder::i()->setMode(c.mode);
        auto* session = new ScriptedSession;
        session->join(5, true);
        session->join(9);
        session->receive(9, {0x60, 0x00});
        Settings().setNumHumanPlayers(2);
        Settings().setSession(c.session ? session : nullptr);
        GameObj* game = GameObj::Begin(nullptr);
        game->setLeaveAfterSending(true);
        QvTest::StandInRecorder recorder;
        game->InitializeNetwork();
        EXPECT_EQ(recorder.namesWithout({"Net::"}), c.made);
        EXPECT_FALSE(game->isLeaveAfterSending());
        EXPECT_EQ(game->getUIProxy() != nullptr, c.proxy);
        EXPECT_EQ(dynamic_cast<P2PNetwork*>(game->getNetwork()) != nullptr, c.lockStep);
        EXPECT_EQ(dynamic_cast<PlaybackNetwork*>(game->getNetwork()) != nullptr, c.mode == Recorder::Mode_Playback);
        EXPECT_EQ(dynamic_cast<DummyNetwork*>(game->getNetwork()) != nullptr, !c.lockStep);
        if (c.lockStep) {
            EXPECT_EQ(game->getSession(), session) << "the game owns the settings' session";
            EXPECT_EQ(Settings().takeSession(), nullptr);
            ASSERT_EQ(session->sent.size(), 1u) << "the start message, to everyone";
            EXPECT_EQ(session->sent[0].to, 0u);
            EXPECT_EQ(session->sent[0].bytes, (std::vector<uint8_t>{0x60, 0x00}));
            EXPECT_EQ(session->sent[0].mode, Net::SendMode::Reliable);
            EXPECT_EQ(session->sent[0].priority, Net::SendPriority::Normal);
        } else {
            EXPECT_EQ(game->getSession(), nullptr);
            EXPECT_TRUE(session->sent.empty());
            if (c.session) {
                EXPECT_EQ(Settings().takeSession(), session) << "a played-back game leaves the session alone";
            }
            delete session;
        }
        GameObj::End();
    }
}

// The wait reads the session once a pass and lets the lobby think between passes: the test's
// sink delivers the next scripted arrival at each of the lobby's steps, and once the script is
// spent a departure of an unknown player each time, so that a wait that counts wrong still ends.
ScriptedSession* gArrivals = nullptr;
std::vector<std::pair<int32_t, uint32_t>> gScript;
size_t gThinks = 0;
// The bytes each scripted data arrival carries.
std::vector<uint8_t> gBytes = {0x01, 0x02, 0x03};

void DeliverOnThink(const char* call, uint32_t)
{
    if (std::string(call) != "Lobby::Think" || gArrivals == nullptr)
        return;
    const size_t step = gThinks++;
    if (step < gScript.size()) {
        const auto& [kind, id] = gScript[step];
        if (kind == Net::Message::Data)
            gArrivals->receive(id, gBytes);
        else
            gArrivals->leave(id);
    } else if (step < 64) {
        gArrivals->join(99);
        gArrivals->leave(99);
    }
}

TEST_F(LegacyGameSession, TheStartWaitsForEveryHumanPlayersMessage)
{
    using Arrival = std::pair<int32_t, uint32_t>;
    struct Case {
        const char* name;
        uint32_t humans;
        std::vector<Arrival> script;
        size_t thinks;
        std::vector<GameSettings::PlayerSlotType> slotTypes;
    };
    constexpr int32_t kData = Net::Message::Data;
    constexpr int32_t kGone = Net::Message::PlayerDestroyed;
    // A player who left has a missing slot.
    constexpr GameSettings::PlayerSlotType kHuman = GameSettings::PST_Human;
    constexpr GameSettings::PlayerSlotType kLeft = GameSettings::PST_Missing;
    const Case cases[] = {
        {"alone", 1, {}, 0, {kHuman, kHuman, kHuman}},
        // Any data counts as the start, whatever its bytes.
        {"two others", 3, {{kData, 7}, {kData, 8}}, 3, {kHuman, kHuman, kHuman}},
        {"one leaves before it starts", 3, {{kData, 7}, {kGone, 8}}, 3, {kHuman, kHuman, kLeft}},
        // Counted, then gone: the wait goes on until the last player has started.
        {"one starts and leaves", 3, {{kData, 7}, {kGone, 7}, {kData, 8}}, 4, {kHuman, kLeft, kHuman}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().setMaxPlayers(3);
        Settings().slot(0) = {GameSettings::PST_Human, 0, 0, 0, 5, L"Admiral"};
        Settings().slot(1) = {GameSettings::PST_Human, 0, 1, 0, 7, L"Seven"};
        Settings().slot(2) = {GameSettings::PST_Human, 0, 2, 0, 8, L"Eight"};
        Settings().setNumHumanPlayers(c.humans);
        auto* session = new ScriptedSession;
        for (uint32_t id : {5u, 7u, 8u})
            session->join(id, id == 5);
        Net::Message joined;
        while (session->GetMessageA(joined)) {
        }
        Settings().setSession(session);
        GameObj* game = GameObj::Begin(nullptr);
        gArrivals = session;
        gScript = c.script;
        gThinks = 0;
        StandIn::setSink(&DeliverOnThink);
        game->InitializeNetwork();
        StandIn::setSink(nullptr);
        gArrivals = nullptr;
        // One step of the lobby a pass: the last after the pass that read the last start.
        EXPECT_EQ(gThinks, c.thinks);
        for (uint32_t index = 0; index < 3; ++index)
            EXPECT_EQ(Settings().slot(index).type, c.slotTypes[index]) << "slot " << index;
        Net::Message left;
        while (session->GetMessageA(left))
            EXPECT_EQ(left.playerId, 99u) << "every scripted arrival was read";
        GameObj::End();
    }
}

// A peer that has started sends its bundles at once: the first of them, which is also its start
// for the wait, reaches the lock step; the bare start message does not.
TEST_F(LegacyGameSession, AFirstBundleThatStartsAPeerIsKeptForTheLockStep)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t packets;
    };
    const Case cases[] = {
        {"a bundle of its first frame", {0x80, 0x00, 0x00, 0x00}, 1u},
        {"the start message alone", {0x60, 0x00}, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().setMaxPlayers(2);
        Settings().slot(0) = {GameSettings::PST_Human, 0, 0, 0, 5, L"Admiral"};
        Settings().slot(1) = {GameSettings::PST_Human, 0, 1, 0, 7, L"Seven"};
        Settings().setNumHumanPlayers(2);
        auto* session = new ScriptedSession;
        for (uint32_t id : {5u, 7u})
            session->join(id, id == 5);
        Net::Message joined;
        while (session->GetMessageA(joined)) {
        }
        Settings().setSession(session);
        GameObj* game = GameObj::Begin(nullptr);
        gArrivals = session;
        gScript = {{Net::Message::Data, 7}};
        gBytes = c.bytes;
        gThinks = 0;
        StandIn::setSink(&DeliverOnThink);
        game->InitializeNetwork();
        StandIn::setSink(nullptr);
        gArrivals = nullptr;
        gBytes = {0x01, 0x02, 0x03};
        auto* network = dynamic_cast<P2PNetwork*>(game->getNetwork());
        ASSERT_NE(network, nullptr);
        ASSERT_EQ(network->queues().count(7u), 1u);
        EXPECT_EQ(network->queues().at(7u).packets.size(), c.packets);
        GameObj::End();
    }
}

TEST_F(LegacyGameSession, PlayersAreListedInAscendingIdsAndALeavingPlayerWaitsForItsQueues)
{
    auto* session = new ScriptedSession;
    for (uint32_t id : {40u, 12u, 33u, 7u})
        session->join(id);
    std::vector<uint32_t> ids;
    EXPECT_TRUE(session->GetPlayerList(ids));
    EXPECT_EQ(ids, (std::vector<uint32_t>{7, 12, 33, 40}));
    EXPECT_EQ(session->GetLocalPlayerID(), 40u) << "the first player known is the local one";
    std::vector<uint32_t> none;
    ScriptedSession empty;
    EXPECT_FALSE(empty.GetPlayerList(none));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(empty.Broadcast("x", 1, Net::SendMode::Reliable, Net::SendPriority::Normal));
    EXPECT_TRUE(empty.sent.empty()) << "a lone player sends nothing";

    session->queued = {{7, 2}, {12, 0}, {33, 1}, {40, 5}};
    Settings().setNumHumanPlayers(1);
    Settings().setSession(session);
    GameObj* game = GameObj::Begin(nullptr);
    game->InitializeNetwork();
    // One frame ready: every other player's first idle packet (check word of the word 0), then
    // the network's tick, which sends the local one.
    for (uint32_t id : {7u, 12u, 33u})
        session->receive(id, {0x80, 0x00, 0x00, 0x00});
    auto* lockStep = dynamic_cast<P2PNetwork*>(game->getNetwork());
    ASSERT_NE(lockStep, nullptr);
    lockStep->taskFunction(0.0f);
    ASSERT_EQ(lockStep->GetSimLoopCount(), 1);
    session->asked.clear();
    game->setLeaveAfterSending(true);
    {
        QvTest::StandInRecorder recorder;
        EXPECT_TRUE(game->processCommands());
    }
    // Until each other player's queue is empty, in ascending ids; the local player's is not asked.
    EXPECT_EQ(session->asked, (std::vector<uint32_t>{7, 7, 7, 12, 33, 33}));
    EXPECT_TRUE(game->isExitRequested());
}

TEST_F(LegacyGameSession, LaggingPlayersAreShownByIdWhenTheScreenIsThere)
{
    static std::vector<uint32_t> shown;
    shown.clear();
    GameObj::hooks().showPlayerLagging = [](Player*, uint32_t id) { shown.push_back(id); };
    auto* session = new ScriptedSession;
    for (uint32_t id : {20u, 30u, 10u, 40u})
        session->join(id);
    Settings().setSession(session);
    GameObj* game = GameObj::Begin(nullptr);
    game->InitializeNetwork();
    // Player 40 is twelve packets ahead of 10 and 30, who lag once the lock step has seen it for
    // ten checks in a row.
    for (uint8_t sequence = 0; sequence < 12; ++sequence)
        session->receive(40, {0x80, 0x00, sequence, 0x00});
    auto* lockStep = dynamic_cast<P2PNetwork*>(game->getNetwork());
    ASSERT_NE(lockStep, nullptr);
    lockStep->ProcessNetworkMessages();
    GameObj::hooks().hasLaggingScreen = +[]() { return true; };
    for (int check = 0; check < 9; ++check)
        game->CheckForLaggingPlayers();
    EXPECT_EQ(shown, std::vector<uint32_t>{}) << "nine checks are not yet lagging";
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen);
        shown.clear();
        GameObj::hooks().hasLaggingScreen = screen ? +[]() { return true; } : +[]() { return false; };
        game->CheckForLaggingPlayers();
        const std::vector<uint32_t> expected = screen ? std::vector<uint32_t>{10, 30} : std::vector<uint32_t>{};
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(LegacyGameSession, AHostMigrationHandsTheComputerSlotsOverWithoutDoublingTheirPlayers)
{
    Settings().setMaxPlayers(GameSettings::kSavedSlots);
    for (uint32_t index = 0; index < GameSettings::kSavedSlots; ++index) {
        const uint32_t host = index == 0 ? 5u : (index % 2 == 0 ? 5u : 6u);
        Settings().slot(index) = {index == 0 ? GameSettings::PST_Human : GameSettings::PST_Computer, 0, 0, 0, host, L""};
    }
    Settings().slot(3).hostId = 0;
    auto* session = new ScriptedSession;
    session->join(5);
    Settings().setSession(session);
    GameObj* game = GameObj::Begin(nullptr);
    game->InitializeNetwork();
    // The computer players load the kit's default script.
    SimKit::UnitCapsData served;
    game->AIInit();
    ASSERT_EQ(game->getCpuPlayerCount(), 2u) << "slots 2 and 4 are this host's";
    game->OnHostMigration();
    std::vector<uint32_t> slots;
    for (uint32_t i = 0; i < game->getCpuPlayerCount(); ++i)
        slots.push_back(game->getCpuPlayer(i).getPlayerIndex());
    // Slot 3 has no host and stays without; the last slot needs the new host as much as the others.
    EXPECT_EQ(slots, (std::vector<uint32_t>{2, 4, 1, 5}));
    EXPECT_EQ(Settings().slot(3).hostId, 0u);
    EXPECT_EQ(Settings().slot(5).hostId, 5u);
    // The drop travels as an order on the game's road.
    static std::vector<uint32_t> dropped;
    dropped.clear();
    const auto road = SimHooks::session().sendOrder;
    SimHooks::session().sendOrder = [](std::unique_ptr<Order> order, bool) {
        if (const auto* drop = dynamic_cast<const DropPlayerOrder*>(order.get()))
            dropped.push_back(drop->networkId);
    };
    SimHooks::session().dropPlayer(6, true);
    SimHooks::session().sendOrder = road;
    EXPECT_EQ(dropped, std::vector<uint32_t>{6}) << "a drop, never a kick";
    // The application's hook: the game's session answers for the local player.
    SessionHooks::InstallApplication();
    ASSERT_NE(SimHooks::session().localPlayerId, nullptr);
    EXPECT_EQ(SimHooks::session().localPlayerId(nullptr), 5u);
    SessionHooks::UninstallApplication();
    EXPECT_EQ(SimHooks::session().localPlayerId, nullptr);
}

TEST_F(LegacyGameSession, ADropPlayerOrderKicksOutOnlyThePeerItNamesAndOnceAGame)
{
    // Every peer runs the host's drop order; the one it names shows the error 1211, once, however
    // often it comes; a game without a session, or without a game, nobody. Without a screen
    // manager the error screen reports the text it was given instead of showing it.
    SimKit::Diagnostics diagnostics;
    const std::string kicked = "Error:" + Localizer::LocString2String(Localizer::GetString(1211).c_str());
    const auto shown = [&] {
        size_t count = 0;
        for (const std::string& line : diagnostics.lines())
            count += line.find("ErrorMessage screen does not exist") != std::string::npos;
        return count;
    };
    DropPlayerOrder(0, 5).Execute();
    EXPECT_EQ(shown(), 0u) << "no game";
    GameObj::Begin(nullptr);
    DropPlayerOrder(0, 5).Execute();
    EXPECT_EQ(shown(), 0u) << "a game without a session";
    GameObj::End();

    auto* session = new ScriptedSession;
    session->join(5);
    session->join(6, true);
    Settings().setSession(session);
    GameObj::Begin(nullptr)->InitializeNetwork();
    ASSERT_EQ(GameObj::Instance()->getSession(), session);
    DropPlayerOrder(0, 6).Execute();
    EXPECT_EQ(shown(), 0u) << "another peer was dropped";
    DropPlayerOrder(0, 5).Execute();
    ASSERT_EQ(shown(), 1u);
    EXPECT_TRUE(diagnostics.contains(kicked)) << ::testing::PrintToString(diagnostics.lines());
    DropPlayerOrder(0, 5).Execute();
    EXPECT_EQ(shown(), 1u) << "once a game";
    GameObj::End();
    EXPECT_EQ(SimHooks::session().kickPlayer, nullptr) << "the game's hook goes with it";
}

// The texts of the fatal reports made while it is registered.
std::string& FatalTexts()
{
    static std::string texts;
    return texts;
}
void KeepFatalText(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0 && dbIsFatalReport(pieces, count))
        FatalTexts() += std::string(pieces[0]) + "\n";
}

TEST_F(LegacyGameSession, StartFleetsAreLoadedByRaceFleetAndNameAtEachPlayersPosition)
{
    Race::SetRaces({"Hiigaran", "Vaygr"});
    struct Case {
        const char* name;
        const char* option;
        const char* fleetName;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"default fleet", nullptr, "",
         {"data:scripts/startingfleets/Hiigaran00.lua", "data:scripts/startingfleets/Vaygr00.lua"}},
        {"a named fleet", nullptr, "_carrier",
         {"data:scripts/startingfleets/Hiigaran00_carrier.lua", "data:scripts/startingfleets/Vaygr00_carrier.lua"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().setFleetText(c.fleetName);
        GameObj* game = GameObj::Begin(nullptr);
        QvTest::StandInRecorder recorder;
        game->OnPostLoad();
        std::vector<std::string> files;
        for (const std::string& call : recorder.names()) {
            if (call.rfind("PersistantData::LoadStartFleet ", 0) == 0)
                files.push_back(call.substr(call.rfind(' ') + 1));
        }
        EXPECT_EQ(files, c.files);
        // The call's number is the player (above the low byte) and the start position.
        EXPECT_EQ(recorder.idsOf("PersistantData::LoadStartFleet " + c.files[0]), std::vector<uint32_t>{0u << 8 | 0u})
            << "player 0 at position 0";
    }
    // A random start ("random" in any case) takes the positions the seed swaps among the level's
    // start points.
    Settings().setFleetText("");
    Settings().setGameSetting("startlocation", "RanDom");
    ASSERT_NE(LegacyLevelFile::Choose(LegacyLevelFile::TwoPlayers()), nullptr);
    uint32_t seed = 1;
    while (seed < 1000 && GameObj::StartPositions(true, seed, 2)[0] != 1)
        ++seed;
    ASSERT_LT(seed, 1000u) << "a seed that swaps the two positions";
    Settings().setRandomSeed(seed);
    {
        QvTest::StandInRecorder recorder;
        GameObj::Instance()->OnPostLoad();
        EXPECT_EQ(recorder.idsOf("PersistantData::LoadStartFleet data:scripts/startingfleets/Hiigaran00.lua"),
                  std::vector<uint32_t>{0u << 8 | 1u});
        EXPECT_EQ(recorder.idsOf("PersistantData::LoadStartFleet data:scripts/startingfleets/Vaygr00.lua"),
                  std::vector<uint32_t>{1u << 8 | 0u});
    }
    Settings().setGameRubric(GameSettings::GR_CAMPAIGN);
    QvTest::StandInRecorder recorder;
    {
        // No campaign runs: its mission does not prepare, which ends the start with a fatal report.
        const QvTest::FatalReportsExpected reported;
        const uint32_t before = dbFatalReportCount();
        FatalTexts().clear();
        dbOutputHandlerAdd(&KeepFatalText);
        EXPECT_FALSE(GameObj::Instance()->OnPreLoad());
        EXPECT_EQ(dbFatalReportCount(), before + 1);
        dbOutputHandlerRmv(&KeepFatalText);
        EXPECT_NE(FatalTexts().find("GameObj: mission 0 of the campaign '' () was not prepared; the game does not start"),
                  std::string::npos)
            << FatalTexts();
    }
    GameObj::Instance()->OnPostLoad();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"Campaign::PreLoad", "Campaign::PreLoadPersistantFleet",
                                                          "Campaign::PostLoad"}));
}

TEST_F(LegacyGameSession, TheGameEndsInItsOrderAndItsTelemetryGoesNowhere)
{
    static std::vector<std::string> asked;
    asked.clear();
    GameObj::hooks().showCursor = [](bool shown) { asked.push_back(shown ? "cursor shown" : "cursor hidden"); };
    // The end-of-game script runs first of all.
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "end.lua", "-- end\n");
    LegacyAliasFolder scripts("endscripts", dir.Path());
    const std::string endScript = "endscripts:end.lua";
    CmdLine::Add("gameendexec", endScript.c_str());
    GameObj::hooks().runScriptFile = [](const char* name) { StandIn::record((std::string("script ") + name).c_str()); };
    for (GameSettings::GameRubric rubric : {GameSettings::GR_MULTIPLAYER, GameSettings::GR_SKIRMISH}) {
        SCOPED_TRACE(rubric);
        Settings().setGameRubric(rubric);
        GameObj* game = GameObj::Begin(nullptr);
        game->gameResult().rubric = rubric;
        asked.clear();
        QvTest::StandInRecorder recorder;
        game->ExitGame();
        EXPECT_EQ(game->getState(), GameObj::State_Exited);
        EXPECT_EQ(Settings().getGameRubric(), GameSettings::GR_NONE);
        EXPECT_EQ(asked, std::vector<std::string>{"cursor shown"});
        const int script = recorder.indexOf(("script " + endScript).c_str());
        const int lobby = recorder.indexOf("Lobby::PlayerSetPlaying");
        EXPECT_EQ(script, 0);
        if (rubric == GameSettings::GR_MULTIPLAYER) {
            EXPECT_GT(lobby, script);
            EXPECT_EQ(recorder.idsOf("Lobby::PlayerSetPlaying"), std::vector<uint32_t>{0});
        } else {
            EXPECT_EQ(lobby, -1);
        }
        GameObj::End();
    }
    CmdLine::Remove("gameendexec");
    GameObj::hooks().runScriptFile = GameObj::Hooks().runScriptFile;
    QvTest::StandInRecorder recorder;
    g_MPMatchStartTime = 1000;
    GorvathRaiseEvent("match_quit", {{GorvathField::Text, "match_guid", "abc", 0}, {GorvathField::Id64, "id", "", 7}});
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"GorvathRaiseEvent match_quit", "  match_guid=abc", "  id=7"}));
    EXPECT_EQ(g_MPMatchStartTime, 1000u);
    g_MPMatchStartTime = 0;
}

// The start and end-of-game scripts: each its own option's file or its default, run through the
// application's state only when it exists, and never a name over the limit; one script's option
// never names the other's file.
TEST_F(LegacyGameSession, TheStartAndEndOfGameScriptsRunOnlyAnExistingFileOfANameWithinTheLimit)
{
    static std::vector<std::string> ran;
    GameObj::hooks().runScriptFile = [](const char* name) { ran.emplace_back(name); };
    QvTest::TempDir dir;
    LegacyAliasFolder scripts("endscripts", dir.Path());
    const std::string alias = "endscripts:";
    const std::string present = alias + "end.lua";
    QvTest::WriteFile(dir / "end.lua", "-- end\n");
    // Names as long as the limit and one character longer (no such file can exist on a disk path
    // this long: the longer one is refused for its length alone, with a warning).
    const std::string atLimit = alias + std::string(GameObj::kExecNameMax - alias.size() - 4, 'x') + ".lua";
    const std::string longName = alias + std::string(GameObj::kExecNameMax + 1 - alias.size() - 4, 'x') + ".lua";
    ASSERT_EQ(atLimit.size(), GameObj::kExecNameMax);
    ASSERT_EQ(longName.size(), GameObj::kExecNameMax + 1);
    struct Case {
        const char* name;
        std::string option;  // empty: the option is not given
        std::vector<std::string> expected;
        bool warned;
    };
    const Case cases[] = {
        {"the named file", present, {present}, false},
        {"a missing file", alias + "absent.lua", {}, false},
        {"a missing file at the limit", atLimit, {}, false},
        {"a name over the limit", longName, {}, true},
        {"no option: the default, absent here", "", {}, false},
    };
    struct Script {
        const char* option;
        const char* other;
        void (*run)();
    };
    const Script runs[] = {
        {"gameendexec", "exec", &GameObj::consoleGameEndExec},
        {"exec", "gameendexec", &GameObj::consoleAutoexec},
    };
    for (const Script& script : runs) {
        SCOPED_TRACE(script.option);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ran.clear();
            if (!c.option.empty())
                CmdLine::Add(script.option, c.option.c_str());
            QvTest::WarningLog warnings;
            script.run();
            EXPECT_EQ(ran, c.expected);
            EXPECT_EQ(QvTest::WarningLog::Gave("longer than 350 characters"), c.warned);
            if (c.warned) {
                EXPECT_TRUE(QvTest::WarningLog::Gave(std::string("option \"") + script.option + "\""));
            }
            CmdLine::Remove(script.option);
        }
        // The other script's option does not reach this one.
        ran.clear();
        CmdLine::Add(script.other, present.c_str());
        script.run();
        EXPECT_TRUE(ran.empty());
        CmdLine::Remove(script.other);
    }
    GameObj::hooks().runScriptFile = GameObj::Hooks().runScriptFile;
}

}  // namespace

namespace {

std::vector<std::string> gStartTraces;

void CatchStartTraces(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0 && pieces[0] != nullptr)
        gStartTraces.push_back(pieces[0]);
}

// A game started and loaded whole: the start-up list makes the universe.
class LegacyGameStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        GameSettings* settings = GameSettings::Replace(MD5Hash());
        settings->setGameRubric(GameSettings::GR_SKIRMISH);
        ASSERT_NE(LegacyLevelFile::Choose(LegacyLevelFile::Write(
                      "tranquility.level", "maxPlayers = 2 -- Tranquility\nfunction NonDetermChunk() end\n"
                                           "function DetermChunk() end\n")),
                  nullptr);
        Recorder::i()->setMode(Recorder::Mode_Off);
        GameObj::hooks() = GameObj::Hooks();
        GameObj::hooks().hideLoadingScreen = []() {
            const GameObj* game = GameObj::Instance();
            if (game != nullptr && game->getNetwork() != nullptr && game->getUIProxy() != nullptr)
                gStartTraces.push_back("network up");
            gStartTraces.push_back("loading screen hidden");
        };
        GameObj::hooks().focusOnLocalFleet = []() { gStartTraces.push_back("focus on the fleet"); };
        gStartTraces.clear();
        dbOutputHandlerAdd(&CatchStartTraces);
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(&CatchStartTraces);
        if (GameObj* game = GameObj::Instance()) {
            game->ExitGame();
            GameObj::End();
        }
        GameObj::hooks() = GameObj::Hooks();
        Recorder::i()->setMode(Recorder::Mode_Off);
        delete universe;
        universe = nullptr;
        GameSettings::Shutdown();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
    }
    static bool Traced(const std::string& piece)
    {
        for (const std::string& line : gStartTraces) {
            if (line.find(piece) != std::string::npos)
                return true;
        }
        return false;
    }

    LegacyUnitCapsRows m_unitCapsRows;
};

TEST_F(LegacyGameStart, ANewGameStartsItsListNetworkAndTaskOrLeavesNothing)
{
    struct Case {
        const char* name;
        Recorder::Mode mode;
        // The start-up list meets a module that cannot start (a level of detail runs already).
        bool moduleFails;
        bool started;
        size_t settingsSaved;
    };
    const Case cases[] = {
        {"played", Recorder::Mode_Off, false, true, 0},
        {"recorded: only the settings are saved", Recorder::Mode_Record, false, true, 1},
        {"a module fails", Recorder::Mode_Off, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder::i()->setMode(c.mode);
        // The last game's end set the rubric to none.
        GameSettings::Instance()->setGameRubric(GameSettings::GR_SKIRMISH);
        gStartTraces.clear();
        QvTest::StandInRecorder recorder;
        const bool lodHeld = c.moduleFails && AutoLOD::Startup();
        // The game's files are plain disk paths (no alias is registered), so a recording's header
        // cannot be written: the recorder's report of its file shows that it tried, once.
        SimKit::Diagnostics diagnostics;
        {
            std::unique_ptr<QvTest::FatalReportsExpected> expected;
            if (c.settingsSaved != 0)
                expected = std::make_unique<QvTest::FatalReportsExpected>();
            EXPECT_EQ(GameObj::StartGame(), c.started);
        }
        if (lodHeld)
            AutoLOD::Shutdown();
        EXPECT_TRUE(Traced("Starting Level: tranquility"));
        size_t tried = 0;
        for (const std::string& line : diagnostics.lines())
            tried += line.find("GameSettings file 'player:playback\\temp\\recGame-temp.rec' could not be opened") !=
                     std::string::npos;
        EXPECT_EQ(tried, c.settingsSaved);
        EXPECT_EQ(Traced("loading screen hidden"), c.started);
        GameObj* game = GameObj::Instance();
        ASSERT_EQ(game != nullptr, c.started);
        if (!c.started) {
            EXPECT_FALSE(Traced("network up"));
            continue;
        }
        EXPECT_EQ(game->getType(), TaskDeterministic);
        EXPECT_FLOAT_EQ(game->getPeriod(), UniverseUpdatePeriod);
        EXPECT_EQ(game->getSimulationRate(), 0.0f);
        const uint32_t first = game->getTickStamps()[0];
        for (uint32_t stamp : game->getTickStamps())
            EXPECT_EQ(stamp, first);
        EXPECT_EQ(game->getGameResult().rubric, GameSettings::GR_SKIRMISH);
        EXPECT_NE(game->getUIProxy(), nullptr);
        EXPECT_NE(dynamic_cast<DummyNetwork*>(game->getNetwork()), nullptr);
        EXPECT_EQ(game->getState(), GameObj::State_Running);
        // The network, then the loading screen goes, then the post-load's start fleets and camera.
        EXPECT_TRUE(Traced("network up"));
        const auto hidden = std::find(gStartTraces.begin(), gStartTraces.end(), "loading screen hidden");
        const auto focused = std::find(gStartTraces.begin(), gStartTraces.end(), "focus on the fleet");
        EXPECT_LT(hidden, focused);
        EXPECT_NE(focused, gStartTraces.end());
        game->ExitGame();
        GameObj::End();
    }
}

// Before the first tick: the local player's sim proxy, the start script (after the start fleets
// and the camera), the ping manager's task and, in a game whose clock has not moved, every open
// or closed slot's player killed, the others left alive.
TEST_F(LegacyGameStart, TheFirstTickFindsTheSimProxyTheStartScriptThePingTaskAndNoEmptySlot)
{
    static std::vector<std::string>* traces = &gStartTraces;
    GameObj::hooks().runScriptFile = [](const char* name) { traces->push_back(std::string("script ") + name); };
    static bool advanceClock = false;
    GameObj::hooks().hideLoadingScreen = []() {
        gStartTraces.push_back("loading screen hidden");
        // As a loaded game's: the universe's clock is past 0 before the first tick.
        if (advanceClock && universe != nullptr)
            universe->simulate();
    };
    // The script's folder is named by an alias only once the level has loaded: the game's other
    // files here are plain disk paths, which an alias would hide.
    static QvTest::TempDir* dir = nullptr;
    static std::unique_ptr<LegacyAliasFolder> scripts;
    QvTest::TempDir folder;
    dir = &folder;
    QvTest::WriteFile(folder / "start.lua", "-- start\n");
    GameObj::hooks().focusOnLocalFleet = []() {
        gStartTraces.push_back("focus on the fleet");
        scripts = std::make_unique<LegacyAliasFolder>("startscripts", dir->Path());
    };
    const std::string startScript = "startscripts:start.lua";
    CmdLine::Add("exec", startScript.c_str());
    using T = GameSettings::PlayerSlotType;
    struct Case {
        const char* name;
        T second;
        bool clockMoved;
        bool secondAlive;
    };
    const Case cases[] = {
        {"a computer slot plays", GameSettings::PST_Computer, false, true},
        {"a human slot plays", GameSettings::PST_Human, false, true},
        {"an open slot is removed", GameSettings::PST_Missing, false, false},
        {"a closed slot is removed", GameSettings::PST_Closed, false, false},
        {"a clock past 0 removes none", GameSettings::PST_Closed, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings& settings = *GameSettings::Instance();
        settings.setGameRubric(GameSettings::GR_SKIRMISH);
        settings.setMaxPlayers(2);
        settings.slot(0).type = GameSettings::PST_Human;
        settings.slot(1).type = c.second;
        advanceClock = c.clockMoved;
        gStartTraces.clear();
        QvTest::StandInRecorder recorder;
        ASSERT_TRUE(GameObj::StartGame());
        scripts.reset();
        GameObj* game = GameObj::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(universe, nullptr);
        ASSERT_EQ(universe->getPlayerCount(), 2u);
        EXPECT_EQ(universe->getTotalTime() > 0.0f, c.clockMoved);
        ASSERT_NE(game->getSimProxy(), nullptr);
        EXPECT_EQ(game->getSimProxy()->getPlayer(), universe->getCurrentPlayer());
        EXPECT_NE(universe->getCurrentPlayer(), nullptr);
        EXPECT_TRUE(universe->getPlayer(0)->isAlive()) << "the human slot plays";
        EXPECT_EQ(universe->getPlayer(1)->isAlive(), c.secondAlive);
        EXPECT_EQ(game->getState(), GameObj::State_Running);
        PingManager* ping = PingManager::Instance();
        ASSERT_NE(ping, nullptr);
        EXPECT_EQ(ping->getType(), TaskNonDeterministic);
        EXPECT_FLOAT_EQ(ping->getPeriod(), PingManagerUpdatePeriod);
        // The script runs once, after the start fleets and the camera.
        const auto script = std::find(gStartTraces.begin(), gStartTraces.end(), "script " + startScript);
        const auto focused = std::find(gStartTraces.begin(), gStartTraces.end(), "focus on the fleet");
        ASSERT_NE(script, gStartTraces.end());
        EXPECT_EQ(std::count(gStartTraces.begin(), gStartTraces.end(), *script), 1);
        EXPECT_LT(focused, script);
        game->ExitGame();
        GameObj::End();
    }
    CmdLine::Remove("exec");
    advanceClock = false;
    GameSettings::Instance()->setMaxPlayers(0);
}

// A started game is under way in the application's record (code 1, no success yet, its rubric's
// rules format and the settings' multiplayer type), so that leaving it before its end goes back
// through the game menu; a start that fails writes nothing there.
TEST_F(LegacyGameStart, AStartedGameIsUnderWayInTheApplicationsRecordUnderItsRubricsFormat)
{
    static std::vector<std::string> recorded;
    GameObj::hooks().recordResult = [](int32_t code, bool success, int32_t format, int32_t multiplayerType) {
        recorded.push_back("code " + std::to_string(code) + (success ? " won" : " not won") + ", format " +
                           std::to_string(format) + ", type " + std::to_string(multiplayerType));
    };
    struct Case {
        const char* name;
        GameSettings::GameRubric rubric;
        int32_t multiplayerType;
        // The start-up list meets a module that cannot start (a level of detail runs already).
        bool moduleFails;
        std::vector<std::string> recorded;
    };
    const Case cases[] = {
        {"skirmish", GameSettings::GR_SKIRMISH, 0, false, {"code 1 not won, format 1, type 0"}},
        {"multiplayer over a LAN", GameSettings::GR_MULTIPLAYER, 2, false, {"code 1 not won, format 2, type 2"}},
        {"campaign", GameSettings::GR_CAMPAIGN, 0, false, {"code 1 not won, format 0, type 0"}},
        {"a start that fails", GameSettings::GR_SKIRMISH, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings::Instance()->setGameRubric(c.rubric);
        GameSettings::Instance()->setMultiplayerType(c.multiplayerType);
        recorded.clear();
        QvTest::StandInRecorder recorder;
        const bool lodHeld = c.moduleFails && AutoLOD::Startup();
        EXPECT_EQ(GameObj::StartGame(), !c.moduleFails);
        if (lodHeld)
            AutoLOD::Shutdown();
        EXPECT_EQ(recorded, c.recorded);
        if (GameObj* game = GameObj::Instance()) {
            EXPECT_EQ(game->getGameResult().kind, 1);
            EXPECT_FALSE(game->getGameResult().scenarioSuccess);
            game->ExitGame();
            GameObj::End();
        }
    }
}

TEST_F(LegacyGameStart, LevelsLoadNewOrRestoredAndACampaignLooksForItsLevels)
{
    // The chunks leave their marks as reactive-fleet slots: the presentation chunk one named
    // "Look", the world chunk one named "Wing".
    const std::string marks = LegacyLevelFile::Write(
        "marks.level", "maxPlayers = 2\n"
                       "function NonDetermChunk() addReactiveFleetSlot(\"Look\", 0, 0, {0, 0, 0}, 0, 0, 0, \"\") end\n"
                       "function DetermChunk() addReactiveFleetSlot(\"Wing\", 1, 0, {0, 0, 0}, 0, 0, 0, \"\") end\n");
    ReactiveFleet::initialise();
    const auto names = [] {
        std::vector<std::string> out;
        for (const auto& slot : ReactiveFleet::instance()->slots())
            out.push_back(slot->groupName);
        return out;
    };
    ASSERT_NE(LegacyLevelFile::Choose(marks), nullptr);
    EXPECT_TRUE(GameObj::LoadLevel());
    EXPECT_EQ(names(), (std::vector<std::string>{"Look", "Wing"}));
    EXPECT_TRUE(GameObj::RestoreLevel());
    EXPECT_EQ(names(), (std::vector<std::string>{"Look", "Wing", "Look"})) << "a restored game: no world chunk";

    // A level file that does not load is reported, and the game does not start on it.
    const std::string missing = LegacyLevelFile::Write(
        "gone.level", "maxPlayers = 2 -- gone\nfunction NonDetermChunk() end\nfunction DetermChunk() end\n");
    ASSERT_NE(LegacyLevelFile::Choose(missing), nullptr);
    std::filesystem::remove(missing);
    EXPECT_FALSE(GameObj::LoadLevel());
    EXPECT_TRUE(Traced("Error: Cannot load level file (" + missing + ")"));
    // A saved game's level that no longer loads is named.
    EXPECT_FALSE(GameObj::RestoreLevel());
    EXPECT_TRUE(Traced("GameObj: the saved game's level " + missing + " did not load"));
    ReactiveFleet::shutdown();

    // Without a level nothing loads; a campaign looks for its levels first (no catalogue: none).
    // A saved game whose level the catalogue no longer has names it by the digest it keeps.
    MD5Hash gone;
    gone.Update("a level since removed", 21);
    gone.Finish();
    std::ostringstream goneDigest;
    gone.Print(goneDigest);
    for (GameSettings::GameRubric rubric : {GameSettings::GR_SKIRMISH, GameSettings::GR_CAMPAIGN}) {
        SCOPED_TRACE(rubric);
        GameSettings::Instance()->setGameRubric(rubric);
        LegacyLevelFile::ChooseNone();
        gStartTraces.clear();
        EXPECT_FALSE(GameObj::LoadLevel());
        EXPECT_FALSE(GameObj::RestoreLevel());
        EXPECT_TRUE(Traced("GameObj: the saved game's level (digest none) is not among the levels"));
        GameSettings::Instance()->setLevel(gone, 2);
        EXPECT_FALSE(GameObj::RestoreLevel());
        EXPECT_TRUE(Traced("GameObj: the saved game's level (digest " + goneDigest.str() + ") is not among the levels"));
    }
}

TEST_F(LegacyGameStart, ACampaignsDictionariesLoadAsTextOrTheirUcsTwinAndUnload)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "legacy_campaign_dictionaries";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto write = [&dir](const char* name, const std::string& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out << bytes;
    };
    write("words.dat", "filerange 1000 1999\nrangestart 1000 1099\n1000 Words\nrangeend\n");
    std::string ucs("\xFF\xFE", 2);
    for (char16_t ch : std::u16string(u"42\tAnswer\r\n")) {
        ucs.push_back(static_cast<char>(ch & 0xFF));
        ucs.push_back(static_cast<char>(ch >> 8));
    }
    write("speech.ucs", ucs);
    const std::string base = dir.string();
    write("datfiles.lua", "Dictionaries = {\n  { name = \"" + base + "/words.dat\" },\n  { name = \"" + base +
                              "/speech.dat\" },\n  { name = \"" + base + "/missing.dat\" },\n  { other = 1 },\n}\n");
    ASSERT_TRUE(Localizer::Initialize());
    struct Case {
        GameSettings::GameRubric rubric;
        std::vector<std::string> loaded;
    };
    const Case cases[] = {{GameSettings::GR_SKIRMISH, {}},
                          {GameSettings::GR_CAMPAIGN, {base + "/words.dat", base + "/speech.ucs"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubric);
        GameSettings::Instance()->setGameRubric(c.rubric);
        Campaign::Instance()->SetDirectory(base);
        EXPECT_TRUE(GameObj::LoadLocalizer());
        EXPECT_EQ(Campaign::Instance()->GetLocalizers(), c.loaded);
        EXPECT_EQ(Localizer::GetString(1000) == L"Words", !c.loaded.empty());
        EXPECT_EQ(Localizer::GetString(42) == L"Answer", !c.loaded.empty());
        EXPECT_TRUE(GameObj::UnloadLocalizer());
        EXPECT_TRUE(Campaign::Instance()->GetLocalizers().empty());
        EXPECT_NE(Localizer::GetString(1000), L"Words") << "unloaded";
    }
    Campaign::Instance()->SetDirectory("");
    Localizer::Shutdown();
    std::filesystem::remove_all(dir);
}

TEST_F(LegacyGameStart, TheLocalPlayerTakesAComputerSlotAndTheSessionHooksFollowTheGame)
{
    {
        SimKit::UnitCapsData served;
        ASSERT_TRUE(Universe::Startup());
    }
    universe->addPlayer(new Player(0, 0));
    universe->addPlayer(new Player(1, 0));
    universe->addPlayer(new Player(2, 0));
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(3);
    settings.slot(0) = {GameSettings::PST_Human, 0, 0, 0, 5, L"Admiral"};
    settings.slot(1) = {GameSettings::PST_Computer, 0, 1, 0, 5, L"Cpu"};
    settings.slot(2) = {GameSettings::PST_Missing, 0, 2, 0, 0, L"Open"};
    EXPECT_EQ(SimHooks::session().cpuPlayer, nullptr);
    GameObj* game = GameObj::Begin(nullptr);
    ASSERT_NE(SimHooks::session().cpuPlayer, nullptr) << "the game's hooks are in while it runs";
    EXPECT_NE(Selector::s_addCameraPingTargets, nullptr) << "the pings' targets reach the picker while it runs";
    // The computer players made here and on each switch load the kit's default script.
    SimKit::UnitCapsData served;
    game->AIInit();
    ASSERT_NE(SimHooks::session().cpuPlayer(1), nullptr);
    static Player* attached = nullptr;
    GameObj::hooks().attachLocalPlayer = [](Player* player) { attached = player; };
    struct Case {
        const char* name;
        uint32_t to;
        int32_t local;
        std::vector<uint32_t> cpuSlots;
    };
    const Case cases[] = {
        {"an open slot is not taken", 2, 0, {1}},
        {"the local slot already", 0, 0, {1}},
        {"the computer's slot", 1, 1, {0}},
        {"and back", 0, 0, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimHooks::session().switchLocalPlayer(c.to);
        EXPECT_EQ(universe->getCurrentPlayer()->getPlayerIndex(), c.local);
        std::vector<uint32_t> slots;
        for (uint32_t i = 0; i < game->getCpuPlayerCount(); ++i)
            slots.push_back(game->getCpuPlayer(i).getPlayerIndex());
        EXPECT_EQ(slots, c.cpuSlots);
        EXPECT_EQ(settings.slot(static_cast<uint32_t>(c.local)).type, GameSettings::PST_Human);
    }
    EXPECT_EQ(attached, universe->getPlayer(0));
    Recorder::i()->setMode(Recorder::Mode_Playback);
    {
        game->ChangeLocalPlayer(2);
        EXPECT_EQ(Recorder::i()->getLocalPlayerID(), 2u);
        EXPECT_EQ(universe->getCurrentPlayer()->getPlayerIndex(), 2) << "a played-back game watches any slot";
        // A switch asked for during playback is served by the game's next step.
        Recorder::i()->requestSwitchPlayer();
        game->taskFunction(0.0f);
        EXPECT_EQ(universe->getCurrentPlayer()->getPlayerIndex(), (2 + 1) % static_cast<int32_t>(universe->getPlayerCount()));
    }
    GameObj::End();
    EXPECT_EQ(SimHooks::session().cpuPlayer, nullptr) << "gone with the game";
    EXPECT_EQ(Selector::s_addCameraPingTargets, nullptr);
}

}  // namespace

namespace {

TEST_F(LegacyGameStart, ANetworkGamePlaysTheSlotItsSessionHoldsAndRunsOnlyItsOwnComputers)
{
    // Host 5 in slot 0, joiner 7 in slot 1, a computer of the host's in slot 2 and one of a peer
    // 9 that holds no human slot (a human slot is what makes a player local) in slot 3.
    struct Case {
        const char* name;
        GameSettings::GameRubric rubric;
        uint32_t local;
        int32_t index;
        int32_t current;
        std::vector<uint32_t> cpuSlots;
    };
    const Case cases[] = {
        {"the host", GameSettings::GR_MULTIPLAYER, 5, 0, 0, {2}},
        {"a joiner", GameSettings::GR_MULTIPLAYER, 7, 1, 1, {}},
        {"a game that is not a network game plays its first player", GameSettings::GR_SKIRMISH, 7, 1, 0, {2}},
    };
    SessionHooks::InstallApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings& settings = *GameSettings::Instance();
        settings.setGameRubric(c.rubric);
        settings.setMaxPlayers(4);
        settings.slot(0) = {GameSettings::PST_Human, 0, 0, 0, 5, L"Host"};
        settings.slot(1) = {GameSettings::PST_Human, 0, 1, 0, 7, L"Joiner"};
        settings.slot(2) = {GameSettings::PST_Computer, 0, 2, 0, 5, L"Cpu"};
        settings.slot(3) = {GameSettings::PST_Computer, 0, 3, 0, 9, L"Cpu"};
        auto* session = new ScriptedSession;
        session->join(c.local, c.local == 5);
        session->join(5, true);
        settings.setSession(session);
        EXPECT_EQ(settings.GetLocalPlayerIndex(), c.index);
        {
            SimKit::UnitCapsData served;
            ASSERT_TRUE(Universe::Startup());
        }
        ASSERT_EQ(universe->getPlayerCount(), 4u);
        EXPECT_EQ(universe->getCurrentPlayer()->getPlayerIndex(), c.current);
        // Once the game holds the session, its id still names the local slot.
        GameObj* game = GameObj::Begin(nullptr);
        game->InitializeNetwork();
        EXPECT_EQ(settings.GetLocalPlayerIndex(), c.index);
        SimKit::UnitCapsData served;
        game->AIInit();
        std::vector<uint32_t> slots;
        for (uint32_t i = 0; i < game->getCpuPlayerCount(); ++i)
            slots.push_back(game->getCpuPlayer(i).getPlayerIndex());
        EXPECT_EQ(slots, c.cpuSlots) << "each computer thinks on its host alone";
        GameObj::End();
        Universe::Shutdown();
    }
    // The peer of no human slot, and no hook at all (id 0), have no local slot.
    auto* session = new ScriptedSession;
    session->join(9);
    GameSettings::Instance()->setSession(session);
    EXPECT_EQ(GameSettings::Instance()->GetLocalPlayerIndex(), -1);
    SessionHooks::UninstallApplication();
    EXPECT_EQ(GameSettings::Instance()->GetLocalPlayerIndex(), -1);
    delete GameSettings::Instance()->takeSession();
}

TEST_F(LegacyGameStart, APlayedBackGameIsWatchedAsTheRecordersSlotAndOtherGamesAsTheSessionsHumanSlot)
{
    // Joiner 7 holds human slot 1; the recorder watches slot 3 (a computer's) when it plays back.
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(4);
    settings.slot(0) = {GameSettings::PST_Human, 0, 0, 0, 5, L"Host"};
    settings.slot(1) = {GameSettings::PST_Human, 0, 1, 0, 7, L"Joiner"};
    settings.slot(2) = {GameSettings::PST_Computer, 0, 2, 0, 5, L"Cpu"};
    settings.slot(3) = {GameSettings::PST_Computer, 0, 3, 0, 5, L"Cpu"};
    auto* session = new ScriptedSession;
    session->join(7);
    session->join(5, true);
    settings.setSession(session);
    Recorder::i()->setLocalPlayerID(3);
    struct Case {
        const char* name;
        bool hooks;
        Recorder::Mode mode;
        int32_t index;
    };
    const Case cases[] = {
        {"played back: the recorder's slot", true, Recorder::Mode_Playback, 3},
        {"recording: the session's human slot", true, Recorder::Mode_Record, 1},
        {"no recording: the session's human slot", true, Recorder::Mode_Off, 1},
        // Without the application nobody answers: id 0 is no slot's.
        {"no application, played back", false, Recorder::Mode_Playback, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hooks)
            SessionHooks::InstallApplication();
        Recorder::i()->setMode(c.mode);
        EXPECT_EQ(settings.GetLocalPlayerIndex(), c.index);
        Recorder::i()->setMode(Recorder::Mode_Off);
        SessionHooks::UninstallApplication();
    }
    EXPECT_EQ(SimHooks::session().playbackLocalPlayer, nullptr);
    Recorder::i()->setLocalPlayerID(0);
    delete settings.takeSession();
}

TEST_F(LegacyGameStart, ALoadWhoseModuleRefusesLeavesNoGameAndTheLoadingScreenUp)
{
    // The third row's restore (the first module a load restores after the two that only start)
    // refuses.
    InitList* list = GameObjInit::List();
    InitListEntry* original = list->entries;
    InitListEntry refusing[GameObjInit::kEntryCount + 1];
    std::copy(original, original + GameObjInit::kEntryCount + 1, refusing);
    ASSERT_STREQ(refusing[2].name, "Select Restore");
    refusing[2].restore = [](SaveGameData*) { return false; };
    list->entries = refusing;
    const bool loaded = GameObj::LoadGame(nullptr);
    list->entries = original;
    EXPECT_FALSE(loaded);
    EXPECT_EQ(GameObj::Instance(), nullptr);
    EXPECT_FALSE(Traced("network up")) << "no network for a refused load";
    EXPECT_EQ(std::find(gStartTraces.begin(), gStartTraces.end(), "loading screen hidden"), gStartTraces.end());
}

}  // namespace
