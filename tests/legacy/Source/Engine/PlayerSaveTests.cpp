// The legacy players in a saved game: a game of the program's own fighters and frigates saved
// through the legacy container and loaded into a fresh game has every player back at its index
// (the neutral one too) with its squadron lists, ship selections, managers, masks, name, resource
// units and working subsystems, every ship and subsystem with its owner, the players' ship groups,
// and saves the same bytes again; a ship that leaves the simulation leaves its owner's ships; a
// damaged player record is refused in one line naming the file and the record, and the game is
// left as fresh as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerTeamColour.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/savestream.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

#include <zlib.h>

namespace legacy_player_save {
namespace {

// The program's data and saves (LegacyDataServices.h), its race table, and a world whose three
// players and neutral player come from the game settings' slots (players 0 and 1 one team).
class Game : public LegacyDataServices {
public:
    explicit Game(const std::string& saves) : LegacyDataServices(saves)
    {
        m_races = Race::Init();
        m_world = std::make_unique<SimKit::World>(0);
        GameSettings& settings = *GameSettings::Instance();
        settings.setMaxPlayers(3);
        settings.slot(0) = {GameSettings::PST_Computer, 1, 0, 0, 0, L"Alpha"};
        settings.slot(1) = {GameSettings::PST_Computer, 2, 0, 0, 0, L"Beta"};
        settings.slot(2) = {GameSettings::PST_Computer, 1, 1, 0, 0, L"Gamma"};
        m_players = universeAllocateAndAddPlayers();
    }
    ~Game()
    {
        m_world.reset();
        Race::Clear();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool ready() const { return servicesReady() && m_races && m_players; }
    SimKit::World& world() { return *m_world; }

private:
    bool m_races = false, m_players = false;
    std::unique_ptr<SimKit::World> m_world;
};

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c);
    return out;
}

std::string OwnerOf(const EntWithMesh* object)
{
    const Player* owner = object->getPlayerOwner();
    return owner != nullptr ? std::to_string(owner->getPlayerIndex()) : "none";
}

// Everything a loaded game must give back of its players, as text (ids, indices and raw values).
std::string Describe(Universe& u)
{
    std::ostringstream out;
    out << u.getPlayerCount() << " players\n";
    for (int32_t index = -1; index < static_cast<int32_t>(u.getPlayerCount()); ++index) {
        Player* player = u.getPlayer(index);
        if (player == nullptr) {
            out << "no player " << index << "\n";
            continue;
        }
        out << "player " << player->getPlayerIndex() << " race " << player->getRace() << " name "
            << Narrow(player->getName()) << " allies " << player->getAllies() << " vision "
            << player->getSharedVisionMask() << " alive " << player->isAlive() << " units "
            << player->getNumResourceUnitsFixedPoint().Raw() << " colour " << player->m_teamColourHandle << "\n";
        for (const SquadronList* list : {&player->m_ownedSquadrons, &player->m_sleepingSquadrons,
                                         &player->m_buildQueueSquadrons}) {
            out << " squadrons";
            for (const Squadron* squadron : *list)
                out << " " << squadron->getID();
            out << "\n";
        }
        for (const Selection* ships : {&player->getAwakeShips(), &player->getSleepingShips()}) {
            out << " ships";
            for (Ent* ent : *ships) {
                auto* ship = dynamic_cast<Ship*>(ent);
                if (ship == nullptr) {
                    out << " not-a-ship";
                    continue;
                }
                out << " " << ship->getID() << ":" << OwnerOf(ship);
                for (SubSystem* part : ship->getSubSystems())
                    out << "[" << part->getID() << ":" << OwnerOf(part) << "]";
            }
            out << "\n";
        }
        out << " working";
        for (const SubSystem* part : player->m_activeSubSystems)
            out << " " << part->getID();
        out << "\n research";
        for (const ResearchData* item : player->getResearchManager().getResearch())
            out << " " << item->m_Name;
        out << " " << player->getResearchManager().getShipsUpgraded() << "\n build";
        for (const BuildData* item : player->getBuildManager().getBuildItems())
            out << " " << item->m_ThingToBuild << ":" << item->m_ucFamilyIndex << ":" << item->m_ucShipTypeIndex;
        out << "\n";
    }
    return out.str();
}

// A played game: player 0's fighters awake, player 1's frigate and a squadron of two fighters of
// player 2 asleep, player 1's second fighter squadron awake; units, masks and the alive flag set.
void Play(Game& game)
{
    auto* factory = EntFactory::instance();
    Squadron* fighters = factory->createSquadron("fighters", "Lancer", 0, 0);
    Squadron* frigate = factory->createSquadron("frigate", "Bastion", 1, 1);
    Squadron* escorts = factory->createSquadron("escorts", "Lancer", 1, 0);
    Squadron* pair = factory->createSquadron("pair", "Lancer", 2, 2);
    ASSERT_TRUE(fighters != nullptr && frigate != nullptr && escorts != nullptr && pair != nullptr);
    fighters->rouse();
    escorts->rouse();
    Universe& u = game.world().u();
    u.getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(123457));
    u.getPlayer(1)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(-2049));
    u.getPlayer(2)->setAlive(false);
    u.getPlayer(2)->setSharedVisionMask(0x0105);
    game.world().tick(3);
}

std::string SavedStream(const std::string& path)
{
    SaveStream read(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    return std::string(reinterpret_cast<const char*>(read.buffer()), read.length());
}

// The stream with the CRC of its header entry made right for its data again (the entry's last word,
// after the 15 bytes of the header token), written unpacked (a gzip reader reads it as it is).
void WriteResealed(const std::string& path, std::string bytes)
{
    std::string zeroed = bytes;
    zeroed.replace(15, 12, std::string(12, '\0'));
    const auto crc = static_cast<uint32_t>(
        crc32(0uL, reinterpret_cast<const Bytef*>(zeroed.data()), static_cast<uInt>(zeroed.size())));
    for (int i = 0; i < 4; ++i)
        bytes[15 + 8 + i] = static_cast<char>(crc >> (8 * i));
    QvTest::WriteFile(path, bytes);
}

TEST(LegacyPlayerSave, PlayersComeBackWithTheirListsShipsAndManagersAndSaveTheSameBytes)
{
    QvTest::TempDir dir;
    std::string before;
    {
        SimKit::Diagnostics quiet;
        Game game(dir.Path());
        ASSERT_TRUE(game.ready());
        Play(game);
        before = Describe(game.world().u());
        EXPECT_FALSE(game.world().u().getPlayer(1)->m_activeSubSystems.empty()) << "the frigate's arrays work";
        ASSERT_TRUE(SimKit::saveWorld("save:players.sav"));
    }
    // What the game held is what the test checks (not an empty game saved as an empty one).
    EXPECT_NE(before.find("name Beta"), std::string::npos) << before;
    EXPECT_NE(before.find("units -2049"), std::string::npos) << before;
    EXPECT_NE(before.find("research FighterDrive FrigateArmour"), std::string::npos) << before;
    EXPECT_EQ(before.find(":none"), std::string::npos) << "every ship and subsystem had an owner: " << before;

    SimKit::Diagnostics quiet;
    Game game(dir.Path());
    ASSERT_TRUE(game.ready());
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorld("save:players.sav", refusal)) << refusal;
    Universe& u = game.world().u();
    EXPECT_EQ(Describe(u), before);
    // The frigate's arrays work for their owner again.
    EXPECT_FALSE(u.getPlayer(1)->m_activeSubSystems.empty()) << Describe(u);
    // Each player's ship group is made again over its awake squadrons.
    for (int32_t index = 0; index < 3; ++index) {
        const std::string name = "Player_Ships" + std::to_string(index);
        const ENTGroup* group = u.getENTGroupManager().getENTGroup(name.c_str());
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(&group->getSquadrons(), &u.getPlayer(index)->m_ownedSquadrons) << name;
    }
    // Every squadron's owner is its first ship's.
    for (const auto& entry : u.getSquadronIDMap()) {
        ASSERT_NE(entry.second->getPlayerOwner(), nullptr) << entry.first;
        EXPECT_TRUE(entry.second->getPlayerOwner()->m_ownedSquadrons.has(entry.second) ||
                    entry.second->getPlayerOwner()->m_sleepingSquadrons.has(entry.second))
            << entry.first;
    }
    ASSERT_TRUE(SimKit::saveWorld("save:again.sav"));
    EXPECT_EQ(SimKit::fileBytes(dir / "again.sav"), SimKit::fileBytes(dir / "players.sav"));
}

// What the view's registry was asked to register while a game loaded, in order.
struct Registered {
    int32_t index;
    PlayerTeamColour::Colours colours;
};
std::vector<Registered> gRegistered;

uint32_t RecordColour(int32_t index, const PlayerTeamColour::Colours& colours)
{
    gRegistered.push_back({index, colours});
    return 40u + static_cast<uint32_t>(gRegistered.size()) - 1u;
}

std::string Text(const vector4& v)
{
    std::ostringstream out;
    out << v.x << "," << v.y << "," << v.z << "," << v.w;
    return out.str();
}

TEST(LegacyPlayerSave, APlayerLoadedWithoutATeamColourRegistersItsSlotsColoursAndOneWithAColourKeepsIt)
{
    QvTest::TempDir dir;
    {
        SimKit::Diagnostics quiet;
        Game game(dir.Path());
        ASSERT_TRUE(game.ready());
        Play(game);
        // Player 1 had a colour when the game was saved; the others none.
        game.world().u().getPlayer(1)->m_teamColourHandle = 4;
        ASSERT_TRUE(SimKit::saveWorld("save:colours.sav"));
    }
    const auto load = [&](bool registry) {
        SimKit::Diagnostics quiet;
        Game game(dir.Path());
        EXPECT_TRUE(game.ready());
        GameSettings::PlayerSlot& slot = GameSettings::Instance()->slot(0);
        slot.teamColoursChosen = true;
        slot.teamColour[0] = 255, slot.teamColour[1] = 51, slot.teamColour[2] = 0;
        slot.stripeColour[0] = 0, slot.stripeColour[1] = 102, slot.stripeColour[2] = 204;
        slot.badge = "data:badges\\hawk.tga";
        // Slot 2 keeps its colours unchosen: the defaults, whatever its bytes say.
        GameSettings::Instance()->slot(2).stripeColour[0] = 7;
        gRegistered.clear();
        if (registry)
            PlayerTeamColour::install(&RecordColour);
        std::string refusal;
        EXPECT_TRUE(SimKit::loadWorld("save:colours.sav", refusal)) << refusal;
        PlayerTeamColour::uninstall();
        std::vector<uint32_t> handles;
        for (int32_t index = -1; index < 3; ++index)
            handles.push_back(game.world().u().getPlayer(index)->m_teamColourHandle);
        return handles;
    };

    // Without a registry nothing is registered and the handles stay as saved.
    EXPECT_EQ(load(false), (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 4u, 0xFFFFFFFFu}));
    EXPECT_TRUE(gRegistered.empty());

    const std::vector<uint32_t> handles = load(true);
    ASSERT_EQ(gRegistered.size(), 3u) << "every player without a colour, the neutral one too; player 1 keeps 4";
    std::vector<uint32_t> expected(4, 0u);
    for (size_t i = 0; i < gRegistered.size(); ++i)
        expected[static_cast<size_t>(gRegistered[i].index + 1)] = 40u + static_cast<uint32_t>(i);
    expected[2] = 4u;
    EXPECT_EQ(handles, expected);
    for (const Registered& entry : gRegistered) {
        SCOPED_TRACE(entry.index);
        if (entry.index == 0) {
            EXPECT_EQ(Text(entry.colours.base), Text(vector4(1.0f, 0.2f, 0.0f, 1.0f)));
            EXPECT_EQ(Text(entry.colours.stripe), Text(vector4(0.0f, 0.4f, 0.8f, 1.0f)));
            EXPECT_EQ(Text(entry.colours.trail), Text(entry.colours.base));
            EXPECT_EQ(entry.colours.badge, "data:badges\\hawk.tga");
        } else {
            EXPECT_TRUE(entry.index == -1 || entry.index == 2);
            EXPECT_EQ(Text(entry.colours.stripe), Text(vector4(1.0f, 1.0f, 1.0f, 1.0f)));
            EXPECT_EQ(entry.colours.badge, "");
        }
    }
}

TEST(LegacyPlayerSave, AShipLeavingTheSimulationLeavesItsOwnersShips)
{
    QvTest::TempDir dir;
    SimKit::Diagnostics quiet;
    {
        Game game(dir.Path());
        ASSERT_TRUE(game.ready());
        Squadron* fighters = EntFactory::instance()->createSquadron("fighters", "Lancer", 0, 3);
        ASSERT_NE(fighters, nullptr);
        fighters->rouse();
        Player* owner = game.world().u().getPlayer(0);
        ASSERT_EQ(owner->getAwakeShips().count(), 3u);
        Ship* lost = fighters->getFirstShip();
        const uint32_t lostId = lost->getID();
        // Retired: it dies at once, and the end of the tick makes it a zombie.
        lost->makeDead(Ent::ReasonDied(2), 0);
        EXPECT_TRUE(owner->getAwakeShips().has(lost)) << "dead, not out of the simulation yet";
        game.world().tick();
        EXPECT_FALSE(owner->getAwakeShips().has(lost));
        EXPECT_EQ(owner->getAwakeShips().count(), 2u);
        // Saved now (the zombie not deleted yet: neither the player nor the universe's lists may
        // name it, or the save reports it and cannot be loaded) and a tick later (deleted).
        for (const char* file : {"zombie.sav", "deleted.sav"}) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(SimKit::saveWorld(std::string("save:") + file));
            game.world().tick();
        }
        for (Ent* ship : owner->getAwakeShips())
            EXPECT_NE(ship->getID(), lostId);
    }
    for (const char* file : {"zombie.sav", "deleted.sav"}) {
        SCOPED_TRACE(file);
        Game game(dir.Path());
        ASSERT_TRUE(game.ready());
        std::string refusal;
        ASSERT_TRUE(SimKit::loadWorld(std::string("save:") + file, refusal)) << refusal;
        EXPECT_EQ(game.world().u().getPlayer(0)->getAwakeShips().count(), 2u);
        const Universe& u = game.world().u();
        EXPECT_EQ(u.getAwakeEntsOfType(EntType::Ship).size() + u.getSleepingEntsOfType(EntType::Ship).size(), 2u);
    }
}

// A damaged player record: the first player's record changed in the saved stream (and resealed,
// so that the file as a whole reads).
struct Damage {
    const char* name;
    // Changes the stream; the position of the first player's index value is given.
    void (*apply)(std::string& stream, size_t indexAt);
    // Where the refusal says the load stood, and what it says after that.
    const char* place;
    const char* reason;
};

void SetWord(std::string& stream, size_t at, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        stream[at + static_cast<size_t>(i)] = static_cast<char>(word >> (8 * i));
}

const Damage kDamages[] = {
    {"an index no player has", [](std::string& s, size_t at) { SetWord(s, at, 40u); }, "object 1 Player",
     "the player's index 40 is none of -1 to 15"},
    {"the index of another player", [](std::string& s, size_t at) { SetWord(s, at, 2u); }, "object 1 Player",
     "the universe lists player 2 as player 0"},
    {"cut inside the record", [](std::string& s, size_t at) { s.resize(at + 40); }, "object 1 Player, chunk Player",
     ""},
    {"a squadron count beyond the file",
     [](std::string& s, size_t at) {
         const size_t list = s.find("m_list:", at);
         SetWord(s, list + std::strlen("m_list:"), 0x7FFFFFF0u);
     },
     "object 1 Player, chunk Player, member m_ownedSquadrons", ""},
    // The universe's chunk names no object for its first player (number 0).
    {"a player slot naming nothing",
     [](std::string& s, size_t) {
         const size_t players = s.find("m_players:");
         SetWord(s, players + std::strlen("m_players:") + 4, 0u);
     },
     "chunk Universe, member m_players", "the universe lists a player that is no player of the save"},
    // The universe's chunk names its squadrons by reference after their count and each one's id:
    // the first one's reference names nothing, or the first player.
    {"a squadron slot naming nothing",
     [](std::string& s, size_t) {
         const size_t squadrons = s.find("m_squadrons:");
         SetWord(s, squadrons + std::strlen("m_squadrons:") + 8, 0u);
     },
     "chunk Universe, member m_squadrons", "the universe lists a squadron that is no squadron of the save"},
    {"a squadron slot naming a player",
     [](std::string& s, size_t) {
         const size_t player = s.find("m_players:") + std::strlen("m_players:") + 4;
         const size_t squadron = s.find("m_squadrons:") + std::strlen("m_squadrons:") + 8;
         s.replace(squadron, 4, s.substr(player, 4));
     },
     "chunk Universe, member m_squadrons", "the universe lists a squadron that is no squadron of the save"},
};

TEST(LegacyPlayerSave, ADamagedPlayerRecordIsRefusedInOneLineNamingTheFileAndTheRecord)
{
    QvTest::TempDir dir;
    {
        SimKit::Diagnostics quiet;
        Game game(dir.Path());
        ASSERT_TRUE(game.ready());
        Play(game);
        ASSERT_TRUE(SimKit::saveWorld("save:players.sav"));
    }
    const std::string stream = SavedStream(dir / "players.sav");
    const size_t record = stream.find("Player");
    const char kIndex[] = "m_playerIndex:";
    const size_t indexAt = stream.find(kIndex, record);
    ASSERT_NE(indexAt, std::string::npos);
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        std::string damaged = stream;
        damage.apply(damaged, indexAt + std::strlen(kIndex));
        WriteResealed(dir / "damaged.sav", damaged);
        SimKit::Diagnostics quiet;
        QvTest::FatalReportsExpected expected;
        Game game(dir.Path());
        ASSERT_TRUE(game.ready());
        std::string refusal;
        EXPECT_FALSE(SimKit::loadWorld("save:damaged.sav", refusal));
        EXPECT_EQ(refusal.rfind("save:damaged.sav: load refused (", 0), 0u) << refusal;
        EXPECT_NE(refusal.find(damage.place), std::string::npos) << "names the record: " << refusal;
        EXPECT_NE(refusal.find(damage.reason), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
        // Nothing of the load is left: no object, the world's own players (made again).
        EXPECT_TRUE(game.world().u().getAwakeEnts().empty());
        EXPECT_TRUE(game.world().u().getSleepingEnts().empty());
        EXPECT_EQ(game.world().u().getSquadronCount(), 0u);
    }
}

}  // namespace
}  // namespace legacy_player_save
