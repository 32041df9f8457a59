// Battle chatter over a SimKit world with the view's sound engine and the game camera: the chatter
// scripts' classes and events and their refusals (a missing id, an id outside the slots), the
// chances on the fourth presentation stream (base, distance, wavelength), which events chatter
// (the current player's only, orders of the player only), follow-ups queued as linked lines, actor
// variants tried in turn when the queue refuses one, speech switched on once by a completed
// command, and the simulation's streams left untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/BattleChatter/ChatterEvent.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SoundEventHandler.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

const char kChatter[] =
    "Probabilities = {\n"
    "  { name = 'always', randomWeight = 100, maxDistance = 100000, expDistance = 1, minWaveLength = 0,"
    "    expWaveLength = 1, minRepeatProximity = 0, expRepeatProximity = 1 },\n"
    "  { name = 'half', randomWeight = 50, maxDistance = 100000, expDistance = 1, minWaveLength = 0,"
    "    expWaveLength = 1, minRepeatProximity = 0, expRepeatProximity = 1 },\n"
    "  { name = 'near', randomWeight = 100, maxDistance = 1000, expDistance = 2, minWaveLength = 30,"
    "    expWaveLength = 1, minRepeatProximity = 0, expRepeatProximity = 1 },\n"
    "}\n"
    "ChatterEvents = {\n"
    "  { name = 'move', probability = 'always', id = CE_CMD_MOVE, speechFile = 'move_ack',"
    "    actor = { 'pilot', 0 } },\n"
    "  { name = 'attack', probability = 'half', id = CE_CMD_ATTACK, speechFile = 'attack_ack',"
    "    actor = { 'pilot', 0 }, followedBy = 'attack2' },\n"
    "  { name = 'attack2', probability = 'always', id = 2, speechFile = 'attack_more', actor = { 'wing', 0 } },\n"
    "  { name = 'near', probability = 'near', id = CE_CMD_IDLE, speechFile = 'idle_ack', actor = { 'pilot', 0 } },\n"
    "  { name = 'tactics', probability = 'always', id = CE_CMD_TACTICSCHANGE,"
    "    customFnc = { 'OnTactics', 4 } },\n"
    "  { name = 'noid', probability = 'always', speechFile = 'lost' },\n"
    "  { name = 'toobig', probability = 'always', id = 89, speechFile = 'lost' },\n"
    "  { name = 'negative', probability = 'always', id = -1, speechFile = 'lost' },\n"
    "}\n"
    "tactics = ''\n"
    "function OnTactics(ship, value) tactics = ship .. '=' .. value end\n"
    "function Chatter_Init() initialised = 1 end\n";

std::vector<std::string>& ChatterLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void ChatterCapture(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    ChatterLines().push_back(line);
}

bool ChatterTraced(const std::string& part)
{
    for (const std::string& line : ChatterLines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

class BattleChatter : public ::testing::Test {
protected:
    BattleChatter() : m_alias("chattertest", m_dir.Path())
    {
        dbOutputHandlerAdd(&ChatterCapture);
        dbSilentErrors(true);
        ChatterLines().clear();
        CameraTuning::startup();
        ccStartup();
        g_pCameraCommand->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
        QvTest::WriteFile(m_dir / "chatter.lua", kChatter);
        SoundEventHandler::setGlobalFrequencyModifier(128);
        m_ownEvents = GameEventSys::Instance() == nullptr && GameEventSys::Initialize();
        handler = std::make_unique<SoundEventHandler>("chattertest:");
        randomStreams->stream(SoundEventHandler::kRandomStream).seedSet(1234);
        SquadronKit::AbleType("Kit_Chatter");
    }
    ~BattleChatter() override
    {
        handler.reset();
        if (m_ownEvents)
            GameEventSys::Shutdown();
        ccShutdown();
        CameraTuning::shutdown();
        dbOutputHandlerRmv(&ChatterCapture);
    }
    // How often `pass` passes in `runs` tries.
    template <class Pass>
    double rate(Pass pass, int runs = 4000)
    {
        int passed = 0;
        for (int i = 0; i < runs; ++i)
            passed += pass() ? 1 : 0;
        return static_cast<double>(passed) / runs;
    }
    vector3 camera() const { return g_pCameraCommand->getCamera().getPosition(); }

    // The script's entry without an id is a fatal report (the entry is left out, the rest load).
    QvTest::FatalReportsExpected m_fatal;
    SimKit::WithView view;
    SimKit::World world;
    QvTest::TempDir m_dir;
    QvTest::AliasFolder m_alias;
    bool m_ownEvents = false;
    std::unique_ptr<SoundEventHandler> handler;
};

TEST_F(BattleChatter, TheScriptsGiveClassesAndEventsAndBadEntriesAreRefused)
{
    ASSERT_EQ(handler->classes().size(), 3u);
    EXPECT_EQ(handler->classes()[0].weight, 32768);
    EXPECT_EQ(handler->classes()[1].weight, 16384);
    EXPECT_FLOAT_EQ(handler->classes()[2].maxDistance, 1000.0f);
    ASSERT_NE(handler->event(0), nullptr);
    EXPECT_EQ(handler->event(0)->getAction(), "move_ack");
    EXPECT_EQ(handler->event(6)->getAction(), "attack_ack");
    EXPECT_EQ(handler->event(6)->followUp(), 2) << "the follow-up is the named event's place in the table";
    EXPECT_EQ(handler->event(17)->getFunctionType(), 4);
    EXPECT_EQ(handler->event(17)->getAction(), "OnTactics");
    EXPECT_TRUE(ChatterTraced("missing id tag in chatter.lua"));
    EXPECT_TRUE(ChatterTraced("\"toobig\" has id 89, outside 0-88"));
    EXPECT_TRUE(ChatterTraced("\"negative\" has id -1, outside 0-88"));
    double initialised = 0;
    EXPECT_TRUE(handler->state().GetDouble("initialised", initialised));
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(handler->event(88), nullptr);
    EXPECT_FALSE(handler->passFilter(89, vector3()));
    EXPECT_TRUE(ChatterTraced("* Warning: Out of range chatterevent (89) requested"));
}

TEST_F(BattleChatter, ChancesFollowTheirClasses)
{
    handler->setPositionKnown(false);
    EXPECT_EQ(rate([&] { return handler->passFilter(0, vector3()); }), 1.0) << "100% with modifier 128";
    EXPECT_NEAR(rate([&] { return handler->passFilter(6, vector3()); }), 0.25, 0.03) << "50%: one in four";

    ChatterEvent* near = handler->event(3);
    handler->setPositionKnown(true);
    const vector3 far = camera() + vector3(2000.0f, 0.0f, 0.0f);
    const vector3 half = camera() + vector3(0.0f, 500.0f, 0.0f);
    EXPECT_EQ(rate([&] { return handler->passFilterDistance(near, far); }), 0.0) << "beyond maxDistance";
    EXPECT_NEAR(rate([&] { return handler->passFilterDistance(near, half); }), 0.25, 0.03) << "(1 - 0.5)^2";

    const float now = universe->getTotalTime();
    float spoken = now - 15.0f;
    near->update(spoken, nullptr);
    EXPECT_NEAR(rate([&] { return handler->passFilterWavelength(near); }), 0.5, 0.03);
    spoken = now - 31.0f;
    near->update(spoken, nullptr);
    EXPECT_EQ(rate([&] { return handler->passFilterWavelength(near); }), 1.0);
}

TEST_F(BattleChatter, OnlyThePlayersOwnOrdersChatter)
{
    Squadron* mine = SquadronKit::Spawn("Kit_Chatter", 0, vector3(100.0f, 0.0f, 0.0f));
    Squadron* scripted = SquadronKit::Spawn("Kit_Chatter", 0, vector3(200.0f, 0.0f, 0.0f));
    Squadron* theirs = SquadronKit::Spawn("Kit_Chatter", 1, vector3(300.0f, 0.0f, 0.0f));
    mine->orderMoveCommand(vector3(1000.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
    scripted->orderMoveCommand(vector3(1000.0f, 0.0f, 0.0f), 0, false, Command::CO_Script);
    theirs->orderMoveCommand(vector3(1000.0f, 0.0f, 0.0f), 1, false, Command::CO_Order);
    struct Row {
        const char* what;
        Player* player;
        Squadron* squadron;
        size_t lines;
    };
    const Row rows[] = {
        {"another player's event", universe->getPlayer(1), theirs, 0},
        {"a script's order", universe->getPlayer(0), scripted, 0},
        {"the player's order", universe->getPlayer(0), mine, 1},
    };
    for (const Row& row : rows) {
        const size_t before = handler->queued().size();
        GameEventSys::Instance()->PublishEvent(GameEvent_CommandGiven(row.player, 1, row.squadron));
        EXPECT_EQ(handler->queued().size() - before, row.lines) << row.what;
    }
    ASSERT_FALSE(handler->queued().empty());
    EXPECT_EQ(handler->queued().back().name, "move_ack");
    EXPECT_EQ(handler->queued().back().link, 0) << "a line without follow-ups";
    EXPECT_TRUE(handler->event(0)->hasSpoken());

    // A custom function gets the event's details.
    GameEventSys::Instance()->PublishEvent(GameEvent_TacticsSet(universe->getPlayer(0), 2, mine));
    std::string tactics;
    EXPECT_TRUE(handler->state().GetString("tactics", tactics));
    EXPECT_EQ(tactics, "Kit_Chatter=2");
}

TEST_F(BattleChatter, FollowUpsQueueLinkedLines)
{
    handler->queueEvent(6);
    ASSERT_EQ(handler->queued().size(), 2u);
    EXPECT_EQ(handler->queued()[0].name, "attack_ack");
    EXPECT_EQ(handler->queued()[0].link, -1);
    EXPECT_EQ(handler->queued()[1].name, "attack_more");
    EXPECT_EQ(handler->queued()[1].actor, "wing");
    EXPECT_EQ(handler->queued()[1].link, handler->queued()[0].id) << "said after the line before it";
    EXPECT_NE(handler->queued()[0].id, -1);
}

TEST_F(BattleChatter, ActorVariantsAreTriedInTurnWhenOneIsRefused)
{
    RandomStream& stream = randomStreams->stream(SoundEventHandler::kRandomStream);
    uint32_t state[5];
    stream.parametersGet(&state[0], &state[1], &state[2], &state[3], &state[4]);
    const int first = static_cast<int>(stream.hashRandom() % 3u) + 1;
    stream.parametersSet(state[0], state[1], state[2], state[3], state[4]);
    const std::string muted = "pilot" + std::to_string(first);
    SoundManager::i()->SetMuteActor(muted.c_str());
    const long id = handler->playSpeechActor("contact", "pilot", 3, 0.0f);
    ASSERT_EQ(handler->queued().size(), 2u);
    EXPECT_EQ(handler->queued()[0].actor, muted);
    EXPECT_EQ(handler->queued()[0].id, -1) << "the muted actor is refused";
    EXPECT_EQ(handler->queued()[1].actor, "pilot" + std::to_string(first % 3 + 1));
    EXPECT_EQ(id, handler->queued()[1].id);
    EXPECT_NE(id, -1);
}

TEST_F(BattleChatter, ACompletedCommandOfKindSeventeenSwitchesSpeechOnOnce)
{
    SoundManager::i()->EnableSpeech(false);
    Player* me = universe->getPlayer(0);
    GameEventSys::Instance()->PublishEvent(GameEvent_CommandCompelete(me, 3, nullptr));
    EXPECT_FALSE(handler->speechSwitchedOn());
    GameEventSys::Instance()->PublishEvent(GameEvent_CommandCompelete(me, 17, nullptr));
    EXPECT_TRUE(handler->speechSwitchedOn());
    EXPECT_TRUE(SoundManager::i()->GetSpeechEnabled());
    SoundManager::i()->EnableSpeech(false);
    GameEventSys::Instance()->PublishEvent(GameEvent_CommandCompelete(me, 17, nullptr));
    EXPECT_FALSE(SoundManager::i()->GetSpeechEnabled()) << "the first time only";
}

// Chatter draws from the presentation stream only: the simulation's streams stay as they were.
TEST_F(BattleChatter, TheSimulationsStreamsAreNotDrawn)
{
    const auto streams = [] {
        std::vector<uint32_t> all;
        for (int s = 0; s < 12; ++s) {
            uint32_t v[5];
            randomStreams->stream(s).parametersGet(&v[0], &v[1], &v[2], &v[3], &v[4]);
            all.insert(all.end(), v, v + 5);
        }
        return all;
    };
    const std::vector<uint32_t> before = streams();
    Squadron* mine = SquadronKit::Spawn("Kit_Chatter", 0, vector3(100.0f, 0.0f, 0.0f));
    mine->orderMoveCommand(vector3(1000.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
    const std::vector<uint32_t> spawned = streams();
    for (int i = 0; i < 50; ++i) {
        GameEventSys::Instance()->PublishEvent(GameEvent_CommandGiven(universe->getPlayer(0), 1, mine));
        handler->playSpeechActor("contact", "pilot", 3, 0.0f);
        handler->passFilter(6, vector3());
    }
    EXPECT_EQ(streams(), spawned);
    (void)before;
}

}  // namespace
