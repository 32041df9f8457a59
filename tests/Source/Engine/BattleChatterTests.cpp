// Battle chatter over a SimKit world with the view's sound engine and the game camera: the chatter
// scripts' classes and events and their refusals (a missing id, an id outside the slots), the
// chances on the fourth presentation stream (base, distance, wavelength), which events chatter
// (the current player's only, orders of the player only), follow-ups queued as linked lines, actor
// variants tried in turn when the queue refuses one, speech switched on once by a completed
// command, every published event's chatter id and details row by row, and the simulation's
// streams left untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/BattleChatter/ChatterEvent.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SoundEventHandler.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// The script the fixture loads. Of its eight entries five have usable ids, and 'noid', 'toobig'
// and 'negative' each trip a different refusal. The CE_ names are Lua globals, so they have to be
// defined before the script runs; the tests below read them back as slots 0 (move), 3 (idle), 6
// (attack) and 17 (tactics change). An actor count of 0 leaves the actor's name without a number.
// Changing a class or the order of entries here changes expected values in several tests.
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

// Function-local storage, because the capture callback is a plain function with no object to write
// to. The list outlives each test, so the fixture empties it when it is built.
std::vector<std::string>& ChatterLines()
{
    static std::vector<std::string> lines;
    return lines;
}

// Joins the pieces of one debug message into one line, so that a search can match text that
// crosses pieces. A null piece counts as empty text.
void ChatterCapture(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    ChatterLines().push_back(line);
}

// True when some line captured since the fixture was built contains the part. Lines are never
// consumed, so the order of the checks doesn't matter, and a message from loading the scripts can
// still be found late in a test.
bool ChatterTraced(const std::string& part)
{
    for (const std::string& line : ChatterLines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// Sets up what a handler needs around it: output capture, camera, script file, event system, and a
// seeded random stream. Most tests then use the handler directly or publish events and look at
// queued(), which also keeps lines the sound queue refused, marked by an id of -1.
class BattleChatter : public ::testing::Test {
protected:
    BattleChatter() : m_alias("chattertest", m_dir.Path())
    {
        // The capture has to be in place before the handler is built, since the complaints about
        // bad entries come out while the scripts load.
        dbOutputHandlerAdd(&ChatterCapture);
        dbSilentErrors(true);
        ChatterLines().clear();
        CameraTuning::startup();
        ccStartup();
        g_pCameraCommand->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
        // Written before the handler exists: its constructor reads the folder behind the alias,
        // and the classes and events are expected to be there as soon as it returns.
        QvTest::WriteFile(m_dir / "chatter.lua", kChatter);
        // A setting of the class and not of one handler, so it would carry over from whatever ran
        // earlier. The rates expected below hold for 128.
        SoundEventHandler::setGlobalFrequencyModifier(128);
        // Starts the event system only if nobody has, and remembers it. The flag stays false when
        // an instance already existed or when starting failed, so the destructor shuts down no
        // more than this fixture started.
        m_ownEvents = GameEventSys::Instance() == nullptr && GameEventSys::Initialize();
        handler = std::make_unique<SoundEventHandler>("chattertest:");
        // A fixed seed makes the measured rates the same on every run, so a rate test can't fail
        // now and then by chance.
        randomStreams->stream(SoundEventHandler::kRandomStream).seedSet(1234);
        // Registers the ship type that the tests spawn by this name.
        SquadronKit::AbleType("Kit_Chatter");
    }
    ~BattleChatter() override
    {
        // Members are destroyed after this body, which would leave the handler alive past the
        // event system and the camera. It is therefore released by hand first, and the rest is
        // taken down in the reverse order of the constructor.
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
        // With 4000 tries a true chance of 0.25 has a standard deviation of about 0.007, and one
        // of 0.5 about 0.008, so the 0.03 allowed by the callers is more than three deviations.
        // Fewer runs would need a wider tolerance.
        int passed = 0;
        for (int i = 0; i < runs; ++i)
            passed += pass() ? 1 : 0;
        return static_cast<double>(passed) / runs;
    }
    // The distance tests place their points relative to this, so they don't depend on where the
    // camera starts.
    vector3 camera() const { return g_pCameraCommand->getCamera().getPosition(); }

    // The script's entry without an id is a fatal report (the entry is left out, the rest load).
    QvTest::FatalReportsExpected m_fatal;
    SimKit::WithView view;
    SimKit::World world;
    // Has to stay above m_alias: members are built in the order they are declared, and the alias
    // takes this folder's path in its initializer.
    QvTest::TempDir m_dir;
    QvTest::AliasFolder m_alias;
    bool m_ownEvents = false;
    std::unique_ptr<SoundEventHandler> handler;
};

TEST_F(BattleChatter, TheScriptsGiveClassesAndEventsAndBadEntriesAreRefused)
{
    ASSERT_EQ(handler->classes().size(), 3u);
    // Weights are stored as a share of 32768: 100 gives 32768, and 50 gives 50 / 100 * 32768 =
    // 16384.
    EXPECT_EQ(handler->classes()[0].weight, 32768);
    EXPECT_EQ(handler->classes()[1].weight, 16384);
    EXPECT_FLOAT_EQ(handler->classes()[2].maxDistance, 1000.0f);
    ASSERT_NE(handler->event(0), nullptr);
    EXPECT_EQ(handler->event(0)->getAction(), "move_ack");
    EXPECT_EQ(handler->event(6)->getAction(), "attack_ack");
    // Places count from zero over the script's table: move is 0, attack 1 and attack2 2.
    EXPECT_EQ(handler->event(6)->followUp(), 2) << "the follow-up is the named event's place in the table";
    EXPECT_EQ(handler->event(17)->getFunctionType(), 4);
    EXPECT_EQ(handler->event(17)->getAction(), "OnTactics");
    EXPECT_TRUE(ChatterTraced("missing id tag in chatter.lua"));
    EXPECT_TRUE(ChatterTraced("\"toobig\" has id 89, outside 0-88"));
    EXPECT_TRUE(ChatterTraced("\"negative\" has id -1, outside 0-88"));
    // Chatter_Init sets this global, so reading 1 shows that the handler called the script's start
    // function after loading it.
    double initialised = 0;
    EXPECT_TRUE(handler->state().GetDouble("initialised", initialised));
    EXPECT_EQ(initialised, 1);
    // Slot 88 is the last valid one and no entry fills it, so it reads as null without a
    // complaint. Asking the filter for 89 is past the end: it answers false and leaves a warning.
    EXPECT_EQ(handler->event(88), nullptr);
    EXPECT_FALSE(handler->passFilter(89, vector3()));
    EXPECT_TRUE(ChatterTraced("* Warning: Out of range chatterevent (89) requested"));
}

TEST_F(BattleChatter, ChancesFollowTheirClasses)
{
    // The vectors passed here are placeholders. With the position marked unknown, the two rates
    // are to come from the class weight; note that a weight of 50 passes at 0.25, not at 0.5.
    handler->setPositionKnown(false);
    EXPECT_EQ(rate([&] { return handler->passFilter(0, vector3()); }), 1.0) << "100% with modifier 128";
    EXPECT_NEAR(rate([&] { return handler->passFilter(6, vector3()); }), 0.25, 0.03) << "50%: one in four";

    ChatterEvent* near = handler->event(3);
    handler->setPositionKnown(true);
    // The class allows 1000 with exponent 2. A point 2000 away is out of range and never passes;
    // one 500 away has used up half the range, which gives (1 - 500 / 1000)^2 = 0.25. Different
    // axes are used because only the length of the offset matters.
    const vector3 far = camera() + vector3(2000.0f, 0.0f, 0.0f);
    const vector3 half = camera() + vector3(0.0f, 500.0f, 0.0f);
    EXPECT_EQ(rate([&] { return handler->passFilterDistance(near, far); }), 0.0) << "beyond maxDistance";
    EXPECT_NEAR(rate([&] { return handler->passFilterDistance(near, half); }), 0.25, 0.03) << "(1 - 0.5)^2";

    // The event is told when it last spoke, and the chance grows with the time since. With a
    // minimum of 30 and exponent 1, 15 seconds ago gives 15 / 30 = 0.5, while 31 seconds ago is
    // past the minimum and always passes.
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
    // The orders come before any event is published, because the chatter judges an event by the
    // command its squadron is under. The first two squadrons have the same player and destination
    // and differ in the command's origin, which is what separates their rows.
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
        // The queue keeps growing through the loop, so each row is judged by the difference. The
        // count is taken after all orders were given, which keeps anything the orders themselves
        // queued out of the result.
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
    // Function type 4 hands the script a ship name and a number. OnTactics joins them with '=', so
    // tactics 2 on this type reads "Kit_Chatter=2".
    std::string tactics;
    EXPECT_TRUE(handler->state().GetString("tactics", tactics));
    EXPECT_EQ(tactics, "Kit_Chatter=2");
}

TEST_F(BattleChatter, FollowUpsQueueLinkedLines)
{
    // One call queues the whole chain: attack, then the attack2 entry it names. The first line
    // carries link -1, which differs from the 0 of a line without follow-ups, and the second
    // carries the first line's id. That id must be a real one, or the link would point at a
    // refused line.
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
    // Looks ahead at the handler's next draw: save the stream's five parameters, draw once, put
    // them back. The handler then draws the same number, so the test knows which variant comes
    // first and can mute exactly that one. Nothing else may draw from this stream between the
    // restore and the call.
    RandomStream& stream = randomStreams->stream(SoundEventHandler::kRandomStream);
    uint32_t state[5];
    stream.parametersGet(&state[0], &state[1], &state[2], &state[3], &state[4]);
    // Draws map onto variants 1 to 3: a draw of 7 gives 7 % 3 + 1 = 2, so "pilot2" is tried first.
    const int first = static_cast<int>(stream.hashRandom() % 3u) + 1;
    stream.parametersSet(state[0], state[1], state[2], state[3], state[4]);
    const std::string muted = "pilot" + std::to_string(first);
    SoundManager::i()->SetMuteActor(muted.c_str());
    const long id = handler->playSpeechActor("contact", "pilot", 3, 0.0f);
    ASSERT_EQ(handler->queued().size(), 2u);
    EXPECT_EQ(handler->queued()[0].actor, muted);
    EXPECT_EQ(handler->queued()[0].id, -1) << "the muted actor is refused";
    // The next variant wraps round: after 2 comes 2 % 3 + 1 = 3, and after 3 comes 3 % 3 + 1 = 1.
    // The call returns the id of the line that was accepted, not the -1 of the refused one.
    EXPECT_EQ(handler->queued()[1].actor, "pilot" + std::to_string(first % 3 + 1));
    EXPECT_EQ(id, handler->queued()[1].id);
    EXPECT_NE(id, -1);
}

TEST_F(BattleChatter, ACompletedCommandOfKindSeventeenSwitchesSpeechOnOnce)
{
    // Speech starts off, so that the switch can be seen. Kind 3 leaves it off, kind 17 turns it
    // on, and a second 17 after speech is turned off again changes nothing, because the handler
    // remembers that it has done this.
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

// Every chatter id a custom function of type 5 that writes what it was given as
// "id:text1/text2/number1".
std::string EveryIdScript()
{
    // The class reaches 1000000 and always passes, so distance, time and chance can't silence a
    // row by accident.
    std::string text =
        "Probabilities = { { name = 'always', randomWeight = 100, maxDistance = 1000000, expDistance = 1,"
        " minWaveLength = 0, expWaveLength = 1, minRepeatProximity = 0, expRepeatProximity = 1 } }\n"
        "ChatterEvents = {}\nsaid = ''\n";
    // Lua tables count from 1 and ids from 0, so id 6 goes to ChatterEvents[7] and calls Said6.
    // Joining with '..' raises an error on nil, so each function relies on getting two texts and a
    // number, with an empty text where the event has nothing to name.
    for (int id = 0; id < SoundEventHandler::kChatterSlots; ++id) {
        const std::string n = std::to_string(id);
        text += "ChatterEvents[" + std::to_string(id + 1) + "] = { name = 'e" + n + "', probability = 'always', id = " +
                n + ", customFnc = { 'Said" + n + "', 5 } }\n";
        text += "function Said" + n + "(a, b, x) said = '" + n + ":' .. a .. '/' .. b .. '/' .. x end\n";
    }
    // An available build goes through a function of this fixed name and not through an event slot,
    // so it is given its own prefix.
    return text + "function StatusBuildAvailable(name) said = 'available:' .. name end\n"
                  "function Chatter_Init() end\n";
}

// The events table row by row: each row publishes one event of the current player (or, where the
// row says, of the other) and reads what the chatter scripts were handed.
TEST_F(BattleChatter, EachPublishedEventReachesItsChatterWithItsDetails)
{
    QvTest::WriteFile(m_dir / "every/all.lua", EveryIdScript());
    // The fixture's handler goes first. Assigning over it would build the new one while the old
    // one is still alive and listening to the same events.
    handler.reset();
    handler = std::make_unique<SoundEventHandler>("chattertest:every/");
    Player* me = universe->getPlayer(0);
    Player* them = universe->getPlayer(1);
    Squadron* mine = SquadronKit::Spawn("Kit_Chatter", 0, vector3(100.0f, 0.0f, 0.0f));
    Squadron* theirs = SquadronKit::Spawn("Kit_Chatter", 1, vector3(300.0f, 0.0f, 0.0f));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    // Puts the squadron under an order of the player, without which its command events would stay
    // silent. The rows that expect silence for gathering rely on this being a move as well.
    mine->orderMoveCommand(vector3(1000.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
    Ship* ship = mine->getLeadShip();
    Ship* other = theirs->getLeadShip();
    const std::string type = ship->getEntName();
    Ent* ownMissile = SimKit::spawnOfType(EntType::Missile, vector3(50.0f, 0.0f, 0.0f));
    // Built by hand because it must belong to the other player, while sharing the type name of the
    // first missile. The two minefield rows therefore differ by owner and not by type.
    Ent* theirMissile = SimKit::file(new SimKit::KitMissile(ownMissile->getEntName().c_str(), them, 1), vector3(60.0f, 0.0f, 0.0f));
    ASSERT_NE(theirMissile, nullptr);
    Selection selected;
    selected.push_back(ship);
    const Selection nothing;

    // Publishing is kept as a function so that nothing happens while the table is built; each
    // event is made and sent when its row's turn comes.
    struct Row {
        const char* what;
        std::function<void()> publish;
        std::string said;  // "" when nothing chatters
    };
    const auto send = [](const GameEventSys::Event& event) { GameEventSys::Instance()->PublishEvent(event); };
    // Kind and attacker are copied into the returned function because they are parameters and gone
    // by the time the row runs. The rest is held by reference and lives until the end of the test.
    // A null attacker leaves the event's selection empty.
    const auto combat = [&](int kind, Ent* attacker) {
        return [&, kind, attacker] {
            GameEvent_ShipCombat event(me, kind, mine);
            if (attacker != nullptr)
                event.m_selection.push_back(attacker);
            send(event);
        };
    };
    const std::string t = type;
    // Read "32:" + t + "//-1" as id 32, the ship's type, no second text, number -1. The number is
    // not always the event's own value: a forced range of 5 arrives as 1, hyperspace status 5 as
    // 14, and special speech 3 as 11. Both squadrons are of one type, so t stands for either
    // side's ship. Rows run from top to bottom, and some near the end build on the row before
    // them, so they can't be moved freely.
    const Row rows[] = {
        {"build started", [&] { send(GameEvent_BuildUnitStart(me, nullptr, ship)); }, "23:" + t + "//0"},
        {"unit built", [&] { send(GameEvent_BuildUnitComplete(me, other, mine)); }, "22:" + t + "/" + t + "/1"},
        {"unit built without a squadron", [&] { send(GameEvent_BuildUnitComplete(me, ship, nullptr)); }, ""},
        {"build paused", [&] { send(GameEvent_BuildUnitPaused(me, other, ship)); }, "64:" + t + "//0"},
        {"build cancelled", [&] { send(GameEvent_BuildUnitCancel(me, nullptr, ship)); }, ""},
        {"research done", [&] { send(GameEvent_Research(me, 2, nullptr)); }, "70://0"},
        {"research short", [&] { send(GameEvent_Research(me, 3, nullptr)); }, "72://0"},
        {"research available", [&] { send(GameEvent_Research(me, 4, nullptr)); }, "71://0"},
        {"research started", [&] { send(GameEvent_Research(me, 0, nullptr)); }, ""},
        {"ship destroyed", [&] { send(GameEvent_ShipRemoved(me, 1, ship)); }, "32:" + t + "//-1"},
        {"ship removed otherwise", [&] { send(GameEvent_ShipRemoved(me, 3, ship)); }, ""},
        {"captured", [&] { send(GameEvent_ShipCaptureFailed(me, other, ship)); }, "30:" + t + "/" + t + "/0"},
        {"salvage latched", [&] { send(GameEvent_SalCapEvent(me, 23, ship, other)); }, "82:" + t + "/" + t + "/0"},
        {"salvage returning", [&] { send(GameEvent_SalCapEvent(me, 18, ship, nullptr)); }, "85:" + t + "//0"},
        {"salvage from the captured side", [&] { send(GameEvent_SalCapEvent(me, 20, ship, other)); }, ""},
        {"repairs", [&] { send(GameEvent_ShipRepairs(me, 3, ship, other)); }, "31:" + t + "/" + t + "/3"},
        {"repairs of nobody", [&] { send(GameEvent_ShipRepairs(me, 3)); }, ""},
        {"collector full", [&] { send(GameEvent_ShipResourceCollection(me, 0, ship)); }, "33:" + t + "//0"},
        {"resourcers too busy", [&] { send(GameEvent_ShipResourceCollection(me, 5, ship)); }, "61:" + t + "//5"},
        {"idle collector", [&] { send(GameEvent_ShipResourceCollection(me, 6, ship)); }, "24:" + t + "//6"},
        {"resources gone", [&] { send(GameEvent_ShipResourceCollection(me, 7, ship)); }, "24:" + t + "//2"},
        {"alliance formed", [&] { send(GameEvent_PlayerAlliance(me, 1, them)); }, "80://1"},
        {"launched", [&] { send(GameEvent_ShipLaunched(me, ship, other)); }, "7:" + t + "/" + t + "/0"},
        {"docked", [&] { send(GameEvent_ShipDocked(me, EntID(ship->getID()), EntID(other->getID()))); },
         "35:" + t + "/" + t + "/0"},
        {"cloak ran out", [&] { send(GameEvent_CloakingStatusChange(me, 2, ship)); }, "15:" + t + "//0"},
        {"move ordered", [&] { send(GameEvent_CommandGiven(me, 1, mine)); }, "0:" + t + "//0"},
        {"attack on an asteroid",
         [&] {
             // The asteroid is spawned when the row runs, and the target list dies when the row
             // returns. That is enough, as the script has been called by the time PublishEvent
             // comes back.
             Selection targets;
             targets.push_back(SimKit::spawnOfType(EntType::Asteroid, vector3(0.0f, 50.0f, 0.0f)));
             send(GameEvent_CommandGiven(me, 2, mine, &targets));
         },
         "6:" + t + "/kit_Asteroid/2"},
        {"gathering while not gathering", [&] { send(GameEvent_CommandGiven(me, 5, mine)); }, ""},
        {"an order of no chatter", [&] { send(GameEvent_CommandGiven(me, 6, mine)); }, ""},
        {"order refused", [&] { send(GameEvent_CommandCouldNotBeIssued(me, 1, mine)); }, "12:" + t + "//0"},
        {"tactics", [&] { send(GameEvent_TacticsSet(me, 2, mine)); }, "17:" + t + "//2"},
        {"range", [&] { send(GameEvent_EngagementRangeSet(me, 3, mine)); }, "18:" + t + "//3"},
        {"range forced", [&] { send(GameEvent_EngagementRangeForceSet(me, 5, mine)); }, "19:" + t + "//1"},
        {"retaliating", combat(0, other), "26:" + t + "/" + t + "/" + std::to_string(mine->getTactics())},
        {"attack complete, in no group", combat(2, nullptr), "28:" + t + "//-1"},
        {"light damage", combat(3, other), "36:" + t + "/" + t + "/1"},
        {"heavy damage", combat(5, nullptr), "37:" + t + "//0"},
        {"in a minefield of their missiles", combat(7, theirMissile), "39:" + t + "/" + theirMissile->getEntName() + "/-1"},
        {"in a minefield of our own", combat(7, ownMissile), ""},
        {"battle misc", combat(11, nullptr), "65:" + t + "//1"},
        {"combat without a squadron", [&] { send(GameEvent_Combat(me, 5)); }, ""},
        {"defense field", [&] { send(GameEvent_DefenseFieldStatusChange(me, 1, ship)); }, "54:" + t + "//1"},
        {"magnetic field", [&] { send(GameEvent_MagneticFieldStatusChange(me, 0, ship)); }, "88:" + t + "//0"},
        {"cancel", [&] { send(GameEvent_CommandCancelled(me, 2, mine)); }, "48:" + t + "//1"},
        {"cancel of another kind", [&] { send(GameEvent_CommandCancelled(me, 7, mine)); }, "3:" + t + "//0"},
        {"hyperspace exit", [&] { send(GameEvent_HyperspaceStatus(me, 2, mine)); }, "53:" + t + "//2"},
        {"hyperspace misc", [&] { send(GameEvent_HyperspaceStatus(me, 5, mine)); }, "55:" + t + "//14"},
        {"hyperspace of no status", [&] { send(GameEvent_HyperspaceStatus(me, 7, mine)); }, ""},
        {"special speech", [&] { send(GameEvent_SpecialSpeech(me, 3, ship, other)); }, "79:" + t + "/" + t + "/11"},
        {"left the strike group", [&] { send(GameEvent_SpecialSpeech(me, 6, ship)); }, "25://3"},
        {"cloud", [&] { send(GameEvent_CloudEvent(me, 4, ship)); }, "59:" + t + "//4"},
        {"command complete", [&] { send(GameEvent_CommandCompelete(me, 1, mine)); }, "79:" + t + "//8"},
        {"enemy spotted", [&] { send(GameEvent_SquadronSpotted(me, theirs)); }, "79:" + t + "//9"},
        {"own squadron spotted", [&] { send(GameEvent_SquadronSpotted(me, mine)); }, ""},
        {"hot-key group", [&] { send(NDGameEvent_HotkeyGroupSelected(me, 3, 1, &selected)); }, "20:" + t + "//3"},
        {"ships selected", [&] { send(NDGameEvent_ShipsSelected(me, &selected)); }, "21:" + t + "//0"},
        {"nothing selected", [&] { send(NDGameEvent_ShipsSelected(me, &nothing)); }, ""},
        {"battle status", [&] { send(NDGameEvent_BattleStatus(me, 0.5f)); }, "41://0.5"},
        {"building", [&] { send(NDGameEvent_BuildingUnit(me, ship)); }, "63:" + t + "//0"},
        {"short of units", [&] { send(GameEvent_BuildUnitNoRUS(me, nullptr, ship)); }, "87:" + t + "//0"},
        {"player killed", [&] { send(GameEvent_PlayerKilled(me)); }, ""},
        // A type the registry does not know is announced without a name, and only once.
        {"new type available", [&] { send(GameEvent_BuildAvailable(me, 1, {0x7E57AB1Eu}, ship)); }, "available:"},
        {"the same type again", [&] { send(GameEvent_BuildAvailable(me, 1, {0x7E57AB1Eu}, ship)); }, ""},
        {"another player's event", [&] { send(NDGameEvent_BuildingUnit(them, other)); }, ""},
        // Spotted mid-jump: under a hyperspace command while the leader's jump effects play; the
        // same command with the effects over is an ordinary sighting.
        {"enemy spotted jumping",
         [&] {
             // Two conditions are set up here, the hyperspace command on the squadron and the
             // effects flag on its lead ship; together they give 10 instead of the plain 9.
             theirs->orderOffMapHyperspaceCommand(1, Command::CO_Order, true);
             other->setLocalFlag(Ent::LF_HyperspaceFX, true);
             send(GameEvent_SquadronSpotted(me, theirs));
         },
         "79:" + t + "//10"},
        {"enemy spotted after its jump effects",
         [&] {
             // The command from the previous row is still in force and only the flag is cleared,
             // so the return to 9 shows that the command alone doesn't count as jumping.
             other->setLocalFlag(Ent::LF_HyperspaceFX, false);
             send(GameEvent_SquadronSpotted(me, theirs));
         },
         "79:" + t + "//9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, or a row that expects silence would read the text left by the one
        // before it.
        handler->state().SetString("said", "");
        row.publish();
        std::string said;
        handler->state().GetString("said", said);
        EXPECT_EQ(said, row.said);
    }
}

// Selecting subsystems says nothing: it plays the interface's click that the ship tuning names,
// once per non-empty selection.
TEST_F(BattleChatter, SelectedSubsystemsPlayTheTuningsInterfaceSound)
{
    // The tuning object may already exist from elsewhere. It is created only if absent, and the
    // flag decides whether the end of the test shuts it down.
    const bool ownTweaks = ITweak::i() == nullptr && ITweak::initialize() != 0;
    ASSERT_NE(ITweak::i(), nullptr);
    std::snprintf(ITweak::i()->Ship.subSystemMouseClickSound, sizeof ITweak::i()->Ship.subSystemMouseClickSound, "%s",
                  "SubsystemPicked");
    // Static so that the observer, a lambda without captures, can reach it. It keeps its content
    // between runs, hence the clear.
    static std::vector<std::string> played;
    played.clear();
    UI::UISoundManager::ms_playObserver = [](const char* name) { played.emplace_back(name); };
    Squadron* mine = SquadronKit::Spawn("Kit_Chatter", 0, vector3(100.0f, 0.0f, 0.0f));
    ASSERT_NE(mine, nullptr);
    Selection selected;
    selected.push_back(mine->getLeadShip());
    const Selection nothing;
    Player* me = universe->getPlayer(0);
    handler->state().SetString("said", "");
    // Three selections are published and one click is expected: the empty selection and the other
    // player's are both to stay silent. Comparing the whole list below checks the count along with
    // the name.
    GameEventSys::Instance()->PublishEvent(NDGameEvent_SubSystemSelected(me, &selected));
    GameEventSys::Instance()->PublishEvent(NDGameEvent_SubSystemSelected(me, &nothing));
    GameEventSys::Instance()->PublishEvent(NDGameEvent_SubSystemSelected(universe->getPlayer(1), &selected));
    // The observer is a static member and would go on recording in later tests if it were left
    // set.
    UI::UISoundManager::ms_playObserver = nullptr;
    EXPECT_EQ(played, std::vector<std::string>{"SubsystemPicked"});
    EXPECT_TRUE(handler->queued().empty()) << "no line is spoken";
    if (ownTweaks)
        ITweak::shutdown();
}

// Twin games of the determinism checks, one with the chatter listening to every event (each id a
// line with three actor variants, always passing) and one without: the digests are equal tick by
// tick, and the chatter did speak.
TEST(ChatterTwins, ChatterOnOrOffLeavesTheDigests)
{
    QvTest::TempDir dir;
    QvTest::AliasFolder alias("chattertwin", dir.Path());
    std::string script =
        "Probabilities = { { name = 'always', randomWeight = 100, maxDistance = 1000000, expDistance = 1,"
        " minWaveLength = 0, expWaveLength = 1, minRepeatProximity = 0, expRepeatProximity = 1 } }\n"
        "ChatterEvents = {}\n";
    for (int id = 0; id < SoundEventHandler::kChatterSlots; ++id)
        script += "ChatterEvents[" + std::to_string(id + 1) + "] = { name = 'e" + std::to_string(id) +
                  "', probability = 'always', id = " + std::to_string(id) +
                  ", speechFile = 'line', actor = { 'pilot', 3 } }\n";
    QvTest::WriteFile(dir / "chatter.lua", script + "function Chatter_Init() end\n");
    // Plays one game from start to end and returns a digest per tick. Both calls use the same
    // scenario and world arguments, so the handler is the single difference between them.
    // Everything is created and taken down inside, which lets the second game start like the
    // first.
    const auto play = [](bool chatter, size_t* spoken) {
        std::vector<uint64_t> digests;
        SimKit::Scenario scenario(11, {});
        SimKit::WithView view;
        SimKit::World world(2);
        CameraTuning::startup();
        ccStartup();
        g_pCameraCommand->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
        const bool ownEvents = GameEventSys::Instance() == nullptr && GameEventSys::Initialize();
        std::unique_ptr<SoundEventHandler> handler;
        if (chatter)
            handler = std::make_unique<SoundEventHandler>("chattertwin:");
        for (int tick = 0; tick < 150; ++tick) {
            // The digest is taken before this tick's extra line, so a stray draw by that line
            // would show from the following tick on.
            digests.push_back(scenario.step(world, tick));
            if (handler != nullptr)
                handler->playSpeechActor("contact", "pilot", 3, 0.0f);
        }
        // Counted before the handler is released, as the queue's record goes with it.
        if (spoken != nullptr && handler != nullptr)
            *spoken = handler->queued().size();
        handler.reset();
        if (ownEvents)
            GameEventSys::Shutdown();
        ccShutdown();
        CameraTuning::shutdown();
        return digests;
    };
    size_t spoken = 0;
    const std::vector<uint64_t> silent = play(false, nullptr);
    const std::vector<uint64_t> talking = play(true, &spoken);
    // The 150 ticks each ask for one line; a count above that is expected to come from events of
    // the game itself.
    EXPECT_GT(spoken, 150u) << "the chatter spoke besides the lines asked for";
    ASSERT_EQ(silent.size(), talking.size());
    // Stops at the first tick that differs, which is where a search for the stray draw should
    // begin.
    for (size_t tick = 0; tick < silent.size(); ++tick)
        ASSERT_EQ(silent[tick], talking[tick]) << "tick " << tick;
}

// Chatter draws from the presentation stream only: the simulation's streams stay as they were.
TEST_F(BattleChatter, TheSimulationsStreamsAreNotDrawn)
{
    // Copies the five parameters of streams 0 to 11, 60 numbers in all. Reading them draws
    // nothing, so taking the copy doesn't disturb the comparison. The chatter's own stream has to
    // lie outside this range, since it does move.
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
    // Taken after the spawn and the order, which are simulation work and may draw for themselves.
    // From here on only chatter runs.
    const std::vector<uint32_t> spawned = streams();
    // Goes through three ways into the chatter: a published event, a line with actor variants,
    // which draws to choose one, and the filter of a class that passes by chance. Fifty rounds
    // give a rare draw from the wrong stream room to show up.
    for (int i = 0; i < 50; ++i) {
        GameEventSys::Instance()->PublishEvent(GameEvent_CommandGiven(universe->getPlayer(0), 1, mine));
        handler->playSpeechActor("contact", "pilot", 3, 0.0f);
        handler->passFilter(6, vector3());
    }
    EXPECT_EQ(streams(), spawned);
    (void)before;
}

}  // namespace
