// The game rules library and the level catalogue over fixture data folders.

#include <gtest/gtest.h>

#include <strings.h>

#include <string>
#include <vector>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/TagManager.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// Hashes exactly the bytes given, with no terminator and no case folding, so a caller must spell a
// key's text just as the catalogue does, capitals and backslashes included.
MD5Hash HashOf(const std::string& text)
{
    MD5Hash hash;
    hash.Update(text.data(), static_cast<unsigned>(text.size()));
    hash.Finish();
    return hash;
}

// Each test writes its rule files first and calls Startup afterwards, because Startup is what
// scans the folder.
class RulesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The library, the option and the hook outlive a test. A leftover hook or GameRules option
        // would change which rules the next test gets as default.
        GameRulesLibrary::Shutdown();
        CmdLine::Remove("GameRules");
        SimHooks::session().lastMultiplayerRules = nullptr;
    }
    void Rules(const std::string& file, const std::string& text) { m_data.Write("Scripts/Rules/" + file, text); }

    StaticDataTest::DataFolder m_data;
    SimKit::Diagnostics m_diagnostics;
};

TEST_F(RulesTest, CatalogueKeysAndDescriptions)
{
    QvTest::FatalReportsExpected expected;
    Rules("Deathmatch.lua", "GameRulesName = \"Death Match\"\nDescription = \"Last one standing\"\nSaveGameVersion = 2\n");
    Rules("Campaign.lua", "GameRulesName = \"Story\"\nSinglePlayer = 1\n");
    Rules("Broken.lua", "GameRulesName = = 3\n");
    // The name is set before the dofilepath call, so if the payload ran, its later assignment
    // would win and the display name would read "Hijacked".
    Rules("Sneaky.lua", "GameRulesName = \"Sneaky\"\ndofilepath(\"data:Scripts/Payload.txt\")\n");
    m_data.Write("Scripts/Payload.txt", "GameRulesName = \"Hijacked\"\n");
    GameRulesLibrary::Startup();
    GameRulesLibrary* library = GameRulesLibrary::Instance();

    // Only the file name is in capitals here; the folder part keeps its case. Level keys differ:
    // there the whole path is upper-cased.
    const MD5Hash deathmatch = HashOf("data:Scripts\\Rules\\DEATHMATCH.LUA");
    const GameRulesLibrary::GameRulesDescription* description = library->GetDescription(deathmatch);
    ASSERT_NE(description, nullptr) << "keyed by the MD5 of the upper-cased path";
    EXPECT_EQ(strcasecmp(description->fileName.c_str(), "Deathmatch"), 0) << "the name as the file system lists it";
    EXPECT_EQ(description->displayName, L"Death Match");
    EXPECT_EQ(description->description, L"Last one standing");
    EXPECT_EQ(description->saveGameVersion, 2.0f);
    EXPECT_FALSE(description->singlePlayer);
    // A file that does not parse is reported under its upper-cased name and does not keep the
    // others out of the catalogue.
    EXPECT_TRUE(m_diagnostics.contains("Error parsing 'BROKEN.LUA'"));
    EXPECT_NE(library->GetGuid("deathMATCH"), nullptr) << "file names without regard to case";
    // The wide overload looks up the display name, again without regard to case: "story" finds
    // Campaign.lua, whose GameRulesName is "Story".
    EXPECT_NE(library->GetGuid(L"story"), nullptr);
    EXPECT_EQ(library->GetGuid("nothing"), nullptr);
    EXPECT_EQ(library->GetDescription(*library->GetGuid("Sneaky"))->displayName, L"Sneaky") << "dofilepath loads nothing";
    EXPECT_TRUE(allow_doFilePath) << "on again after the scan";

    std::vector<const MD5Hash*> sets;
    const int count = library->GetAllGameRuleSets(sets);
    EXPECT_EQ(count, static_cast<int>(sets.size()));
    // Campaign.lua sets SinglePlayer, so it must be missing from this list although the lookup by
    // name above finds it.
    for (const MD5Hash* hash : sets)
        EXPECT_FALSE(library->GetDescription(*hash)->singlePlayer) << "only multiplayer sets are listed";
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(MD5Compare(*sets[0], deathmatch), 0) << "the default set first";
}

// The rules the current profile played last, as the session's hook tells them.
MD5Hash gLastRules;

// The hook is a plain function pointer and can carry no state, so the test passes its answer
// through gLastRules. It always reports success; having no profile is shown by a null hook
// instead.
bool LastRules(MD5Hash& out)
{
    out = gLastRules;
    return true;
}

TEST_F(RulesTest, DefaultRulesByOptionProfileNameThenFirst)
{
    Rules("Deathmatch.lua", "GameRulesName = \"DM\"\n");
    Rules("Capture.lua", "GameRulesName = \"CTF\"\n");
    Rules("Siege.lua", "GameRulesName = \"Siege\"\n");
    GameRulesLibrary::Startup();
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    MD5Hash chosen;

    // Neither option nor hook is set, so the last fallback decides. It gives Deathmatch even
    // though Capture.lua comes earlier in the alphabet.
    ASSERT_TRUE(library->GetDefaultRules(chosen));
    EXPECT_EQ(MD5Compare(chosen, *library->GetGuid("Deathmatch")), 0) << "without a session there is no profile";

    // The profile is the front end's: the session's hook tells the library its last rules.
    SimHooks::session().lastMultiplayerRules = &LastRules;
    // A well-formed hash that matches no catalogued file: the hook succeeds, yet the library must
    // still check the answer and fall through to the default.
    gLastRules = HashOf("rules nobody has");
    ASSERT_TRUE(library->GetDefaultRules(chosen));
    EXPECT_EQ(MD5Compare(chosen, *library->GetGuid("Deathmatch")), 0) << "remembered rules that are not here";
    gLastRules = *library->GetGuid("Siege");
    ASSERT_TRUE(library->GetDefaultRules(chosen));
    EXPECT_EQ(MD5Compare(chosen, *library->GetGuid("Siege")), 0);

    // The option is matched against the file name without regard to case; the display name of this
    // set is "CTF".
    CmdLine::Add("GameRules", "capture");
    ASSERT_TRUE(library->GetDefaultRules(chosen));
    EXPECT_EQ(MD5Compare(chosen, *library->GetGuid("Capture")), 0) << "the option beats the profile";
    // Adding the option again replaces "capture". The hook still answers Siege, which tells a fall
    // back to the profile apart from one to Deathmatch.
    CmdLine::Add("GameRules", "Unknown");
    ASSERT_TRUE(library->GetDefaultRules(chosen));
    EXPECT_EQ(MD5Compare(chosen, *library->GetGuid("Siege")), 0) << "an unknown option falls back to the profile";
}

// A "lualoadlevel" library of the test: records which chunk functions the level calls.
std::vector<std::string> gChunkOrder;

// Registered under its name for as long as the object lives, so a test must keep one in scope
// across LoadLevel, or the chunks would call a Mark that does not exist.
class RecordingLevelLibrary : public LuaLibrary {
public:
    RecordingLevelLibrary() { LuaLibMan::AddLibrary("lualoadlevel", this); }
    ~RecordingLevelLibrary() override { LuaLibMan::RemLibrary("lualoadlevel", this); }
    bool Register(LuaConfig& state) override
    {
        // The lambda captures nothing, as a Lua C function must. The string is copied into the
        // vector because Lua owns the pointer, and the 0 says that no results are returned.
        state.RegisterCFunc("Mark", [](lua_State* L) {
            gChunkOrder.push_back(lua_tostring(L, 1));
            return 0;
        });
        return true;
    }
    void DeRegister(LuaConfig& state) override { state.ClearFunction("Mark"); }
};

class LevelTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Levels and races are shared between tests, so both are dropped before the next fixture
        // folder is used.
        LevelManager::Shutdown();
        Race::Reset();
    }
    void Level(const std::string& relative, const std::string& text) { m_data.Write(relative, text); }

    StaticDataTest::DataFolder m_data;
    SimKit::Diagnostics m_diagnostics;
};

// Player ids count from 0 while the Lua table counts from 1. "Nobody" is a race that no test
// defines, and each chunk only leaves its mark.
const char kTwoPlayerLevel[] =
    "maxPlayers = 2\nlevelDesc = \"Two rocks\"\n"
    "player = { {id = 0, raceName = \"Race1\", name = \"Blue\", resources = 1000}, {id = 1, raceName = \"Nobody\", name = \"Red\"} }\n"
    "function NonDetermChunk() Mark('NonDeterm') end\nfunction DetermChunk() Mark('Determ') end\n";

TEST_F(LevelTest, ListsGiveLevelsAndDescriptionsParseLazily)
{
    QvTest::FatalReportsExpected expected;
    // The backslashes are escaped twice, once for C++ and once for Lua, so Root ends up with
    // single ones. The list's own tag and those of an entry are combined: Alpha gets both "pvp"
    // and "small".
    Level("LevelData/Multiplayer/maps.levels",
          "Root = \"data:LevelData\\\\Multiplayer\"\nTags = \"pvp\"\n"
          "LevelList = { {Name = \"Alpha\", MaxPlayers = 2, Tags = \"small\"}, {Name = \"Beta\", Desc = \"Second\"};"
          " [4] = {Name = \"Delta\"} }\n");
    Level("LevelData/Multiplayer/broken.levels", "LevelList = = {}\n");
    Level("LevelData/Multiplayer/Alpha.level", kTwoPlayerLevel);
    Level("LevelData/Multiplayer/Beta.level", "levelDesc = \"no players\"\n");
    LevelManager* levels = LevelManager::instance();
    ASSERT_EQ(levels->GetLevelCount(), 2u) << "entries 1 and 2: the walk stops at the missing 3";

    LevelDesc* alpha = levels->GetLevel(0u, false);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->name, "alpha");
    EXPECT_EQ(alpha->path, "data:LevelData\\Multiplayer\\Alpha.level");
    EXPECT_EQ(MD5Compare(alpha->hash, HashOf("DATA:LEVELDATA\\MULTIPLAYER\\ALPHA.LEVEL")), 0);
    EXPECT_TRUE(TagManager::TagSetContains(alpha->tags, "pvp"));
    EXPECT_TRUE(TagManager::TagSetContains(alpha->tags, "small"));
    EXPECT_TRUE(alpha->description.empty() || alpha->description == L"alpha");
    EXPECT_EQ(alpha->players[0].raceId, 0u) << "not parsed yet";

    // The level names its races by their symbolic names: the races of the data.
    Level("Scripts/Races/Race1.lua", "Prefix = \"RC1_\"\n");
    // The races must be loaded again before the level is parsed, since parsing turns raceName into
    // an id.
    Race::Reset();
    Race::ReFilter("", "", nullptr, nullptr);
    // Passing true parses the level file into the description already handed out, so alpha shows
    // the new values without being fetched again.
    levels->GetLevel(0u, true);
    EXPECT_EQ(alpha->descriptionText, "Two rocks");
    EXPECT_EQ(alpha->players[0].name, L"Blue");
    EXPECT_EQ(alpha->players[0].raceId, 1u);
    EXPECT_EQ(alpha->players[0].resources, 1000.0f);
    EXPECT_TRUE(m_diagnostics.contains("Level Load - Player [1] - Unknown Race [Nobody]"));

    EXPECT_EQ(levels->GetLevel(alpha->hash, false), alpha);
    EXPECT_EQ(levels->FindLevel("BETA"), 1u);
    // A name that is not found gives the level count, here 2, which is one past the last valid
    // index; GetLevel answers null for it.
    EXPECT_EQ(levels->FindLevel("gamma"), 2u);
    EXPECT_EQ(levels->GetLevel(2u, false), nullptr);

    // Beta.level lacks maxPlayers, so parsing reports an error, but the description is still
    // returned and its own levelDesc does not replace the list's Desc.
    LevelDesc* beta = levels->GetLevel(1u, true);
    EXPECT_TRUE(m_diagnostics.contains("Error: Could not find maxPlayer value in level (data:LevelData\\Multiplayer\\Beta.level)"));
    EXPECT_EQ(beta->description, L"Second") << "the list's text stays";
}

TEST_F(LevelTest, LoadingRunsTheChunksInOrder)
{
    RecordingLevelLibrary library;
    Level("levels/Kit.level", kTwoPlayerLevel);
    // LoadLevel is static and works from a description built by hand with nothing but a path, so
    // no catalogue is needed.
    LevelDesc level;
    level.path = "data:levels\\Kit.level";
    gChunkOrder.clear();
    EXPECT_TRUE(LevelManager::LoadLevel(&level, true));
    EXPECT_EQ(gChunkOrder, (std::vector<std::string>{"NonDeterm", "Determ"}));
    gChunkOrder.clear();
    EXPECT_TRUE(LevelManager::LoadLevel(&level, false));
    EXPECT_EQ(gChunkOrder, (std::vector<std::string>{"NonDeterm"})) << "a restored game runs the presentation only";

    level.path = "data:levels\\Missing.level";
    EXPECT_FALSE(LevelManager::LoadLevel(&level, true));
    EXPECT_TRUE(m_diagnostics.contains("Error: Cannot load level file (data:levels\\Missing.level)"));
}

TEST_F(LevelTest, ReceivedLevelsRunWithoutFilesAndArePiecedOnce)
{
    m_data.Write("secret.txt", "secret\n");
    // The second NonDetermChunk replaces the first, as a Lua function definition is an assignment.
    // It adds an "io" mark if any file function can be reached. The loop fills players 3 to 8,
    // which makes player[9] the one beyond the limit of 8.
    const std::string text = std::string(kTwoPlayerLevel) +
                             "function NonDetermChunk() Mark('NonDeterm') if openfile or execute or readfrom then Mark('io') end end\n"
                             "dofilepath(\"data:secret.txt\")\n"
                             "player[9] = {id = 8, raceName = \"Race1\"}\nfor i = 3, 8 do player[i] = {id = i} end\n";
    const std::vector<char> bytes(text.begin(), text.end());
    LevelManager* levels = LevelManager::instance();
    const MD5Hash hash = HashOf("received");
    // The hash is taken as the key just as given; here it is derived from neither the path nor the
    // bytes. The 80-character name is cut to 63.
    EXPECT_TRUE(levels->CacheLevelFile(hash, std::string(80, 'n').c_str(), bytes));
    EXPECT_FALSE(levels->CacheLevelFile(hash, "again", bytes)) << "already cached";
    LevelDesc* level = levels->GetLevel(hash, false);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name.size(), 63u);
    EXPECT_TRUE(m_diagnostics.contains("level name longer than 63 characters cut"));
    EXPECT_TRUE(m_diagnostics.contains("more than 8 players"));
    // The file's own maxPlayers counts, not the nine entries in its player table.
    EXPECT_EQ(level->maxPlayers, 2);
    EXPECT_TRUE(allow_doFilePath);

    RecordingLevelLibrary library;
    gChunkOrder.clear();
    // No level file was written to the folder, so the text has to come from the cache. The exact
    // order also shows that no "io" mark was made.
    EXPECT_TRUE(LevelManager::LoadLevel(level, true));
    EXPECT_EQ(gChunkOrder, (std::vector<std::string>{"NonDeterm", "Determ"}));
}

TEST_F(LevelTest, CampaignMissionsComeFromTheCampaignTable)
{
    LuaConfig campaign("campaign");
    campaign.RunString("Mission = { {directory = \"M01\", level = \"First.level\"}, {directory = \"M02\", level = \"Second.level\"} }",
                       false);
    LevelManager* levels = LevelManager::instance();
    // The base path is passed with its trailing backslash; the mission's directory and level file
    // are appended to it. The level's name is the file name in lower case without its extension.
    levels->PrepCampaignLevels("data:Campaign\\Story\\", campaign);
    levels->SetMode(LevelDesc::Campaign);
    ASSERT_EQ(levels->GetLevelCount(), 2u);
    EXPECT_EQ(levels->GetLevel(1u, false)->name, "second");
    EXPECT_EQ(levels->GetLevel(1u, false)->path, "data:Campaign\\Story\\M02\\Second.level");
    // The mode selects which list the count and the index refer to. The fixture folder holds no
    // .levels file, so the multiplayer list is empty while the campaign has two missions.
    levels->SetMode(LevelDesc::Multiplayer);
    EXPECT_EQ(levels->GetLevelCount(), 0u);
}

}  // namespace
