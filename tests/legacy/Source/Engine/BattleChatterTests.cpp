// Battle chatter of this edition over the selection tests' world (player 0 local, 2 an enemy), the
// game camera, the main interface's selector and the game sound manager on the recording devices
// (KnownSounds.h): the 81 chatter events and the refusal of an id past them, the game events of the
// local player mapped row by row (the chatter id and what the script is handed), a forced attack, a
// selected subsystem's click, hot-key groups of a squadron and of a removed ship, speech switched
// on once, newly buildable items announced once, and an order published by the squadron reaching
// the chatter through the event bus and queued as speech.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BattleChatter/ChatterEvent.h"
#include "Source/Engine/BattleChatter/ChatterText.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/SoundEventHandler.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/gameSettings.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Engine/StrikeGroupTreeKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

using namespace legacy_selection_kit;

namespace {

// Every id 0 to 80 voiced by a script function that keeps what it was handed, and one entry past
// the table (81), which has no slot.
std::string EveryIdScript()
{
    std::string text =
        "Probabilities = { { name = 'always', randomWeight = 100, maxDistance = 1000000, expDistance = 1,"
        " minWaveLength = 0, expWaveLength = 1, minRepeatProximity = 0, expRepeatProximity = 1 } }\n"
        "ChatterEvents = {}\nsaid = ''\navailable = ''\n";
    for (int id = 0; id <= 81; ++id) {
        const std::string n = std::to_string(id);
        text += "ChatterEvents[" + std::to_string(id + 1) + "] = { name = 'e" + n + "', probability = 'always', id = " +
                n + ", customFnc = { 'Said" + n + "', 5 } }\n";
        text += "function Said" + n + "(a, b, x) said = '" + n + "' playSpeech('line" + n + "') end\n";
    }
    return text + "function StatusBuildAvailable(name) available = available .. '[' .. name .. ']' end\n"
                  "function Chatter_Init() end\n";
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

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

class LegacyBattleChatter : public LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        dbOutputHandlerAdd(&ChatterCapture);
        ChatterLines().clear();
        CameraTuning::startup();
        ccStartup();
        g_pCameraCommand->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
        MainUI::release();
        ASSERT_NE(MainUI::i(), nullptr);
        if (SoundManager::i() == nullptr) {
            m_sounds = std::make_unique<QvTest::KnownSounds>();
            m_sounds->addEvery();
        }
        ASSERT_NE(SoundManager::i(), nullptr);
        m_ownEvents = GameEventSys::Instance() == nullptr && GameEventSys::Initialize();
        m_alias = std::make_unique<QvTest::AliasFolder>("chattertest", m_dir.Path());
        QvTest::WriteFile(m_dir.Path() + "/chatter.lua", EveryIdScript());
        SoundEventHandler::setGlobalFrequencyModifier(128);
        handler = std::make_unique<SoundEventHandler>("chattertest:");
        mine = MakeSquadron("Lancer", kOwn, 2);
        theirs = MakeSquadron("Pilot", kEnemy, 1);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        ship = mine->getLeadShip();
        enemy = theirs->getLeadShip();
        me = universe->getPlayer(kOwn);
    }
    void TearDown() override
    {
        handler.reset();
        m_alias.reset();
        if (m_ownEvents)
            GameEventSys::Shutdown();
        m_sounds.reset();
        MainUI::release();
        ccShutdown();
        CameraTuning::shutdown();
        dbOutputHandlerRmv(&ChatterCapture);
        LegacySelectionWorld::TearDown();
    }
    // What the mapping gives: "id:text1/text2|number1/number2", "" for no chatter.
    std::string Mapped(const GameEventSys::Event& event)
    {
        vector3 position;
        const int id = handler->getChatterEvent(event, position);
        if (id < 0)
            return "";
        const ChatterEvent* record = handler->event(id);
        if (record == nullptr)
            return "no slot " + std::to_string(id);
        std::string out = std::to_string(id) + ":";
        for (size_t i = 0; i < record->m_texts.size(); ++i)
            out += (i > 0 ? "/" : "") + record->m_texts[i];
        out += "|";
        for (size_t i = 0; i < record->m_numbers.size(); ++i)
            out += (i > 0 ? "/" : "") + Number(record->m_numbers[i]);
        return out;
    }
    std::string Said()
    {
        std::string said;
        handler->state().GetString("said", said);
        return said;
    }
    Selector& TheSelector() { return MainUI::i()->selector(); }

    QvTest::TempDir m_dir;
    std::unique_ptr<QvTest::AliasFolder> m_alias;
    bool m_ownEvents = false;
    std::unique_ptr<QvTest::KnownSounds> m_sounds;
    std::unique_ptr<SoundEventHandler> handler;
    Squadron* mine = nullptr;
    Squadron* theirs = nullptr;
    Ship* ship = nullptr;
    Ship* enemy = nullptr;
    Player* me = nullptr;
};

// The names the scripts read, by id, and the table's 81 slots: an entry with id 81 has none and
// one line names chatter.lua and the entry.
TEST_F(LegacyBattleChatter, EightyOneEventsAreNamedAndAnIdPastThemIsRefused)
{
    EXPECT_EQ(SoundEventHandler::kChatterSlots, 81);
    const struct {
        int id;
        const char* name;
    } names[] = {{0, "CE_CMD_MOVE"}, {19, "CE_CMD_RANCEFORCECHANGE"}, {41, "CE_STS_BATTLEMOMENTUM"},
                 {66, "CE_STS_BUILDAVAILABLE"}, {80, "CE_CHT_MULTIPLAY"}};
    for (const auto& row : names) {
        EXPECT_STREQ(SoundEventHandler::chatterName(row.id), row.name);
        double value = -1;
        EXPECT_TRUE(handler->state().GetNumber(row.name, value)) << row.name;
        EXPECT_EQ(value, row.id) << row.name;
    }
    EXPECT_STREQ(SoundEventHandler::chatterName(81), "");
    double salvage = -1;
    EXPECT_FALSE(handler->state().GetNumber("CE_CHT_SALCAPSTARTING", salvage));
    for (int id = 0; id < 81; ++id)
        EXPECT_NE(handler->event(id), nullptr) << id;
    EXPECT_EQ(handler->event(81), nullptr);
    bool named = false;
    for (const std::string& line : ChatterLines())
        named = named || (line.find("chatter.lua") != std::string::npos && line.find("e81") != std::string::npos);
    EXPECT_TRUE(named);
}

// The mapping row by row, for events of the local player; each row's event read through the record
// it was published in, and data naming nothing gives nothing.
TEST_F(LegacyBattleChatter, EachGameEventKindMapsToItsChatterWithItsTextsAndNumbers)
{
    const std::string t = ship->getEntName();
    const std::string e = enemy->getEntName();
    Squadron* other = MakeSquadron("Never", kOwn, 1);
    ASSERT_NE(other, nullptr);
    Ship* frigate = other->getLeadShip();
    const std::string f = frigate->getEntName();
    Ent* rock = MakeRock(100);
    ASSERT_NE(rock, nullptr);
    mine->orderMoveCommand(vector3(1000.0f, 0.0f, 0.0f), kOwn, false, Command::CO_Order);
    Selection selected;
    selected.push_back(ship);
    const Selection nothing;
    Selection onFrigate, onRock, onEnemy;
    onFrigate.push_back(frigate);
    onRock.push_back(rock);
    onEnemy.push_back(enemy);
    const auto combat = [&](int kind, Ent* attacker) {
        GameEvent_ShipCombat event(me, kind, mine);
        if (attacker != nullptr)
            event.m_selection.push_back(attacker);
        return Mapped(event);
    };
    const std::string tactics = std::to_string(mine->getTactics());
    // Missiles in flight: the enemy's and one of the local player's own.
    SimKit::kitStatic(EntType::Missile, "chatter_missile");
    Ent* theirMissile = SimKit::file(new SimKit::KitHull(EntType::Missile, "chatter_missile", universe->getPlayer(kEnemy)),
                                     vector3(0.0f, 0.0f, 200.0f));
    Ent* ownMissile = SimKit::file(new SimKit::KitHull(EntType::Missile, "chatter_missile", me),
                                   vector3(0.0f, 0.0f, 300.0f));
    ASSERT_NE(theirMissile, nullptr);
    ASSERT_NE(ownMissile, nullptr);
    // An alliance's news, in a game of the given rubric (the settings are put back after).
    const auto alliance = [&](GameSettings::GameRubric rubric) {
        GameSettings* settings = GameSettings::Instance();
        std::unique_ptr<GameSettings> made;
        if (settings == nullptr) {
            made.reset(GameSettings::Replace(MD5Hash()));
            settings = made.get();
        }
        const GameSettings::GameRubric was = settings->getGameRubric();
        settings->setGameRubric(rubric);
        const std::string mapped = Mapped(GameEvent_PlayerAlliance(me, 1, universe->getPlayer(kAlly)));
        settings->setGameRubric(was);
        if (made != nullptr) {
            made.release();
            GameSettings::Shutdown();
        }
        return mapped;
    };

    struct Row {
        const char* what;
        std::function<std::string()> map;
        std::string expected;
    };
    const Row rows[] = {
        {"a kind past 43", [&] { return Mapped(GameEventSys::Event(me, 44)); }, ""},
        {"kind 0", [&] { return Mapped(GameEventSys::Event(me, 0)); }, ""},
        // A kind chatter maps, published in a record that is not that kind's, is not read as one.
        {"a docking's kind in a bare record", [&] { return Mapped(GameEventSys::Event(me, GameEventKind::ShipDocked)); }, ""},
        {"an order's kind in a bare record", [&] { return Mapped(GameEventSys::Event(me, GameEventKind::CommandGiven)); }, ""},
        {"a build start's kind in a bare record",
         [&] { return Mapped(GameEventSys::Event(me, GameEventKind::BuildUnitStart)); }, ""},
        {"build cancelled", [&] { return Mapped(GameEvent_BuildUnitCancel(me, nullptr, ship)); }, ""},
        {"player killed", [&] { return Mapped(GameEvent_PlayerKilled(me)); }, ""},
        {"build started", [&] { return Mapped(GameEvent_BuildUnitStart(me, nullptr, ship)); }, "23:" + t + "/|"},
        {"build started by nobody", [&] { return Mapped(GameEvent_BuildUnitStart(me, nullptr, nullptr)); }, ""},
        {"unit built", [&] { return Mapped(GameEvent_BuildUnitComplete(me, frigate, theirs)); },
         "22:" + f + "/" + e + "|1"},
        {"subsystem built", [&] { return Mapped(GameEvent_BuildSubSystemComplete(me, ship, nullptr)); },
         "22:" + t + "/|2"},
        {"stopped by the unit caps",
         [&] { return Mapped(GameEventBuildJob<GameEventKind::BuildUnitUnitCaps>(me, nullptr, ship)); }, "64:" + t + "|"},
        {"research done", [&] { return Mapped(GameEvent_Research(me, 2, nullptr)); }, "70:|"},
        {"research short", [&] { return Mapped(GameEvent_Research(me, 3, nullptr)); }, "72:|"},
        {"research available", [&] { return Mapped(GameEvent_Research(me, 4, nullptr)); }, "71:|"},
        {"research started", [&] { return Mapped(GameEvent_Research(me, 0, nullptr)); }, ""},
        {"ship destroyed", [&] { return Mapped(GameEvent_ShipRemoved(me, 1, ship)); }, "32:" + t + "|-1"},
        {"ship removed otherwise", [&] { return Mapped(GameEvent_ShipRemoved(me, 2, ship)); }, ""},
        {"a rock removed", [&] { return Mapped(GameEvent_ShipRemoved(me, 1, rock)); }, ""},
        {"captured", [&] { return Mapped(GameEvent_ShipCaptured(me, frigate, enemy)); },
         "29:" + e + "/" + f + "|" + Number(ChatterDistance(g_pCameraCommand->getCamera().getPosition(), enemy->getPosition()))},
        {"a rock captured", [&] { return Mapped(GameEvent_ShipCaptured(me, frigate, rock)); }, ""},
        {"capture failed", [&] { return Mapped(GameEvent_ShipCaptureFailed(me, frigate, enemy)); },
         "30:" + e + "/" + f + "|"},
        {"repairs", [&] { return Mapped(GameEvent_ShipRepairs(me, 3, ship, frigate)); }, "31:" + t + "/" + f + "|3"},
        {"repairs of nobody", [&] { return Mapped(GameEvent_ShipRepairs(me, 3)); }, ""},
        {"collector full", [&] { return Mapped(GameEvent_ShipResourceCollection(me, 0, ship)); }, "33:" + t + "|"},
        {"resources transferred", [&] { return Mapped(GameEvent_ShipResourceCollection(me, 1, ship)); },
         "34:" + t + "|"},
        {"resources depleted", [&] { return Mapped(GameEvent_ShipResourceCollection(me, 2, ship)); }, "76:" + t + "|"},
        {"idle collector", [&] { return Mapped(GameEvent_ShipResourceCollection(me, 4, ship)); }, "24:" + t + "|3"},
        {"resourcers too busy", [&] { return Mapped(GameEvent_ShipResourceCollection(me, 5, ship)); },
         "61:" + t + "|5"},
        {"collection of no status", [&] { return Mapped(GameEvent_ShipResourceCollection(me, 8, ship)); }, ""},
        {"alliance formed", [&] { return Mapped(GameEvent_PlayerAlliance(me, 1, universe->getPlayer(kAlly))); },
         "80:|1"},
        {"alliance in a skirmish", [&] { return alliance(GameSettings::GR_SKIRMISH); }, "80:|1"},
        {"alliance in a campaign: no news", [&] { return alliance(GameSettings::GR_CAMPAIGN); }, ""},
        {"launched", [&] { return Mapped(GameEvent_ShipLaunched(me, ship, frigate)); }, "7:" + t + "/" + f + "|"},
        {"docked", [&] { return Mapped(GameEvent_ShipDocked(me, EntID(ship->getID()), EntID(frigate->getID()))); },
         "35:" + t + "/" + f + "|"},
        {"docked into nothing", [&] { return Mapped(GameEvent_ShipDocked(me, EntID(ship->getID()), EntID())); }, ""},
        {"cloak on", [&] { return Mapped(GameEvent_CloakingStatusChange(me, 0, ship)); }, "13:" + t + "|"},
        {"cloak running low", [&] { return Mapped(GameEvent_CloakingStatusChange(me, 3, ship)); }, "16:" + t + "|"},
        {"cloak of no status", [&] { return Mapped(GameEvent_CloakingStatusChange(me, 4, ship)); }, ""},
        {"idle ordered", [&] { return Mapped(GameEvent_CommandGiven(me, 0, mine)); }, "3:" + t + "/|"},
        {"move ordered", [&] { return Mapped(GameEvent_CommandGiven(me, 1, mine, &onEnemy)); }, "0:" + t + "/" + e + "|"},
        {"attack on an own frigate", [&] { return Mapped(GameEvent_CommandGiven(me, 2, mine, &onFrigate)); },
         "6:" + t + "/" + f + "|1"},
        {"attack on an asteroid", [&] { return Mapped(GameEvent_CommandGiven(me, 2, mine, &onRock)); },
         "6:" + t + "/" + rock->getEntName() + "|2"},
        {"attack on an enemy", [&] { return Mapped(GameEvent_CommandGiven(me, 2, mine, &onEnemy)); },
         "6:" + t + "/" + e + "|0"},
        {"build ordered", [&] { return Mapped(GameEvent_CommandGiven(me, 3, mine)); }, "45:" + t + "/|"},
        {"gathering while not gathering", [&] { return Mapped(GameEvent_CommandGiven(me, 5, mine)); }, ""},
        {"an order of no chatter", [&] { return Mapped(GameEvent_CommandGiven(me, 6, mine)); }, ""},
        {"retire ordered", [&] { return Mapped(GameEvent_CommandGiven(me, 16, mine)); }, "11:" + t + "/|"},
        {"move-attack ordered", [&] { return Mapped(GameEvent_CommandGiven(me, 20, mine)); }, "51:" + t + "/|"},
        {"an order for no squadron", [&] { return Mapped(GameEvent_CommandGiven(me, 1, nullptr)); }, ""},
        {"an order to a squadron under no command", [&] { return Mapped(GameEvent_CommandGiven(me, 1, other)); }, ""},
        {"order refused", [&] { return Mapped(GameEvent_CommandCouldNotBeIssued(me, 1, mine)); }, "12:" + t + "|"},
        {"tactics", [&] { return Mapped(GameEvent_TacticsSet(me, 2, mine)); }, "17:" + t + "|2"},
        {"range", [&] { return Mapped(GameEvent_EngagementRangeSet(me, 3, mine)); }, "18:" + t + "|3"},
        {"range forced", [&] { return Mapped(GameEvent_EngagementRangeForceSet(me, 5, mine)); }, "19:" + t + "|1"},
        {"retaliating", [&] { return combat(0, enemy); }, "26:" + t + "/" + e + "|" + tactics},
        {"under fire, in no group", [&] { return combat(1, enemy); }, "27:" + t + "/" + e + "|-1"},
        {"damaged", [&] { return combat(3, enemy); }, "36:" + t + "|1"},
        {"under attack", [&] { return combat(4, enemy); },
         "56:" + t + "/" + e + "|" + Number(ChatterDistance(g_pCameraCommand->getCamera().getPosition(), ship->getPosition()))},
        {"heavy damage", [&] { return combat(5, nullptr); }, "37:" + t + "/|"},
        {"in a minefield without their missiles", [&] { return combat(7, enemy); }, ""},
        {"in a minefield with the local player's own missile", [&] { return combat(7, ownMissile); }, ""},
        {"in a minefield with an enemy's missile", [&] { return combat(7, theirMissile); }, "39:" + t + "|-1"},
        {"critical damage", [&] { return combat(8, nullptr); }, "40:" + t + "/|"},
        {"battle misc", [&] { return combat(12, nullptr); }, "65:" + t + "/|3"},
        {"combat of no status", [&] { return combat(13, nullptr); }, ""},
        {"combat without a squadron", [&] { return Mapped(GameEvent_Combat(me, 5)); }, ""},
        {"defense field", [&] { return Mapped(GameEvent_DefenseFieldStatusChange(me, 1, ship)); }, "54:" + t + "|1"},
        {"cancel", [&] { return Mapped(GameEvent_CommandCancelled(me, 1, mine)); }, "48:" + t + "|0"},
        {"cancel of another kind", [&] { return Mapped(GameEvent_CommandCancelled(me, 7, mine)); }, "3:" + t + "|"},
        {"hyperspace exit", [&] { return Mapped(GameEvent_HyperspaceStatus(me, 2, mine)); }, "53:" + t + "|"},
        {"gate linked", [&] { return Mapped(GameEvent_HyperspaceStatus(me, 4, mine)); }, "44:" + t + "|"},
        {"hyperspace misc", [&] { return Mapped(GameEvent_HyperspaceStatus(me, 5, mine)); }, "55:" + t + "|14"},
        {"dropped out", [&] { return Mapped(GameEvent_HyperspaceStatus(me, 3, mine)); }, "42:" + t + "|3"},
        {"hyperspace of no status", [&] { return Mapped(GameEvent_HyperspaceStatus(me, 7, mine)); }, ""},
        {"special speech", [&] { return Mapped(GameEvent_SpecialSpeech(me, 3, ship, enemy)); },
         "79:" + t + "/" + e + "|11"},
        {"strike group speech", [&] { return Mapped(GameEvent_SpecialSpeech(me, 7, ship)); }, "25:/|2"},
        {"strike group speech of status 6", [&] { return Mapped(GameEvent_SpecialSpeech(me, 6, ship, enemy)); },
         "25:/" + e + "|3"},
        {"special speech of no status", [&] { return Mapped(GameEvent_SpecialSpeech(me, 8, ship)); }, ""},
        {"cloud", [&] { return Mapped(GameEvent_CloudEvent(me, 4, ship)); }, "59:" + t + "|4"},
        {"command complete", [&] { return Mapped(GameEvent_CommandCompelete(me, 1, mine)); }, "79:" + t + "|8"},
        {"another command complete", [&] { return Mapped(GameEvent_CommandCompelete(me, 3, mine)); }, ""},
        {"enemy spotted", [&] { return Mapped(GameEvent_SquadronSpotted(me, theirs)); }, "79:" + e + "/|9"},
        {"own squadron spotted", [&] { return Mapped(GameEvent_SquadronSpotted(me, mine)); }, ""},
        {"hot-key group", [&] { return Mapped(NDGameEvent_HotkeyGroupSelected(me, 3, 1, &selected)); },
         "20:" + t + "|3/1"},
        {"empty hot-key group", [&] { return Mapped(NDGameEvent_HotkeyGroupSelected(me, 3, 1, &nothing)); }, ""},
        {"ships selected", [&] { return Mapped(NDGameEvent_ShipsSelected(me, &selected)); }, "21:" + t + "|"},
        {"nothing selected", [&] { return Mapped(NDGameEvent_ShipsSelected(me, &nothing)); }, ""},
        {"battle status", [&] { return Mapped(NDGameEvent_BattleStatus(me, 0.5f)); }, "41:|0.5"},
        {"building", [&] { return Mapped(NDGameEvent_BuildingUnit(me, ship)); }, "63:" + t + "|"},
        {"building by nobody", [&] { return Mapped(NDGameEvent_BuildingUnit(me, nullptr)); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        handler->state().SetNumber("currentRace", -7);
        EXPECT_EQ(row.map(), row.expected);
        // The local player's race is set before each mapping, whatever the event.
        double race = 0;
        EXPECT_TRUE(handler->state().GetNumber("currentRace", race));
        EXPECT_EQ(race, me->m_raceID);
    }
}

// An attack ordered on what is not an enemy is a forced one: chatter 6 with number 3 (the target
// neither the local player's own nor a rock).
// A subsystem's news names the ship and the subsystem, with its status from 1; a status outside
// 0 to 3, or news without its subsystem or ship, says nothing.
TEST_F(LegacyBattleChatter, ASubsystemsNewsNamesItsShipAndItself)
{
    EntStatic::Create("CHATTER_POD", EntType::SubSystem);
    auto pod = std::make_unique<SubSystem>("CHATTER_POD", false, me);
    const std::string t = ship->getEntName();
    const std::string s = pod->getEntName();
    ASSERT_FALSE(s.empty());
    const struct {
        SubSystem* subSystem;
        Ship* owner;
        int32_t status;
        std::string expected;
    } rows[] = {
        {pod.get(), ship, 0, "57:" + t + "/" + s + "|1"}, {pod.get(), ship, 3, "57:" + t + "/" + s + "|4"},
        {pod.get(), ship, 4, ""},  {pod.get(), ship, -1, ""},
        {nullptr, ship, 1, ""},    {pod.get(), nullptr, 1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        EXPECT_EQ(Mapped(GameEvent_SubSystemEvent(me, row.subSystem, row.owner, row.status)), row.expected);
    }
}

TEST_F(LegacyBattleChatter, AForcedAttackOnAnAllyGivesNumberThree)
{
    Squadron* friends = MakeSquadron("Pilot", kAlly, 1);
    ASSERT_NE(friends, nullptr);
    Selection onAlly;
    onAlly.push_back(friends->getLeadShip());
    // Made as the order makes it (the test's Lancers are not armed for the interface's order).
    ASSERT_TRUE(mine->addCommand(new AttackCommand(mine, onAlly, Command::CO_Order, false, false, vector3::zero)));
    const auto* attack = dynamic_cast<const AttackCommand*>(mine->getActiveCommand());
    ASSERT_NE(attack, nullptr);
    ASSERT_TRUE(attack->isForceAttack());
    EXPECT_EQ(Mapped(GameEvent_CommandGiven(me, 2, mine, &onAlly)),
              "6:" + std::string(ship->getEntName()) + "/" + friends->getLeadShip()->getEntName() + "|3");
    Selection onEnemy;
    onEnemy.push_back(enemy);
    ASSERT_TRUE(mine->addCommand(new AttackCommand(mine, onEnemy, Command::CO_Order, false, false, vector3::zero)));
    ASSERT_NE(dynamic_cast<const AttackCommand*>(mine->getActiveCommand()), nullptr);
    ASSERT_FALSE(static_cast<const AttackCommand*>(mine->getActiveCommand())->isForceAttack());
    EXPECT_EQ(Mapped(GameEvent_CommandGiven(me, 2, mine, &onEnemy)),
              "6:" + std::string(ship->getEntName()) + "/" + enemy->getEntName() + "|0") << "an enemy: not forced";
}

std::vector<std::string>& InterfaceSounds()
{
    static std::vector<std::string> sounds;
    return sounds;
}
void HearInterfaceSound(const char* name) { InterfaceSounds().emplace_back(name != nullptr ? name : ""); }

// A subsystem selected says nothing: it plays the interface click the ship tuning names, and an
// empty selection not even that.
TEST_F(LegacyBattleChatter, ASelectedSubsystemClicksAndSaysNothing)
{
    ASSERT_NE(ITweak::i(), nullptr);
    InterfaceSounds().clear();
    void (*saved)(const char*) = UI::UISoundManager::ms_playObserver;
    UI::UISoundManager::ms_playObserver = &HearInterfaceSound;
    Selection selected;
    selected.push_back(ship);
    const Selection nothing;
    EXPECT_EQ(Mapped(NDGameEvent_SubSystemSelected(me, &selected)), "");
    EXPECT_EQ(InterfaceSounds(), std::vector<std::string>{ITweak::i()->Ship.subSystemMouseClickSound});
    EXPECT_EQ(Mapped(NDGameEvent_SubSystemSelected(me, &nothing)), "");
    EXPECT_EQ(InterfaceSounds().size(), 1u);
    UI::UISoundManager::ms_playObserver = saved;
}

// A strike group's squadron is "STRIKE" in a move order, an attack order on what is not its own
// nor a rock, and the reports of being under attack; an attack on an own ship names its ship. A
// formed group chatters once it has a centre squadron.
TEST_F(LegacyBattleChatter, AStrikeGroupsSquadronIsSpokenOfAsStrike)
{
    Squadron* other = MakeSquadron("Never", kOwn, 1);
    ASSERT_NE(other, nullptr);
    Ship* frigate = other->getLeadShip();
    mine->orderMoveCommand(vector3(1000.0f, 0.0f, 0.0f), kOwn, false, Command::CO_Order);
    StrikeGroup& group = *new StrikeGroup(*StrikeGroupTreeKit::read("strikegroup = { Name = 'Only' }"), "Only");
    EXPECT_EQ(Mapped(GameEvent_StrikeGroupFormed(me, &group)), "");
    group.addSquadron(mine);
    ASSERT_EQ(mine->getStrikeGroup(), &group);
    const std::string t = ship->getEntName();
    const std::string e = enemy->getEntName();
    const std::string f = frigate->getEntName();
    Selection onEnemy, onFrigate;
    onEnemy.push_back(enemy);
    onFrigate.push_back(frigate);
    EXPECT_EQ(Mapped(GameEvent_CommandGiven(me, 1, mine)), "0:STRIKE/|");
    EXPECT_EQ(Mapped(GameEvent_CommandGiven(me, 2, mine, &onEnemy)), "6:STRIKE/" + e + "|0");
    EXPECT_EQ(Mapped(GameEvent_CommandGiven(me, 2, mine, &onFrigate)), "6:" + t + "/" + f + "|1");
    EXPECT_EQ(Mapped(GameEvent_CommandGiven(me, 0, mine)), "3:" + t + "/|");
    GameEvent_ShipCombat attacked(me, 4, mine);
    attacked.m_selection.push_back(enemy);
    EXPECT_EQ(Mapped(attacked).rfind("56:STRIKE/" + e + "|", 0), 0u) << Mapped(attacked);
    GameEvent_ShipCombat retaliating(me, 0, mine);
    retaliating.m_selection.push_back(enemy);
    EXPECT_EQ(Mapped(retaliating).rfind("26:" + t + "/" + e + "|", 0), 0u) << Mapped(retaliating);
    vector3 position;
    EXPECT_EQ(handler->getChatterEvent(GameEvent_StrikeGroupFormed(me, &group), position), 25);
    EXPECT_EQ(Mapped(GameEvent_StrikeGroupFormed(me, &group)), "25:|1");
    EXPECT_EQ(position, group.getCentreSquadron()->getPositionVis());
    mine->unsetStrikeGroupPointer(&group);
}

// A squadron is spoken of by the lowest hot-key group holding any of its ships; in none, a status-2
// report alternates -1 and -2 by frame. A removed ship names its lowest group only when it was that
// group's only member.
TEST_F(LegacyBattleChatter, HotKeyGroupsOfASquadronAndOfARemovedShip)
{
    Ship* second = static_cast<Ship*>(mine->m_Ships[1]);
    const auto attackComplete = [&] { return Mapped(GameEvent_ShipCombat(me, 2, mine)); };
    const std::string t = ship->getEntName();
    universe->m_frameCount = 10;
    EXPECT_EQ(attackComplete(), "28:" + t + "/|-1");
    universe->m_frameCount = 11;
    EXPECT_EQ(attackComplete(), "28:" + t + "/|-2");

    TheSelector().addToHotKeyGroup(7, ship);
    TheSelector().addToHotKeyGroup(3, second);
    EXPECT_EQ(SoundEventHandler::getGroupNumber(mine->getShipSelection()), 3);
    EXPECT_EQ(attackComplete(), "28:" + t + "/|3");
    EXPECT_EQ(Mapped(GameEvent_ShipCombat(me, 1, mine)), "27:" + t + "/|3");
    EXPECT_EQ(SoundEventHandler::getGroupNumber(Selection()), -1);

    // Removed: group 7 holds the lead ship alone; group 2, lower, holds it with another.
    EXPECT_EQ(Mapped(GameEvent_ShipRemoved(me, 1, ship)), "32:" + t + "|7");
    TheSelector().addToHotKeyGroup(2, ship);
    TheSelector().addToHotKeyGroup(2, enemy);
    EXPECT_EQ(Mapped(GameEvent_ShipRemoved(me, 1, ship)), "32:" + t + "|-1");

    // A squadron without members gives nothing.
    ASSERT_TRUE(mine->removeShip(second));
    ASSERT_TRUE(mine->removeShip(ship));
    EXPECT_EQ(attackComplete(), "");
    EXPECT_EQ(Mapped(GameEvent_CommandCancelled(me, 1, mine)), "");
    EXPECT_EQ(Mapped(GameEvent_TacticsSet(me, 1, mine)), "");
}

// Through the bus: speech is switched on by the first completed command of kind 17, once per
// handler; items become buildable are announced once; another player's events say nothing.
TEST_F(LegacyBattleChatter, SpeechIsSwitchedOnOnceAndBuildableItemsAreAnnouncedOnce)
{
    GameEventSys* bus = GameEventSys::Instance();
    ASSERT_NE(bus, nullptr);
    // Speech off first (as movie mode leaves it): chatter turns on the switch the options and movie
    // mode read, not one of its own.
    SoundManager::i()->EnableSpeech(false);
    ASSERT_FALSE(SoundManager::i()->GetSpeechEnabled());
    bus->PublishEvent(GameEvent_CommandCompelete(me, 3, nullptr));
    EXPECT_FALSE(handler->speechSwitchedOn());
    EXPECT_FALSE(SoundManager::i()->GetSpeechEnabled());
    bus->PublishEvent(GameEvent_CommandCompelete(me, 17, nullptr));
    EXPECT_TRUE(handler->speechSwitchedOn());
    EXPECT_TRUE(SoundManager::i()->GetSpeechEnabled());
    // Once per handler: switched off again, a second command 17 (or the enemy's) leaves it off.
    SoundManager::i()->EnableSpeech(false);
    bus->PublishEvent(GameEvent_CommandCompelete(me, 17, nullptr));
    EXPECT_FALSE(SoundManager::i()->GetSpeechEnabled());
    bus->PublishEvent(GameEvent_CommandCompelete(universe->getPlayer(kEnemy), 17, nullptr));
    EXPECT_FALSE(SoundManager::i()->GetSpeechEnabled());
    SoundManager::i()->EnableSpeech(true);

    const auto available = [&] {
        std::string text;
        handler->state().GetString("available", text);
        return text;
    };
    // Identities the registry does not know have no family: announced without a name, once.
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {0x7E57AB1Eu}, ship));
    EXPECT_EQ(available(), "[]");
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {0x7E57AB1Eu}, ship));
    EXPECT_EQ(available(), "[]");
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {0x7E57AB1Eu, 0x7E57AB1Fu}, nullptr));
    EXPECT_EQ(available(), "[][]");
    bus->PublishEvent(GameEvent_BuildAvailable(universe->getPlayer(kEnemy), 1, {0x7E57AB20u}, nullptr));
    EXPECT_EQ(available(), "[][]");
}

// Known types: the first new item of an announcement fixes the family and the last of that family
// is named; an item of another family stops the walk and drops the name, and is itself remembered.
TEST_F(LegacyBattleChatter, ABuildableItemIsNamedOnceAndASecondFamilyDropsTheName)
{
    GameEventSys* bus = GameEventSys::Instance();
    ASSERT_NE(bus, nullptr);
    const uint32_t lancer = Qv2Identify::GetEntStaticId("Lancer");
    const uint32_t pilot = Qv2Identify::GetEntStaticId("Pilot");
    EntStatic* lancerType = Qv2Identify::GetStatic(lancer);
    EntStatic* pilotType = Qv2Identify::GetStatic(pilot);
    ASSERT_NE(lancerType, nullptr);
    ASSERT_NE(pilotType, nullptr);
    const int32_t lancerFamily = lancerType->DisplayFamily, pilotFamily = pilotType->DisplayFamily;
    const auto available = [&] {
        std::string text;
        handler->state().GetString("available", text);
        return text;
    };
    const std::string lancerName = lancerType->getName(), pilotName = pilotType->getName();
    ASSERT_FALSE(lancerName.empty());

    lancerType->DisplayFamily = 3;
    pilotType->DisplayFamily = 3;
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {lancer}, ship));
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {lancer}, ship));
    EXPECT_EQ(available(), "[" + lancerName + "]") << "one item, announced once";
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {lancer, pilot}, ship));
    EXPECT_EQ(available(), "[" + lancerName + "][" + pilotName + "]") << "only the new item, named";

    handler = std::make_unique<SoundEventHandler>("chattertest:");
    pilotType->DisplayFamily = 4;
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {lancer, pilot}, ship));
    EXPECT_EQ(available(), "[]") << "two families: announced without a name";
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {pilot}, ship));
    EXPECT_EQ(available(), "[]") << "the item that stopped the walk was remembered too";
    // No family at all gives no name either.
    handler = std::make_unique<SoundEventHandler>("chattertest:");
    lancerType->DisplayFamily = -1;
    bus->PublishEvent(GameEvent_BuildAvailable(me, 1, {lancer}, ship));
    EXPECT_EQ(available(), "[]");

    lancerType->DisplayFamily = lancerFamily;
    pilotType->DisplayFamily = pilotFamily;
}

// The game start's entry makes the handler and the game's end takes it; a squadron ordered to
// move publishes the order on the bus, the handler hears it and the chatter's script queues its
// line as speech.
TEST_F(LegacyBattleChatter, AnOrderGivenInTheWorldIsAnsweredBySpeech)
{
    ASSERT_TRUE(SoundEventHandler::initialise());
    EXPECT_NE(SoundEventHandler::i(), nullptr);
    ASSERT_TRUE(SoundEventHandler::shutDown());
    EXPECT_EQ(SoundEventHandler::i(), nullptr);
    const size_t made = QvTest::PatchesMadeNow();
    const size_t queued = SoundManager::i()->SpeechQueueLength();
    mine->orderMoveCommand(vector3(500.0f, 0.0f, 0.0f), kOwn, false, Command::CO_Order);
    EXPECT_EQ(Said(), "0");
    EXPECT_EQ(SoundManager::i()->SpeechQueueLength(), queued + 1) << "the line waits in the speech queue";
    const std::vector<std::string> asked = QvTest::PatchesMadeSince(made);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("Data:sound/speech/allships/", 0), 0u) << asked[0];
    EXPECT_EQ(asked[0].substr(asked[0].size() - 6), "/line0") << asked[0];
    // The enemy's orders are not the local player's: nothing more is said.
    handler->state().SetString("said", "");
    theirs->orderMoveCommand(vector3(500.0f, 0.0f, 0.0f), kEnemy, false, Command::CO_Order);
    EXPECT_EQ(Said(), "");
}

}  // namespace
