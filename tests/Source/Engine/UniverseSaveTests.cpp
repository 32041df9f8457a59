// The universe's saved form: its 49 rows and which belong to deterministic saves, and a whole game
// saved and loaded back.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestSupport.h"

using SimKit::World;

namespace {

// One expected row of the save table. A name may occur twice with different marks, as `m_aiPaths`
// does, so a row is identified by its position and not by its name.
struct Row {
    const char* name;
    bool deterministic;
};

// The rows in table order, with the deterministic mark of each.
const Row kRows[51] = {
    {"m_aiPaths", true},           {"m_frameCount", true},         {"m_uniqueToken", false},
    {"m_entIDCounters", false},
    {"m_totalTime", true},         {"m_isPaused", true},           {"m_isSkipping", true},
    {"m_canSkip", true},           {"m_worldBoundsOrigin", true},  {"m_worldBoundsInner", true},
    {"m_worldBoundsOuter", true},  {"m_unitCaps", true},           {"m_awakeTypeLists", true},
    {"m_awakeTypeLists[NUMBER_DetermEntTypes]", false},            {"m_awakeEntList", true},
    {"m_sleepingTypeLists", true}, {"m_sleepingTypeLists[NUMBER_DetermEntTypes]", false},
    {"m_sleepingEntList", true},   {"m_newbornList", true},        {"m_zombieList", false},
    {"m_players", true},           {"m_neutralPlayer", true},      {"m_clientData", false},
    {"m_aiPaths", false},          {"m_soundSubtitlepath", false}, {"m_soundDefaultMusic", false},
    {"m_soundBattleMusic", false}, {"m_soundPlayingMusic", false}, {"m_soundActorName", false},
    {"m_soundPlayingType", false}, {"m_soundIntelEvent", false},   {"m_soundSpeechEnable", false},
    {"m_focusPoints", true},       {"m_squadronIDMap", true},      {"m_weaponFireEvents", true},
    {"m_curSquadronID", true},     {"m_strikeGroups", true},       {"m_curStrikeGroupID", true},
    {"m_ENTGroupManager", true},   {"m_selectionManager", true},   {"m_HyperspaceManager", true},
    {"m_eventPointerManager", false}, {"m_speedMultiple", false},  {"m_speedTurboEnable", false},
    {"m_speedCounter", false},     {"m_pauseWithSpeedTimerStep", false}, {"m_pauseWithSpeedIncrement", false},
    {"m_pauseWithSpeedCounter", false}, {"m_pauseWithSpeedRatio", false}, {"m_subtitleCounters", false},
    {"m_sweepCounts", true},
};

// The universe's own keys in a hex-text save, in order (nested chunks' keys left out).
std::vector<std::string> UniverseKeys(const std::string& text)
{
    // Serves only to recognise keys. Repeats collapse here but not in `keys`, so a name written
    // twice is still reported twice.
    std::set<std::string> names;
    for (const Row& row : kRows)
        names.insert(row.name);
    std::vector<std::string> keys;
    // Without this heading `start` is npos, the loop finds nothing and the result is empty, which
    // then fails the caller's comparison.
    const size_t start = text.find("  Universe:\n");
    size_t pos = start;
    while ((pos = text.find("\n   ", pos)) != std::string::npos) {
        const size_t colon = text.find(':', pos + 4);
        // The pattern is a newline and three spaces, four characters, hence pos + 4. A line
        // indented more deeply yields a key that begins with spaces, which matches no row name and
        // is dropped.
        const std::string key = text.substr(pos + 4, colon - pos - 4);
        if (names.count(key) != 0)
            keys.push_back(key);
        pos = colon;
    }
    return keys;
}

// Saves into memory as readable text. The steps go from the id map to the universe's own rows and
// then the objects, between `beginSaving` and `endSaving`. EXPECT is used throughout because the
// ASSERT macros cannot appear in a function that returns a value.
std::string SaveUniverse(SaveType type)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
    data.beginSaving(type);
    EXPECT_TRUE(data.createIDMap(type));
    EXPECT_TRUE(Universe::Save(&data, type));
    EXPECT_TRUE(data.saveObjectDatabase(type));
    data.endSaving();
    // The text is copied with its explicit length while `data`, whose stream holds the buffer, is
    // still alive.
    return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
}

}  // namespace

TEST(UniverseSaveTableTest, FiftyOneRowsWithTheirDeterministicMarks)
{
    const SaveData* table = Universe::saveTable();
    // One index runs through both tables, so `kRows` must have exactly `kSaveRows` entries. A row
    // added to the universe's table has to be added here at the same position.
    for (uint32_t i = 0; i < Universe::kSaveRows; ++i) {
        EXPECT_STREQ(table[i].name, kRows[i].name) << i;
        EXPECT_EQ((table[i].flags & SDF_Determ) != 0, kRows[i].deterministic) << kRows[i].name;
    }
}

TEST(UniverseSaveTest, EachKindOfSaveWritesItsRows)
{
    World world;
    SimKit::spawnShip(0, vector3::zero);
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        std::vector<std::string> expected;
        for (const Row& row : kRows) {
            // A full save expects every row and a deterministic one only the marked rows.
            // `m_aiPaths`, for example, is expected twice in the first and once in the second.
            if (type == SaveType_Full || row.deterministic)
                expected.push_back(row.name);
        }
        EXPECT_EQ(UniverseKeys(SaveUniverse(type)), expected) << type;
    }
}

TEST(UniverseSaveTest, AGameSavedAndLoadedBack)
{
    QvTest::TempDir dir;
    const std::string path = dir / "game.sav";
    uint32_t shipId = 0;
    uint32_t squadronId = 0;
    {
        // The inner scope destroys the first world before anything is loaded, so whatever is found
        // later came from the file. Only the ids and the path outlive it.
        World world;
        Universe& u = world.u();
        SimKit::KitSquadron* squadron = nullptr;
        SimKit::KitShip* ship = SimKit::spawnShip(1, vector3(10, 20, 30), vector3(1, 0, 0), &squadron);
        shipId = ship->getID();
        squadronId = squadron->m_id;
        u.addStrikeGroup(new SimKit::KitStrikeGroup);
        u.addFocusPoint(new FocusPoint("Overlook", vector3(1, 2, 3), vector3(4, 5, 6)));
        // Three ticks of 0.05 s give the total time of 0.15 expected below. The first tick runs no
        // physics, so at speed 1 the ship moves for two steps only: 10 + 2 × 0.05 = 10.1.
        world.tick(3);
        // Put to sleep after the ticks, so that it has moved first, and so that the sleeping lists
        // have something to carry through the file.
        u.anesthetizeEnt(ship);
        u.pauseUniverse(true);
        u.SoundSetMuteActor("Narrator");
        ASSERT_TRUE(SimKit::SaveUniverseToFile(path, L"Test game"));
    }
    // A new run: counters at 0, nothing registered.
    World world;
    // The new world brought its own universe, which must go before `Restore` makes another. From
    // here on the universe is reached through the global pointer, taken only after the restore.
    Universe::Shutdown();
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    // Loading follows the order of saving: id map, universe, then objects. The checks on the ship
    // wait until the object database has been read.
    ASSERT_TRUE(load.restoreIDMap());
    ASSERT_TRUE(Universe::Restore(&load));
    ASSERT_TRUE(load.loadObjectDatabase());
    Universe& u = *universe;
    EXPECT_EQ(u.m_frameCount, 3u);
    EXPECT_FLOAT_EQ(u.getTotalTime(), 0.15f);
    EXPECT_FALSE(u.isPaused()) << "a saved paused game is loaded unpaused";
    EXPECT_EQ(u.getPlayerCount(), 2u);
    EXPECT_EQ(u.getPlayer(-1)->m_playerIndex, -1);
    ASSERT_EQ(u.getSleepingEntsOfType(EntType::Ship).count(), 1u);
    Ent* ship = u.getSleepingEntsOfType(EntType::Ship)[0];
    EXPECT_EQ(ship->getID(), shipId);
    // The saved id resolves to the very object in the sleeping list, so the handle table was
    // rebuilt along with the lists.
    EXPECT_EQ(EntID(shipId).getEntPtr(), ship);
    EXPECT_NEAR(ship->getPosition().x, 10.1f, 1e-5);
    EXPECT_EQ(ship->getPosition().z, 30.0f);
    EXPECT_TRUE(ship->isSleeping());
    EXPECT_EQ(ship->getCollisionProxy(), nullptr) << "a sleeper has no proxies";
    EXPECT_NE(u.findSquadron(squadronId), nullptr);
    EXPECT_EQ(u.getStrikeGroups().size(), 1u);
    ASSERT_EQ(u.getFocusPoints().size(), 1u);
    EXPECT_EQ(u.getFocusPoints()[0]->name, "Overlook");
    EXPECT_EQ(u.getFocusPoints()[0]->eye, vector3(4, 5, 6));
    // Objects made after loading continue above the restored ids.
    EXPECT_GT(SimKit::spawnShip(0, vector3::zero)->getID(), shipId);
}
