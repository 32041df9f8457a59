// The legacy simulation's small services: the random streams' sync word over the deterministic
// streams alone, their chunk, the script timers (paused as made, run by the scheduler's hooks,
// saved and restored with a fresh clock), the event bus keeping a listener as often as it
// registers and carrying each kind under its legacy number, the rectangle growing to a point, a
// digest printed as 32 lower-case hexadecimal digits, and the mission objectives numbered by the
// script or sequentially in one game.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/PlayerEvents.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/TimerMap.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/Waiting.h"

namespace {

// The sum one draw of each deterministic stream gives, drawn from copies of the streams' states.
uint32_t ExpectedChecksum(GameRandomStreams& streams)
{
    // The sum is unsigned, so it wraps at 32 bits instead of overflowing, and the order in which
    // the streams are added makes no difference.
    uint32_t sum = 0;
    // Streams 0 to 11 are the deterministic ones. Those from 12 up stay out of the sum, so
    // machines may draw from them differently and still agree.
    for (int32_t i = 0; i < 12; ++i) {
        uint32_t s0, s1, s2, carry, lcg;
        streams.stream(i).parametersGet(&s0, &s1, &s2, &carry, &lcg);
        // The draw comes from a copy loaded with the stream's five words, so the stream itself
        // does not move and a getChecksum() call made afterwards starts from the same state.
        RandomStream copy(true);
        copy.parametersSet(s0, s1, s2, carry, lcg);
        sum += copy.hashRandom();
    }
    return sum;
}

TEST(LegacyRandomChecksum, SumsOneDrawOfEachDeterministicStreamAndStoresIt)
{
    GameRandomStreams streams;
    streams.setAllSeeds(12345);
    // This must be worked out before getChecksum() runs, because that call advances the streams
    // and the copies would then start one draw too late.
    const uint32_t expected = ExpectedChecksum(streams);
    EXPECT_EQ(static_cast<uint32_t>(streams.getChecksum()), expected);
    // The word is also kept in the object, and the save test further down expects it to survive a
    // save and load.
    EXPECT_EQ(streams.m_lastChecksum, expected);
    // Each call draws again, so the next word differs from the first.
    const uint32_t next = ExpectedChecksum(streams);
    EXPECT_EQ(static_cast<uint32_t>(streams.getChecksum()), next);
    EXPECT_NE(next, expected);
}

TEST(LegacyRandomChecksum, PeersWithEqualDeterministicStreamsAgreeWhateverTheOthersHold)
{
    GameRandomStreams a;
    GameRandomStreams b;
    a.setAllSeeds(77);
    b.setAllSeeds(77);
    // Only b's streams past the deterministic ones are disturbed: stream 12 is seeded with 1012
    // and drawn 12 times, stream 13 with 1013 and drawn 13 times, and so on. None of this may
    // reach the sync word.
    for (int32_t i = 12; i < GameRandomStreams::kStreamCount; ++i) {
        b.stream(i).seedSet(static_cast<uint32_t>(1000 + i));
        for (int n = 0; n < i; ++n)
            b.stream(i).hashRandom();
    }
    // Both calls advance their own twelve streams by one draw, so a and b are still in step when
    // the drift is made below.
    EXPECT_EQ(a.getChecksum(), b.getChecksum());
    // A drift of one deterministic stream shows.
    a.stream(11).hashRandom();
    // Eleven of the twelve draws are still equal here, so the two sums can differ only by what
    // stream 11 adds.
    EXPECT_NE(a.getChecksum(), b.getChecksum());
}

// The five words of each stream.
std::vector<uint32_t> StreamWords(GameRandomStreams& streams, int32_t first, int32_t last)
{
    std::vector<uint32_t> words;
    // The last stream is excluded: a range of 0 to 12 gives 60 words, five for each of twelve
    // streams in stream order, so two results can be compared as plain vectors.
    for (int32_t i = first; i < last; ++i) {
        uint32_t w[5];
        streams.stream(i).parametersGet(&w[0], &w[1], &w[2], &w[3], &w[4]);
        words.insert(words.end(), w, w + 5);
    }
    return words;
}

TEST(LegacyRandomStreamsSave, AFullSaveKeepsEveryStreamAndADeterministicOneTheFirstTwelve)
{
    QvTest::TempDir dir;
    // Both kinds of save take the same path through the code. The type's number goes into the file
    // name, so the second round does not overwrite the first one's file.
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        GameRandomStreams saved;
        saved.setAllSeeds(4242);
        // Stream i is drawn i + 1 times, so the streams stand at different depths and a load that
        // put one stream's words into another would show.
        for (int32_t i = 0; i < GameRandomStreams::kStreamCount; ++i)
            for (int32_t n = 0; n <= i; ++n)
                saved.stream(i).hashRandom();
        // Called for its side effect: it fills m_lastChecksum, which the load must bring back. It
        // also moves the deterministic streams one draw on, so it has to come before the save.
        saved.getChecksum();
        const std::string path = dir / ("streams" + std::to_string(type) + ".sav");
        {
            SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
            // The order matters: open the save with its type, let the module write, close it, and
            // only then put the memory buffer on disk.
            data.beginSaving(type);
            ASSERT_TRUE(saved.save(&data, type));
            data.endSaving();
            ASSERT_TRUE(data.writeToDisk(path.c_str()));
        }
        GameRandomStreams loaded;
        // The display streams' words as a new object holds them, taken before the restore. After a
        // deterministic save they are expected to be unchanged, since that file does not carry
        // them.
        const std::vector<uint32_t> fresh = StreamWords(loaded, 12, GameRandomStreams::kStreamCount);
        {
            SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
            ASSERT_TRUE(data.checkReadable());
            ASSERT_TRUE(loaded.restore(&data));
        }
        EXPECT_EQ(StreamWords(loaded, 0, 12), StreamWords(saved, 0, 12)) << type;
        EXPECT_EQ(loaded.m_lastChecksum, saved.m_lastChecksum) << type;
        // A full save brings streams 12 and up back as saved. A deterministic one leaves them
        // exactly as the loading object had them.
        EXPECT_EQ(StreamWords(loaded, 12, GameRandomStreams::kStreamCount),
                  type == SaveType_Full ? StreamWords(saved, 12, GameRandomStreams::kStreamCount) : fresh)
            << type;
    }
}

// Starts the scheduler and the timer map anew for each test, so ids count from 1 and no timer is
// left over from an earlier test.
class LegacyTimerMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scheduler comes first because the timer map hooks into its pause and unpause.
        ASSERT_TRUE(taskStartup());
        ASSERT_TRUE(TimerMap::Initialize());
    }
    // Takes things down in the reverse order, so the timers go while the scheduler they are hooked
    // into still exists. GoogleTest runs this even when SetUp failed part way.
    void TearDown() override
    {
        TimerMap::Shutdown();
        taskShutdown();
    }
};

// A module's full save written to a file, and read back as a load in a fresh game reads it.
void WriteModuleSave(bool (*save)(SaveGameData*, SaveType), const std::string& path)
{
    SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
    data.beginSaving(SaveType_Full);
    // A fatal assertion leaves only this helper, not the test that called it, which is why callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(save(&data, SaveType_Full));
    data.endSaving();
    ASSERT_TRUE(data.writeToDisk(path.c_str()));
}

// Takes the module's static restore function, so the timers and the objectives share one way of
// reading. The path must name a file already written to disk.
void ReadModuleSave(bool (*restore)(SaveGameData*), const std::string& path)
{
    SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    ASSERT_TRUE(data.checkReadable());
    ASSERT_TRUE(restore(&data));
}

TEST_F(LegacyTimerMap, IsMadePausedAndCountsDownOnlyWhileTheSchedulerRunsIt)
{
    TimerMap* timers = TimerMap::Instance();
    ASSERT_NE(timers, nullptr);
    EXPECT_TRUE(timers->isPaused());
    // The duration is given in seconds but the remaining time is read in milliseconds: 0.002 here
    // is 2.0 below, and 30 in the next test is 30000.
    const uint32_t id = timers->StartTimer(0.002f);
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(timers->CheckTimer(id));
    // An update while paused must take a step of zero and leave the full 2 ms, however much real
    // time has gone by since the timer started.
    timers->Update();
    EXPECT_EQ(timers->getLastStep(), 0.0f);
    EXPECT_FLOAT_EQ(timers->GetRemainingTime(id), 2.0f);
    // The scheduler's pause and unpause reach the timers through the hooks they installed.
    taskPauseAll();
    EXPECT_TRUE(timers->isPaused());
    taskUnpauseAll();
    EXPECT_FALSE(timers->isPaused());
    // This waits on the real clock, polling for up to five seconds. Update() has to come before
    // the check in each round, since it is what moves the timers on.
    EXPECT_TRUE(QvTest::Eventually([&] {
        timers->Update();
        return timers->CheckTimer(id);
    }, std::chrono::seconds(5)));
    // The expired timer is gone from the map once the check has reported it, so finished timers do
    // not pile up.
    EXPECT_EQ(timers->timerCount(), 0u);
    EXPECT_GT(timers->getCurrentTime(), 0.0f);
}

TEST_F(LegacyTimerMap, ASaveRestoresTheTimersAndStartsTheClockAfresh)
{
    TimerMap* timers = TimerMap::Instance();
    const uint32_t first = timers->StartTimer(30.0f);
    const uint32_t second = timers->StartTimer(60.0f);
    QvTest::TempDir dir;
    const std::string path = dir / "timers.sav";
    ASSERT_NO_FATAL_FAILURE(WriteModuleSave(&TimerMap::SaveModule, path));
    // Shutting down and initialising again gives an empty map, so the timers found below can only
    // have come from the file. The instance must then be fetched again, as the old pointer belongs
    // to the map that was shut down.
    TimerMap::Shutdown();
    ASSERT_TRUE(TimerMap::Initialize());
    timers = TimerMap::Instance();
    ASSERT_NO_FATAL_FAILURE(ReadModuleSave(&TimerMap::RestoreModule, path));
    EXPECT_EQ(timers->timerCount(), 2u);
    // Nothing unpaused the timers before the save, so the whole duration is still left and the
    // value can be compared without allowing for elapsed time.
    EXPECT_FLOAT_EQ(timers->GetRemainingTime(first), 30000.0f);
    EXPECT_FLOAT_EQ(timers->GetRemainingTime(second), 60000.0f);
    // The id counter is saved along with the timers: after 1 and 2 the next is 3. Starting again
    // from 1 would give a new timer the id of a restored one.
    EXPECT_EQ(timers->StartTimer(1.0f), 3u);
    EXPECT_TRUE(timers->isPaused());
    // Real time between the save and the load must not be charged to the restored timers, so the
    // last step reads zero.
    EXPECT_EQ(timers->getLastStep(), 0.0f);
}

// Records the number of each event in the order heard, so a test can check how many arrived as
// well as which.
struct CountingListener : GameEventSys::Listener {
    std::vector<int32_t> kinds;
    void OnEvent(const GameEventSys::Event& event) override { kinds.push_back(event.m_kind); }
};

TEST(LegacyGameEventSys, AListenerRegisteredTwiceHearsEachEventTwice)
{
    ASSERT_TRUE(GameEventSys::Initialize());
    GameEventSys* bus = GameEventSys::Instance();
    CountingListener twice;
    CountingListener once;
    bus->RegisterClient(&twice);
    bus->RegisterClient(&once);
    bus->RegisterClient(&twice);
    // The count is of registrations, not of distinct listeners: two listeners, one of them
    // registered twice, make three.
    EXPECT_EQ(bus->clientCount(), 3u);
    bus->PublishEvent(GameEventSys::Event(nullptr, GameEventKind::ShipRemoved));
    EXPECT_EQ(twice.kinds, (std::vector<int32_t>{9, 9}));
    EXPECT_EQ(once.kinds, (std::vector<int32_t>{9}));
    // The bus goes down while both listeners are still in scope, so it never holds a pointer to a
    // destroyed one.
    GameEventSys::Shutdown();
}

// Every event the legacy game publishes reaches a listener under the number its listeners and
// scripts know it by (the chatter's, the statistics', the menus'): one event of each class
// through the bus, the number the listener heard.
TEST(LegacyGameEventSys, TheLegacyKindsCarryTheirOwnNumbers)
{
    ASSERT_TRUE(GameEventSys::Initialize());
    GameEventSys* bus = GameEventSys::Instance();
    CountingListener heard;
    bus->RegisterClient(&heard);
    struct Case {
        const char* name;
        int32_t number;
        // The events are of different classes, so a row holds a closure that builds its own event
        // instead of holding the event itself.
        std::function<void()> publish;
    };
    // A null player is enough, because the listener reads nothing from an event but its kind.
    Player* p = nullptr;
    // The event is taken by reference, so the derived object reaches the bus whole. It is a
    // temporary that lives until the publish returns, and the listener has heard it by then.
    const auto send = [bus](const GameEventSys::Event& event) { bus->PublishEvent(event); };
    // The rows run from 1 to 44 without 24, 25 and 33, which makes 41. A new kind in that range
    // needs a row here and an entry in the list of the next test.
    const Case cases[] = {
        {"BuildUnitStart", 1, [&] { send(GameEvent_BuildUnitStart(p)); }},
        {"BuildUnitComplete", 2, [&] { send(GameEvent_BuildUnitComplete(p)); }},
        {"BuildSubSystemComplete", 3, [&] { send(GameEvent_BuildSubSystemComplete(p)); }},
        {"BuildUnitCancel", 4, [&] { send(GameEvent_BuildUnitCancel(p)); }},
        {"BuildUnitUnitCaps", 5, [&] { send(GameEventBuildJob<GameEventKind::BuildUnitUnitCaps>(p)); }},
        {"BuildAvailable", 6, [&] { send(GameEvent_BuildAvailable(p)); }},
        {"Research", 7, [&] { send(GameEvent_Research(p, 2)); }},
        {"PlayerKilled", 8, [&] { send(GameEvent_PlayerKilled(p)); }},
        {"ShipRemoved", 9, [&] { send(GameEvent_ShipRemoved(p, 1)); }},
        {"AddSquadronToPlayer", 10, [&] { send(GameEvent_AddSquadronToPlayer(p, nullptr, false)); }},
        {"RemoveSquadronFromPlayer", 11, [&] { send(GameEvent_RemoveSquadronFromPlayer(p, nullptr)); }},
        {"AddShipToSquadron", 12, [&] { send(GameEvent_AddShipToSquadron(p, nullptr)); }},
        {"ShipCaptured", 13, [&] { send(GameEvent_ShipCaptured(p)); }},
        {"ShipCaptureFailed", 14, [&] { send(GameEvent_ShipCaptureFailed(p)); }},
        {"ShipRepairs", 15, [&] { send(GameEvent_ShipRepairs(p, 0)); }},
        {"ResourceCollection", 16, [&] { send(GameEvent_ResourceCollection(p, 0)); }},
        {"PlayerAlliance", 17, [&] { send(GameEvent_PlayerAlliance(p, 3, nullptr, 10)); }},
        {"ShipDocked", 18, [&] { send(GameEvent_ShipDocked(p)); }},
        {"ShipLaunched", 19, [&] { send(GameEvent_ShipLaunched(p)); }},
        {"CloakingStatusChange", 20, [&] { send(GameEvent_CloakingStatusChange(p, 0)); }},
        {"CommandGiven", 21, [&] { send(GameEvent_CommandGiven(p, 0, nullptr)); }},
        {"CommandCouldNotBeIssued", 22, [&] { send(GameEvent_CommandCouldNotBeIssued(p, 16, nullptr)); }},
        {"TacticsSet", 23, [&] { send(GameEvent_TacticsSet(p, 0, nullptr)); }},
        {"StrikeGroupFormed", 26, [&] { send(GameEvent_StrikeGroupFormed(p, nullptr)); }},
        {"Combat", 27, [&] { send(GameEvent_Combat(p, 0)); }},
        {"DefenseFieldStatusChange", 28, [&] { send(GameEvent_DefenseFieldStatusChange(p, 0)); }},
        {"CommandCancelled", 29, [&] { send(GameEvent_CommandCancelled(p, 1, nullptr)); }},
        {"HyperspaceStatus", 30, [&] { send(GameEvent_HyperspaceStatus(p, 2, nullptr)); }},
        {"SpecialSpeech", 31, [&] { send(GameEvent_SpecialSpeech(p, 0, nullptr)); }},
        {"SubSystemEvent", 32, [&] { send(GameEvent_SubSystemEvent(p, nullptr, nullptr, 0)); }},
        {"CloudEvent", 34, [&] { send(GameEvent_CloudEvent(p, 1)); }},
        {"CommandCompelete", 35, [&] { send(GameEvent_CommandCompelete(p, 1, nullptr)); }},
        {"SquadronSpotted", 36, [&] { send(GameEvent_SquadronSpotted(p, nullptr)); }},
        {"NDHotkeyGroupSelected", 37, [&] { send(NDGameEvent_HotkeyGroupSelected(p, 1)); }},
        {"NDShipsSelected", 38, [&] { send(NDGameEvent_ShipsSelected(p)); }},
        {"NDSubSystemSelected", 39, [&] { send(NDGameEvent_SubSystemSelected(p)); }},
        {"NDBattleStatus", 40, [&] { send(NDGameEvent_BattleStatus(p)); }},
        {"NDObjectives", 41, [&] { send(NDGameEvent_Objectives(p, 0)); }},
        {"NDRenderModel", 42, [&] { send(NDGameEvent_RenderModel(p)); }},
        {"NDBuildingUnit", 43, [&] { send(NDGameEvent_BuildingUnit(p)); }},
        {"NDPlayerNameChanged", 44, [&] { send(NDGameEvent_PlayerNameChanged(p)); }},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the comparison below demands exactly one event: a second
        // delivery fails as surely as a wrong number.
        heard.kinds.clear();
        c.publish();
        EXPECT_EQ(heard.kinds, (std::vector<int32_t>{c.number})) << c.name;
    }
    bus->UnregisterClient(&heard);
    GameEventSys::Shutdown();
}

// The kinds the legacy game has no number for stay where they were, past its numbers (1 to 44),
// so that a listener that knows those numbers never takes one of them for its own; and no two
// kinds share a number.
TEST(LegacyGameEventSys, KindsWithoutALegacyNumberStayPastItAndNoTwoKindsShareOne)
{
    const std::pair<const char*, int32_t> unnumbered[] = {
        {"BuildUnitPaused", GameEventKind::BuildUnitPaused},
        {"SalCapEventFirst", GameEventKind::SalCapEventFirst},
        {"SalCapEventLast", GameEventKind::SalCapEventLast},
        {"EngagementRangeSet", GameEventKind::EngagementRangeSet},
        {"EngagementRangeForceSet", GameEventKind::EngagementRangeForceSet},
        {"BuildUnitNoRUS", GameEventKind::BuildUnitNoRUS},
        {"MagneticFieldStatusChange", GameEventKind::MagneticFieldStatusChange},
    };
    // Matched to the table above by position, so the two must be kept in the same order and at the
    // same length.
    const int32_t places[] = {103, 107, 115, 121, 122, 133, 134};
    for (size_t i = 0; i < std::size(unnumbered); ++i)
        EXPECT_EQ(unnumbered[i].second, places[i]) << unnumbered[i].first;
    // The range includes both ends: 107 to 115 differ by 8 and hold nine kinds.
    EXPECT_EQ(GameEventKind::SalCapEventLast - GameEventKind::SalCapEventFirst, 8) << "nine salvage and capture kinds";

    const int32_t numbered[] = {
        GameEventKind::BuildUnitStart, GameEventKind::BuildUnitComplete, GameEventKind::BuildSubSystemComplete,
        GameEventKind::BuildUnitCancel, GameEventKind::BuildUnitUnitCaps, GameEventKind::BuildAvailable,
        GameEventKind::Research, GameEventKind::PlayerKilled, GameEventKind::ShipRemoved,
        GameEventKind::AddSquadronToPlayer, GameEventKind::RemoveSquadronFromPlayer,
        GameEventKind::AddShipToSquadron, GameEventKind::ShipCaptured, GameEventKind::ShipCaptureFailed,
        GameEventKind::ShipRepairs, GameEventKind::ResourceCollection, GameEventKind::PlayerAlliance,
        GameEventKind::ShipDocked, GameEventKind::ShipLaunched, GameEventKind::CloakingStatusChange,
        GameEventKind::CommandGiven, GameEventKind::CommandCouldNotBeIssued, GameEventKind::TacticsSet,
        GameEventKind::StrikeGroupFormed, GameEventKind::Combat, GameEventKind::DefenseFieldStatusChange,
        GameEventKind::CommandCancelled, GameEventKind::HyperspaceStatus, GameEventKind::SpecialSpeech,
        GameEventKind::SubSystemEvent, GameEventKind::CloudEvent, GameEventKind::CommandCompelete,
        GameEventKind::SquadronSpotted, GameEventKind::NDHotkeyGroupSelected, GameEventKind::NDShipsSelected,
        GameEventKind::NDSubSystemSelected, GameEventKind::NDBattleStatus, GameEventKind::NDObjectives,
        GameEventKind::NDRenderModel, GameEventKind::NDBuildingUnit, GameEventKind::NDPlayerNameChanged,
    };
    std::map<int32_t, int> uses;
    for (const int32_t kind : numbered) {
        EXPECT_TRUE(kind >= 1 && kind <= 44) << kind;
        ++uses[kind];
    }
    // The kinds between the two ends are not named in this test, so the whole range is walked to
    // count them too.
    for (int32_t kind = GameEventKind::SalCapEventFirst; kind <= GameEventKind::SalCapEventLast; ++kind)
        ++uses[kind];
    // The two ends of the range were counted by the loop above. Counting them again here would
    // report a clash that does not exist.
    for (const auto& [name, kind] : unnumbered)
        if (kind != GameEventKind::SalCapEventFirst && kind != GameEventKind::SalCapEventLast)
            ++uses[kind];
    for (const auto& [kind, count] : uses)
        EXPECT_EQ(count, 1) << "kind " << kind;
    // 41 numbered kinds, the nine of the range and the five others of the table make 55 distinct
    // numbers. Two kinds sharing a number would leave the map one short.
    EXPECT_EQ(uses.size(), std::size(numbered) + 9 + 5);
}

// The fields are a corner and a size, so growing to the left or upwards must move the corner and
// widen the size together, or the far edge would shift.
TEST(LegacyPrimRectangle, IncludeGrowsToThePointAndKeepsAPointInside)
{
    struct Case {
        float px, py;
        PrimRectangle expected;
    };
    // The starting rectangle spans 0.25 to 0.75 both ways. For the point (0, 0.1) the far edges
    // stay at 0.75, giving a width of 0.75 and a height of 0.65. For (-1, 2) x runs from -1 to
    // 0.75 and y from 0.25 to 2, so both sizes are 1.75.
    const Case cases[] = {
        {0.5f, 0.5f, {0.25f, 0.25f, 0.5f, 0.5f}},   // inside: unchanged
        {0.25f, 0.75f, {0.25f, 0.25f, 0.5f, 0.5f}}, // on the edges: unchanged
        {0.0f, 0.1f, {0.0f, 0.1f, 0.75f, 0.65f}},   // left of and above the rectangle
        {1.0f, 0.9f, {0.25f, 0.25f, 0.75f, 0.65f}}, // right of and below it
        {-1.0f, 2.0f, {-1.0f, 0.25f, 1.75f, 1.75f}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, because include() changes the rectangle in place and the cases
        // would otherwise build on one another.
        PrimRectangle r{0.25f, 0.25f, 0.5f, 0.5f};
        r.include(c.px, c.py);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.px << "," << c.py;
    }
}

TEST(LegacyMD5Hash, PrintsEachByteAsTwoLowerCaseDigitsPaddedWithZero)
{
    // Bytes below 0x10 are the ones that need padding: 0x0A must print as 0a, not a. Without the
    // zero the text would be shorter than 32 digits and the bytes could not be told apart.
    const unsigned char bytes[16] = {0x0A, 0x00, 0xFF, 0x10, 0x01, 0xAB, 0xCD, 0xEF,
                                     0x09, 0x90, 0x7F, 0x80, 0x02, 0x20, 0xFE, 0x0F};
    std::ostringstream out;
    MD5Hash(bytes).Print(out);
    EXPECT_EQ(out.str(), "0a00ff1001abcdef09907f800220fe0f");
    std::ostringstream empty;
    MD5Hash().Print(empty);
    EXPECT_EQ(empty.str(), std::string(32, '0'));
}

struct ObjectiveListener : GameEventSys::Listener {
    std::vector<Objective*> added;
    void OnEvent(const GameEventSys::Event& event) override
    {
        // The kind is checked before the cast, since the cast itself checks nothing and is valid
        // only for an event of the objectives class.
        if (event.m_kind != GameEventKind::NDObjectives)
            return;
        const auto& change = static_cast<const NDGameEvent_Objectives&>(event);
        // Additions are published with status 0. Other changes to an objective share the same kind
        // and are left out.
        if (change.m_status == 0)
            added.push_back(change.m_objective);
    }
};

TEST(LegacyObjectives, ScriptAndSequentialIdsMixAndEachAdditionIsPublished)
{
    // 0 asks for the next sequential id; any other id is the script's own.
    struct Case {
        std::vector<uint32_t> asked;
        std::vector<uint32_t> ids;
        uint32_t nextId;
    };
    // In {7, 0, 9, 0} the script's 7 and 9 leave the counter alone, so the two zeros take 1 and 2
    // and the next is 3. In {5, 5} the counter never moves and both objectives keep the id 5, so
    // ids are not always unique.
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}, 4},
        {{7, 0, 9, 0}, {7, 1, 9, 2}, 3},
        {{0, 1, 0}, {1, 1, 2}, 3},   // a script id equal to a sequential one is kept as asked
        {{5, 5}, {5, 5}, 1},
    };
    for (const Case& c : cases) {
        // The bus is started before the list, because additions are published on it, and both are
        // made anew so that the counter starts at 1 in each case.
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(ObjectiveList::Startup());
        ObjectiveListener listener;
        GameEventSys::Instance()->RegisterClient(&listener);
        ObjectiveList* list = ObjectiveList::i();
        std::vector<Objective*> made;
        for (uint32_t id : c.asked) {
            // The overload without an id draws from the counter, and the one with an id keeps what
            // it is given.
            Objective* objective = id == 0 ? list->AddObjective(L"Survive", Objective::OT_Primary)
                                           : list->AddObjective(id, L"Escort", Objective::OT_Secondary);
            ASSERT_NE(objective, nullptr) << "asked " << id;
            made.push_back(objective);
        }
        std::vector<uint32_t> ids;
        for (const Objective* objective : list->getObjectives())
            ids.push_back(objective->id);
        EXPECT_EQ(ids, c.ids);
        // This compares pointers, so the list must hold the very objects AddObjective returned, in
        // the order of asking. The listener is held to the same below.
        EXPECT_EQ(list->getObjectives(), made);
        EXPECT_EQ(list->getNextID(), c.nextId);
        EXPECT_EQ(listener.added, made);
        ObjectiveList::Shutdown();
        GameEventSys::Shutdown();
    }
}

TEST(LegacyObjectives, AMixedListComesBackFromASaveAndGoesOnCounting)
{
    // No event bus is started in this test, so objectives must be able to be added, changed, saved
    // and restored without one.
    ASSERT_TRUE(ObjectiveList::Startup());
    ObjectiveList::i()->AddObjective(12, L"Hold the gate", Objective::OT_Primary);
    // This one gets id 1, not 13: the script's 12 before it does not move the counter.
    Objective* second = ObjectiveList::i()->AddObjective(L"Salvage", Objective::OT_Secondary);
    second->AddDescription(L"Bring back two crates");
    second->SetState(Objective::OS_Complete);
    QvTest::TempDir dir;
    const std::string path = dir / "objectives.sav";
    ASSERT_NO_FATAL_FAILURE(WriteModuleSave(&ObjectiveList::Save, path));
    // There is no Startup between this and the restore, so Restore has to provide the list that
    // i() returns afterwards. The pointer in second is not used past this point.
    ObjectiveList::Shutdown();
    ASSERT_NO_FATAL_FAILURE(ReadModuleSave(&ObjectiveList::Restore, path));
    ObjectiveList* list = ObjectiveList::i();
    ASSERT_EQ(list->getObjectives().size(), 2u);
    EXPECT_EQ(list->GetObjective(12)->title, L"Hold the gate");
    const Objective* salvage = list->GetObjective(1);
    ASSERT_NE(salvage, nullptr);
    EXPECT_EQ(salvage->state, static_cast<uint32_t>(Objective::OS_Complete));
    EXPECT_EQ(salvage->descriptions, std::vector<std::wstring>{L"Bring back two crates"});
    // The counter came back with the list: it goes on at 2, neither repeating 1 nor jumping past
    // the script's 12.
    EXPECT_EQ(list->AddObjective(L"Return", Objective::OT_Primary)->id, 2u);
    // A script id is still kept as asked after a load, even when it equals the one the counter
    // would give next.
    EXPECT_EQ(list->AddObjective(3, L"Scout", Objective::OT_Primary)->id, 3u);
    ObjectiveList::Shutdown();
}

}  // namespace
