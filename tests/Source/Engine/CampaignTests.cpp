// The campaign catalogue over campaign files written by each test (order, names, defaults, the
// lookups by name, type and level, files that do not load), and the campaign runtime over a
// campaign opened from such files: the state folder alias, the progress kept in the profile, the
// mission records, the steps of a mission, the telemetry events, and the runtime saved with a game
// and restored in a fresh runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// Drives the campaign catalogue and the campaign runtime against Lua files that each test writes
// into temporary folders. A test writes its files, calls Catalogue() to build the list anew, opens
// a campaign with SetCampaign and then steps the runtime by hand through ResumeCampaign, PreLoad,
// PostLoad and PostLevel. The fixture swaps the start, load and telemetry hooks for static
// recorders, so a request to start a mission shows up as a count instead of a running game.
// Progress is checked from outside, by reading the current profile's fields. The catalogue, the
// runtime, the profile manager and the recorders are shared by the tests, so what a test changes
// there has to be cleared or put back.
constexpr const char* kRules = "SinglePlayer";
constexpr const char* kRulesText =
    "SinglePlayer = 1\nGameSetupOptions = { resstart = { default = 0, choices = { \"Off\", \"0\", \"On\", \"1\" } } }\n";

// Campaign files in the data folder, the rules they name, a player folder and a profile.
class CampaignFiles : public ::testing::Test {
protected:
    CampaignFiles() : rules(kRulesText, kRules), player("player", playerDir.Path()), profile(L"Tester")
    {
        // The manager is handed the address of a member, so the destructor has to take it back
        // before the profile is destroyed.
        PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
        // The recorders are static and outlive the fixture. Without clearing them a test would
        // also see the events, starts and loads of the test before it.
        s_events.clear();
        SimHooks::session().raiseTelemetry = &Raise;
        Campaign::s_requestStart = &Start;
        Campaign::s_requestLoad = &Load;
        s_starts = 0;
        s_loads.clear();
    }
    // The body runs before the members are destroyed, so the catalogue is shut down and the hooks
    // and the profile pointer are reset while the folders and the profile still exist.
    ~CampaignFiles() override
    {
        CampaignMan::Shutdown();
        SimHooks::session().raiseTelemetry = nullptr;
        Campaign::s_requestStart = s_appStart;
        Campaign::s_requestLoad = s_appLoad;
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    }

    void WriteCampaign(const std::string& file, const std::string& text) const
    {
        rules.Write("LevelData/Campaign/" + file, text);
    }
    // Write the campaign files before calling this. The shutdown comes first so that the entries
    // reflect the files of the running test and not a catalogue left by an earlier one.
    static CampaignMan& Catalogue()
    {
        CampaignMan::Shutdown();
        CampaignMan::Initialize();
        return *CampaignMan::Instance();
    }
    // Names come in catalogue order, so comparing the whole vector checks the sorting as well as
    // which files were accepted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        CampaignMan* man = CampaignMan::Instance();
        for (unsigned long i = 0; i < man->GetNumCampaigns(); ++i)
            out.push_back(man->GetCampaignEntry(i)->name);
        return out;
    }
    // The profile's number at `campaign`.`key`; -1 when missing.
    double Progress(const char* campaign, const char* key)
    {
        LuaConfig& fields = profile.GetFields();
        // The type is tested first so that a profile without a table for this campaign gives the
        // missing value and nothing is pushed.
        if (fields.GetType(campaign) != LuaConfig::LT_Table)
            return -1;
        fields.PushTable(campaign);
        // GetNumber's result is not looked at. A missing key leaves this preset value in place,
        // which works because the progress numbers checked here are never negative.
        double value = -1;
        fields.GetNumber(key, value);
        // Undoes the push, so that the next lookup starts from the top of the profile's fields
        // again. Each helper here has to leave them as it found them.
        fields.PopTable();
        return value;
    }
    void SetProgress(const char* campaign, const char* key, double value)
    {
        LuaConfig& fields = profile.GetFields();
        fields.PushTableEx(campaign);
        fields.SetNumber(key, value);
        fields.PopTable();
    }
    std::string ProgressText(const char* campaign, const char* key)
    {
        LuaConfig& fields = profile.GetFields();
        if (fields.GetType(campaign) != LuaConfig::LT_Table)
            return "<none>";
        fields.PushTable(campaign);
        // A marker instead of an empty string, because an empty value has a meaning of its own:
        // the tests expect "mostrecentsave" to be present and empty after a progress write.
        std::string value = "<none>";
        fields.GetString(key, value);
        fields.PopTable();
        return value;
    }
    static std::vector<std::string> EventNames()
    {
        std::vector<std::string> out;
        for (const auto& event : s_events)
            out.push_back(event.first);
        return out;
    }

    // Stands in for the session's telemetry hook. Text fields keep their text, while others are
    // stored as "#" and the number of their kind, so a field of kind 4 becomes "#4". That lets a
    // test check the type of a duration whose value differs from run to run. If a key came twice,
    // the later field would win.
    static void Raise(const char* name, const std::vector<StatTelemetryField>& fields)
    {
        std::map<std::string, std::string> values;
        for (const StatTelemetryField& field : fields)
            values[field.key] = field.kind == StatTelemetryField::Text ? field.text : "#" + std::to_string(field.kind);
        s_events.emplace_back(name, values);
    }
    // Only counts the request. No level is loaded, so a test that wants the mission's next phases
    // calls them itself.
    static void Start() { ++s_starts; }
    static void Load(const std::string& path) { s_loads.push_back(path); }

    // One pair per event, in the order raised: the event's name, then its fields by key.
    static std::vector<std::pair<std::string, std::map<std::string, std::string>>> s_events;
    // Holds the hook that was installed before a fixture replaced it. The destructor puts this one
    // back, so later tests in the program do not call into this class.
    static inline void (*s_appStart)() = Campaign::s_requestStart;
    static inline void (*s_appLoad)(const std::string&) = Campaign::s_requestLoad;
    static int s_starts;
    static std::vector<std::string> s_loads;

    QvTest::RulesFixture rules;
    // Members are constructed in the order declared, so the folder must stay above the alias that
    // takes its path, and it is also removed after that alias.
    QvTest::TempDir playerDir;
    QvTest::AliasFolder player;
    PlayerProfile profile;
};

std::vector<std::pair<std::string, std::map<std::string, std::string>>> CampaignFiles::s_events;
int CampaignFiles::s_starts = 0;
std::vector<std::string> CampaignFiles::s_loads;

TEST_F(CampaignFiles, NoFilesGiveAnEmptyCatalogue)
{
    CampaignMan& man = Catalogue();
    EXPECT_EQ(man.GetNumCampaigns(), 0u);
    EXPECT_EQ(man.GetTypedIndex(0), -1);
    EXPECT_EQ(man.GetCampaignIndex("demo"), -1);
    // With no campaigns, index 0 is already past the end. Such an index gives null, while the
    // lookups that return an index answer -1.
    EXPECT_EQ(man.GetCampaignEntry(0), nullptr);
    EXPECT_EQ(man.LocateLevel("m01", -1), -1);
}

TEST_F(CampaignFiles, EntriesSortByKeyThenNameBytewise)
{
    WriteCampaign("zeta.campaign", "contentSort = 0.5\n");
    WriteCampaign("beta.campaign", "contentSort = 2\n");
    // An empty file is still a campaign. Its name is the file's name in lower case without the
    // extension, and its key is the default 1.0, which ties it with alpha and leaves the order to
    // the names.
    WriteCampaign("Abc.campaign", "");
    WriteCampaign("alpha.campaign", "contentSort = 1.0\n");
    WriteCampaign("named.campaign", "contentName = \"Bravo\"\ncontentSort = 2\n");
    CampaignMan& man = Catalogue();
    // zeta 0.5; abc and alpha 1.0 (missing is 1.0) by name; beta and bravo 2 by name.
    EXPECT_EQ(Names(), (std::vector<std::string>{"zeta", "abc", "alpha", "beta", "bravo"}));
    EXPECT_EQ(man.GetCampaignIndex("abc"), 1);
    EXPECT_EQ(man.GetCampaignIndex("Abc"), -1) << "names compare exactly";
    EXPECT_EQ(man.GetCampaignIndex("named"), -1) << "the content name replaces the file's";
}

TEST_F(CampaignFiles, HeaderKeysAndTheirDefaults)
{
    // The four backslashes are two in the Lua text and one in the Lua string, so the level is
    // Sub\M02.Level. The catalogue keeps it as sub\m02, in lower case and without the extension
    // but with its folder.
    WriteCampaign("plain.campaign", "Mission = { { level = \"M01.level\" }, { level = \"Sub\\\\M02.Level\" } }\n");
    WriteCampaign("full.campaign", "contentType = 0\ncontentOrdered = nil\ncontentRules = \"Other\"\n"
                              "contentChooseText = \"Choose\"\ncontentThumbName = \"Thumb\"\ncontentSort = 3\n");
    CampaignMan& man = Catalogue();
    // An unknown name gives -1, which the cast turns into the largest unsigned long, an index far
    // past the end. The null check below is there to stop the test before such an entry is used.
    const CampaignEntry* plain = man.GetCampaignEntry(static_cast<unsigned long>(man.GetCampaignIndex("plain")));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->contentType, 2);
    EXPECT_TRUE(plain->ordered);
    EXPECT_EQ(plain->rules, "SinglePlayer");
    EXPECT_FLOAT_EQ(plain->sortKey, 1.0f);
    EXPECT_TRUE(plain->chooseText.empty());
    EXPECT_EQ(plain->missions, (std::vector<std::string>{"m01", "sub\\m02"}));
    std::string thumb = plain->thumbPath;
    // Folded to lower case so that the comparison covers the alias, the folder and the file name
    // but not the case of the letters.
    std::transform(thumb.begin(), thumb.end(), thumb.begin(), ::tolower);
    EXPECT_EQ(thumb, "data:leveldata\\campaign\\plain.dds");

    const CampaignEntry* full = man.GetCampaignEntry(static_cast<unsigned long>(man.GetCampaignIndex("full")));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->contentType, 0);
    EXPECT_EQ(full->rules, "Other");
    EXPECT_EQ(full->chooseText, L"Choose");
    EXPECT_EQ(full->thumbName, L"Thumb");
    EXPECT_TRUE(full->missions.empty()) << "no Mission table";
    // The two campaigns have types 2 and 0. Type 0 finds the second one, and type 1, which neither
    // has, gives -1.
    EXPECT_EQ(man.GetTypedIndex(0), man.GetCampaignIndex("full"));
    EXPECT_EQ(man.GetTypedIndex(1), -1);
}

TEST_F(CampaignFiles, LevelsAreFoundWithoutExtensionInAnyCase)
{
    WriteCampaign("tut.campaign", "contentType = 1\ncontentSort = 0\nMission = { { level = \"M01.level\" } }\n");
    WriteCampaign("main.campaign", "contentType = 0\ncontentSort = 9\nMission = { { level = \"M01.level\" } }\n");
    WriteCampaign("extra.campaign", "contentType = 3\nMission = { { level = \"X1.level\" } }\n");
    CampaignMan& man = Catalogue();
    const int tut = man.GetCampaignIndex("tut");
    const int main = man.GetCampaignIndex("main");
    // This order gives the case of type -1 its meaning. Both campaigns hold M01 and main is
    // expected although tut comes earlier, so a search that took the first match in catalogue
    // order would fail.
    ASSERT_LT(tut, main) << "the tutorial sorts first";
    struct Case {
        const char* level;
        int type;
        int expected;
    };
    // Type -1 stands for any type. The level must come without its extension: "M01" is found in
    // either case, but "m01.level" is not shortened and gives -1. "x1" exists only in a campaign
    // of type 3, so asking for type 2 gives -1 too.
    const Case cases[] = {
        {"M01", 0, main},   {"m01", 1, tut},  {"m01.level", 0, -1}, {"M01", -1, main},
        {"x1", -1, man.GetCampaignIndex("extra")}, {"x1", 2, -1}, {"m02", -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(man.LocateLevel(c.level, c.type), c.expected) << c.level << " type " << c.type;
}

TEST_F(CampaignFiles, FilesThatDoNotLoadAreLeftOutAndOddMissionsGiveEmptyNames)
{
    // The doubled equals sign is a Lua syntax error, so this file cannot run and gets no entry.
    // The other two files are valid Lua with unexpected contents, and both stay in the list.
    WriteCampaign("broken.campaign", "contentType = = 0\n");
    WriteCampaign("oddmissions.campaign", "Mission = { 5, { level = \"A.level\" }, { directory = \"x\" } }\n");
    WriteCampaign("notatable.campaign", "Mission = 7\n");
    // Must exist before the catalogue is built, or the reports made while the files load would not
    // be counted.
    SimKit::Diagnostics diagnostics;
    CampaignMan& man = Catalogue();
    EXPECT_EQ(Names(), (std::vector<std::string>{"notatable", "oddmissions"}));
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
    // A number and a table without a level each keep their place as an empty name. The real level
    // therefore stays second, and positions in this list still match those in the Mission table.
    EXPECT_EQ(man.GetCampaignEntry(1)->missions, (std::vector<std::string>{"", "a", ""}));
    EXPECT_TRUE(man.GetCampaignEntry(0)->missions.empty());
}

TEST_F(CampaignFiles, ChoosingACampaignOpensItAndAnEmptyNameOnlyCloses)
{
    WriteCampaign("demo.campaign", "Mission = { { level = \"M01.level\", directory = \"M01\" } }\n");
    CampaignMan& man = Catalogue();
    ASSERT_TRUE(man.SetCampaign("demo"));
    Campaign* runtime = Campaign::Instance();
    EXPECT_TRUE(runtime->IsOpen());
    EXPECT_EQ(runtime->m_campaignName, "demo");
    ASSERT_NE(GameSettings::Instance(), nullptr);
    EXPECT_EQ(MD5Compare(GameSettings::Instance()->getGameRules(), rules.Rules()), 0) << "the campaign's rules";
    // Choosing the empty name succeeds although it opens nothing. The open campaign is closed, and
    // the check below shows that a further close has nothing to do and returns false.
    ASSERT_TRUE(man.SetCampaign(""));
    EXPECT_FALSE(runtime->IsOpen());
    EXPECT_FALSE(runtime->CloseCampaign()) << "nothing left open";
}

// Fatal reports end the choice, never the program: no campaign is left open.
TEST_F(CampaignFiles, AChoiceThatCannotBeMadeLeavesNoCampaign)
{
    // The fixture writes rules only under the name in kRules, so "Nowhere" cannot be found. The
    // second case, "absent", has no campaign file at all.
    WriteCampaign("norules.campaign", "contentRules = \"Nowhere\"\n");
    CampaignMan& man = Catalogue();
    struct Case {
        const char* name;
        const char* report;
    };
    const Case cases[] = {
        {"norules", "Rules for Campaign missing: Nowhere"},
        {"absent", "could not load campaign file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimKit::Diagnostics diagnostics;
        // Has to be alive while SetCampaign runs, since the failure is reported as fatal and the
        // test is meant to carry on after it.
        const QvTest::FatalReportsExpected reported;
        // The result is true even though no campaign was opened, so it does not tell success from
        // failure. IsOpen does.
        EXPECT_TRUE(man.SetCampaign(c.name));
        EXPECT_TRUE(diagnostics.contains(c.report));
        EXPECT_FALSE(Campaign::Instance()->IsOpen());
    }
}

// A three-mission campaign whose first entry is a step without a level.
constexpr const char* kThree =
    "order = \"\"\n"
    "Mission = {\n"
    "  { preload = function() order = order .. \"s\" end },\n"
    "  { level = \"M01.level\", directory = \"M01\", displayName = \"First\", loadingScreenTitle = \"Title one\",\n"
    "    preload = function() order = order .. \"1\" end,\n"
    "    postlevel = function(won) if won then order = order .. \"W\" else order = order .. \"L\" end end },\n"
    "  { level = \"M02.level\", directory = \"M02\", usepersist = \"x.lua\", usedefaultpersist = 1 },\n"
    "  { level = \"M03.level\", directory = \"M03\" },\n"
    "}\n";

// Reads a string from the open campaign's own Lua state. Mainly used for "order", to which the
// functions in kThree append one letter each, so its value is a trace of which ran and in what
// sequence. A missing global gives an empty string.
std::string Global(const char* name)
{
    std::string value;
    Campaign::Instance()->GetState()->GetString(name, value);
    return value;
}

TEST_F(CampaignFiles, OpeningMakesTheStateFolderAndReadsTheProgress)
{
    WriteCampaign("three.campaign", kThree);
    CampaignMan& man = Catalogue();
    // A profile that never reached a mission: the old fleet files go.
    QvTest::WriteFile(playerDir / "Campaign/three/persist2.lua", "PersistantData = {}\n");
    // Lies beside the fleet file but is not one. It has to survive the opening, which shows that
    // the folder is not simply emptied.
    QvTest::WriteFile(playerDir / "Campaign/three/other.lua", "x = 1\n");
    ASSERT_TRUE(man.SetCampaign("three"));
    EXPECT_FALSE(QvTest::Exists(playerDir / "Campaign/three/persist2.lua"));
    EXPECT_TRUE(FilePath::FileExists("campaign:other.lua")) << "the alias points at the state folder";
    // Opening also writes to the profile: one that held nothing for this campaign now has the
    // runtime's current difficulty.
    EXPECT_EQ(ProgressText("three", "difficulty"), Campaign::Instance()->m_difficultyName);

    // With a mission reached the files stay.
    SetProgress("three", "maxmission", 2);
    // Written again because the first opening removed it. Only the reached mission in the profile
    // differs from the first time.
    QvTest::WriteFile(playerDir / "Campaign/three/persist2.lua", "PersistantData = {}\n");
    ASSERT_TRUE(man.SetCampaign("three"));
    EXPECT_TRUE(QvTest::Exists(playerDir / "Campaign/three/persist2.lua"));
}

TEST_F(CampaignFiles, MissionRecordsAndLookups)
{
    WriteCampaign("three.campaign", kThree);
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    Campaign* c = Campaign::Instance();
    // The step without a level counts as a mission. Indices start at 1, so the step is 1, M01 is
    // 2, M02 is 3 and M03 is 4.
    EXPECT_EQ(c->getNumLevels(), 4);
    EXPECT_EQ(c->GetLevelIndexFromName("m03"), 4);
    // This lookup takes the name without its extension, whereas IsLevelInCampaign below takes the
    // file name with it, in any case.
    EXPECT_EQ(c->GetLevelIndexFromName("M03.level"), -1);
    // Three answers are possible: 1 when the mission at that index has this level, 0 when it has
    // another, and -1 when the index is outside the table, as 5 is with four missions.
    EXPECT_EQ(c->IsLevelInCampaign("m02.LEVEL", 3), 1);
    EXPECT_EQ(c->IsLevelInCampaign("m02.level", 2), 0);
    EXPECT_EQ(c->IsLevelInCampaign("m02.level", 5), -1);
    const auto record = c->GetLevel(3);
    EXPECT_EQ(record->directory, "M02");
    EXPECT_EQ(record->displayName, L"M02") << "the directory stands in for a missing name";
    EXPECT_EQ(record->usePersist, "x.lua");
    EXPECT_TRUE(record->useDefaultPersist);
    // A mission without a function holds kNone. One that has it holds a number of 0 or more, as
    // the record of M01 shows further down.
    EXPECT_EQ(record->preload, Campaign::Level::kNone);
    const auto first = c->GetLevel(2);
    EXPECT_EQ(first->displayName, L"First");
    EXPECT_EQ(first->loadingScreenTitle, L"Title one");
    EXPECT_GE(first->preload, 0);

    // Choosing a level by name moves the current mission and writes it to the profile at once,
    // here as index 4 for both the current and the highest mission.
    c->setLevelName("m03");
    EXPECT_EQ(Progress("three", "scenario"), 4);
    EXPECT_EQ(Progress("three", "maxmission"), 4);
    c->setLevelDifficulty("hard");
    EXPECT_EQ(c->getDifficultyID(), 3);
    EXPECT_EQ(ProgressText("three", "difficulty"), "hard");
}

TEST_F(CampaignFiles, DifficultyNamesHaveTheirIds)
{
    const struct {
        const char* name;
        int id;
    } cases[] = {{"easy", 1}, {"normal", 2}, {"hard", 3}, {"Hard", 0}, {"", 0}};
    // Names are matched exactly, so "Hard" is as unknown as the empty name and gives 0.
    for (const auto& c : cases) {
        Campaign::Instance()->m_difficultyName = c.name;
        EXPECT_EQ(Campaign::Instance()->getDifficultyID(), c.id) << c.name;
    }
    // The runtime is shared with the other tests and the fixture does not reset this name, so a
    // known one is left behind in place of the empty string.
    Campaign::Instance()->m_difficultyName = "normal";
}

TEST_F(CampaignFiles, PreLoadRunsTheStepsWithoutALevelFirst)
{
    WriteCampaign("three.campaign", kThree);
    // A mission's level file lies in a folder named after the campaign and then the mission's
    // directory. Its three players become the slots checked at the end.
    rules.Write("LevelData/Campaign/three/M01/M01.level",
                "levelDesc = \"First\"\nmaxPlayers = 3\nplayer = {}\n"
                "player[0] = { id = 0, name = \"\", resources = 1000, raceName = \"\" }\n"
                "player[1] = { id = 1, name = \"\", resources = 1000, raceName = \"\" }\n"
                "player[2] = { id = 2, name = \"\", resources = 1000, raceName = \"\" }\n"
                "function DetermChunk() end\nfunction NonDetermChunk() end\n");
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    Campaign* c = Campaign::Instance();
    // Index 1 is the step without a level. PreLoad runs its function, moves on to index 2 and runs
    // the function of M01 there, which gives "s1" and leaves the second mission current.
    c->setLevelIndex(1);
    c->ResumeCampaign();
    EXPECT_EQ(s_starts, 1);
    c->PreLoad();
    EXPECT_EQ(Global("order"), "s1");
    EXPECT_EQ(c->getCurrentLevel(), 2);
    EXPECT_EQ(c->GetCurrentLevel().level, "M01.level");
    EXPECT_EQ(Progress("three", "started"), 1);
    // The game to start: the mission's level and rule file, the human in slot 0, computers after.
    GameSettings* settings = GameSettings::Instance();
    ASSERT_GE(settings->getMaxPlayers(), 3u);
    std::string script = settings->getScriptFile();
    std::transform(script.begin(), script.end(), script.begin(), ::tolower);
    EXPECT_EQ(script, "data:\\leveldata\\campaign\\three\\m01\\m01.lua");
    EXPECT_EQ(settings->GetGPInfoFromPlayerID(0)->slotType, 0);
    // Slot 0 is the human, so the computers start at 1. Each is named and teamed by its number,
    // for example "CPU2" on team 2. The name is built from a single digit, so this check holds for
    // at most ten slots.
    for (uint32_t i = 1; i < settings->getMaxPlayers(); ++i) {
        const GamePlayerInfo* slot = settings->GetGPInfoFromPlayerID(i);
        EXPECT_EQ(slot->slotType, 1);
        EXPECT_EQ(slot->GetName(), u"CPU" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        EXPECT_EQ(slot->team, static_cast<int32_t>(i));
    }
    EXPECT_EQ(settings->getSetting("resstart", "x"), "0");
}

TEST_F(CampaignFiles, AWonMissionAdvancesAndTheLastWinFinishes)
{
    WriteCampaign("three.campaign", kThree);
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    Campaign* c = Campaign::Instance();
    c->setLevelIndex(2);
    c->ResumeCampaign();
    // PostLevel returns true only when the last mission has been won. Here it passes the loss to
    // the mission's own function, which appends "L", and the index stays at 2.
    EXPECT_FALSE(c->PostLevel(false));
    EXPECT_EQ(Global("order"), "L");
    EXPECT_EQ(c->getCurrentLevel(), 2) << "a lost mission stays";
    EXPECT_FALSE(c->PostLevel(true));
    EXPECT_EQ(Global("order"), "LW");
    EXPECT_EQ(c->getCurrentLevel(), 3);
    EXPECT_TRUE(profile.GetMissionComplete("three", 2));
    EXPECT_EQ(Progress("three", "scenario"), 3);
    EXPECT_EQ(Progress("three", "maxmission"), 3);

    // From index 3, a win on M02 leads to 4. A win on M03 then has nowhere to go, so the call
    // returns true and the stored index stays at 4 instead of becoming 5.
    c->ResumeCampaign();
    EXPECT_FALSE(c->PostLevel(true));
    c->ResumeCampaign();
    EXPECT_TRUE(c->PostLevel(true)) << "past the last mission";
    EXPECT_EQ(Progress("three", "scenario"), 4) << "the count, never beyond";
    EXPECT_EQ(Progress("three", "maxmission"), 4);
    EXPECT_EQ(ProgressText("three", "mostrecentsave"), "");
}

TEST_F(CampaignFiles, AnIndexBeyondTheTableRestartsAtTheFirstMission)
{
    WriteCampaign("three.campaign", kThree);
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    // Written after the campaign was opened, so the index has to be read from the profile when the
    // campaign resumes. The table ends at 4, so 9 is out of range.
    SetProgress("three", "scenario", 9);
    SetProgress("three", "maxmission", 9);
    Campaign* c = Campaign::Instance();
    c->ResumeCampaign();
    EXPECT_EQ(c->getCurrentLevel(), 1);
    EXPECT_EQ(Progress("three", "scenario"), 1);
    EXPECT_EQ(Progress("three", "maxmission"), 1) << "repaired";
}

TEST_F(CampaignFiles, AMostRecentSaveIsLoadedInsteadOfAMission)
{
    WriteCampaign("three.campaign", kThree);
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    profile.GetFields().PushTableEx("three");
    profile.GetFields().SetString("mostrecentsave", "Campaign:quick.sav");
    profile.GetFields().PopTable();
    Campaign::Instance()->ResumeCampaign();
    // The stored path reaches the load hook unchanged, and no mission start is requested along
    // with it.
    EXPECT_EQ(s_loads, std::vector<std::string>{"Campaign:quick.sav"});
    EXPECT_EQ(s_starts, 0);
    Campaign::Instance()->SaveToProfile();
    EXPECT_EQ(ProgressText("three", "mostrecentsave"), "") << "every progress write empties it";
}

TEST_F(CampaignFiles, TheFiveTelemetryEvents)
{
    WriteCampaign("three.campaign", kThree);
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    Campaign* c = Campaign::Instance();
    c->setLevelIndex(2);
    c->ResumeCampaign();
    c->PostLevel(true);
    c->PreExit();
    // These four come from resuming, winning and leaving the mission. The fifth, the restore
    // event, is raised by GameRestore further down.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"campaign_level_start", "campaign_level_end",
                                                      "campaign_level_exit", "campaign_last_rule"}));
    const auto& end = s_events[1].second;
    EXPECT_EQ(end.at("campaign_name"), "three");
    // The event names the mission that just ended, although the win has already moved the campaign
    // on to M02.
    EXPECT_EQ(end.at("campaign_level"), "M01.level");
    EXPECT_EQ(end.at("campaign_win_lose"), "Win");
    EXPECT_EQ(end.at("campaign_duration"), "#4") << "a long";
    EXPECT_EQ(s_events[3].second.count("campaign_last_rule_duration"), 1u);

    // Saved with a game and restored into a fresh runtime.
    SaveGameData out(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    out.beginSaving(SaveType_Full);
    ASSERT_TRUE(Campaign::GameSave(&out, SaveType_Full));
    out.endSaving();
    const std::string path = playerDir / "campaign.sav";
    ASSERT_TRUE(out.writeToDisk(path.c_str(), false, L"Mission two", true));
    // Leaves an empty runtime, so the name and the mission checked below can only come from the
    // saved game.
    Campaign::Shutdown();
    Campaign::Initialize();
    // Removed so that the last check proves something: "campaign:" can only resolve again if the
    // restore sets the alias up.
    FilePath::RemoveAlias("campaign", "campaignstate");
    // The same file as the one just written, now reached through the player alias that the fixture
    // points at playerDir.
    SaveGameData in("player:campaign.sav", SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(in.checkReadable()) << in.refusal();
    // Static because the lambda below is stored in a plain function pointer and so cannot capture
    // a local variable. It is set to 0 separately, since a static keeps its value if the test is
    // repeated.
    static int s_reloads = 0;
    s_reloads = 0;
    void (*reload)() = Campaign::s_reloadLocalization;
    Campaign::s_reloadLocalization = [] { ++s_reloads; };
    ASSERT_TRUE(Campaign::GameRestore(&in));
    Campaign::s_reloadLocalization = reload;
    EXPECT_EQ(s_reloads, 1) << "the restored mission's texts are loaded again";
    EXPECT_EQ(c->m_campaignName, "three");
    EXPECT_EQ(c->getCurrentLevel(), 3);
    EXPECT_EQ(c->GetCurrentLevel().level, "M02.level");
    EXPECT_EQ(EventNames().back(), "campaign_level_restore");
    QvTest::WriteFile(playerDir / "Campaign/three/seen.lua", "x = 1\n");
    EXPECT_TRUE(FilePath::FileExists("campaign:seen.lua")) << "the restored game has its state folder";
}

// The mission's team colours after the level has loaded: each known player's entry replaces its
// colours (the trail taking the team colour unless it gives three numbers); other keys are skipped.
TEST_F(CampaignFiles, AMissionsTeamColoursReplaceThePlayersColours)
{
    WriteCampaign("three.campaign", kThree);
    rules.Write("LevelData/Campaign/three/M01/teamcolour.lua",
                "teamcolours = { [0] = { { 1, 0, 0 }, { 0, 1, 0 }, \"badge.tga\" },\n"
                "  [1] = { { 0, 0, 1 }, { 1, 1, 1 }, \"\", { 0.5, 0.25, 0 } },\n"
                "  [7] = { { 1, 1, 1 }, { 1, 1, 1 } }, x = 3 }\n");
    // Two players only, so the file's key 7 belongs to nobody and "x" is no player number. Both
    // have to be passed over without disturbing entries 0 and 1.
    SimKit::World world(2, GameSettings::RF_CAMPAIGN);
    TeamColourRegistry::Shutdown();
    ASSERT_TRUE(TeamColourRegistry::Startup());
    for (uint32_t i = 0; i < 2; ++i) {
        TeamColour colour(-1);
        // Each player starts with a badge of a known name, so that a badge left alone can be told
        // from one that was replaced.
        colour.setBadgeTexture("kept.tga");
        universe->getPlayer(i)->m_teamColourHandle = TeamColourRegistry::Instance()->AddTeamColour(colour);
    }
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    // Index 2 is M01, the mission whose directory holds the teamcolour.lua written above.
    Campaign::Instance()->setLevelIndex(2);
    Campaign::Instance()->ResumeCampaign();
    Campaign::Instance()->PostLoad();
    const TeamColourRegistry& registry = *TeamColourRegistry::Instance();
    const TeamColour& first = registry.GetTeamColour(universe->getPlayer(0)->m_teamColourHandle);
    // The file gives three numbers for a colour, and the fourth component comes out as 1.
    EXPECT_EQ(first.getTeamBaseColour(), vector4(1, 0, 0, 1));
    EXPECT_EQ(first.getTeamStripeColour(), vector4(0, 1, 0, 1));
    // Trails are kept as shown, within rounding.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(first.getTeamTrailColour()[i], vector4(1, 0, 0, 1)[i], 1e-5f) << "no trail: the team colour";
    EXPECT_EQ(first.getBadgeTextureName(), "badge.tga");
    const TeamColour& second = registry.GetTeamColour(universe->getPlayer(1)->m_teamColourHandle);
    EXPECT_EQ(second.getTeamBaseColour(), vector4(0, 0, 1, 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(second.getTeamTrailColour()[i], vector4(0.5f, 0.25f, 0, 1)[i], 1e-5f);
    EXPECT_EQ(second.getBadgeTextureName(), "kept.tga") << "an empty badge keeps the one there";
    TeamColourRegistry::Shutdown();
}

// The mission functions' movies and cinematics, called from the campaign's Lua state: what reaches
// the movie screens and the game session, the animatics unlocked in the profile, and cinematics
// that do not load (no cinematic manager here) leaving the animatic without one.
std::vector<std::string> g_movieCalls;

TEST_F(CampaignFiles, TheMissionFunctionsPlayAnimaticsAndCinematics)
{
    WriteCampaign("three.campaign", kThree);
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    // All the movie hooks are kept together and put back at the end, because the fixture's
    // destructor does not restore them.
    const Campaign::MovieHooks saved = Campaign::s_movieHooks;
    // Turns one call into one line of text, adding a word for each flag that is set and "at" when
    // a point is given. The handle 0xFFFFFFFF means no cinematic and is written as "none".
    Campaign::s_movieHooks.startAnimatic = [](const char* file, unsigned int nis, const QV2_Point* point, bool pause,
                                              bool input, bool restore) {
        g_movieCalls.push_back(std::string("start ") + file + " nis " +
                               (nis == 0xFFFFFFFFu ? std::string("none") : std::to_string(nis)) +
                               (point != nullptr ? " at" : "") + (pause ? " pause" : "") + (input ? " noinput" : "") +
                               (restore ? " restore" : ""));
        return true;
    };
    Campaign::s_movieHooks.setAnimaticDone = [](void (*done)()) {
        g_movieCalls.push_back(done == &Campaign::PostLevelComplete ? "chain" : "other callback");
    };
    Campaign::s_movieHooks.postLevelComplete = [] { g_movieCalls.push_back("post level complete"); };
    struct Case {
        const char* lua;
        std::vector<std::string> calls;
        const char* report;
    };
    // In playAnimatic the second argument chains the end of the level: 1 installs
    // PostLevelComplete before the animatic starts, 0 installs nothing. The third sets the restore
    // flag. When the cinematic cannot be loaded, the animatic still starts with handle "none", and
    // the last of these also goes without a point.
    const Case cases[] = {
        {"playAnimatic('data:animatics/M01.lua', 1, 0)",
         {"chain", "start data:animatics/M01.lua nis none pause noinput"}, nullptr},
        {"playAnimatic('data:animatics/M02.lua', 0, 1)", {"start data:animatics/M02.lua nis none pause noinput restore"},
         nullptr},
        {"playAnimaticNis('data:animatics/M03.lua', 'nis/absent')",
         {"start data:animatics/M03.lua nis none pause noinput restore"}, "Error loading NIS 'nis/absent'"},
        {"playAnimaticNisAtPoint('data:animatics/M04.lua', 'nis/absent', 'nowhere')",
         {"start data:animatics/M04.lua nis none pause noinput restore"}, "Error loading NIS 'nis/absent'"},
        {"result = playNIS('nis/absent')", {}, "Campaing::loadNIS: Error loading NIS"},
        {"result = loadNIS('nis/absent')", {}, "Campaing::loadNIS: Error loading NIS"},
        {"postLevelComplete()", {"post level complete"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lua);
        g_movieCalls.clear();
        SimKit::Diagnostics diagnostics;
        ASSERT_TRUE(Campaign::Instance()->GetState()->RunString(c.lua, false));
        EXPECT_EQ(g_movieCalls, c.calls);
        if (c.report != nullptr) {
            EXPECT_TRUE(diagnostics.contains(c.report));
        }
    }
    // Preset to -1 so that a missing global cannot pass for the expected 0. Two cases assign
    // "result", and the value read here is the later one, from loadNIS.
    double result = -1;
    Campaign::Instance()->GetState()->GetNumber("result", result);
    EXPECT_EQ(result, 0) << "a cinematic that does not load has no handle";
    // All four are unlocked, including the two whose cinematic failed to load.
    for (const char* unlocked : {"data:animatics/M01.lua", "data:animatics/M02.lua", "data:animatics/M03.lua",
                                 "data:animatics/M04.lua"})
        EXPECT_TRUE(profile.IsAnimaticUnlocked(unlocked)) << unlocked;
    // Reopened, the campaign's new Lua state has the functions again.
    ASSERT_TRUE(Catalogue().SetCampaign("three"));
    g_movieCalls.clear();
    ASSERT_TRUE(Campaign::Instance()->GetState()->RunString("postLevelComplete()", false));
    EXPECT_EQ(g_movieCalls, (std::vector<std::string>{"post level complete"}));
    Campaign::s_movieHooks = saved;
}

}  // namespace
