// Damaged saves are refused: the strike-group fixture saved mid-flight (groups holding their
// stations, formations on their way), then the file cut short at every object, a class token
// overwritten, a count made huge, a length's byte flipped, empty, missing or not a save at all.
// Each is refused with one line naming the file, where the load stood and why; nothing of it is
// left behind, and the next load in the same process plays on as a load of the sound save does.
// Damage the header's checksum sees is refused before anything is built; the same damage with the
// checksum made to match again is found where it lies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/Sim/StrikeGroupFixture.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr int kSaveTick = 60;
constexpr int kPlayedTicks = 20;
// "[HEADER_Token]:" then the header's 84 bytes.
constexpr size_t kHeaderAt = 15;

std::vector<size_t> Find(const std::string& bytes, const std::string& what)
{
    std::vector<size_t> at;
    for (size_t i = bytes.find(what); i != std::string::npos; i = bytes.find(what, i + 1))
        at.push_back(i);
    return at;
}

std::string PutU32(std::string bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

class SaveRefusalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QvTest::TempDir();
        {
            SimKit::StrikeGroupFixture fixture;
            ASSERT_TRUE(fixture.started());
            for (int tick = 0; tick <= kSaveTick; ++tick)
                fixture.step(tick);
            s_contents = SimKit::saveContents();
            s_good = new std::string(SimKit::saveRunningGame(SaveType_Full));
        }
        s_goodPath = new std::string(*s_dir / "sound.sav");
        QvTest::WriteFile(*s_goodPath, *s_good);
        // The digests of the sound save played on, in a fixture whose first load was refused, as
        // in every case below.
        const std::string empty = *s_dir / "empty-for-reference.sav";
        QvTest::WriteFile(empty, "");
        const QvTest::FatalReportsExpected none;
        SimKit::StrikeGroupFixture fixture(SimKit::FixturePerturbation(), SimKit::SavedGame::file(empty));
        ASSERT_FALSE(fixture.started());
        ASSERT_TRUE(fixture.load(SimKit::SavedGame::file(*s_goodPath))) << SimKit::loadRefusal();
        s_reference = new std::vector<uint64_t>(Play(fixture));
    }
    static void TearDownTestSuite()
    {
        delete s_reference;
        delete s_goodPath;
        delete s_good;
        delete s_dir;
    }

    static std::vector<uint64_t> Play(SimKit::StrikeGroupFixture& fixture)
    {
        std::vector<uint64_t> digests;
        for (int tick = kSaveTick + 1; tick <= kSaveTick + kPlayedTicks; ++tick)
            digests.push_back(fixture.step(tick));
        return digests;
    }

    struct Case {
        std::string name;
        std::string bytes;
        bool missing;
        // What the refusal's place and reason hold.
        std::vector<std::string> says;
        // The next load is played on and compared (the others load it only).
        bool playOn;
    };

    // Loads each case in one fixture, as a player loads save after save in one session.
    void Refuse(const std::vector<Case>& cases)
    {
        const QvTest::FatalReportsExpected damageIsReported;
        SimKit::Diagnostics diagnostics;
        const std::string first = *s_dir / "first-refused.sav";
        QvTest::WriteFile(first, "not a save");
        SimKit::StrikeGroupFixture fixture(SimKit::FixturePerturbation(), SimKit::SavedGame::file(first));
        ASSERT_FALSE(fixture.started());
        const size_t linked = SaveObject::s_list.size();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string path = *s_dir / (c.name + ".sav");
            if (!c.missing)
                QvTest::WriteFile(path, c.bytes);
            EXPECT_FALSE(fixture.load(SimKit::SavedGame::file(path)));
            const std::string refusal = SimKit::loadRefusal();
            EXPECT_EQ(refusal.rfind(path + ": load refused (", 0), 0u) << refusal;
            EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
            for (const std::string& text : c.says)
                EXPECT_NE(refusal.find(text), std::string::npos) << "'" << text << "' in: " << refusal;
            // Nothing of the refused load is left.
            EXPECT_EQ(universe, nullptr);
            EXPECT_EQ(GameObj::Instance(), nullptr);
            EXPECT_EQ(SaveObject::s_list.size(), linked);
            EXPECT_TRUE(SaveGameData::m_saveables.empty());
            if (!c.playOn)
                continue;
            const size_t fatalBefore = diagnostics.fatalCount();
            ASSERT_TRUE(fixture.load(SimKit::SavedGame::file(*s_goodPath))) << SimKit::loadRefusal();
            EXPECT_EQ(Play(fixture), *s_reference);
            EXPECT_EQ(diagnostics.fatalCount(), fatalBefore) << "the sound save loads without a report";
            GameObj::Instance()->ExitGame();
        }
    }

    static QvTest::TempDir* s_dir;
    static std::string* s_good;
    static std::string* s_goodPath;
    static std::vector<uint64_t>* s_reference;
    static SimKit::SaveContents s_contents;
};

QvTest::TempDir* SaveRefusalTest::s_dir = nullptr;
std::string* SaveRefusalTest::s_good = nullptr;
std::string* SaveRefusalTest::s_goodPath = nullptr;
std::vector<uint64_t>* SaveRefusalTest::s_reference = nullptr;
SimKit::SaveContents SaveRefusalTest::s_contents;

TEST_F(SaveRefusalTest, TheSoundSaveHoldsWhatTheDamageIsMadeIn)
{
    EXPECT_GT(s_contents.groupsWithStations, 0);
    EXPECT_FALSE(Find(*s_good, "[saveobj]:").empty());
    EXPECT_FALSE(Find(*s_good, "m_formationGoals:").empty());
    EXPECT_FALSE(Find(*s_good, "SG:").empty());
}

// Cut short at the start of every object of the id map and the database, at each section's end
// and just before the file's end: the checksum sees each, before anything is built.
TEST_F(SaveRefusalTest, ACutAtEveryObjectIsRefusedByTheChecksum)
{
    const std::string& good = *s_good;
    std::vector<size_t> cuts;
    for (const char* token : {"[saveobj]:", "[/saveobj]:", "[Objects]:", "[/Objects]:"}) {
        for (size_t at : Find(good, token))
            cuts.push_back(at);
    }
    cuts.push_back(good.size() - 1);
    ASSERT_GT(cuts.size(), 100u);
    std::vector<Case> cases;
    for (size_t at : cuts)
        cases.push_back({"cut-" + std::to_string(at), good.substr(0, at), false, {"the file as a whole", "checksum"}, false});
    cases.back().playOn = true;
    Refuse(cases);
}

// The cut at every object's start with the checksum matching again: the load runs into the end of
// the data where it lies, and stops there (every fiftieth is followed by the sound save played on).
TEST_F(SaveRefusalTest, ACutWithAMatchingChecksumIsRefusedWhereTheDataEnds)
{
    const std::string& good = *s_good;
    const std::vector<size_t> objects = Find(good, "[saveobj]:");
    ASSERT_GT(objects.size(), 20u);
    std::vector<Case> cases;
    for (size_t k = 0; k < objects.size(); ++k) {
        const size_t at = objects[k];
        cases.push_back({"sealed-cut-" + std::to_string(at), SimKit::resealed(good.substr(0, at)), false, {"module "}, k % 50 == 0});
    }
    // Inside the header, inside an object's member, and just before the file's last byte.
    cases.push_back({"sealed-cut-header", good.substr(0, kHeaderAt + 40), false, {"the file as a whole"}, false});
    const size_t member = Find(good, "m_formationGoals:").back() + 19;
    cases.push_back({"sealed-cut-member", SimKit::resealed(good.substr(0, member)), false, {"member m_formationGoals"}, true});
    cases.push_back({"sealed-cut-last", SimKit::resealed(good.substr(0, good.size() - 1)), false, {"module "}, false});
    Refuse(cases);
}

// Damage inside the data, each as it is (the checksum refuses it) and with the checksum matching
// again (the load finds it where it lies and names the place).
TEST_F(SaveRefusalTest, DamageInsideTheDataIsRefusedNamingWhereItLies)
{
    const std::string& good = *s_good;
    struct Damage {
        const char* name;
        std::string bytes;
        std::vector<std::string> says;
    };
    std::vector<Damage> damages;
    // A class token of the id map overwritten: no class of that name.
    {
        const size_t at = Find(good, "Formation:").front();
        std::string bytes = good;
        bytes[at] = 'X';
        damages.push_back({"token", bytes, {"id map", "Xormation", "Unknown object Token"}});
    }
    // A chunk's member key overwritten.
    {
        const size_t at = Find(good, "m_formationGoals:").front();
        std::string bytes = good;
        bytes[at + 2] = 'X';
        damages.push_back({"key", bytes, {"chunk Formation", "Unknown Key Found: m_XormationGoals"}});
    }
    // Counts set to 0x7FFFFFFF: a formation's goals and the id map's objects.
    {
        const size_t at = Find(good, "m_formationGoals:").front() + 17;
        damages.push_back({"goal-count", PutU32(good, at, 0x7FFFFFFF),
                           {"member m_formationGoals", "counts 2147483647"}});
        const size_t objects = Find(good, "[Objects]:").front() + 10;
        damages.push_back({"object-count", PutU32(good, objects, 0x7FFFFFFF), {"id map"}});
    }
    // One byte flipped in a length: the high byte of a strike group's number of member slots
    // (after the block's tag and version).
    {
        const std::vector<size_t> blocks = Find(good, "MEMS");
        ASSERT_FALSE(blocks.empty());
        std::string bytes = good;
        bytes[blocks.front() + 11] ^= 0x40;
        damages.push_back({"length", bytes, {"object ", "SG"}});
    }
    std::vector<Case> cases;
    for (const Damage& d : damages) {
        cases.push_back({std::string(d.name) + "-as-is", d.bytes, false, {"the file as a whole", "checksum"}, false});
        cases.push_back({std::string(d.name) + "-sealed", SimKit::resealed(d.bytes), false, d.says, true});
    }
    Refuse(cases);
}

TEST_F(SaveRefusalTest, EmptyMissingForeignAndNewerFilesAreRefusedBeforeAnythingIsBuilt)
{
    std::string newer = *s_good;
    newer = SimKit::resealed(PutU32(newer, kHeaderAt + 68, 1237962));
    const std::vector<Case> cases = {
        {"empty", "", false, {"the file is empty"}, false},
        {"missing", "", true, {"the file is missing"}, false},
        {"foreign", std::string(4000, 'x'), false, {"header"}, false},
        {"newer", newer, false, {"a newer version made it (changelist 1237962"}, true},
    };
    Refuse(cases);
}

}  // namespace

