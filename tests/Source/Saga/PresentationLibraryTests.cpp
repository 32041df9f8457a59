// The subtitle library through the mission state over a SimKit world: the actor constants,
// subtitles whose "$" ids name their speech, location cards and messages with their done flags, the
// countdown asking the script for its time left and ending, formatted localised text (formats with
// conversions beyond or unlike their arguments print nothing of them), extra string tables with the
// ".ucs" retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Graphics/LuaSubtitle.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Runs mission-script calls through a Lua host and checks what reaches the subtitle regions, the
// sound channel, the string tables and the sensors manager. The fixture loads this table and a
// small mission script, starts the subtitle system and routes new countdown counters to it. Tests
// then call script functions by text and read back the first card of a region. The localiser, the
// subtitle system and the counter hook are shared by the whole program, so the destructor puts
// them back for the next test.
const char kPresentationTable[] =
    "filerange 61000 61099\n"
    "rangestart 61000 61020\n"
    "61000 T-%1%:%2%\n"
    "61001 Arrived\n"
    "61002 No percent here\n"
    "61003 %s has %.1f\n"
    "rangeend\n";

// Only id 7 gets an answer; another id returns nothing. The time is held in a global so that a
// test can change it between two updates of the countdown.
const char kPresentationMission[] =
    "remaining = 125.7\n"
    "function Timer_GetRemaining(id) if id == 7 then return remaining end end\n"
    "function OnInit() end\n";

class PresentationLibrary : public ::testing::Test {
protected:
    // m_tables is built from the path of m_dir, so m_dir has to stay declared before it: members
    // are initialised in declaration order, whatever this list says.
    PresentationLibrary() : m_tables("subtest", m_dir.Path())
    {
        SagaViewHooks::install();
        Localizer::Initialize();
        QvTest::WriteFile(m_dir / "mission.dat", kPresentationTable);
        EXPECT_TRUE(Localizer::TxtLoad("subtest:mission.dat"));
        Subtitle::startSystem();
        // The hook is a plain function pointer in the session, so the earlier value is kept here
        // and restored by the destructor.
        m_added = SimHooks::session().subtitleCounterAdded;
        // The lambda captures nothing, which lets it convert to that function pointer. It looks up
        // the subtitle instance at each call and so must not outlive Subtitle::endSystem().
        SimHooks::session().subtitleCounterAdded = [](SubtitleCounter* counter) {
            Subtitle::instance()->addTimeCounter(counter);
        };
        EXPECT_TRUE(host->LoadScript(scripts.write("mission.lua", kPresentationMission)));
    }
    ~PresentationLibrary() override
    {
        // Counters go first, while the subtitle system their regions belong to still exists. The
        // hook is then restored before endSystem(), and the table is unloaded before the localiser
        // shuts down.
        universe->EraseSubtitleCounters();
        Saga::Shutdown();
        SimHooks::session().subtitleCounterAdded = m_added;
        Subtitle::endSystem();
        Localizer::ResUnload("subtest:mission.dat");
        Localizer::Shutdown();
        MainUI::release();
        SagaViewHooks::uninstall();
    }
    // Evaluates a script expression by assigning it to the global r and reading that back. A
    // failed chunk is reported but does not stop the test, and r may then still hold the result of
    // an earlier call.
    double eval(const std::string& expression)
    {
        EXPECT_TRUE(host.run(("r = " + expression).c_str())) << expression;
        return host.number("r");
    }
    Subtitle_Region& region(int i) { return *Subtitle::instance()->GetRegion(i); }
    // An empty region gives "(none)", so a missing card shows up as a readable mismatch and not as
    // a null dereference.
    std::wstring shown(int i) { return region(i).CardFirst() != nullptr ? region(i).CardFirst()->text : L"(none)"; }

    SimKit::WithView view;
    SimKit::World world;
    QvTest::TempDir m_dir;
    QvTest::AliasFolder m_tables;
    SagaKit::ScriptFolder scripts;
    SagaKit::Host host;
    void (*m_added)(SubtitleCounter*) = nullptr;
};

TEST_F(PresentationLibrary, ActorConstants)
{
    const struct {
        const char* name;
        double value;
    } actors[] = {{"Actor_FleetIntel", 0}, {"Actor_AllShips3", 12}, {"Actor_LocationCard", 15},
                  {"Actor_QV1_Orimant", 24}, {"Actor_Generic1", 26}, {"Actor_Generic7", 32}};
    for (const auto& a : actors)
        EXPECT_EQ(host.number(a.name), a.value) << a.name;
}

TEST_F(PresentationLibrary, ASubtitleOfADollarIdPlaysTheSpeechItsDigitsName)
{
    ASSERT_NE(SoundManager::i(), nullptr);
    // The speech name is this prefix followed by the digits after the "$", so '$61001' asks for
    // "Data:Sound/Speech/61001".
    SoundManager::i()->SetSubtitlePath("Data:Sound/Speech/");
    const double duration = eval("Subtitle_Add(Actor_FleetIntel, '$61001', 0.5)");
    // Held by reference, so the size read further down includes patches made after this line.
    const std::vector<std::string>& made = QvTest::AnyPatchSounds::Current()->PatchesMade();
    EXPECT_NE(std::find(made.begin(), made.end(), "Data:Sound/Speech/61001"), made.end());
    EXPECT_EQ(shown(Subtitle::Region_Dialogue), L"Arrived");
    EXPECT_NE(Subtitle::instance()->speechChannel(), -1);
    // The call returns the length of the speech channel, not the 0.5 it was given. The script
    // hands back a double, so it is narrowed to compare with the channel's float.
    EXPECT_FLOAT_EQ(static_cast<float>(duration),
                    SoundManager::i()->ChannelGetLength(Subtitle::instance()->speechChannel()));
    EXPECT_EQ(eval("Subtitle_IsDone(Actor_FleetIntel)"), 0);

    const size_t patches = made.size();
    // With no speech to measure, the given duration of 2 comes back unchanged, and the speech
    // channel returns to -1.
    EXPECT_EQ(eval("Subtitle_AddSkippable(Actor_Warden, 'no speech', 2)"), 2);
    EXPECT_EQ(made.size(), patches) << "a text not beginning with '$' plays nothing";
    EXPECT_EQ(shown(Subtitle::Region_Dialogue), L"no speech");
    EXPECT_EQ(Subtitle::instance()->speechChannel(), -1);
}

TEST_F(PresentationLibrary, CardsAndMessagesInTheirRegions)
{
    struct Row {
        const char* call;
        int region;
        const char* done;
        const wchar_t* text;
    };
    // The last row passes an already formatted wide text on to the message call. Its argument 1
    // has no conversion to fill in "No percent here", so the text stays as it is.
    const Row rows[] = {
        {"LocationCard('$61001', 3)", Subtitle::Region_LocationCard, "LocationCard_IsDone()", L"Arrived"},
        {"Subtitle_Message('$61002', 3)", Subtitle::Region_Message, "Subtitle_IsMessageDone()", L"No percent here"},
        {"Subtitle_Messagew(Message_FormatFf('$61002', 1), 3)", Subtitle::Region_Message, "Subtitle_IsMessageDone()",
         L"No percent here"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // Two rows share the message region, so without this reset the card of one would still be
        // showing when the next expects its done flag to be 1.
        Subtitle::reset();
        EXPECT_EQ(eval(row.done), 1);
        ASSERT_TRUE(host.run(row.call));
        EXPECT_EQ(shown(row.region), row.text);
        EXPECT_FLOAT_EQ(region(row.region).CardFirst()->duration, 3.0f);
        EXPECT_EQ(eval(row.done), 0);
    }
}

TEST_F(PresentationLibrary, TheCountdownAsksTheScriptAndEnds)
{
    ASSERT_TRUE(host.run("Subtitle_TimeCounter(7, 61000)"));
    Subtitle_Region& countdown = region(Subtitle::Region_Countdown);
    ASSERT_NE(countdown.updater, nullptr);
    // The updater is called by hand, so the test needs no running clock. 125.7 seconds lose their
    // fraction and become 2 minutes and 5 seconds, with the seconds padded to two digits.
    countdown.updater->update(&countdown);
    EXPECT_EQ(shown(Subtitle::Region_Countdown), L"T-2:05");
    // 59.9 tells dropping the fraction from rounding it: rounding would give 60 seconds and show
    // T-1:00.
    ASSERT_TRUE(host.run("remaining = 59.9"));
    countdown.updater->update(&countdown);
    EXPECT_EQ(shown(Subtitle::Region_Countdown), L"T-0:59");
    ASSERT_TRUE(host.run("Timer_GetRemaining = nil"));
    countdown.updater->update(&countdown);
    EXPECT_EQ(shown(Subtitle::Region_Countdown), L"T-0:59") << "a failing script leaves the last text";

    // Ending clears the updater as well as the cards; an updater left behind could write the text
    // again.
    ASSERT_TRUE(host.run("Subtitle_TimeCounterEnd()"));
    EXPECT_TRUE(countdown.cards.empty());
    EXPECT_EQ(countdown.updater, nullptr);
}

TEST_F(PresentationLibrary, ARestoredCounterIsAttachedAgain)
{
    SubtitleCounter* counter = new SubtitleCounter(7, 61000);
    // No script call creates this counter; after postRestore() the region must have an updater,
    // just as after Subtitle_TimeCounter.
    counter->postRestore(nullptr);
    Subtitle_Region& countdown = region(Subtitle::Region_Countdown);
    ASSERT_NE(countdown.updater, nullptr);
    countdown.updater->update(&countdown);
    EXPECT_EQ(shown(Subtitle::Region_Countdown), L"T-2:05");
    // The region still has its updater after the counter is deleted, so the updater has to notice
    // the loss and keep the last text.
    delete counter;
    countdown.updater->update(&countdown);
    EXPECT_EQ(shown(Subtitle::Region_Countdown), L"T-2:05") << "a counter that has gone is not read";
}

TEST_F(PresentationLibrary, FormatsFillOnlyTheArgumentsTheyAreGiven)
{
    using luasubtitle::FormatArg;
    // The fields are the kind, the narrow text, the wide text and the number, in that order; the
    // kind decides which one is used.
    const FormatArg text{FormatArg::Narrow, "Ship"};
    const FormatArg wide{FormatArg::Wide, nullptr, L"Wide"};
    const FormatArg number{FormatArg::Number, nullptr, nullptr, 2.5};
    struct Case {
        const wchar_t* format;
        std::vector<FormatArg> args;
        const wchar_t* result;
    };
    // An index in brackets counts from zero, so "%[1]f" takes the second argument. "%d" cuts 2.5
    // to 2. A conversion with a missing or unlike argument prints nothing, but the text around it
    // stays, hence the two spaces after "Ship". An index that is not a number leaves the whole
    // conversion as plain text.
    const Case cases[] = {
        {L"no conversions", {number}, L"no conversions"},
        {L"%s has %.1f", {text, number}, L"Ship has 2.5"},
        {L"%[1]f then %[0]s", {text, number}, L"2.500000 then Ship"},
        {L"%S!", {wide}, L"Wide!"},
        {L"100%% of %d", {number}, L"100% of 2"},
        {L"%s %s %s", {text}, L"Ship  "},
        {L"%[5]s.", {text}, L"."},
        {L"%s", {number}, L""},
        {L"%f", {text}, L""},
        {L"%n%p%q", {number}, L""},
        {L"%s", {FormatArg{FormatArg::Narrow, "$61001"}}, L"Arrived"},
        {L"cut %", {number}, L"cut "},
        {L"%[x]s", {text}, L"%[x]s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(luasubtitle::FormatLocalised(c.format, c.args.data(), static_cast<uint32_t>(c.args.size())),
                  c.result);
    EXPECT_EQ(std::wstring(luasubtitle::Message_FormatFf("$61002", 4.0f)), L"No percent here");
    // 1.25 is exact in binary and lies halfway between 1.2 and 1.3; the tie goes to the even
    // digit.
    EXPECT_EQ(std::wstring(luasubtitle::Message_FormatFsf("$61003", "Carrier", 1.25f)), L"Carrier has 1.2");
    // The first number meets "%s" and is dropped, which leaves the space before "has".
    EXPECT_EQ(std::wstring(luasubtitle::Message_FormatFff("$61003", 1.0f, 2.0f)), L" has 2.0");
}

TEST_F(PresentationLibrary, AddDictionaryRetriesDatAsUcs)
{
    // A UCS table: the byte-order mark FF FE, then the text as UTF-16 little-endian.
    const auto ucsOf = [](const std::string& text) {
        std::string bytes = "\xFF\xFE";
        for (const char c : text) {
            bytes += c;
            // The zero high byte makes each character a two-byte unit, so 'E' becomes 45 00. This
            // holds for ASCII text only.
            bytes += '\0';
        }
        return bytes;
    };
    const std::string ucs = ucsOf("62000 Extra\r\n62001 More");
    QvTest::WriteFile(m_dir / "extra.ucs", ucs);
    QvTest::WriteFile(m_dir / "plain.txt", "filerange 63000 63009\nrangestart 63000 63001\n63000 Plain\nrangeend\n");
    struct Case {
        const char* file;
        double result;
    };
    // No extra.dat is written, so its success can only come from extra.ucs. missing.dat has
    // neither file, and missing.txt fails as well.
    const Case cases[] = {
        {"subtest:plain.txt", 1},
        {"subtest:extra.dat", 1},
        {"subtest:missing.dat", 0},
        {"subtest:missing.txt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eval(std::string("Locale_AddDictionary('") + c.file + "')"), c.result) << c.file;
    EXPECT_EQ(Localizer::GetString(62000), L"Extra");
    Localizer::ResUnload("subtest:plain.txt");
    // The table is unloaded under the name of the file that was found, not the ".dat" name the
    // script asked for.
    Localizer::ResUnload("subtest:extra.ucs");
}

// The sensors key (the manager's toggle) does nothing while a script holds the view open.
TEST_F(PresentationLibrary, SensorsToggleHoldsThePlayersKeyUntilOff)
{
    SensorsManager* sensors = MainUI::i()->getSensorsManager();
    ASSERT_NE(sensors, nullptr);
    EXPECT_EQ(eval("Sensors_ManagerIsUp()"), 0);
    ASSERT_TRUE(host.run("Sensors_Toggle(1)"));
    EXPECT_EQ(eval("Sensors_ManagerIsUp()"), 1);
    // The state is recorded and compared with itself, so the test does not depend on which state
    // value means open.
    const int32_t open = sensors->getState();
    sensors->toggle();
    EXPECT_EQ(sensors->getState(), open) << "the player's key does nothing";
    // Switching the view off also gives the key back, without a separate Sensors_EnableToggle(1).
    ASSERT_TRUE(host.run("Sensors_Toggle(0)"));
    EXPECT_TRUE(sensors->isToggleAllowed());
    ASSERT_TRUE(host.run("Sensors_EnableToggle(0)"));
    EXPECT_FALSE(sensors->isToggleAllowed());
    ASSERT_TRUE(host.run("Sensors_EnableToggle(1) Sensors_FlashWorldPlane(1)"));
    EXPECT_TRUE(sensors->isToggleAllowed());
    EXPECT_TRUE(sensors->isWorldplaneFlash());
}

}  // namespace
