// The legacy game settings: a new setup's defaults and options, the level's slot count, players
// joining slots with the smallest free team, and the settings' chunk of a saved game byte by byte,
// read back, saved again alike, and refused when damaged; the rules' options (choices and folders
// from rules files the tests write) and the settings' option values by choice.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include "Source/Engine/App/GameLuaLibraries.h"
#include "Source/Engine/App/LuaGameSettings.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/TraceLog.h"

namespace {

MD5Hash LevelDigest(unsigned char first)
{
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(first + i);
    return MD5Hash(bytes);
}

bool SettingsReported(const std::string& text) { return QvTest::TraceLog::Has(text); }

// The bytes of a save in line words, as the save stream writes them.
class Bytes {
public:
    Bytes& token(const std::string& name)
    {
        m_bytes += name + ":";
        return *this;
    }
    Bytes& line() { return word(0x0A0D); }
    Bytes& word(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += static_cast<char>(value >> (8 * i));
        return *this;
    }
    Bytes& byte(uint8_t value)
    {
        m_bytes += static_cast<char>(value);
        return *this;
    }
    Bytes& text(const std::string& value)
    {
        m_bytes += value;
        m_bytes += '\0';
        return *this;
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Rules files in a data folder of the test's own, read into the rules catalogue; the options, the
// level catalogue and the rules catalogue go with it.
class RulesFolder {
public:
    explicit RulesFolder(const std::string& root) : m_root(root)
    {
        QvTest::WriteFile(m_root + "/LevelData/Campaign/SinglePlayerOptions.lua", "GameRulesName = 'Campaign'\n");
        const std::string folder = QvTest::AliasFolder::Windows(m_root);
        EXPECT_TRUE(FilePath::AddAlias("data", "rules", 100, FilePathHD::Create(folder.c_str(), SM_Read)));
    }
    ~RulesFolder()
    {
        FilePath::RemoveAlias("data", "rules");
        GameOptions::Shutdown();
        LevelManager::Shutdown();
        GameRulesLibrary::Shutdown();
    }
    RulesFolder(const RulesFolder&) = delete;
    RulesFolder& operator=(const RulesFolder&) = delete;

    // The catalogue's digest of the rules file "<name>.lua" with `text`.
    MD5Hash Add(const std::string& name, const std::string& text)
    {
        QvTest::WriteFile(m_root + "/LevelData/Multiplayer/" + name + ".lua", text);
        GameRulesLibrary::Startup();
        const MD5Hash* hash = GameRulesLibrary::Instance()->GetGuid(name.c_str());
        EXPECT_NE(hash, nullptr) << name;
        return hash != nullptr ? *hash : MD5Hash();
    }

private:
    std::string m_root;
};

// Three choices (unit caps defaulting to its second value, hidden resources defaulting to the
// third, locked teams with no default) and two folders, one of them in place of a default.
const char kSkirmishRules[] = R"(GameRulesName = 'Skirmish'
GameSetupOptions = {
    unitcaps = { locName = 'Unit caps', tooltip = 'How many ships', default = 1,
                 choices = { 'Small', 'low', 'Normal', 'normal', 'Large', 'high' } },
    resources = { default = 2, visible = 0,
                  choices = { 'Half', '0.5', 'Normal', '1.0', 'More', '1.5' } },
    teams = { name = 'lockteams', choices = { 'No', 'no', 'Yes', 'yes' } },
}
Directories = { Levels = 'data:MyLevels\\', Extra = 'data:Extra\\' }
)";

bool SameDigest(const MD5Hash& a, const MD5Hash& b)
{
    unsigned char left[16], right[16];
    a.GetValue(left);
    b.GetValue(right);
    return std::memcmp(left, right, sizeof left) == 0;
}

class LegacyGameSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        CmdLine::Shutdown();
        m_settings = GameSettings::Replace(MD5Hash());
    }
    void TearDown() override
    {
        GameSettings::Shutdown();
        CmdLine::Shutdown();
    }

    // A skirmish of three: a named human, a computer player, a closed slot.
    void FillGame()
    {
        GameSettings& s = *m_settings;
        s.reset();
        s.setLevel(LevelDigest(0x10), 3);
        s.setGameRubric(GameSettings::GR_SKIRMISH);
        s.setScriptFile("data:script.lua");
        s.setOptionValue(0, 2);
        s.setOptionValue(31, 7);
        s.setAlliedVictory(true);
        s.setRandomSeed(0x1234);
        s.SetHumanPlayer(0, 1, 0, L"Ann", 5);
        s.slot(0).teamColour[0] = 200;
        s.slot(0).stripeColour[2] = 9;
        s.slot(0).badge = "profiles:badges\\eagle.tga";
        s.SetCPUPlayer(1, 2, 1, L"Bot", 0, 3);
        s.slot(2).type = GameSettings::PST_Closed;
    }

    // The settings saved alone: their chunk's bytes, from its name to the line after its name again.
    std::string SaveChunk()
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        EXPECT_TRUE(m_settings->save(&data, SaveType_Full));
        data.endSaving();
        SaveStream* stream = data.getStream();
        const std::string all(reinterpret_cast<const char*>(stream->buffer()), stream->length());
        const size_t start = all.find("GameSettings:");
        const size_t end = all.rfind("GameSettings:");
        if (start == std::string::npos || end == start)
            return "";
        return all.substr(start, end + std::strlen("GameSettings:") + 4 - start);
    }

    // A whole save of the settings alone, in a file.
    std::string SaveFile(const std::string& name)
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        EXPECT_TRUE(m_settings->save(&data, SaveType_Full));
        data.endSaving();
        SaveStream* stream = data.getStream();
        const std::string path = m_dir / name;
        QvTest::WriteFile(path, std::string(reinterpret_cast<const char*>(stream->buffer()), stream->length()));
        return path;
    }

    // Fresh settings read from the file; false when the restore refuses it.
    bool Load(const std::string& path)
    {
        m_settings = GameSettings::Replace(MD5Hash());
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        if (!data.checkReadable() || !m_settings->restore(&data) || data.stopped())
            return false;
        m_settings->postRestore();
        return true;
    }

    QvTest::TraceLog m_log;
    QvTest::TempDir m_dir;
    GameSettings* m_settings = nullptr;
};

TEST_F(LegacyGameSettings, ANewSetupHasTheDefaultsAndTheCommandLinesOptions)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> options;
        const char* script;
        int32_t syncLevel;
        const char* unitCaps;  // null for none
    };
    const Case cases[] = {
        {"no options", {}, "", 1, nullptr},
        {"script, sync level and unit caps",
         {{"scriptFile", "data:mine.lua"}, {"syncCheckingLevel", "3"}, {"unitCapsMode", "high"}}, "data:mine.lua", 3,
         "high"},
        {"a sync level that is none", {{"syncCheckingLevel", "7"}}, "", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CmdLine::Shutdown();
        for (const auto& [name, value] : c.options)
            CmdLine::Add(name, value);
        FillGame();
        m_settings->reset();
        const GameSettings& s = *m_settings;
        EXPECT_EQ(s.getMaxPlayers(), 0u) << "the count waits for the level";
        for (uint32_t i = 0; i < GameSettings::kSavedSlots; ++i) {
            SCOPED_TRACE(i);
            const GameSettings::PlayerSlot& slot = s.slot(i);
            EXPECT_EQ(slot.type, GameSettings::PST_Missing);
            EXPECT_EQ(slot.race, 1);
            EXPECT_EQ(slot.team, -1);
            EXPECT_EQ(slot.hostId, 0u);
            EXPECT_TRUE(slot.name.empty());
            EXPECT_EQ(slot.badge, "builtin:badges\\default.tga");
        }
        EXPECT_EQ(s.getGameRubric(), GameSettings::GR_NONE);
        EXPECT_EQ(s.getMultiplayerType(), 0);
        EXPECT_FALSE(s.getAlliedVictory());
        EXPECT_FALSE(s.getOverrideColors());
        EXPECT_EQ(s.getOptionValue(0), 0u);
        EXPECT_EQ(s.getOptionValue(31), 0u);
        EXPECT_EQ(s.getScriptFile(), c.script);
        EXPECT_EQ(s.getSyncCheckingLevel(), c.syncLevel);
        EXPECT_EQ(s.getSyncCheckingBufferSize(), 50);
        EXPECT_FALSE(s.getAllowSyncErrorRecovery());
        EXPECT_EQ(s.getRecoveryFramePeriod(), 6000);
        EXPECT_EQ(s.getRecoveryNbAllowedPerPeriod(), 3);
        const std::string* unitCaps = s.getGameSetting("unitcaps");
        EXPECT_EQ(unitCaps != nullptr ? *unitCaps : "<none>", c.unitCaps != nullptr ? c.unitCaps : "<none>");
        EXPECT_LT(s.getRandomSeed(), 0x8000u) << "the generator's numbers are 15 bits";
    }
}

TEST_F(LegacyGameSettings, TheLevelSetsTheSlotCountUpToTheSixSlots)
{
    m_settings->reset();
    m_settings->setLevel(LevelDigest(1), 4);
    EXPECT_EQ(m_settings->getMaxPlayers(), 4u);
    unsigned char level[16];
    m_settings->getLevel().GetValue(level);
    EXPECT_EQ(level[0], 1);
    m_settings->setLevel(LevelDigest(1), 9);
    EXPECT_EQ(m_settings->getMaxPlayers(), 6u);
}

// The settings own a multiplayer game's session until the game takes it: one they still hold is
// deleted (through the session floor's hook) when they go or when another replaces it, never
// twice, and one taken is left to its taker. The sessions are stand-in addresses the hook records.
TEST(LegacyGameSettingsSession, AHeldSessionIsDeletedOnceWhenTheSettingsGoOrReplaceIt)
{
    static std::vector<const void*> deleted;
    SimHooks::Session& hooks = SimHooks::session();
    const auto previous = hooks.deleteSession;
    hooks.deleteSession = [](Net::Session* session) { deleted.push_back(session); };
    int first = 0, second = 0;
    auto* a = reinterpret_cast<Net::Session*>(&first);
    auto* b = reinterpret_cast<Net::Session*>(&second);
    struct Case {
        const char* name;
        std::function<void(GameSettings&)> steps;
        std::vector<const void*> deletedBeforeTheEnd, deletedAtTheEnd;
    };
    const Case cases[] = {
        {"held when they go", [&](GameSettings& s) { s.setSession(a); }, {}, {a}},
        {"taken before they go", [&](GameSettings& s) { s.setSession(a); EXPECT_EQ(s.takeSession(), a); }, {}, {}},
        {"replaced, then held", [&](GameSettings& s) { s.setSession(a); s.setSession(b); }, {a}, {a, b}},
        {"set again alike", [&](GameSettings& s) { s.setSession(a); s.setSession(a); }, {}, {a}},
        {"cleared", [&](GameSettings& s) { s.setSession(a); s.setSession(nullptr); }, {a}, {a}},
        {"none", [&](GameSettings&) {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deleted.clear();
        GameSettings* settings = GameSettings::Replace(MD5Hash());
        c.steps(*settings);
        EXPECT_EQ(deleted, c.deletedBeforeTheEnd);
        GameSettings::Shutdown();
        EXPECT_EQ(deleted, c.deletedAtTheEnd);
    }
    hooks.deleteSession = previous;
}

// The settings' level description is the level catalogue's own record of the chosen level, found
// by its digest (its file, player count and players' resources with it): none while no level is
// chosen, while the catalogue is not up, or for a digest the catalogue has no level of.
TEST_F(LegacyGameSettings, TheLevelDescriptionIsTheCataloguesRecordOfTheChosenDigest)
{
    QvTest::WriteFile(m_dir / "pair.level", "maxPlayers = 2\nplayer = {{id = 0, resources = 800}, {id = 1}}\n");
    QvTest::WriteFile(m_dir / "trio.level", "maxPlayers = 3\n");
    const std::string folder = m_dir.Path() + "/";
    m_settings->reset();
    LevelManager::Shutdown();
    EXPECT_EQ(m_settings->getLevelDesc(), nullptr) << "no level chosen";
    LevelManager::Restart(folder.c_str(), "");
    const LevelDesc* pair = LevelManager::instance()->GetLevel(LevelDesc::GameData, "pair.level");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(m_settings->getLevelDesc(), nullptr) << "still none chosen";
    m_settings->setLevel(pair->hash, 2);
    EXPECT_EQ(m_settings->getLevelDesc(), pair);
    EXPECT_EQ(m_settings->getLevelDesc()->path, folder + "pair.level");
    EXPECT_EQ(m_settings->getLevelDesc()->players[0].resources, 800.0f);
    m_settings->setLevel(LevelDigest(0x42), 2);
    EXPECT_EQ(m_settings->getLevelDesc(), nullptr) << "a digest the catalogue has no level of";
    m_settings->setLevel(pair->hash, 2);
    LevelManager::Shutdown();
    EXPECT_EQ(m_settings->getLevelDesc(), nullptr) << "the catalogue is down";
}

// Fresh settings' slots are missing players of no race or team, black, with the default badge; a
// player leaving makes the slot missing again (race 1) but keeps its level and colours. Indexes
// past the six slots reach the last one, never past it.
TEST_F(LegacyGameSettings, FreshAndLeftSlotsHoldTheirDefaults)
{
    m_settings = GameSettings::Replace(MD5Hash());
    for (uint32_t i = 0; i < GameSettings::kSavedSlots; ++i) {
        SCOPED_TRACE(i);
        const GameSettings::PlayerSlot& slot = m_settings->slot(i);
        EXPECT_EQ(slot.type, GameSettings::PST_Missing);
        EXPECT_EQ(m_settings->getPlayerType(i), GameSettings::PST_Missing);
        EXPECT_EQ(slot.race, 0);
        EXPECT_EQ(slot.team, -1);
        EXPECT_EQ(slot.level, 0);
        EXPECT_EQ(slot.hostId, 0u);
        EXPECT_TRUE(slot.name.empty());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(slot.teamColour[c] | slot.stripeColour[c], 0);
        EXPECT_EQ(slot.badge, "builtin:badges\\default.tga");
    }
    m_settings->setMaxPlayers(2);
    m_settings->SetCPUPlayer(1, 2, 1, L"Bot", 9, 3);
    m_settings->slot(1).teamColour[1] = 40;
    m_settings->slot(1).badge = "profiles:badges\\eagle.tga";
    EXPECT_EQ(m_settings->getPlayerType(1), GameSettings::PST_Computer);
    m_settings->resetPlayer(1);
    const GameSettings::PlayerSlot& left = m_settings->slot(1);
    EXPECT_EQ(left.type, GameSettings::PST_Missing);
    EXPECT_EQ(left.race, 1);
    EXPECT_EQ(left.team, -1);
    EXPECT_EQ(left.hostId, 0u);
    EXPECT_TRUE(left.name.empty());
    EXPECT_EQ(left.badge, "builtin:badges\\default.tga");
    EXPECT_EQ(left.level, 3);
    EXPECT_EQ(left.teamColour[1], 40);

    m_settings->setMaxPlayers(8);
    EXPECT_EQ(m_settings->getMaxPlayers(), 6u);
    EXPECT_EQ(&m_settings->slot(7), &m_settings->slot(5));
    m_settings->SetHumanPlayer(6, 1, 0, L"Past", 4);
    m_settings->addPlayer(6, 4, GameSettings::PST_Human, L"Past");
    EXPECT_TRUE(m_settings->slot(5).name.empty()) << "a seat past the slots is refused";
}

TEST_F(LegacyGameSettings, AJoiningPlayerTakesTheSmallestFreeTeam)
{
    struct Case {
        const char* name;
        uint32_t count;
        int32_t teamOf1, teamOf2;
        int32_t expected;
    };
    const Case cases[] = {
        {"no team used", 3, -1, -1, 0},
        {"teams 0 and 1 used", 3, 0, 1, 2},
        {"a gap below", 3, 1, 3, 0},
        {"slots past the count do not count", 1, 0, 1, 0},
        {"no slots counted", 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings->reset();
        m_settings->setMaxPlayers(c.count);
        m_settings->slot(1).team = c.teamOf1;
        m_settings->slot(2).team = c.teamOf2;
        m_settings->slot(0).race = 2;
        m_settings->addPlayer(0, 77, GameSettings::PST_Human, L"Ann");
        const GameSettings::PlayerSlot& slot = m_settings->slot(0);
        EXPECT_EQ(slot.team, c.expected);
        EXPECT_EQ(slot.type, GameSettings::PST_Human);
        EXPECT_EQ(slot.hostId, 77u);
        EXPECT_EQ(slot.name, L"Ann");
        EXPECT_EQ(slot.race, 2) << "the race stays";
    }
    // A name past 32 characters is cut; none clears it.
    m_settings->addPlayer(1, 0, GameSettings::PST_Computer, std::wstring(40, L'x').c_str());
    EXPECT_EQ(m_settings->slot(1).name, std::wstring(32, L'x'));
    m_settings->addPlayer(1, 0, GameSettings::PST_Computer, nullptr);
    EXPECT_TRUE(m_settings->slot(1).name.empty());
    EXPECT_EQ(m_settings->slot(1).type, GameSettings::PST_Computer);
}

// The chunk as a saved game holds it: its name, fifteen rows each with its name and a line word,
// the six slot records field by field, its name again.
TEST_F(LegacyGameSettings, TheChunkByteByByte)
{
    FillGame();
    m_settings->setMaxPlayers(3);
    Bytes b;
    b.token("GameSettings").line();
    b.token("m_level");
    for (int i = 0; i < 16; ++i)
        b.byte(static_cast<uint8_t>(0x10 + i));
    b.line().line();
    b.token("m_scriptFile").text("data:script.lua").line();
    b.token("m_optionList");
    for (uint32_t i = 0; i < 32; ++i)
        b.word(i == 0 ? 2 : i == 31 ? 7 : 0);
    b.line();
    b.token("m_gameRubric").word(2).line();
    b.token("m_multiplayerType").word(0).line();
    b.token("m_gamePlayerSize").word(3).line();
    b.token("m_gamePlayerInfoVec");
    struct SlotBytes {
        uint32_t type, race, team, level, id;
        std::u16string name;
        uint8_t colour[6];
        uint8_t badgeFolder;
        std::string badge;
    };
    // Colours nobody chose are black: the set-up fills them in.
    const SlotBytes slots[6] = {
        {0, 1, 0, 0, 5, u"Ann", {200, 0, 0, 0, 0, 9}, 1, "eagle.tga"},
        {1, 2, 1, 3, 0, u"Bot", {0, 0, 0, 0, 0, 0}, 2, "default.tga"},
        {3, 1, static_cast<uint32_t>(-1), 0, 0, u"", {0, 0, 0, 0, 0, 0}, 2, "default.tga"},
        {2, 1, static_cast<uint32_t>(-1), 0, 0, u"", {0, 0, 0, 0, 0, 0}, 2, "default.tga"},
        {2, 1, static_cast<uint32_t>(-1), 0, 0, u"", {0, 0, 0, 0, 0, 0}, 2, "default.tga"},
        {2, 1, static_cast<uint32_t>(-1), 0, 0, u"", {0, 0, 0, 0, 0, 0}, 2, "default.tga"},
    };
    for (const SlotBytes& slot : slots) {
        b.word(slot.type).word(slot.race).word(slot.team).word(slot.level).word(slot.id);
        for (size_t i = 0; i < 32; ++i) {
            const char16_t unit = i < slot.name.size() ? slot.name[i] : 0;
            b.byte(static_cast<uint8_t>(unit)).byte(static_cast<uint8_t>(unit >> 8));
        }
        for (uint8_t c : slot.colour)
            b.byte(c);
        b.byte(slot.badgeFolder);
        for (size_t i = 0; i < 32; ++i)
            b.byte(i < slot.badge.size() ? static_cast<uint8_t>(slot.badge[i]) : 0);
        b.byte(0);
    }
    b.line();
    b.token("m_syncCheckingLevel").word(1).line();
    b.token("m_bAllowSyncErrorRecovery").byte(0).line();
    b.token("m_recoveryFramePeriod").word(6000).line();
    b.token("m_recoveryNbAllowedPerPeriod").word(3).line();
    b.token("m_bAlliedVictory").byte(1).line();
    b.token("m_bOverrideColors").byte(0).line();
    b.token("m_gameRules");
    for (int i = 0; i < 16; ++i)
        b.byte(0);
    b.line().line();
    b.token("m_randomSeed").word(0x1234).line();
    b.token("GameSettings").line();

    const std::string chunk = SaveChunk();
    for (size_t i = 0; i < chunk.size() && i < b.str().size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(chunk[i]), static_cast<uint8_t>(b.str()[i]))
            << "byte " << i << ": " << chunk.substr(i > 20 ? i - 20 : 0, 60);
    ASSERT_EQ(chunk.size(), b.str().size());
    for (size_t i = 0; i < chunk.size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(chunk[i]), static_cast<uint8_t>(b.str()[i])) << "byte " << i;

    // Every save writes them, the sync checker's too.
    SaveGameData sums("", SM_Write, SST_Memory, SSWM_BinaryLines);
    sums.beginSaving(SaveType_Deterministic);
    ASSERT_TRUE(m_settings->save(&sums, SaveType_Deterministic));
    EXPECT_GT(sums.getStream()->length(), chunk.size());
}

// A game read back holds what was saved and saves again byte for byte; a saved network game goes
// on as a skirmish.
TEST_F(LegacyGameSettings, ASavedGameReadsBackAndSavesAgainAlike)
{
    struct Case {
        GameSettings::GameRubric saved;
        GameSettings::GameRubric restored;
    };
    for (const Case c : {Case{GameSettings::GR_SKIRMISH, GameSettings::GR_SKIRMISH},
                         Case{GameSettings::GR_CAMPAIGN, GameSettings::GR_CAMPAIGN},
                         Case{GameSettings::GR_MULTIPLAYER, GameSettings::GR_SKIRMISH}}) {
        SCOPED_TRACE(c.saved);
        FillGame();
        m_settings->setGameRubric(c.saved);
        m_settings->setOverrideColors(true);
        const std::string first = SaveChunk();
        ASSERT_TRUE(Load(SaveFile("game.sav")));
        const GameSettings& s = *m_settings;
        EXPECT_EQ(s.getGameRubric(), c.restored);
        EXPECT_EQ(s.getMaxPlayers(), 3u);
        EXPECT_EQ(s.getScriptFile(), "data:script.lua");
        EXPECT_EQ(s.getOptionValue(31), 7u);
        EXPECT_EQ(s.getRandomSeed(), 0x1234u);
        EXPECT_TRUE(s.getAlliedVictory());
        EXPECT_EQ(s.slot(0).name, L"Ann");
        EXPECT_EQ(s.slot(0).hostId, 5u);
        EXPECT_EQ(s.slot(0).badge, "profiles:badges\\eagle.tga");
        EXPECT_EQ(s.slot(0).teamColour[0], 200);
        EXPECT_TRUE(s.slot(0).teamColoursChosen);
        EXPECT_EQ(s.slot(1).type, GameSettings::PST_Computer);
        EXPECT_EQ(s.slot(1).level, 3);
        EXPECT_EQ(s.slot(2).type, GameSettings::PST_Closed);
        if (c.saved == c.restored) {
            EXPECT_EQ(SaveChunk(), first);
        }
    }
}

// Damage in the chunk refuses the load with a report: a slot count past the six slots (every
// reader of the slots trusts it), an unknown slot type, an unknown badge folder.
TEST_F(LegacyGameSettings, ADamagedChunkIsRefused)
{
    FillGame();
    const std::string path = SaveFile("good.sav");
    const std::string good = QvTest::ReadFile(path);
    struct Case {
        const char* name;
        std::string row;  // the row whose first value byte is changed
        size_t at;        // bytes after the row's name
        uint8_t value;
        const char* report;
    };
    const Case cases[] = {
        {"seven slots", "m_gamePlayerSize:", 0, 7, "7 player slots saved, at most 6 exist"},
        {"a slot type of 9", "m_gamePlayerInfoVec:", 124, 9, "player slot 1 has an unknown type 9"},
        {"a badge folder of 5", "m_gamePlayerInfoVec:", 90, 5, "badge folder 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        const size_t row = bytes.find(c.row);
        ASSERT_NE(row, std::string::npos);
        bytes[row + c.row.size() + c.at] = static_cast<char>(c.value);
        // The header's CRC is made again, as a file damaged before it was written would have it:
        // the header record follows the stream's first token.
        const size_t header = bytes.find(':') + 1;
        SaveGameDataInfo info;
        info.fromBytes(reinterpret_cast<const uint8_t*>(bytes.data() + header));
        std::string zeroed = bytes;
        std::memset(zeroed.data() + header, 0, SaveGameDataInfo::kSize);
        info.crc = static_cast<uint32_t>(
            crc32(0uL, reinterpret_cast<const Bytef*>(zeroed.data()), static_cast<uInt>(zeroed.size())));
        uint8_t record[SaveGameDataInfo::kSize];
        info.toBytes(record);
        bytes.replace(header, SaveGameDataInfo::kSize, reinterpret_cast<const char*>(record), SaveGameDataInfo::kSize);
        const std::string damaged = m_dir / "damaged.sav";
        QvTest::WriteFile(damaged, bytes);
        QvTest::TraceLog::Clear();
        QvTest::FatalReportsExpected fatal;
        EXPECT_FALSE(Load(damaged));
        EXPECT_TRUE(SettingsReported(c.report)) << c.report;
    }
}

// The script library over rules the test writes: the rubric's numbers and the rubric, a choice's
// value text and number (0 for a word or a choice the rules lack), the badges' switch; what it
// binds goes when it is deregistered.
TEST_F(LegacyGameSettings, TheScriptLibraryReadsTheRubricAndTheSettings)
{
    RulesFolder rules(m_dir / "data");
    ASSERT_TRUE(GameSettings::Restart(rules.Add("Skirmish", kSkirmishRules)));
    m_settings = GameSettings::Instance();
    m_settings->setGameRubric(GameSettings::GR_SKIRMISH);
    m_settings->setSetting("unitcaps", "high");
    m_settings->setSetting("resources", "1.5");
    LuaConfig state("settings");
    ASSERT_TRUE(state.RegisterLibrary(LUALIB_GAMESETTINGS));
    const char* script = "numbers = GR_CAMPAIGN * 100 + GR_SKIRMISH * 10 + GR_MULTIPLAYER\n"
                         "rubric = GetGameRubric()\n"
                         "caps = GetGameSettingAsString('unitcaps')\n"
                         "missing = '<' .. GetGameSettingAsString('nothing') .. '>'\n"
                         "resources = GetGameSettingAsNumber('resources')\n"
                         "word = GetGameSettingAsNumber('unitcaps')\n"
                         "EnableBuildInBadges()\n";
    g_buildInBadges = false;
    ASSERT_TRUE(state.RunString(script, false));
    int numbers = 0, rubric = 0;
    float resources = 0.0f, word = -1.0f;
    std::string caps, missing;
    EXPECT_TRUE(state.GetInt("numbers", numbers));
    EXPECT_EQ(numbers, 123);
    EXPECT_TRUE(state.GetInt("rubric", rubric));
    EXPECT_EQ(rubric, GameSettings::GR_SKIRMISH);
    EXPECT_TRUE(state.GetString("caps", caps));
    EXPECT_EQ(caps, "high");
    EXPECT_TRUE(state.GetString("missing", missing));
    EXPECT_EQ(missing, "<>");
    EXPECT_TRUE(state.GetFloat("resources", resources));
    EXPECT_FLOAT_EQ(resources, 1.5f);
    EXPECT_TRUE(state.GetFloat("word", word));
    EXPECT_EQ(word, 0.0f);
    EXPECT_TRUE(g_buildInBadges);

    GameSettings::Shutdown();
    ASSERT_TRUE(state.RunString("late = GetGameRubric()", false));
    int late = -1;
    EXPECT_TRUE(state.GetInt("late", late));
    EXPECT_EQ(late, GameSettings::GR_NONE) << "no settings: no rubric";
    m_settings = GameSettings::Replace(MD5Hash());

    EXPECT_TRUE(state.DeRegisterLibrary(LUALIB_GAMESETTINGS));
    EXPECT_FALSE(state.RunString("GetGameRubric()", false)) << "the functions went with the library";
}

// The rules file's choices with their names, texts, defaults and visibility, its folders over the
// three defaults, and the level catalogue restarted over the new "Levels" and "ProfileLevels".
TEST_F(LegacyGameSettings, TheRulesGiveTheirChoicesAndFolders)
{
    RulesFolder rules(m_dir / "data");
    const MD5Hash digest = rules.Add("Skirmish", kSkirmishRules);
    ASSERT_TRUE(GameOptions::Reload(digest));
    const GameOptions* options = GameOptions::i();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(SameDigest(options->GetRules(), digest));
    EXPECT_EQ(options->choices().size(), 3u);

    struct Choice {
        const char* name;
        const wchar_t* locName;
        int32_t defaultIndex;
        bool visible;
        std::vector<std::string> values;
    };
    const Choice expected[] = {
        {"UnitCaps", L"Unit caps", 1, true, {"low", "normal", "high"}},
        {"resources", L"", 2, false, {"0.5", "1.0", "1.5"}},
        {"lockteams", L"", 0, true, {"no", "yes"}},
    };
    for (const Choice& c : expected) {
        SCOPED_TRACE(c.name);
        const GameOptions::Choice* choice = options->find(c.name);
        ASSERT_NE(choice, nullptr) << "found without regard to case";
        EXPECT_EQ(choice->GetLocName(), c.locName);
        EXPECT_EQ(choice->GetDefault(), c.defaultIndex);
        EXPECT_EQ(choice->IsVisible(), c.visible);
        ASSERT_EQ(choice->GetNumOptions(), c.values.size());
        for (uint32_t v = 0; v < c.values.size(); ++v)
            EXPECT_EQ(choice->GetOptionValue(v), c.values[v]);
    }
    EXPECT_EQ(options->find("teams"), nullptr) << "a choice's name replaces its key";
    EXPECT_EQ(options->find("unitcaps")->GetTooltip(), L"How many ships");

    const std::pair<const char*, const char*> folders[] = {
        {"Levels", "data:MyLevels\\"},
        {"ProfileLevels", "profiles:Levels\\Deathmatch\\"},
        {"AI", "data:AI\\"},
        {"Extra", "data:Extra\\"},
        {"Nothing", ""},
    };
    for (const auto& [name, path] : folders)
        EXPECT_STREQ(options->GetDirectory(name), path) << name;

    ASSERT_NE(LevelManager::instance(), nullptr);
    std::string levels, profileLevels;
    LevelManager::instance()->GetDirectory(LevelDesc::GameData, levels);
    LevelManager::instance()->GetDirectory(LevelDesc::Profile, profileLevels);
    EXPECT_EQ(levels, "data:MyLevels\\");
    EXPECT_EQ(profileLevels, "profiles:Levels\\Deathmatch\\");
}

// Rules whose file does not load (changed since the catalogue read it, or unknown to the
// catalogue) give no choices and no folders; rules without GameSetupOptions give no choices but
// the folders; each with its fatal report naming the file.
TEST_F(LegacyGameSettings, BadRulesGiveTheirReportsAndNoChoices)
{
    RulesFolder rules(m_dir / "data");
    const MD5Hash broken = rules.Add("Broken", "GameRulesName = 'Broken'\n");
    const MD5Hash noOptions =
        rules.Add("NoOptions", "GameRulesName = 'NoOptions'\nDirectories = { AI = 'data:OtherAI\\\\' }\n");
    QvTest::WriteFile(m_dir / "data/LevelData/Multiplayer/Broken.lua", "GameSetupOptions = = {}\n");
    struct Case {
        const char* name;
        MD5Hash rules;
        const char* report;
        const char* levels;
        const char* ai;
    };
    const Case cases[] = {
        {"a file that does not load", broken,
         "Warning: error loading options file (data:LevelData\\Multiplayer\\BROKEN.LUA)", "", ""},
        {"rules the catalogue does not know", LevelDigest(0x40), "Warning: error loading options file ()", "", ""},
        {"no GameSetupOptions", noOptions,
         "Cannot find 'GameSetupOptions' in 'data:LevelData\\Multiplayer\\NOOPTIONS.LUA' - incorrect format.",
         "data:LevelData\\Multiplayer\\Deathmatch\\", "data:OtherAI\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TraceLog::Clear();
        QvTest::FatalReportsExpected fatal;
        ASSERT_TRUE(GameOptions::Reload(c.rules));
        EXPECT_TRUE(SettingsReported(c.report)) << c.report;
        EXPECT_TRUE(GameOptions::i()->choices().empty());
        EXPECT_STREQ(GameOptions::i()->GetDirectory("Levels"), c.levels);
        EXPECT_STREQ(GameOptions::i()->GetDirectory("AI"), c.ai);
        m_settings->reset();
        EXPECT_EQ(m_settings->getSetting("unitcaps", "none"), "none");
    }
}

// The settings hold 32 option values: a rules file of 40 choices loads 32 of them and says so,
// and every choice loaded keeps its value apart from the others.
TEST_F(LegacyGameSettings, ChoicesPastThirtyTwoAreIgnored)
{
    std::string text = "GameRulesName = 'Many'\nGameSetupOptions = {\n";
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        text += "    c" + n + " = { default = 1, choices = { 'A', 'a" + n + "', 'B', 'b" + n + "' } },\n";
    }
    text += "}\n";
    RulesFolder rules(m_dir / "data");
    QvTest::TraceLog::Clear();
    ASSERT_TRUE(GameSettings::Restart(rules.Add("Many", text)));
    ASSERT_EQ(GameOptions::i()->choices().size(), GameSettings::kMaxOptions);
    EXPECT_TRUE(SettingsReported("has more than 32 choices"));
    GameSettings& s = *GameSettings::Instance();
    const std::vector<GameOptions::Choice>& choices = GameOptions::i()->choices();
    for (uint32_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(choices[i].GetName());
        EXPECT_EQ(s.getOptionValue(i), 1u) << "the choice's default";
        if (i % 2 == 0)
            s.setSetting(choices[i].GetName().c_str(), choices[i].GetOptionValue(0).c_str());
    }
    for (uint32_t i = 0; i < choices.size(); ++i)
        EXPECT_EQ(s.getSetting(choices[i].GetName().c_str(), ""), choices[i].GetOptionValue(i % 2 == 0 ? 0 : 1));
}

// The settings' values by choice: a new setup takes each choice's default and -unitCapsMode's
// value; a value set by name or index reads back by name; an unknown value or choice is fatal and
// changes nothing; a name the rules lack gives the fallback.
TEST_F(LegacyGameSettings, TheOptionValuesFollowTheRulesChoices)
{
    RulesFolder rules(m_dir / "data");
    CmdLine::Add("unitCapsMode", "high");
    ASSERT_TRUE(GameSettings::Restart(rules.Add("Skirmish", kSkirmishRules)));
    GameSettings& s = *GameSettings::Instance();
    EXPECT_EQ(s.getSetting("unitcaps", ""), "high") << "the command line's caps";
    EXPECT_EQ(s.getSetting("resources", ""), "1.5");
    EXPECT_EQ(s.getSetting("lockteams", ""), "no");
    const std::string* caps = s.getGameSetting("unitcaps");
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(*caps, "high");

    struct Case {
        const char* choice;
        const char* value;
        const char* report;  // null when the value is taken
        const char* reads;
    };
    const Case cases[] = {
        {"unitcaps", "low", nullptr, "low"},
        {"lockteams", "yes", nullptr, "yes"},
        {"unitcaps", "huge", "Unknown option 'huge' for choice 'unitcaps'", "low"},
        {"nothing", "1", "Unknown choice 'nothing'", "<fallback>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + "=" + c.value);
        QvTest::TraceLog::Clear();
        {
            QvTest::FatalReportsExpected fatal;
            s.setSetting(c.choice, c.value);
        }
        if (c.report != nullptr) {
            EXPECT_TRUE(SettingsReported(c.report));
        }
        EXPECT_EQ(s.getSetting(c.choice, "<fallback>"), c.reads);
    }
    s.setSetting(1u, 0u);
    EXPECT_EQ(s.getSetting("resources", ""), "0.5");

    CmdLine::Shutdown();
    s.reset();
    EXPECT_EQ(s.getSetting("unitcaps", ""), "normal") << "the choice's default again";
    EXPECT_EQ(s.getSetting("lockteams", ""), "no");
}

// Restart: other rules load their options and make new settings at the new defaults; the same or
// the empty rules keep the settings as they are, and without settings the empty rules make none.
TEST_F(LegacyGameSettings, RestartReloadsTheOptionsOnlyForOtherRules)
{
    GameSettings::Shutdown();
    m_settings = nullptr;
    ASSERT_TRUE(GameSettings::Restart(MD5Hash()));
    EXPECT_FALSE(GameSettings::Started());
    EXPECT_EQ(GameOptions::i(), nullptr);

    RulesFolder rules(m_dir / "data");
    const MD5Hash skirmish = rules.Add("Skirmish", kSkirmishRules);
    const MD5Hash other = rules.Add(
        "Other", "GameRulesName = 'Other'\nGameSetupOptions = { unitcaps = { choices = { 'Tiny', 'tiny' } } }\n");
    ASSERT_TRUE(GameSettings::Restart(skirmish));
    GameSettings* first = GameSettings::Instance();
    first->setSetting("unitcaps", "high");
    const GameOptions* firstOptions = GameOptions::i();
    for (const MD5Hash& same : {skirmish, MD5Hash()}) {
        ASSERT_TRUE(GameSettings::Restart(same));
        EXPECT_EQ(GameSettings::Instance(), first);
        EXPECT_EQ(GameOptions::i(), firstOptions);
        EXPECT_EQ(first->getSetting("unitcaps", ""), "high");
    }
    ASSERT_TRUE(GameSettings::Restart(other));
    EXPECT_TRUE(SameDigest(GameSettings::Instance()->getGameRules(), other));
    EXPECT_TRUE(SameDigest(GameOptions::i()->GetRules(), other));
    EXPECT_EQ(GameSettings::Instance()->getSetting("unitcaps", ""), "tiny");
    EXPECT_EQ(GameSettings::Instance()->getSetting("resources", "<none>"), "<none>");
    m_settings = GameSettings::Instance();
}

// A loaded game brings its own rules' options back, whatever rules were loaded before.
TEST_F(LegacyGameSettings, ALoadedGameReloadsItsRulesOptions)
{
    RulesFolder rules(m_dir / "data");
    const MD5Hash skirmish = rules.Add("Skirmish", kSkirmishRules);
    const MD5Hash other = rules.Add("Other", "GameRulesName = 'Other'\nGameSetupOptions = {}\n");
    ASSERT_TRUE(GameSettings::Restart(skirmish));
    m_settings = GameSettings::Instance();
    m_settings->setSetting("unitcaps", "low");
    SaveFile("rules.sav");
    ASSERT_TRUE(GameSettings::Restart(other));
    // With the rules' alias in place, files are found through aliases only.
    const std::string folder = QvTest::AliasFolder::Windows(m_dir.Path());
    ASSERT_TRUE(FilePath::AddAlias("saves", "saves", 100, FilePathHD::Create(folder.c_str(), SM_Read)));
    const bool loaded = Load("saves:rules.sav");
    FilePath::RemoveAlias("saves", "saves");
    ASSERT_TRUE(loaded);
    ASSERT_NE(GameOptions::i(), nullptr);
    EXPECT_TRUE(SameDigest(GameOptions::i()->GetRules(), skirmish));
    EXPECT_EQ(m_settings->getSetting("unitcaps", ""), "low");
    EXPECT_EQ(m_settings->getSetting("resources", ""), "1.5");
}

// The shipped multiplayer rules, as the command line's skirmish and the setup screens read them:
// every choice offers its values (the unit caps naming shipped scripts), the new setup takes the
// defaults, and the level catalogue restarted on the rules' folder finds the shipped levels.
TEST_F(LegacyGameSettings, TheShippedDeathmatchRulesGiveChoicesAndTheirLevels)
{
    const std::string data = QvTest::AliasFolder::Windows(QV_DATA_DIR);
    ASSERT_TRUE(FilePath::AddAlias("data", "shipped", 100, FilePathHD::Create(data.c_str(), SM_Read)));
    GameRulesLibrary::Startup();
    const MD5Hash* deathmatch = GameRulesLibrary::Instance()->GetGuid("Deathmatch");
    ASSERT_NE(deathmatch, nullptr);
    QvTest::TraceLog::Clear();
    ASSERT_TRUE(GameSettings::Restart(*deathmatch));
    m_settings = GameSettings::Instance();
    const GameOptions* options = GameOptions::i();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(SettingsReported("GameOptions")) << QvTest::TraceLog::All();

    struct Choice {
        const char* name;
        std::vector<std::string> values;
        const char* chosen;
    };
    const Choice expected[] = {
        {"resources", {"0.5", "1", "2"}, "1"},
        {"unitcaps", {"Normal", "Small"}, "Normal"},
    };
    EXPECT_EQ(options->choices().size(), std::size(expected));
    for (const Choice& c : expected) {
        SCOPED_TRACE(c.name);
        const GameOptions::Choice* choice = options->find(c.name);
        ASSERT_NE(choice, nullptr);
        ASSERT_EQ(choice->GetNumOptions(), c.values.size());
        for (uint32_t v = 0; v < c.values.size(); ++v)
            EXPECT_EQ(choice->GetOptionValue(v), c.values[v]);
        EXPECT_EQ(m_settings->getSetting(c.name, "<none>"), c.chosen);
    }
    for (const char* caps : {"Normal", "Small"})
        EXPECT_TRUE(std::filesystem::exists(std::string(QV_DATA_DIR "/scripts/Unitcaps/") + caps + ".lua")) << caps;

    EXPECT_STREQ(options->GetDirectory("Levels"), "data:LevelData\\Multiplayer\\Deathmatch\\");
    ASSERT_NE(LevelManager::instance(), nullptr);
    for (const auto& [name, players] : {std::pair<const char*, int32_t>{"2p_duel", 2}, {"4p_skirmish", 4}}) {
        SCOPED_TRACE(name);
        const LevelDesc* level = LevelManager::instance()->GetLevel(LevelDesc::GameData, name);
        ASSERT_NE(level, nullptr) << QvTest::TraceLog::All();
        EXPECT_EQ(level->maxPlayers, players);
    }
    FilePath::RemoveAlias("data", "shipped");
}

// The game's seven libraries are named by constants, whatever order the program's files start in;
// the settings' library is found by the name the list gives it.
TEST(LegacyGameLuaLibraries, TheListIsSevenConstantNames)
{
    const std::vector<std::string> expected = {"luaplayer_console", "luauniverse",   "luarender",      "luagamemisc",
                                               "luacamera",         "luagamemainui", "luagamesettings"};
    EXPECT_EQ(std::vector<std::string>(LUALIB_GAME_LIST, LUALIB_GAME_LIST + kGameLuaLibraryCount), expected);
    LuaConfig state("list");
    EXPECT_TRUE(state.RegisterLibrary(LUALIB_GAME_LIST[6]));
    EXPECT_TRUE(state.DeRegisterLibrary(LUALIB_GAME_LIST[6]));
}

}  // namespace
