// The rules options: choices read from a rules file (names, values, defaults, visibility), the
// rules' tags and properties from the file and from its Tags and Props folders, the command line's
// level tags, the settings' exact names beside the options' case-blind find, entering rules, the
// failures of a rules file, and the string table of a rules archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LocalizerDirectory.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tools/bigtool/BigWriter.h"

namespace {

// The options and the settings each live in one process-wide instance, so both are shut down
// before and after each test. A test therefore begins with no options loaded until its own rules
// fixture, Restart or Reload brings them in.
class GameOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSettings::Shutdown();
        GameOptions::Shutdown();
    }
    void TearDown() override
    {
        GameSettings::Shutdown();
        GameOptions::Shutdown();
        // Command line arguments outlive a test. A lvlFailTags left behind by the tags test would
        // give the next one a level fail set where it expects null.
        CmdLine::Remove("lvlPassTags");
        CmdLine::Remove("lvlFailTags");
    }
};

// Compares names with their letter case, unlike GameOptions::find, so a test can tell the two
// lookups apart. It needs loaded options, since i() is used unchecked, and the pointer it returns
// leads into the options' own list, so it must not be kept across a Reload or Shutdown.
const GameOptions::Choice* Named(const char* name)
{
    const std::vector<GameOptions::Choice>& choices = GameOptions::i()->choices();
    const auto it = std::find_if(choices.begin(), choices.end(),
                                 [&](const GameOptions::Choice& c) { return c.GetName() == name; });
    return it != choices.end() ? &*it : nullptr;
}

TEST_F(GameOptionsTest, ChoicesComeFromTheRulesFile)
{
    // The choices list is flat: display name and value alternate, so six strings make three
    // options, and option 1 is 'High' with the value '5000'. Without a third argument the fixture
    // also loads the options, which is why i() is ready right after it.
    const QvTest::RulesFixture rules("GameSetupOptions = {\n"
                                     "  resstart = { locName = 'Starting units', tooltip = 'How many', default = 2,\n"
                                     "               choices = { 'Low', '500', 'High', '5000', 'Huge', '20000' } },\n"
                                     "  hidden = { name = 'lockteams', visible = 0, choices = { 'No', 'no', 'Yes', 'yes' } },\n"
                                     "  bare = { },\n"
                                     "}\n",
                                     "Skirmish");
    ASSERT_NE(GameOptions::i(), nullptr);
    EXPECT_EQ(GameOptions::i()->choices().size(), 3u);
    EXPECT_EQ(GameOptions::i()->GetRulesName(), "SKIRMISH") << "the rules file's name, as its path has it";
    // The file gives no Race_Paths, so the rules' name stands in for them. The tags test below
    // sets Race_Paths and gets its own text back.
    EXPECT_EQ(GameOptions::i()->GetRacePaths(), "SKIRMISH");
    EXPECT_EQ(GameOptions::i()->GetRulesArchive(), ArchiveManager::InvalidArchiveID) << "no archive";
    EXPECT_FALSE(GameOptions::i()->IsLocalPlayer());

    const GameOptions::Choice* resstart = Named("resstart");
    ASSERT_NE(resstart, nullptr);
    EXPECT_EQ(resstart->GetLocName(), L"Starting units");
    EXPECT_EQ(resstart->GetTooltip(), L"How many");
    EXPECT_EQ(resstart->GetDefault(), 2);
    EXPECT_TRUE(resstart->IsVisible());
    ASSERT_EQ(resstart->GetNumOptions(), 3u) << "six entries, three values";
    EXPECT_EQ(resstart->GetOptionName(1), L"High");
    EXPECT_EQ(resstart->GetOptionValue(1), "5000");
    // Index 3 is one past the last of three options (0 to 2). The accessor answers with an empty
    // string instead of reading past the list.
    EXPECT_EQ(resstart->GetOptionValue(3), "") << "beyond the last value";

    // A choice with a name is known by the name only.
    EXPECT_EQ(Named("hidden"), nullptr);
    ASSERT_NE(Named("lockteams"), nullptr);
    EXPECT_FALSE(Named("lockteams")->IsVisible());
    EXPECT_EQ(GameOptions::i()->find("HIDDEN"), nullptr);
    // Comparing the pointers shows that find hands out the very entry held in choices(), not a
    // copy.
    EXPECT_EQ(GameOptions::i()->find("LockTeams"), Named("lockteams")) << "find ignores case";

    // An empty table is still a choice. It takes its key as its name, its default is 0, it is
    // visible, and its display name is empty.
    const GameOptions::Choice* bare = Named("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetDefault(), 0);
    EXPECT_TRUE(bare->IsVisible());
    EXPECT_EQ(bare->GetNumOptions(), 0u);
    EXPECT_EQ(bare->GetLocName(), L"");

    // The settings made under these rules start at each choice's default, and find names exactly.
    GameSettings settings{rules.Rules()};
    // Lua does not fix the order in which a table's keys are walked, so the position of resstart
    // is worked out from its address in the list and not assumed to be 0.
    const uint32_t index = static_cast<uint32_t>(resstart - GameOptions::i()->choices().data());
    EXPECT_EQ(settings.getOptionValue(index), 2u);
    // The default is a zero-based index into the options, not a value: 0 is '500', 1 is '5000' and
    // 2 is '20000', so getSetting returns "20000".
    EXPECT_EQ(settings.getSetting("resstart", "fallback"), "20000");
    EXPECT_EQ(settings.getSetting("ResStart", "fallback"), "fallback");
    {
        // Setting an unknown name raises a fatal report. The inner scope limits the expectation to
        // that one call, so the checks around it do not run under it.
        const QvTest::FatalReportsExpected unknown;
        settings.setSetting("ResStart", "500");
    }
    EXPECT_EQ(settings.getOptionValue(index), 2u) << "another letter case is another choice";
}

TEST_F(GameOptionsTest, EnteringRulesLoadsTheirOptions)
{
    // The false argument leaves the options unloaded, so the null check that follows proves that
    // Restart is what loads them.
    const QvTest::RulesFixture rules("GameSetupOptions = { resstart = { default = 1, choices = { 'A', '10', 'B', '20' } } }\n"
                                     "SinglePlayer = 1\n",
                                     "Story", false);
    EXPECT_EQ(GameOptions::i(), nullptr);
    GameSettings::Restart(rules.Rules(), false);
    ASSERT_TRUE(GameSettings::Started());
    ASSERT_NE(GameOptions::i(), nullptr);
    EXPECT_TRUE(GameOptions::i()->IsLocalPlayer());
    // Default 1 picks the second pair, 'B' and '20', and the setting reads as the value '20'.
    EXPECT_EQ(GameSettings::Instance()->getSetting("resstart", ""), "20");
    EXPECT_EQ(GameSettings::Instance()->getRulesName(), "STORY");
    EXPECT_EQ(GameSettings::Instance()->getRulesFormat(), GameSettings::RF_CAMPAIGN);
    {
        const SimKit::Diagnostics diagnostics;
        // The rules text states no version, so it counts as 1.0 and differs from the 3.0 asked
        // for. The mismatch leaves a message but does not stop the load: the single choice is
        // there afterwards.
        GameOptions::Reload(rules.Rules(), 3.0f);
        EXPECT_TRUE(diagnostics.contains("GameRules: Using version 1.0000, wanted version 3.0000")) << "traced only";
    }
    ASSERT_NE(GameOptions::i(), nullptr);
    EXPECT_EQ(GameOptions::i()->choices().size(), 1u);
}

TEST_F(GameOptionsTest, TagsAndPropertiesFromTheFileAndItsFolders)
{
    CmdLine::Add("lvlFailTags", "tiny");
    // The options are left unloaded here, because the Tags and Props files must be written before
    // the Reload that gathers them. Nothing in this text concerns failing levels, so the level
    // fail set checked below can come just from the command line.
    QvTest::RulesFixture rules("Tags = 'siege,hardcore'\n"
                               "Level_Pass_TagSets = 'NoSuchSet'\n"
                               "Race_Fail_Tags = 'pirates'\n"
                               "Number_Properties = { speed = 2.5, caps = 10 }\n"
                               "String_Properties = { mode = 'siege' }\n"
                               "Race_Paths = 'Skirmish,Shared'\n"
                               "GameSetupOptions = {}\n",
                               "Skirmish", false);
    rules.Write("Scripts/Rules/Skirmish/Tags/More.lua", "Tags = 'extra'\nRace_Pass_Tags = 'kiith'\n");
    // Merging goes key by key. This file states priority 2 while the main file states none, so
    // caps changes from 10 to 20, whereas speed, which this file does not mention, stays 2.5.
    rules.Write("Scripts/Rules/Skirmish/Props/More.lua",
                "Number_Properties_Priority = 2\nNumber_Properties = { caps = 20 }\n");
    rules.Write("Scripts/Rules/Skirmish/Props/Broken.lua", "Number_Properties = = 1\n");
    {
        // The broken file is skipped; its load reports.
        const QvTest::FatalReportsExpected broken;
        GameOptions::Reload(rules.Rules(), -1.0f);
    }
    const GameOptions* options = GameOptions::i();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->doRulesHaveTag("SIEGE"));
    EXPECT_TRUE(options->doRulesHaveTag("extra")) << "from the rules' Tags folder";
    EXPECT_FALSE(options->doRulesHaveTag("pirates")) << "a race tag is not the rules' own";
    // Starting from a value that no property has makes a stray write visible: a failed lookup must
    // return false and leave the caller's variable alone, as the checks for "absent" show for
    // numbers and strings.
    float number = -1.0f;
    EXPECT_TRUE(options->doRulesHaveNum("speed", number));
    EXPECT_EQ(number, 2.5f);
    EXPECT_TRUE(options->doRulesHaveNum("caps", number));
    EXPECT_EQ(number, 20.0f) << "the higher priority of the Props folder's file";
    number = -1.0f;
    EXPECT_FALSE(options->doRulesHaveNum("absent", number));
    EXPECT_EQ(number, -1.0f);
    std::string text = "kept";
    EXPECT_TRUE(options->doRulesHaveStr("mode", text));
    EXPECT_EQ(text, "siege");
    text = "kept";
    EXPECT_FALSE(options->doRulesHaveStr("absent", text));
    EXPECT_EQ(text, "kept");

    // Null and empty mean different things. Null says that the rules asked for no such set. Here a
    // set was named, 'NoSuchSet', but it adds no tags, so the set exists and is empty.
    ASSERT_NE(options->GetLevelPassTags(), nullptr) << "named sets alone make the set";
    EXPECT_TRUE(options->GetLevelPassTags()->Empty());
    ASSERT_NE(options->GetLevelFailTags(), nullptr) << "the command line's";
    EXPECT_TRUE(TagManager::TagSetContains(options->GetLevelFailTags(), "tiny"));
    ASSERT_NE(options->GetRacePassTags(), nullptr);
    EXPECT_TRUE(TagManager::TagSetContains(options->GetRacePassTags(), "kiith"));
    ASSERT_NE(options->GetRaceFailTags(), nullptr);
    EXPECT_TRUE(TagManager::TagSetContains(options->GetRaceFailTags(), "pirates"));
    // The race paths come back as the file wrote them, comma and letter case included. The config
    // paths, which the file does not give, fall back to the rules' name in upper case.
    EXPECT_EQ(options->GetRacePaths(), "Skirmish,Shared");
    EXPECT_EQ(options->GetConfigPaths(), "SKIRMISH");
}

TEST_F(GameOptionsTest, RulesWithoutTagsHaveNoSets)
{
    // With no tag keys in the file, each set is null and not empty, and the tag and number queries
    // must cope with that by answering false.
    const QvTest::RulesFixture rules("GameSetupOptions = {}\n", "Plain");
    const GameOptions* options = GameOptions::i();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetLevelPassTags(), nullptr);
    EXPECT_EQ(options->GetLevelFailTags(), nullptr);
    EXPECT_EQ(options->GetRacePassTags(), nullptr);
    EXPECT_EQ(options->GetRaceFailTags(), nullptr);
    EXPECT_EQ(options->GetRulesTags(), nullptr);
    EXPECT_FALSE(options->doRulesHaveTag("anything"));
    float number = 3.0f;
    EXPECT_FALSE(options->doRulesHaveNum("anything", number));
}

TEST_F(GameOptionsTest, GatherRulesDataLoadsTheRulesFolders)
{
    QvTest::RulesFixture rules("GameSetupOptions = {}\n", "Skirmish");
    rules.Write("Scripts/Rules/Skirmish/UnitCaps/Default.lua", "fromDefault = 1\nshared = 'default'\n");
    rules.Write("Scripts/Rules/Skirmish/UnitCaps/Small.lua", "shared = 'small'\n");
    LuaConfig config("UnitCaps");
    // Both calls load into the same config without clearing it, so their order decides the
    // outcome. Small.lua replaces shared, while fromDefault, which it lacks, keeps the 1 from
    // Default.lua. Both files were written after the options were loaded and are still found.
    GameOptions::i()->GatherRulesData(config, "UnitCaps", "Default.lua");
    GameOptions::i()->GatherRulesData(config, "UnitCaps", "Small.lua");
    int fromDefault = 0;
    EXPECT_TRUE(config.GetInt("fromDefault", fromDefault));
    EXPECT_EQ(fromDefault, 1);
    std::string shared;
    EXPECT_TRUE(config.GetString("shared", shared));
    EXPECT_EQ(shared, "small") << "the later file overrides";
}

TEST_F(GameOptionsTest, BadRulesFilesAreReported)
{
    struct Case {
        const char* text;
        const char* report;
    } const cases[] = {
        {"GameSetupOptions = = 1\n", "Warning: error loading options file (data:Scripts\\Rules\\BAD.LUA)"},
        {"Tags = 'x'\n", "Cannot find 'GameSetupOptions' in 'data:Scripts\\Rules\\BAD.LUA' - incorrect format."},
    };
    // The first case is a syntax error, so the file does not load at all. The second is valid Lua
    // without the GameSetupOptions table. Each has its own report, which writes the path with
    // backslashes and the file name in upper case.
    for (const Case& c : cases) {
        const QvTest::FatalReportsExpected expected;
        QvTest::RulesFixture rules(c.text, "Bad", false);
        const SimKit::Diagnostics diagnostics;
        GameOptions::Reload(rules.Rules(), -1.0f);
        EXPECT_TRUE(diagnostics.contains(c.report)) << c.report;
        // A failed load still leaves an instance behind, so callers find an empty list of choices
        // and not a null pointer.
        ASSERT_NE(GameOptions::i(), nullptr);
        EXPECT_TRUE(GameOptions::i()->choices().empty());
    }
}

// Rules whose archive carries a string table for the language: entering them restarts the locale
// directory and adds the table (its strings read); leaving them restarts it once more, dropping it,
// and rules without an archive after rules without one leave the directory alone.
TEST_F(GameOptionsTest, RulesStringTableIsAddedAndLeavingRestartsTheLocaleDirectoryOnce)
{
    // Another test or the program may already have started the archive manager. It is remembered
    // so that the end of this test shuts it down just when it was started here.
    const bool archives = ArchiveManager::Instance() != nullptr;
    if (!archives)
        ArchiveManager::Startup();
    Localizer::Initialize();
    QvTest::RulesFixture rules("GameSetupOptions = {}\n", "Story", false);
    rules.Write("Scripts/Rules/Plain.lua", "GameSetupOptions = {}\n");
    rules.Write("Locale/LocaleDat.lua", "Dictionaries = {}\n");
    rules.Write("Locale/Marker.dat", "filerange 7000 7999\nrangestart 7000 7999\n7000 Marker\nrangeend\n");
    // Plain.lua was written after the fixture was built, so the catalogue is read again to take it
    // in.
    rules.ReadCatalogue();
    BigTool::BigWriter writer;
    std::string error;
    const int english = writer.AddTOC("locale", "English");
    const std::string table = "filerange 8000 8999\nrangestart 8000 8999\n8000 Story text\nrangeend\n";
    // The table goes in as "Story.dat" but is later asked for as "locale:STORY.dat", so the load
    // also relies on the archive ignoring letter case. Its ids, 8000 to 8999, do not overlap the
    // marker's 7000 to 7999.
    ASSERT_TRUE(writer.AddFile(english, "Story.dat", std::vector<uint8_t>(table.begin(), table.end()),
                               BigTool::Storage::Stored, &error))
        << error;
    // Declared in the test's own scope, the folder lasts until after the shutdowns at the end, so
    // the archive file is not removed while the rules may still have it open.
    QvTest::TempDir dir;
    const std::string archive = dir / "Story.big";
    ASSERT_TRUE(writer.Write(archive, BigTool::WriteOptions{}, &error)) << error;
    // The catalogue's archive name of the rules set (the data folder's sets name none).
    auto* story = const_cast<GameRulesLibrary::GameRulesDescription*>(
        GameRulesLibrary::Instance()->GetDescription(rules.Rules()));
    ASSERT_NE(story, nullptr);
    // This must come after ReadCatalogue, so that it changes the entry in use, and before the
    // first Reload, which opens the archive named here.
    story->unused = archive;
    const MD5Hash plain = QvTest::RulesFixture::DigestOf("Plain");
    LocalizerDirectory::Restart();
    const auto names = [] { return LocalizerDirectory::Instance()->LoadedNames(); };
    const auto has = [&](const std::string& name) {
        const std::vector<std::string> loaded = names();
        return std::find(loaded.begin(), loaded.end(), name) != loaded.end();
    };

    // A table appended by hand goes with every restart of the directory: it tells the restarts.
    const auto mark = [] { return LocalizerDirectory::Instance()->Append("data:Locale/Marker.dat", 7000, 7999); };
    // The same probe runs three times: append the marker, reload, then see whether it is still
    // listed. It is gone after entering Story, gone after leaving it for Plain, and still there
    // after Plain follows Plain.
    ASSERT_TRUE(mark());
    GameOptions::Reload(rules.Rules(), -1.0f);
    EXPECT_NE(GameOptions::i()->GetRulesArchive(), ArchiveManager::InvalidArchiveID);
    EXPECT_TRUE(GameOptions::ArchiveContainsLocale());
    EXPECT_FALSE(has("data:Locale/Marker.dat")) << "entering the rules restarted the directory";
    // The rules' own table, named by the catalogue's (upper-case) file name, is added and read.
    EXPECT_TRUE(has("locale:STORY.dat")) << "the rules' own string table is added";
    const auto storyText = [] {
        wchar_t text[64] = {};
        Localizer::ConvertLocIDToLocalized("$8000", text, 64);
        return std::wstring(text);
    };
    EXPECT_EQ(storyText(), L"Story text");

    // The restart on entering the rules dropped the marker, so it has to be appended again before
    // the next step can be observed.
    ASSERT_TRUE(mark());
    GameOptions::Reload(plain, -1.0f);
    EXPECT_EQ(GameOptions::i()->GetRulesArchive(), ArchiveManager::InvalidArchiveID);
    EXPECT_FALSE(GameOptions::ArchiveContainsLocale());
    EXPECT_FALSE(has("data:Locale/Marker.dat")) << "leaving the rules restarted the directory";
    EXPECT_FALSE(has("locale:STORY.dat"));
    // The check is just that the old text is gone. What an id without a string turns into is not
    // fixed here.
    EXPECT_NE(storyText(), L"Story text") << "the left rules' strings went with them";

    ASSERT_TRUE(mark());
    GameOptions::Reload(plain, -1.0f);
    EXPECT_TRUE(has("data:Locale/Marker.dat")) << "no second restart";

    // The options go first and the archive manager last, so that the rules' archive is let go
    // while its manager still runs. TearDown shuts the options down again, so a second Shutdown
    // must be harmless.
    GameOptions::Shutdown();
    LocalizerDirectory::Shutdown();
    Localizer::Shutdown();
    if (!archives)
        ArchiveManager::Shutdown();
}

}  // namespace
