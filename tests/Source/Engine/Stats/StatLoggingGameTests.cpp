// The statistics of a whole game across a save: the squadron fixture (two players, fighters, a
// carrier building squadrons) saved before its first tick and after some, loaded in a new game and
// saved again gives the same bytes, and the loaded game's statistics are the saved ones (players,
// names, every ship type named and with its own id), going on counting from there; and the
// end-of-match telemetry through the application's hooks, to the recorded calls and on to a signed-in
// online-service client's bundle posted to the local HTTP fixture. (The fixture
// puts the game's level library in place of the kit's, so these run in a program of their own.)
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Support/HttpFixture.h"
#include "tests/Support/PyrelKit.h"
#include "tests/Support/Waiting.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/Sim/SquadronFixture.h"

namespace {

using SimKit::SquadronFixture;
using ShipStat = StatLoggingInternal::ShipStat;

// Where two saves first differ, or "equal".
std::string FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return "equal";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(at);
}

// What the statistics of the running game say, in record order: per player its index, name and,
// per ship type record, the type's registered name and every counter.
struct Snapshot {
    std::vector<int32_t> players;
    std::vector<std::wstring> names;
    // Spent and gathered resource units, fixed point.
    std::vector<std::pair<int32_t, int32_t>> units;
    std::vector<std::string> typeNames;
    std::vector<ShipStat> types;
    int32_t shipsBuilt = 0;
};

Snapshot Take()
{
    Snapshot out;
    const StatLoggingInternal* store = StatLogging::Instance()->internal();
    if (store == nullptr)
        return out;
    for (const StatLoggingInternal::PlayerStat& p : store->players()) {
        out.players.push_back(p.playerIndex);
        out.names.push_back(p.name);
        out.units.emplace_back(p.spentRUs, p.gatheredRUs);
        out.shipsBuilt += p.shipsBuilt;
        for (const ShipStat& type : p.ships) {
            out.typeNames.push_back(StatTypeName(static_cast<uint32_t>(type.typeId)));
            out.types.push_back(type);
        }
    }
    return out;
}

// Saved before any tick (universe time 0) and after 40 ticks: each load keeps the saved
// statistics and a second save writes the same bytes.
TEST(StatLoggingGameTest, ALoadedGameKeepsItsStatisticsAndSavesTheSameBytes)
{
    for (const int ticks : {0, 40}) {
        SCOPED_TRACE("saved after " + std::to_string(ticks) + " ticks");
        std::string saved;
        Snapshot before;
        {
            SquadronFixture fixture;
            ASSERT_TRUE(fixture.started());
            // Spent before the first tick: a store taken afresh from the loaded game would count
            // these units as gathered at its start, not as spent.
            Player* first = universe->getPlayer(0);
            first->setNumResourceUnits(first->getNumResourceUnitsFixedPoint() + QV2_Fixed<10>(100));
            first->decreaseResourceUnits(QV2_Fixed<10>(25));
            for (int tick = 0; tick < ticks; ++tick)
                fixture.step(tick);
            before = Take();
            saved = SimKit::saveRunningGame(SaveType_Full);
        }
        ASSERT_FALSE(saved.empty());
        ASSERT_GE(before.players.size(), 2u) << "the fixture's players are recorded";
        ASSERT_FALSE(before.types.empty()) << "the fixture's fleets are counted";
        for (size_t i = 0; i < before.types.size(); ++i) {
            EXPECT_FALSE(before.typeNames[i].empty()) << "type " << before.types[i].typeId << " has its name";
            EXPECT_EQ(Qv2Identify::GetHash(before.typeNames[i].c_str()), static_cast<uint32_t>(before.types[i].typeId));
        }

        SquadronFixture loaded(SimKit::FixturePerturbation(), saved);
        ASSERT_TRUE(loaded.started());
        const Snapshot after = Take();
        EXPECT_EQ(after.players, before.players);
        EXPECT_EQ(after.names, before.names);
        EXPECT_EQ(after.units, before.units);
        EXPECT_EQ(after.units[0].first, 25 * 1024);
        EXPECT_EQ(after.typeNames, before.typeNames);
        EXPECT_EQ(after.types, before.types) << "no type id became 1";
        EXPECT_EQ(StatLogging::Instance()->internal()->recordingState(), StatLoggingInternal::Recording);
        EXPECT_EQ(FirstDifference(SimKit::saveRunningGame(SaveType_Full), saved), "equal");

        // The loaded game goes on counting into the records it read.
        for (int tick = ticks; tick < ticks + 5; ++tick)
            loaded.step(tick);
        EXPECT_EQ(Take().players, before.players);
        EXPECT_GE(Take().shipsBuilt, before.shipsBuilt);
    }
}

// The end-of-match telemetry of a skirmish goes out through the application's hooks to the online
// service client: one event of the 38 fields, whatever the number of calls, with the running
// statistics' values.
TEST(StatLoggingGameTest, TheEndOfMatchTelemetryReachesTheOnlineServiceClientOnce)
{
    SquadronFixture fixture;
    ASSERT_TRUE(fixture.started());
    for (int tick = 0; tick < 40; ++tick)
        fixture.step(tick);
    StatLogging* stats = StatLogging::Instance();
    ASSERT_GE(stats->PlayerCount(), 1u);
    SimKit::CallRecorder recorder;
    stats->DumpToGorvath();
    stats->DumpToGorvath();
    const std::vector<std::string> calls = recorder.names();
    ASSERT_EQ(recorder.count("GorvathRaiseEvent skirmish_player_stats"), 1u);
    const int at = recorder.indexOf("GorvathRaiseEvent skirmish_player_stats");
    std::vector<std::string> fields;
    for (size_t i = static_cast<size_t>(at) + 1; i < calls.size() && calls[i].rfind("  ", 0) == 0; ++i)
        fields.push_back(calls[i].substr(2));
    ASSERT_EQ(fields.size(), 38u);
    EXPECT_EQ(fields[0].rfind("match_player_level=", 0), 0u) << fields[0];
    EXPECT_EQ(fields[1], "match_player_matchtimeseconds=" + std::to_string(stats->TotalDuration()));
    const int32_t local = stats->LocalPlayerIndex();
    EXPECT_NE(std::find(fields.begin(), fields.end(),
                        "match_player_totalshipsbuilt=" + std::to_string(stats->TotalShipsBuilt(local))),
              fields.end());
    EXPECT_EQ(fields.back(), "match_player_subsystemsbuiltinrus=" + std::to_string(stats->SubsystemsBuiltInRUs(local)));
    EXPECT_EQ(std::count_if(fields.begin(), fields.end(),
                            [](const std::string& f) { return f.rfind("match_guid", 0) == 0 || f.rfind("match_playerid", 0) == 0; }),
              0) << "a skirmish names no match and no platform user";
}

// The same event as the online-service client posts it: a client signed in at the local HTTP
// fixture stands for the program's, the game's statistics are dumped (twice), and the bundle posted
// at the client's next send holds one "skirmish_player_stats" event with the 38 fields in order,
// typed, and the store's values.
TEST(StatLoggingGameTest, TheEndOfMatchTelemetryIsPostedInTheSignedInClientsBundle)
{
    namespace Kit = QvTest::PyrelKit;
    QvTest::HttpFixture server;
    Kit::SignedInClient signedIn(server);
    ASSERT_TRUE(signedIn.SignIn());

    SquadronFixture fixture;
    ASSERT_TRUE(fixture.started());
    for (int tick = 0; tick < 40; ++tick)
        fixture.step(tick);
    StatLogging* stats = StatLogging::Instance();
    ASSERT_GE(stats->PlayerCount(), 1u);
    stats->DumpToGorvath();
    stats->DumpToGorvath();
    EXPECT_TRUE(Kit::Bundles(server).empty()) << "queued until the client's send time";
    const std::vector<QvTest::HttpRecord> bundles = signedIn.Send();
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].Header("Content-Encoding"), "deflate");
    const std::string text = Kit::Inflate(bundles[0].body);
    rapidjson::Document bundle;
    ASSERT_FALSE(bundle.Parse(text.c_str()).HasParseError()) << text.substr(0, 200);
    ASSERT_TRUE(bundle.HasMember("game_events") && bundle["game_events"].IsArray()) << text.substr(0, 200);
    const rapidjson::Value* event = nullptr;
    int found = 0;
    for (const rapidjson::Value& item : bundle["game_events"].GetArray())
        if (item.HasMember("Event_string") && std::string(item["Event_string"].GetString()) == "skirmish_player_stats") {
            event = &item;
            ++found;
        }
    ASSERT_EQ(found, 1) << text.substr(0, 200);

    std::vector<std::string> expected{"Event_string", "time_timeoffset", "match_player_level_string",
                                      "match_player_matchtimeseconds_integer", "match_player_race_string",
                                      "match_player_cpu_string", "match_player_team_integer",
                                      "match_player_win_state_string"};
    for (const char* counter :
         {"researchtotal", "researchcount", "researchruvalue", "enemyshipscaptured", "ownshipscaptured", "totalkills",
          "totallosses", "totalsquadkills", "totalsquadlosses", "timekilled", "spentrus", "gatheredrus",
          "gatheredruasteroid", "gatheredrudustcloud", "gatheredrunebula", "gatheredrusalvage", "tributereceived",
          "TributeDonated", "totalshipsbuilt", "buildshipsbuilt", "harvestersbuilt", "subsystemsbuilt",
          "enemyshipscapturedinrus", "ownshipscapturedinrus", "totalkillsinrus", "totallossesinrus",
          "totalsquadkillsinrus", "totalsquadlossesinrus", "totalshipsbuiltinrus", "buildshipsbuiltinrus",
          "harvestersbuiltinrus", "subsystemsbuiltinrus"})
        expected.push_back(std::string("match_player_") + counter + "_integer");
    ASSERT_EQ(expected.size(), 40u) << "the event's name and time and its 38 fields";
    EXPECT_EQ(Kit::Keys(*event), expected);

    const unsigned int local = static_cast<unsigned int>(stats->LocalPlayerIndex());
    const struct {
        const char* key;
        int32_t value;
    } values[] = {
        {"match_player_matchtimeseconds_integer", stats->TotalDuration()},
        {"match_player_totalshipsbuilt_integer", stats->TotalShipsBuilt(local)},
        {"match_player_totalshipsbuiltinrus_integer", stats->TotalShipsBuiltInRUs(local)},
        {"match_player_spentrus_integer", stats->SpentRUs(local)},
        {"match_player_totalkills_integer", stats->TotalKills(local)},
        {"match_player_subsystemsbuiltinrus_integer", stats->SubsystemsBuiltInRUs(local)},
    };
    for (const auto& v : values) {
        ASSERT_TRUE(event->HasMember(v.key)) << v.key;
        EXPECT_EQ((*event)[v.key].GetInt(), v.value) << v.key;
    }
    EXPECT_GT(stats->TotalShipsBuilt(local), 0) << "the fixture's carrier builds";
    EXPECT_STREQ((*event)["match_player_win_state_string"].GetString(), "lose");
}

}  // namespace
