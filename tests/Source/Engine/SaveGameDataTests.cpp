// The save-game container: member tables of every row kind written and read back in binary and
// hex text, references through the id map and by the objects' places, deterministic saves, the
// header, the title footer, and damaged input.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/FileIO/CRC.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// An embedded saveable with a chunk of its own.
struct Inner : Saveable {
    int32_t value = 0;
    // Counts the calls, so that a test can tell a postRestore still waiting from one that has run,
    // and one run from two.
    int postRestores = 0;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override { ++postRestores; }
    const char* saveToken() const override { return "Inner"; }
    bool isDeterministic() const override { return true; }
};

constexpr SaveData kInnerRows[] = {SaveRow::Plain("value", QV_SAVE_OFFSET(Inner, value), 4, 1, SDF_Determ)};
bool Inner::save(SaveGameData* data, SaveType type) { return data->saveChunks("Inner", this, kInnerRows, type); }
bool Inner::restore(SaveGameData* data) { return data->readChunks("Inner", this, kInnerRows); }

// Four words, the same number that kPathOps declares and that PathGet and PathAppend copy.
typedef std::array<uint32_t, 4> PathPoint;

// A literal's bytes, zero bytes included.
template <size_t N>
std::string Lit(const char (&text)[N])
{
    // N counts the literal's own terminator, which is dropped, while zero bytes inside are kept:
    // "\x01\0\0\0" has N = 5 and gives four bytes. Building the string from the pointer alone
    // would stop at the first zero.
    return std::string(text, N - 1);
}

// The object whose member table holds one row of every kind.
struct Probe {
    // Every member here except the bookkeeping of Inner is described by a row of kProbeRows; a new
    // member needs a row there, a value in Fill and a check in the read-back test to be covered.
    int32_t plain = 0;
    uint16_t pair[2] = {};
    uint8_t* block = nullptr;
    char names[2][8] = {};
    std::string strings[2];
    std::wstring wide;
    Inner embedded;
    Selection* owned = nullptr;
    std::vector<Player*> players;
    std::list<Player*> playerList;
    std::deque<Player*> playerDeque;
    Player* one = nullptr;
    // Same type as embedded, but its row passes a final true, which puts its postRestore off until
    // saveablesPostRestore is called.
    Inner later;
    RandomStream stream{true};
    std::vector<vector3> points;
    std::vector<PathPoint> path;
    std::vector<matrix3> matrices;
    std::list<std::string> labels;
    std::vector<float> numbers;
    std::list<vector3> pointList;
    EntID handle;
    int32_t custom = 0;
    // Its row carries SDF_None, so full saves hold it and deterministic ones do not.
    int32_t notInDeterministic = 0;

    ~Probe()
    {
        // The probe owns block and owned, also when a load allocated them. The players are only
        // referred to: they belong to the fixture's made list, and freeing them here would delete
        // them twice.
        delete[] block;
        delete owned;
    }
};

// Stores twice the value so that the test can tell the hooks from a plain copy: 21 goes out as 42
// and LoadCustom halves it to 21. If just one of the two hooks ran, the member would come back as
// 42 or 10.
bool SaveCustom(void* member, SaveGameData* data, SaveType)
{
    data->getStream()->Write(static_cast<uint32_t>(*static_cast<int32_t*>(member) * 2));
    return true;
}

// The halving is unsigned, so the pair returns values from 0 to 0x3FFFFFFF unchanged; a negative
// member would not come back as it was.
bool LoadCustom(void* member, SaveGameData* data)
{
    uint32_t doubled = 0;
    data->getStream()->Read(doubled);
    *static_cast<int32_t*>(member) = static_cast<int32_t>(doubled / 2);
    return true;
}

// The unnamed index is ignored because the member is one value and not a container. The five words
// filled here must agree with ops.words in MakeStreamOps and with the five that SetStreamWords
// hands back in the same order.
void GetStreamWords(const void* element, uint32_t, uint32_t* words)
{
    static_cast<const RandomStream*>(element)->parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
}
void SetStreamWords(void* element, const uint32_t* words)
{
    static_cast<RandomStream*>(element)->parametersSet(words[0], words[1], words[2], words[3], words[4]);
}
uint32_t PathSize(const void* c) { return static_cast<uint32_t>(static_cast<const std::vector<PathPoint>*>(c)->size()); }
void PathGet(const void* c, uint32_t i, uint32_t* words)
{
    const PathPoint& p = (*static_cast<const std::vector<PathPoint>*>(c))[i];
    std::copy(p.begin(), p.end(), words);
}
// Reading adds elements one at a time and does not clear the vector first, so whatever the object
// already held stays in front of what the save brings.
void PathAppend(void* c, const uint32_t* words)
{
    static_cast<std::vector<PathPoint>*>(c)->push_back(PathPoint{words[0], words[1], words[2], words[3]});
}

// The operations are built in constexpr functions because the row tables point to them and are
// themselves passed as template arguments to SaveTable::save, which needs constant expressions. No
// size or append function is set, as the member is a single value.
constexpr SaveRowOps MakeStreamOps()
{
    SaveRowOps ops;
    ops.getWords = &GetStreamWords;
    ops.setWords = &SetStreamWords;
    ops.words = 5;
    return ops;
}
// Unlike the stream's operations these describe a container: size gives the element count,
// getWords reads one element by index, and appendWords adds one on loading. The words field is the
// length of one element, here 4.
constexpr SaveRowOps MakePathOps()
{
    SaveRowOps ops;
    ops.size = &PathSize;
    ops.getWords = &PathGet;
    ops.appendWords = &PathAppend;
    ops.words = 4;
    return ops;
}
// These stand at namespace scope so that their addresses are constants which the rows can hold for
// the whole run.
constexpr SaveRowOps kStreamOps = MakeStreamOps();
constexpr SaveRowOps kPathOps = MakePathOps();

#define P_OFF(member) QV_SAVE_OFFSET(Probe, member)

// Mind the argument order: Plain takes the element size and then the count, while Kind takes the
// count and then the size, so "names" with 2, 8 means two texts of eight bytes. The order of rows
// matters too, as tests take the first two or first three rows as smaller tables.
constexpr SaveData kProbeRows[] = {
    SaveRow::Plain("plain", P_OFF(plain), 4, 1, SDF_Determ),
    SaveRow::Plain("pair", P_OFF(pair), 2, 2, SDF_Determ),
    SaveRow::Kind("block", P_OFF(block), SDT_BinPtr, 1, 8, SDF_Determ),
    SaveRow::Kind("names", P_OFF(names), SDT_CharArray, 2, 8, SDF_Determ),
    SaveRow::Kind("strings", P_OFF(strings), SDT_String, 2, sizeof(std::string), SDF_Determ),
    SaveRow::Kind("wide", P_OFF(wide), SDT_WString, 1, sizeof(std::wstring), SDF_Determ),
    SaveRow::Embedded<Inner>("embedded", P_OFF(embedded), 1, SDF_Determ),
    SaveRow::Owned<Selection>("owned", P_OFF(owned), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Player*>>("players", P_OFF(players), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<Player*>>("playerList", P_OFF(playerList), SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::deque<Player*>>("playerDeque", P_OFF(playerDeque), SDT_DequePtrs, SDF_Determ),
    SaveRow::Pointer<Player>("one", P_OFF(one), 1, SDF_Determ),
    SaveRow::Embedded<Inner>("later", P_OFF(later), 1, SDF_Determ, true),
    SaveRow::Kind("nothing", 0, SDT_Nothing, 0, 0, SDF_Determ),
    SaveData{"stream", 1, sizeof(RandomStream), P_OFF(stream), SDT_RandomStream, SDF_Determ, nullptr, nullptr, &kStreamOps},
    SaveRow::Kind("points", P_OFF(points), SDT_VectorVector3, 1, 0, SDF_Determ),
    SaveData{"path", 1, 0, P_OFF(path), SDT_VectorFlightPath, SDF_Determ, nullptr, nullptr, &kPathOps},
    SaveRow::Kind("matrices", P_OFF(matrices), SDT_VectorMatrix3, 1, 0, SDF_Determ),
    SaveRow::Kind("labels", P_OFF(labels), SDT_ListStrings, 1, 0, SDF_Determ),
    SaveRow::Kind("numbers", P_OFF(numbers), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Kind("pointList", P_OFF(pointList), SDT_ListVector3, 1, 0, SDF_Determ),
    SaveRow::Kind("handle", P_OFF(handle), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Custom("custom", P_OFF(custom), &SaveCustom, &LoadCustom, SDF_Determ),
    SaveRow::Plain("notInDeterministic", P_OFF(notInDeterministic), 4, 1, SDF_None),
};

// Plain members lying together, apart and out of order, for the tables whose writers are made
// when the program is compiled.
struct Packed {
    // The bytes of a, b and d all differ, so a value taken from a wrong place changes the
    // checksum. a and b touch and could be copied as one block of eight bytes; d starts at offset
    // 12 after the padding, which must not get into a save.
    int32_t a = 0x01020304;
    int32_t b = 0x05060708;
    uint8_t c = 9;
    // (three bytes of padding)
    int32_t d = 0x0A0B0C0D;
    int16_t e[3] = {11, 12, 13};
    int32_t custom = 21;
    Player* one = nullptr;
};

#define K_OFF(member) QV_SAVE_OFFSET(Packed, member)

// Writes a word before it reports failure, so the comparison also covers what a failing member
// leaves in the stream. Both ways of writing must keep that word and then stop before the next
// row.
bool FailCustom(void*, SaveGameData* data, SaveType)
{
    data->getStream()->Write(static_cast<uint32_t>(0xFA11));
    return false;
}

// Joined, interrupted by a member left out of deterministic saves, key-only and empty rows, a
// member written twice, and an end row after which nothing is written.
constexpr SaveData kJoinedRows[] = {
    SaveRow::Plain("a", K_OFF(a), 4, 1, SDF_Determ),
    SaveRow::Plain("b", K_OFF(b), 4, 1, SDF_Determ),
    SaveRow::Plain("c", K_OFF(c), 1, 1, SDF_None),
    SaveRow::Plain("d", K_OFF(d), 4, 1, SDF_Determ),
    SaveRow::Kind("nothing", 0, SDT_Nothing, 0, 0, SDF_Determ),
    SaveRow::Plain("e", K_OFF(e), 2, 3, SDF_Determ),
    SaveRow::Plain("none", K_OFF(e), 2, 0, SDF_Determ),
    SaveRow::Custom("custom", K_OFF(custom), &SaveCustom, &LoadCustom, SDF_Determ),
    SaveRow::Pointer<Player>("one", K_OFF(one), 1, SDF_Determ),
    SaveRow::Plain("a again", K_OFF(a), 4, 2, SDF_Determ),
    SaveRow::End(),
    SaveRow::Plain("after the end", K_OFF(b), 4, 1, SDF_Determ),
};
// Out of memory order, with an end row that only full saves keep: a deterministic save goes on
// past it.
constexpr SaveData kShuffledRows[] = {
    SaveRow::Plain("e", K_OFF(e), 2, 2, SDF_Determ),
    SaveRow::Plain("d", K_OFF(d), 4, 1, SDF_Determ),
    SaveRow::Plain("c", K_OFF(c), 1, 1, SDF_Determ),
    SaveData{"Nothing", 0, 0, 0, SDT_End, SDF_None, nullptr, nullptr, nullptr},
    SaveRow::Plain("a", K_OFF(a), 4, 1, SDF_Determ),
    SaveRow::Plain("b", K_OFF(b), 4, 1, SDF_Determ),
};
// A member that fails its save: the rows after it are not written.
constexpr SaveData kFailingRows[] = {
    SaveRow::Plain("a", K_OFF(a), 4, 1, SDF_Determ),
    SaveRow::Custom("fails", K_OFF(custom), &FailCustom, &LoadCustom, SDF_Determ),
    SaveRow::Plain("b", K_OFF(b), 4, 1, SDF_Determ),
};

#undef K_OFF

// Every kind of stream a save writes to.
struct StreamKind {
    // Goes into the trace of a failing check, which would otherwise not show the stream it came
    // from.
    const char* what;
    SaveStreamType type;
    SaveStreamWriteMode mode;
};
// The two plain checksum kinds keep no bytes that could be compared, so for them the tests rest on
// the CRC and the cursor position. The last kind holds both: its memory takes names and values,
// its checksum the values.
constexpr StreamKind kStreamKinds[] = {
    {"binary checksum", SST_Checksum, SSWM_Binary},
    {"hex-text checksum", SST_Checksum, SSWM_HexText},
    {"binary", SST_Memory, SSWM_Binary},
    {"binary with line ends", SST_Memory, SSWM_BinaryLines},
    {"hex text", SST_Memory, SSWM_HexText},
    {"binary and its checksum", SST_MemoryAndChecksum, SSWM_Binary},
};

class SaveGameDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ids are given in list order starting from 1, so the tests count on an empty list at the
        // start: one leftover object would shift the ids they write out as numbers.
        EntID::Initialize();
        ASSERT_TRUE(SaveObject::s_list.empty()) << "a previous test left saved objects linked";
    }
    void TearDown() override
    {
        for (Player* p : made)
            delete p;
        EntID::Shutdown();
        // m_saveables is static and holds members of probes that were local to the test and are
        // gone by now. Clearing it keeps those dead entries from the next test.
        SaveGameData::m_saveables.clear();
    }

    // The new player joins the end of the linked list, so the first one made in a test gets id 1
    // and the second id 2. The fixture owns it: a test that deletes players itself must also clear
    // made, or TearDown would delete them again.
    Player* NewPlayer(int index, const wchar_t* name)
    {
        auto* p = new Player(index, 3);
        p->setName(name);
        made.push_back(p);
        return p;
    }

    // Saves the two players' database and the probe's chunk; returns the container's bytes.
    std::string SaveAll(Probe& probe, SaveType type, SaveStreamWriteMode mode)
    {
        // The id map has to come before the database and the probe's chunk, because both write
        // references as ids from it. The bytes are copied into the result since the buffer goes
        // away with the container.
        SaveGameData data(nullptr, SM_Write, SST_Memory, mode);
        data.beginSaving(type);
        EXPECT_TRUE(data.createIDMap(type));
        EXPECT_TRUE(data.saveObjectDatabase(type));
        EXPECT_TRUE(data.saveChunks("Probe", &probe, kProbeRows, type));
        data.endSaving();
        return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
    }

    // A load reads the header first: raw test data gets an empty one in front.
    static std::string WithHeader(const std::string& bytes) { return "[HEADER_Token]:" + std::string(84, '\0') + bytes; }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir / name;
        QvTest::WriteFile(path, bytes);
        return path;
    }

    QvTest::TempDir dir;
    std::vector<Player*> made;
};

// The values are picked for their edges: a null between two players, the same player twice in the
// deque, an empty string beside a full one, a wide character outside ASCII, and negative numbers.
// Call it once for each probe, as block and owned are allocated without freeing earlier ones.
void Fill(Probe& probe, Player* a, Player* b)
{
    probe.plain = -77;
    probe.pair[0] = 0x1234;
    probe.pair[1] = 0xFFFF;
    probe.block = new uint8_t[8]{1, 2, 3, 4, 5, 6, 7, 8};
    std::strcpy(probe.names[0], "alpha");
    // Seven characters and the terminator fill the eight bytes exactly, the longest text this
    // member can hold.
    std::strcpy(probe.names[1], "bravo12");
    probe.strings[0] = "first";
    probe.strings[1] = "";
    probe.wide = L"w\u00eede";
    probe.embedded.value = 99;
    probe.owned = new Selection(1u << SF_Ordered);
    probe.players = {a, nullptr, b};
    probe.playerList = {b};
    probe.playerDeque = {a, a};
    probe.one = b;
    probe.later.value = -5;
    // Moves the stream on by one draw, so that its state differs from that of a newly built probe
    // and a row that was skipped on loading would show.
    probe.stream.hashRandom();
    probe.points = {vector3(1, 2, 3), vector3(-4, 5.5f, 6)};
    probe.path = {PathPoint{1, 2, 3, 4}};
    probe.matrices = {matrix3::ident};
    probe.labels = {"one", "two"};
    probe.numbers = {0.5f, -0.25f};
    probe.pointList = {vector3(7, 8, 9)};
    probe.handle.SetLoadID(0x35);
    probe.custom = 21;
    probe.notInDeterministic = 13;
}

}  // namespace

// One full round trip for each write mode: save two players and a filled probe, delete the
// players, rebuild everything from the file and compare it member by member. References are
// checked against the newly built players, which shows that they came through ids and not as old
// addresses.
TEST_F(SaveGameDataTest, EveryRowKindReadsBackThroughTheIdMapInBothModes)
{
    for (SaveStreamWriteMode mode : {SSWM_Binary, SSWM_HexText}) {
        Player* a = NewPlayer(0, L"Ann");
        Player* b = NewPlayer(1, L"Bob");
        Probe probe;
        Fill(probe, a, b);
        // A copy draws the number, so the probe's own stream is saved before that draw. The
        // restored stream must then produce this same number as its next one.
        const uint32_t stream1 = RandomStream(probe.stream).hashRandom();
        const std::string bytes = SaveAll(probe, SaveType_Full, mode);
        const std::string path = Write("probe.sav", bytes);
        // The saved players leave; the load rebuilds them through the class registry.
        for (Player* p : made)
            delete p;
        made.clear();

        // Opening the container already reads the header, which is why the save type can be
        // checked before anything else is loaded.
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, mode);
        EXPECT_EQ(load.getSavedVersion().saveType, SaveType_Full);
        // The steps depend on each other: restoreIDMap builds the objects by token and ties them
        // to their ids, loadObjectDatabase fills them, and after that the probe's chunk can turn
        // ids into pointers.
        ASSERT_TRUE(load.restoreIDMap());
        ASSERT_TRUE(load.loadObjectDatabase());
        Player* a2 = dynamic_cast<Player*>(load.objectOf(1));
        Player* b2 = dynamic_cast<Player*>(load.objectOf(2));
        ASSERT_NE(a2, nullptr);
        ASSERT_NE(b2, nullptr);
        // The rebuilt players belong to no one yet; putting them into made has the fixture free
        // them even if a fatal assertion leaves the test early.
        made = {a2, b2};
        EXPECT_EQ(a2->m_name, L"Ann");
        EXPECT_EQ(b2->m_playerIndex, 1);

        Probe back;
        back.points = {vector3(0, 0, 1)};  // vectors of values are appended to
        back.players = {b2};               // vectors of pointers are replaced
        ASSERT_TRUE(load.readChunks("Probe", &back, kProbeRows)) << mode;
        EXPECT_EQ(back.plain, -77);
        EXPECT_EQ(back.pair[0], 0x1234);
        EXPECT_EQ(back.pair[1], 0xFFFF);
        ASSERT_NE(back.block, nullptr);
        EXPECT_EQ(back.block[7], 8);
        EXPECT_STREQ(back.names[0], "alpha");
        EXPECT_STREQ(back.names[1], "bravo12");
        EXPECT_EQ(back.strings[0], "first");
        EXPECT_EQ(back.strings[1], "");
        EXPECT_EQ(back.wide, L"w\u00eede");
        EXPECT_EQ(back.embedded.value, 99);
        ASSERT_NE(back.owned, nullptr);
        EXPECT_TRUE(back.owned->isFlagSet(SF_Ordered));
        EXPECT_EQ(back.players, (std::vector<Player*>{a2, nullptr, b2}));
        EXPECT_EQ(back.playerList, (std::list<Player*>{b2}));
        EXPECT_EQ(back.playerDeque, (std::deque<Player*>{a2, a2}));
        EXPECT_EQ(back.one, b2);
        EXPECT_EQ(back.later.value, -5);
        EXPECT_EQ(back.later.postRestores, 0) << "its postRestore waits for saveablesPostRestore";
        // Just the member marked in the table is waiting; embedded has the same type but an
        // ordinary row and is not in the list.
        ASSERT_EQ(SaveGameData::m_saveables.size(), 1u);
        load.saveablesPostRestore();
        EXPECT_EQ(back.later.postRestores, 1);
        EXPECT_EQ(back.stream.hashRandom(), stream1);
        EXPECT_EQ(back.points, (std::vector<vector3>{vector3(0, 0, 1), vector3(1, 2, 3), vector3(-4, 5.5f, 6)}));
        EXPECT_EQ(back.path, (std::vector<PathPoint>{PathPoint{1, 2, 3, 4}}));
        ASSERT_EQ(back.matrices.size(), 1u);
        EXPECT_EQ(back.matrices[0], matrix3::ident);
        EXPECT_EQ(back.labels, (std::list<std::string>{"one", "two"}));
        EXPECT_EQ(back.numbers, (std::vector<float>{0.5f, -0.25f}));
        EXPECT_EQ(back.pointList.size(), 1u);
        EXPECT_EQ(back.handle.getID(), 0x35u);
        EXPECT_EQ(back.custom, 21);
        EXPECT_EQ(back.notInDeterministic, 13);
        for (Player* p : made)
            delete p;
        // The next round needs an empty object list again, or its players would not get the ids 1
        // and 2.
        made.clear();
    }
}

// The layout in hex text: the chunk's name stands indented by two blanks at both ends, members by
// three. A value is written as hex digits in the width of its type, so 31 becomes 0000001F, and
// the two 16-bit zeros of pair run together as 00000000.
TEST_F(SaveGameDataTest, TheHexTextLaysOutOneMemberALine)
{
    Probe probe;
    probe.plain = 31;
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
    // The first two rows alone keep the expected text short. The save needs no header and no id
    // map, as neither row holds a reference.
    ASSERT_TRUE(data.saveChunks("Probe", &probe, std::span(kProbeRows).first(2), SaveType_Full));
    const std::string text(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
    EXPECT_EQ(text, "  Probe:\n   plain:0000001F\n   pair:00000000\n  Probe:\n");
}

// A row without SDF_Determ and an object whose isDeterministic is false must both stay out of the
// bytes. The load then shows that the file is still complete in itself, and that a member missing
// from it is no error.
TEST_F(SaveGameDataTest, DeterministicSavesLeaveOutUnmarkedRowsAndObjects)
{
    Player* a = NewPlayer(0, L"A");
    // Linked by its constructor just like the player, so what keeps it out of the id map is its
    // isDeterministic alone. Its save has to succeed without writing in a deterministic save,
    // since a false would fail the database.
    struct Local : SaveObject {
        Local() : SaveObject(true) {}
        bool save(SaveGameData* data, SaveType type) override
        {
            return type == SaveType_Deterministic || data->saveChunks("Local", this, type);
        }
        bool restore(SaveGameData*) override { return true; }
        void postRestore(SaveGameData*) override {}
        const char* saveToken() const override { return "Local"; }
        bool isDeterministic() const override { return false; }
    } local;
    Probe probe;
    Fill(probe, a, a);
    const std::string bytes = SaveAll(probe, SaveType_Deterministic, SSWM_Binary);
    EXPECT_EQ(bytes.find("notInDeterministic"), std::string::npos);
    EXPECT_NE(bytes.find("custom:"), std::string::npos);
    EXPECT_EQ(bytes.find("Local"), std::string::npos) << "a non-deterministic object is not in the id map";

    const std::string path = Write("det.sav", bytes);
    // Deleted before the load, so that the player found under id 1 is the one built from the file.
    // made is cleared with it to avoid a second delete.
    delete a;
    made.clear();
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    EXPECT_TRUE(load.isDeterministic());
    ASSERT_TRUE(load.restoreIDMap());
    ASSERT_TRUE(load.loadObjectDatabase());
    made.push_back(dynamic_cast<Player*>(load.objectOf(1)));
    Probe back;
    // 555 is neither the saved 13 nor the constructed 0, so a load that wrote either value into
    // the member would be noticed.
    back.notInDeterministic = 555;
    ASSERT_TRUE(load.readChunks("Probe", &back, kProbeRows));
    EXPECT_EQ(back.notInDeterministic, 555) << "a member left out keeps its constructed value";
    EXPECT_EQ(back.custom, 21);
}

// Two rules of the chunk format: rows after an end row are not written, and the reader goes by the
// key it finds, not by the row's position in the table.
TEST_F(SaveGameDataTest, AnEndRowClosesTheChunkAndKeysMayComeInAnyOrder)
{
    const SaveData rows[] = {
        SaveRow::Plain("plain", P_OFF(plain), 4, 1, SDF_Determ),
        SaveRow::Plain("custom", P_OFF(custom), 4, 1, SDF_Determ),
        SaveRow::End(),
        SaveRow::Plain("notInDeterministic", P_OFF(notInDeterministic), 4, 1, SDF_Determ),
    };
    Probe probe;
    probe.plain = 1;
    probe.custom = 2;
    probe.notInDeterministic = 3;
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    ASSERT_TRUE(data.saveChunks("Probe", &probe, rows, SaveType_Full));
    const std::string bytes(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
    // The binary layout in full: the chunk's name, then key and value for each row with the low
    // byte first and nothing between them, then the name again as the closing mark. The fourth
    // member, 3, is absent because it stands behind the end row.
    EXPECT_EQ(bytes, Lit("Probe:plain:\x01\0\0\0custom:\x02\0\0\0Probe:"));

    // The same members in the other order.
    const std::string swapped = Lit("Probe:custom:\x05\0\0\0plain:\x06\0\0\0Probe:");
    SaveGameData load(Write("swapped.sav", WithHeader(swapped)).c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    Probe back;
    ASSERT_TRUE(load.readChunks("Probe", &back, rows));
    EXPECT_EQ(back.plain, 6);
    EXPECT_EQ(back.custom, 5);
}

// A binary checksum takes the values alone: it writes no names, blanks or line ends, and a
// selection's ids go to it in one block. It must take the bytes that a container writing names too
// gives its second stream, the checksum of the values. The sequences hold every kind of row,
// members out of memory order and with gaps, a static member, an end row, and a table remade in
// place with other rows.
TEST_F(SaveGameDataTest, AChecksumTakesTheValuesTheWalkWrites)
{
    // Hides the Packed above within this test and has neither custom nor one, so the tables below
    // contain plain values alone.
    struct Packed {
        int32_t a = 0x01020304;
        int32_t b = 0x05060708;
        uint8_t c = 9;
        // (three bytes of padding)
        int32_t d = 0x0A0B0C0D;
        int16_t e[3] = {11, 12, 13};
    };
    // Its row carries the variable's address in place of an offset, and SDF_Absolute says that it
    // is not relative to the object. The address must stay valid while the table is in use, which
    // static storage ensures.
    static int32_t staticMember = 0x7E7E7E7E;
    // leftOut is the flag for row c. With SDF_None a deterministic save drops c from between b and
    // d, while a full save still takes it, so the same seven rows give two different runs of
    // values.
    const auto packedRows = [](uint32_t leftOut) {
        return std::array<SaveData, 7>{
            SaveRow::Plain("a", QV_SAVE_OFFSET(Packed, a), 4, 1, SDF_Determ),
            SaveRow::Plain("b", QV_SAVE_OFFSET(Packed, b), 4, 1, SDF_Determ),
            SaveRow::Plain("c", QV_SAVE_OFFSET(Packed, c), 1, 1, leftOut),
            SaveRow::Plain("d", QV_SAVE_OFFSET(Packed, d), 4, 1, SDF_Determ),
            SaveRow::Plain("static", reinterpret_cast<uintptr_t>(&staticMember), 4, 1, SDF_Determ | SDF_Absolute),
            SaveRow::Plain("e", QV_SAVE_OFFSET(Packed, e), 2, 3, SDF_Determ),
            SaveRow::Plain("a again", QV_SAVE_OFFSET(Packed, a), 4, 1, SDF_Determ),
        };
    };
    // The row after the end row names a real member, so its value would change the checksum if the
    // end row were passed over.
    const std::array<SaveData, 4> shuffled = {
        SaveRow::Plain("e", QV_SAVE_OFFSET(Packed, e), 2, 2, SDF_Determ),
        SaveRow::Plain("d", QV_SAVE_OFFSET(Packed, d), 4, 1, SDF_Determ),
        SaveRow::End(),
        SaveRow::Plain("a", QV_SAVE_OFFSET(Packed, a), 4, 1, SDF_Determ),
    };
    Player* a = NewPlayer(0, L"Ann");
    Player* b = NewPlayer(1, L"Bob");
    Probe probe;
    Fill(probe, a, b);
    Packed packed;
    struct Case {
        const char* what;
        // Runs twice for each save type, once on either container, so a case has to write the same
        // thing each time: it builds its tables anew and leaves the objects as they are.
        std::function<bool(SaveGameData&, SaveType)> write;
    };
    const Case cases[] = {
        {"every kind of row", [&](SaveGameData& d, SaveType t) { return d.saveChunks("Probe", &probe, kProbeRows, t); }},
        {"the same table twice, then a part of it",
         [&](SaveGameData& d, SaveType t) {
             // The repeated table starts at the same address, and the last write is a shorter span
             // of it, three rows long. Anything remembered from the first write and looked up by
             // the address alone would write too much here.
             return d.saveChunks("Probe", &probe, kProbeRows, t) && d.saveChunks("Probe", &probe, kProbeRows, t) &&
                    d.saveChunks("Probe", &probe, std::span(kProbeRows).first(3), t);
         }},
        {"members together, apart, static and out of order",
         [&](SaveGameData& d, SaveType t) {
             const auto rows = packedRows(SDF_Determ);
             return d.saveChunks("Packed", &packed, rows, t) && d.saveChunks("Packed", &packed, shuffled, t);
         }},
        {"a table remade at the same address with other rows",
         [&](SaveGameData& d, SaveType t) {
             // The array is overwritten where it stands, so address and row count stay the same
             // while the contents change. The writer has to follow the rows as they are now and
             // not as they were at the first save.
             auto rows = packedRows(SDF_Determ);
             if (!d.saveChunks("Packed", &packed, rows, t))
                 return false;
             rows = packedRows(SDF_None);
             // Two elements of four bytes starting at a cover b as well, since the two lie next to
             // each other. This remade table therefore writes a, a, b and so on where the first
             // one wrote a, b.
             rows[1] = SaveRow::Plain("a and b", QV_SAVE_OFFSET(Packed, a), 4, 2, SDF_Determ);
             return d.saveChunks("Packed", &packed, rows, t) && d.saveChunks("Probe", &probe, kProbeRows, t);
         }},
    };
    for (const Case& c : cases) {
        for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
            SCOPED_TRACE(std::string(c.what) + (type == SaveType_Full ? ", full" : ", deterministic"));
            // This container writes names too, into its memory, and gives the values to its second
            // stream; planned has a checksum alone. Their CRCs can be compared because names do
            // not enter either of them.
            SaveGameData walked(nullptr, SM_Write, SST_MemoryAndChecksum, SSWM_Binary);
            SaveGameData planned(nullptr, SM_Write, SST_Checksum, SSWM_Binary);
            ASSERT_TRUE(walked.createIDMap(type));
            ASSERT_TRUE(planned.createIDMap(type));
            const uint32_t walkedStart = walked.getStream()->getCRC();
            const uint32_t plannedStart = planned.getStream()->getCRC();
            // The id maps have gone through both streams by now. Checking that they agree here
            // means that a later difference can only come from the tables.
            ASSERT_EQ(walkedStart, plannedStart);
            const uint32_t plannedBefore = planned.getStream()->getCursorPos();
            ASSERT_TRUE(c.write(walked, type));
            ASSERT_TRUE(c.write(planned, type));
            EXPECT_EQ(planned.getStream()->getCRC(), walked.getStream()->getCRC());
            // Two containers that both wrote nothing would also have equal CRCs; the moved cursor
            // rules that out.
            EXPECT_GT(planned.getStream()->getCursorPos(), plannedBefore);
        }
    }
}

// A table written by the code made for it takes, in every kind of stream and save, what the walk of
// the same table writes: in a binary checksum the same values (its CRC and its length), in the
// others the same bytes, names included; a member that fails fails the save at the same place.
TEST_F(SaveGameDataTest, ATableWrittenByItsOwnCodeWritesWhatItsWalkWrites)
{
    Player* a = NewPlayer(0, L"Ann");
    Player* b = NewPlayer(1, L"Bob");
    Probe probe;
    Fill(probe, a, b);
    Packed packed;
    // Gives the pointer row a numbered object, so that an id other than zero is compared.
    packed.one = b;
    using Writer = std::function<bool(SaveGameData&, SaveType)>;
    // walk and generated write the same object from the same table, and succeeds is the result
    // expected from both.
    struct Case {
        const char* what;
        Writer walk;
        Writer generated;
        bool succeeds;
    };
    // The walk is built from the table, so a case spells out just the generated call. The lambda
    // copies the object's address and a span, which is a view: object and table must outlive the
    // case, as the local objects and the namespace-scope tables do.
    const auto both = [](const char* what, void* object, std::span<const SaveData> rows, Writer generated,
                         bool succeeds) {
        return Case{what,
                    [=](SaveGameData& d, SaveType t) { return d.saveChunks("Chunk", object, rows, t); },
                    std::move(generated), succeeds};
    };
    const Case cases[] = {
        both("every kind of row", &probe, kProbeRows,
             [&](SaveGameData& d, SaveType t) { return SaveTable::save<kProbeRows>(&d, "Chunk", &probe, t); }, true),
        both("members joined, left out, key-only, empty, twice, and an end row", &packed, kJoinedRows,
             [&](SaveGameData& d, SaveType t) { return SaveTable::save<kJoinedRows>(&d, "Chunk", &packed, t); },
             true),
        both("out of memory order, an end row for full saves only", &packed, kShuffledRows,
             [&](SaveGameData& d, SaveType t) { return SaveTable::save<kShuffledRows>(&d, "Chunk", &packed, t); },
             true),
        both("a member that fails", &packed, kFailingRows,
             [&](SaveGameData& d, SaveType t) { return SaveTable::save<kFailingRows>(&d, "Chunk", &packed, t); },
             false),
    };
    for (const Case& c : cases) {
        for (const StreamKind& stream : kStreamKinds) {
            for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
                SCOPED_TRACE(std::string(c.what) + ", " + stream.what +
                             (type == SaveType_Full ? ", full" : ", deterministic"));
                SaveGameData walked(nullptr, SM_Write, stream.type, stream.mode);
                SaveGameData generated(nullptr, SM_Write, stream.type, stream.mode);
                ASSERT_TRUE(walked.createIDMap(type));
                ASSERT_TRUE(generated.createIDMap(type));
                // Taken after the id map, so that the growth checked below belongs to the table.
                const uint32_t before = generated.getStream()->getCursorPos();
                // For the failing table both must return false and still have written the same:
                // the chunk's start, a, and the word from FailCustom, with b left out. The
                // comparisons below therefore run for failed saves as well.
                EXPECT_EQ(c.walk(walked, type), c.succeeds);
                EXPECT_EQ(c.generated(generated, type), c.succeeds);
                SaveStream& w = *walked.getStream();
                SaveStream& g = *generated.getStream();
                EXPECT_GT(g.getCursorPos(), before);
                EXPECT_EQ(g.getCursorPos(), w.getCursorPos());
                EXPECT_EQ(g.getCRC(), w.getCRC());
                // A stream that is just a checksum has no content to show. For the others the
                // lengths are compared first, so that a difference in size stops the test before
                // the bytes are set side by side.
                if (stream.type != SST_Checksum) {
                    ASSERT_EQ(g.length(), w.length());
                    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g.buffer()), g.length()),
                              std::string(reinterpret_cast<const char*>(w.buffer()), w.length()));
                }
            }
        }
    }
}

// Ids start at 1 because 0 is the written form of a null reference. The name passed to
// writeSaveObjPtr does not reach the stream, which grows by four bytes; it serves the report made
// when an object has no id.
TEST_F(SaveGameDataTest, LinkedObjectsAreNumberedInLinkOrderAndNullIsZero)
{
    Player* a = NewPlayer(0, L"A");
    Player* b = NewPlayer(1, L"B");
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.createIDMap(SaveType_Full);
    EXPECT_EQ(data.idOf(a), 1u);
    EXPECT_EQ(data.idOf(b), 2u);
    const uint32_t before = data.getStream()->length();
    EXPECT_TRUE(data.writeSaveObjPtr("none", nullptr));
    EXPECT_EQ(data.getStream()->length(), before + 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getStream()->buffer()) + before, 4), std::string(4, '\0'));
}

// The checksum cannot cover itself: it is taken while the header's place is still zero and is then
// stored in that header. The test computes it at the same moment and looks for it both in the
// container and in the reopened file.
TEST_F(SaveGameDataTest, TheHeaderHoldsTheCrcOfTheSaveWithAZeroHeader)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    data.getStream()->writeToken("Body");
    data.getStream()->Write(uint32_t{7});
    SaveStream& s = *data.getStream();
    // Must be taken before endSaving, which fills in the header and so changes the bytes being
    // summed.
    const uint32_t withPlaceholder = crc32(0u, s.buffer(), s.length());
    data.endSaving();
    EXPECT_EQ(data.getInfo().crc, withPlaceholder);
    // Storing the checksum altered the buffer, so a sum over the finished bytes gives another
    // value. This also proves that endSaving wrote the header into the stream and not just into
    // getInfo.
    EXPECT_NE(crc32(0u, s.buffer(), s.length()), withPlaceholder);
    EXPECT_STREQ(data.getInfo().productName, "Quorvane Nexform");
    EXPECT_EQ(data.getInfo().networkVersion, 0x20001u);

    const std::string path = Write("header.sav", std::string(reinterpret_cast<const char*>(s.buffer()), s.length()));
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    EXPECT_EQ(load.getSavedVersion().crc, withPlaceholder);
    EXPECT_EQ(load.getSavedVersion().buildNumber, 31u);
    EXPECT_EQ(load.getSavedVersion().changeList, 1237961u);
    EXPECT_STREQ(load.getSavedVersion().buildDate, "August 2015");
}

// The title is kept in a footer behind the data. It must be readable without loading the save,
// must not disturb a load, and lets a save be found by title within a folder.
TEST_F(SaveGameDataTest, TheTitleFooterNamesAndFindsSaveFiles)
{
    for (bool text : {false, true}) {
        SaveGameData data(nullptr, SM_Write, SST_Memory, text ? SSWM_HexText : SSWM_Binary);
        data.beginSaving(SaveType_Full);
        data.endSaving();
        const std::string path = dir / (text ? "text.sav" : "packed.sav");
        // The second title holds a character beyond the 16-bit range, which takes two units where
        // wchar_t has 16 bits, as on Windows. It has to come back whole on either width.
        ASSERT_TRUE(data.writeToDisk(path.c_str(), text, text ? L"Text title" : L"Packed \U0001F680 title", true));
        // One more than the longest title, for the terminator.
        wchar_t title[kSaveTitleMax + 1];
        ASSERT_TRUE(SaveGameData::getReadableName(path.c_str(), title)) << text;
        EXPECT_EQ(std::wstring(title), text ? L"Text title" : L"Packed \U0001F680 title");
        // The footer is not part of the save's data.
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, text ? SSWM_HexText : SSWM_Binary);
        EXPECT_EQ(load.getSavedVersion().saveType, SaveType_Full);
    }
    // Saves are listed through their folder's alias.
    std::string folder = dir.Path();
    // The folder is handed to FilePathHD with backslashes, so the forward slashes of the temporary
    // path are replaced first.
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("saves", "test saves", 100, FilePathHD::Create(folder.c_str(), SM_Read), false));
    char found[400] = {};
    EXPECT_TRUE(SaveGameData::getFileFromReadableName("saves:", "sav", L"Text title", found));
    // The result is the bare file name without alias or folder, and the comparison ignores case.
    EXPECT_STRCASEEQ(found, "text.sav");
    EXPECT_FALSE(SaveGameData::getFileFromReadableName("saves:", "sav", L"No such title", found));
    // The alias table is shared by the whole program, and this entry points into a folder made for
    // this test alone, so it must not be left behind.
    FilePath::RemoveAllAliases();

    wchar_t title[kSaveTitleMax + 1];
    // The footer's mark is there but the file ends right after it. A reader has to compare the
    // file's size with the footer's before it trusts the mark.
    QvTest::WriteFile(dir / "short.sav", "SFNM");
    EXPECT_FALSE(SaveGameData::getReadableName((dir / "short.sav").c_str(), title));
    // Here no place in the file holds the mark, so the answer has to be false and not a title made
    // of foreign bytes.
    QvTest::WriteFile(dir / "foreign.sav", std::string(600, 'x'));
    EXPECT_FALSE(SaveGameData::getReadableName((dir / "foreign.sav").c_str(), title));
}

// A chunk can be broken in four ways here: a value cut off, the closing name missing, a key the
// table does not know, and another chunk in its place. In each case readChunks must fail and the
// report must say where it stood.
TEST_F(SaveGameDataTest, DamagedInputFailsTheRestoreNamingChunkAndMember)
{
    const QvTest::FatalReportsExpected damagedInputIsReported;
    Probe probe;
    probe.plain = 5;
    probe.custom = 9;
    const SaveData rows[] = {
        SaveRow::Plain("plain", P_OFF(plain), 4, 1, SDF_Determ),
        SaveRow::Plain("custom", P_OFF(custom), 4, 1, SDF_Determ),
    };
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.saveChunks("Probe", &probe, rows, SaveType_Full);
    // The bytes are counted from here: "Probe:" and "plain:" take 12, the value 4, "custom:" 7,
    // its value 4 and the closing name 6, together 33. Keeping 15 leaves three of the four bytes
    // of plain, and dropping the last 6 removes exactly the closing name.
    const std::string whole(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"cut inside a member", whole.substr(0, 15), {"chunk Probe, member plain"}},
        {"cut before the closing token", whole.substr(0, whole.size() - 6), {"chunk Probe ends after member custom"}},
        {"a wrong token", Lit("Probe:plain:\x01\0\0\0speed:\x02\0\0\0Probe:"),
         {"Unknown Key Found: speed", "Restoring chunk Probe failed at member speed"}},
        {"no such chunk", std::string("Other:Other:"), {"Object Probe not found."}},
    };
    for (const Case& c : cases) {
        SimKit::Diagnostics diagnostics;
        // The empty header lets the container open normally, so that the failure comes from the
        // chunk and not from a missing header.
        const std::string path = Write("damaged.sav", WithHeader(c.bytes));
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        Probe back;
        EXPECT_FALSE(load.readChunks("Probe", &back, rows)) << c.what;
        // All expected reports must reach the diagnostics, while the refusal is checked for the
        // first one alone: it keeps the original cause and not the reports that follow from it.
        for (const std::string& message : c.messages)
            EXPECT_TRUE(diagnostics.contains(message)) << c.what << ": " << message;
        EXPECT_GE(diagnostics.fatalCount(), 1u) << c.what;
        // The refusal: one line, the file, the chunk (and member) the read stood in, the first report.
        EXPECT_EQ(load.refusal().rfind(path + ": load refused (chunk Probe", 0), 0u) << c.what << ": " << load.refusal();
        EXPECT_NE(load.refusal().find(c.messages.front()), std::string::npos) << c.what << ": " << load.refusal();
        // The refusal is a single line, so that it can be shown or logged as one message.
        EXPECT_EQ(load.refusal().find('\n'), std::string::npos) << c.what;
    }
}

// The file as a whole, before a load builds anything from it: read, not empty, its header found,
// the header's checksum that of its data, no newer version; a count that the rest cannot hold.
TEST_F(SaveGameDataTest, AWholeFileIsCheckedBeforeItIsLoaded)
{
    const QvTest::FatalReportsExpected damageIsReported;
    SimKit::Diagnostics diagnostics;
    Player* a = NewPlayer(0, L"Ann");
    Player* b = NewPlayer(1, L"Bob");
    Probe probe;
    Fill(probe, a, b);
    const std::string sound = SaveAll(probe, SaveType_Full, SSWM_Binary);
    std::string newer = sound;
    // The 15 is the length of "[HEADER_Token]:" and 68 the place of the changelist behind it.
    // Numbers are stored low byte first, so changing this one byte raises the value by exactly
    // one.
    newer[15 + 68] = static_cast<char>(0xCA);  // changelist 1237962 (0x12E3CA): the header is outside the checksum
    std::string flipped = sound;
    // Flipping a bit with an exclusive or changes the byte whatever it held, which assigning a
    // fixed value would not guarantee.
    flipped[sound.size() / 2] ^= 0x10;
    std::string footer(kSaveFooterSize, '\0');
    // The length 5 is given so that the zero after the mark is copied too. The rest of the footer
    // stays zero.
    footer.replace(0, 5, std::string("SFNM\0", 5));
    struct Case {
        const char* what;
        std::string bytes;
        bool missing;
        const char* refusal;  // empty: readable
    };
    // The last three cases fail before there is a checksum to compare. Cutting three bytes off the
    // end leaves the header whole, so that loss is noticed through the checksum. The newer file
    // has a correct checksum and is refused for its version alone.
    const Case cases[] = {
        {"sound", sound, false, ""},
        {"with a title after the data", sound + footer, false, ""},
        {"a byte flipped", flipped, false, "(the file as a whole): the file is damaged: its data does not match the checksum"},
        {"cut short", sound.substr(0, sound.size() - 3), false, "does not match the checksum"},
        {"newer", newer, false, "(the file as a whole): a newer version made it (changelist 1237962, network version 20001)"},
        {"empty", "", false, "(the file as a whole): the file is empty"},
        {"missing", "", true, "(the file as a whole): the file is missing"},
        {"no header", std::string(200, 'x'), false, "(the file as a whole): the file holds no save header"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / (std::string(c.what) + ".sav");
        // The missing file is the one case that is not written, which keeps it apart from the
        // empty file: both have no bytes, but the refusals differ.
        if (!c.missing)
            QvTest::WriteFile(path, c.bytes);
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        // A case without refusal text must be accepted, one with text must be refused; the table
        // needs no separate flag for the result.
        EXPECT_EQ(load.checkReadable(), c.refusal[0] == '\0') << c.what << ": " << load.refusal();
        if (c.refusal[0] != '\0') {
            EXPECT_EQ(load.refusal().rfind(path + ": load refused ", 0), 0u) << c.what << ": " << load.refusal();
            EXPECT_NE(load.refusal().find(c.refusal), std::string::npos) << c.what << ": " << load.refusal();
        }
    }
    // Compressed as the game writes its saves: the checksum is that of the data inside.
    {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        // The finished save is copied in as it is, header included, so beginSaving and endSaving
        // are not called: they would deal with a header of their own.
        data.getStream()->write(sound.data(), static_cast<uint32_t>(sound.size()), false);
        const std::string path = dir / "packed.sav";
        ASSERT_TRUE(data.writeToDisk(path.c_str(), false, L"Packed", true));
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        EXPECT_TRUE(load.checkReadable()) << load.refusal();
    }
    // A count read back is held against what is left: 40 bytes of 8 fit, 41 do not.
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.getStream()->write(std::string(320, 'z').data(), 320, false);
    // What is left is measured from the cursor, so after the write it has to go back to the start
    // for the 320 bytes to count.
    data.getStream()->setCursorPos(0);
    EXPECT_TRUE(data.countFits("rows", 40, 8));
    EXPECT_FALSE(data.refused());
    EXPECT_FALSE(data.countFits("rows", 41, 8));
    // The product 0x7FFFFFFF * 8 does not fit in 32 bits: it would be cut to 0xFFFFFFF8, which is
    // -8 as a signed number and would seem to fit into 320 bytes.
    EXPECT_FALSE(data.countFits("rows", 0x7FFFFFFF, 8)) << "no overflow";
    EXPECT_TRUE(data.stopped());
    // Still names 41 although a larger count failed after it: the first refusal stays.
    EXPECT_NE(data.refusal().find("rows counts 41, more than the 320 bytes left can hold"), std::string::npos)
        << data.refusal();
}

// An abstract base's token builds no object and its id maps to nothing; an unknown token is damage
// that stops the load at the id map, naming the object.
TEST_F(SaveGameDataTest, UnknownTokensStopTheLoadAndReferencesAreReported)
{
    const QvTest::FatalReportsExpected unknownTokensAreReported;
    SimKit::Diagnostics diagnostics;
    // Writes an id map by hand in the layout restoreIDMap reads: a count, then for each object its
    // id and token, with ids from 1 as in a real save. The cursor goes back to the start at the
    // end, so the same container can be read at once.
    const auto idMap = [](SaveGameData& data, std::vector<const char*> tokens) {
        SaveStream& s = *data.getStream();
        s.writeToken("[Objects]");
        s.Write(static_cast<uint32_t>(tokens.size()));
        for (uint32_t id = 1; id <= tokens.size(); ++id) {
            s.writeToken("[saveobj]");
            s.Write(id);
            s.writeToken(tokens[id - 1]);
        }
        s.writeToken("[/Objects]");
        s.setCursorPos(0);
    };
    SaveGameData bases(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    idMap(bases, {"Ent", "WeaponFire"});
    // A known token without an object is no damage: the restore succeeds and the ids 1 and 2 map
    // to null.
    ASSERT_TRUE(bases.restoreIDMap());
    EXPECT_EQ(bases.objectOf(1), nullptr) << "an abstract base builds no object";
    EXPECT_EQ(bases.objectOf(2), nullptr);
    EXPECT_FALSE(bases.refused());

    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    // The unknown token stands between two known ones, so the test can see both that the first was
    // accepted and that the third was not read.
    idMap(data, {"Ent", "Mystery", "Ent"});
    EXPECT_FALSE(data.restoreIDMap());
    EXPECT_TRUE(diagnostics.contains("Unknown object Token: Mystery"));
    EXPECT_EQ(data.refusal(), "(a save in memory): load refused (id map, object 2 Mystery): Unknown object Token: Mystery");
    EXPECT_TRUE(data.seekToToken("[saveobj]")) << "the map was read no further: its last entry is still ahead";

    diagnostics.clear();
    SaveGameData refs(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    // The stream holds nothing but the id 9, and no id map was restored, so the lookup must fail.
    refs.getStream()->Write(uint32_t{9});
    refs.getStream()->setCursorPos(0);
    // A marker that is neither null nor a real object and is not dereferenced here. It shows
    // whether the failed read touched the member, even if it had written null.
    SaveObject* object = reinterpret_cast<SaveObject*>(0x1);
    EXPECT_FALSE(refs.readSaveObjPtr("m_target", object));
    EXPECT_TRUE(diagnostics.contains("Couldn't find m_target's ptr in the object lookup table!"));
    EXPECT_EQ(object, reinterpret_cast<SaveObject*>(0x1)) << "the member is left unchanged";

    diagnostics.clear();
    SaveGameData unsaved(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    Player* stranger = NewPlayer(0, L"S");
    // The player is linked but was never numbered. That must be reported: writing 0 in its place
    // would silently turn the reference into null.
    EXPECT_FALSE(unsaved.writeSaveObjPtr("m_owner", stranger)) << "no id map was made";
    EXPECT_TRUE(diagnostics.contains("Couldn't find m_owner's ptr in the object lookup table!"));
}

// A load that stops before its post-restores (a damaged file) leaves nothing waiting: the members
// it read live in objects the next shut-down frees, and the next load must walk only its own.
TEST_F(SaveGameDataTest, ALoadThatStopsEarlyLeavesNoPostRestoreForTheNextLoad)
{
    Player* a = NewPlayer(0, L"Ann");
    Player* b = NewPlayer(1, L"Bob");
    Probe probe;
    Fill(probe, a, b);
    const std::string path = Write("probe.sav", SaveAll(probe, SaveType_Full, SSWM_Binary));
    for (Player* p : made)
        delete p;
    made.clear();

    // Declared outside the block so that it outlives the load that filled it. If the next load did
    // walk the leftover entry, the count in this probe would show it, where a freed probe would
    // mean access to dead memory.
    Probe abandoned;
    {
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap());
        ASSERT_TRUE(load.loadObjectDatabase());
        made = {dynamic_cast<Player*>(load.objectOf(1)), dynamic_cast<Player*>(load.objectOf(2))};
        ASSERT_TRUE(load.readChunks("Probe", &abandoned, kProbeRows));
        // m_saveables is shared by all containers, so this entry is what could be carried over
        // into the next load.
        ASSERT_EQ(SaveGameData::m_saveables.size(), 1u);
        // The load gives up here, before its post-restores.
    }
    for (Player* p : made)
        delete p;
    made.clear();

    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(load.restoreIDMap());
    ASSERT_TRUE(load.loadObjectDatabase());
    made = {dynamic_cast<Player*>(load.objectOf(1)), dynamic_cast<Player*>(load.objectOf(2))};
    Probe back;
    ASSERT_TRUE(load.readChunks("Probe", &back, kProbeRows));
    EXPECT_EQ(SaveGameData::m_saveables.size(), 1u) << "only this load's member waits";
    load.saveablesPostRestore();
    // One call for the member just read and none for the abandoned one; the two counts together
    // show whose entry was walked.
    EXPECT_EQ(back.later.postRestores, 1);
    EXPECT_EQ(abandoned.later.postRestores, 0) << "the abandoned load's member was walked by the next";
    for (Player* p : made)
        delete p;
    made.clear();
}

namespace {

// An object whose save runs a step of the test (linking or unlinking others) and writes nothing.
struct Hooked : SaveObject {
    Hooked() : SaveObject(true) {}
    // Runs inside saveObjectDatabase, so it can change the list while the container is walking it.
    // Left empty, the save does nothing but succeed.
    std::function<void()> duringSave;
    bool save(SaveGameData*, SaveType) override
    {
        if (duringSave)
            duringSave();
        return true;
    }
    bool restore(SaveGameData*) override { return true; }
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "Hooked"; }
    bool isDeterministic() const override { return deterministic; }
    // A plain field, so that a test can move one object in or out of deterministic saves without
    // another class.
    bool deterministic = true;
};

// Spells out the four bytes with the low one first, whatever the machine's own order is: 3 becomes
// 03 00 00 00. The expected strings are built from it and not from the container's writes.
std::string LeWord(uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    return std::string(bytes, 4);
}

// A table of what a save writes for pointers and selections.
struct Refs {
    Hooked* one = nullptr;
    std::vector<Hooked*> selection;
};
// This table goes through the walk alone, so it need not be a constant expression as the tables
// passed to SaveTable::save must be.
const SaveData kRefsRows[] = {
    SaveRow::Pointer<Hooked>("one", QV_SAVE_OFFSET(Refs, one), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Hooked*>>("selection", QV_SAVE_OFFSET(Refs, selection), SDT_SelectionList, SDF_Determ),
};

}  // namespace

// The object database gives each object the id it was numbered with, in list order, however the
// list changed after the numbering or while the database was written: an object linked since has
// id 0, one unlinked since is not written.
TEST_F(SaveGameDataTest, TheDatabaseFollowsTheListAsItIsWhenObjectsComeAndGoDuringTheSave)
{
    struct Case {
        const char* what;
        // Run with the three numbered objects and a spare that is linked only by the case.
        std::function<void(std::vector<std::unique_ptr<Hooked>>& objects, std::unique_ptr<Hooked>& spare)> change;
        // The ids expected in the database, in the order written; 0 stands for an object that was
        // linked but not numbered.
        std::vector<uint32_t> ids;
    };
    // Building the spare links it at the end of the list, which is why its 0 comes last. The cases
    // make their change either between numbering and writing, or from within the save of the first
    // or last object.
    const std::vector<Case> cases = {
        {"nothing changes", [](auto&, auto&) {}, {1, 2, 3}},
        {"one is linked after the numbering", [](auto&, auto& spare) { spare = std::make_unique<Hooked>(); },
         {1, 2, 3, 0}},
        {"the second is unlinked after the numbering", [](auto& objects, auto&) { objects[1]->Unlink(); }, {1, 3}},
        {"the second is deleted after the numbering", [](auto& objects, auto&) { objects[1].reset(); }, {1, 3}},
        {"the first links one as it saves",
         [](auto& objects, auto& spare) {
             objects[0]->duringSave = [&spare] { spare = std::make_unique<Hooked>(); };
         },
         {1, 2, 3, 0}},
        {"the first unlinks the third as it saves",
         [](auto& objects, auto&) {
             // The raw pointer is enough because the hook unlinks the object without deleting it;
             // objects goes on owning it.
             Hooked* third = objects[2].get();
             objects[0]->duringSave = [third] { third->Unlink(); };
         },
         {1, 2}},
        {"the last links one as it saves",
         [](auto& objects, auto& spare) {
             // The hardest moment for the walk: it stands on the last entry, and the next one
             // appears only while that entry is being saved. It must look for a successor after
             // the save and not before.
             objects[2]->duringSave = [&spare] { spare = std::make_unique<Hooked>(); };
         },
         {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Hooked> spare;
        std::vector<std::unique_ptr<Hooked>> objects;
        for (int i = 0; i < 3; ++i)
            objects.push_back(std::make_unique<Hooked>());
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        ASSERT_TRUE(data.createIDMap(SaveType_Full));
        // Marks the end of the id map, so that the comparison below covers the database alone.
        const uint32_t mapEnd = data.getStream()->length();
        c.change(objects, spare);
        ASSERT_TRUE(data.saveObjectDatabase(SaveType_Full)) << c.what;
        // The count is always that of the numbering, whatever is written after it: with the second
        // object unlinked the database says 3 and holds the two entries 1 and 3, and with a spare
        // linked it says 3 and holds four.
        std::string expected = Lit("[Objects]:") + LeWord(3);
        for (uint32_t id : c.ids)
            expected += Lit("[saveobj]:") + LeWord(id) + "Hooked:" + Lit("[/saveobj]:");
        expected += "[/Objects]:";
        const std::string bytes(reinterpret_cast<const char*>(data.getStream()->buffer()) + mapEnd,
                                data.getStream()->length() - mapEnd);
        EXPECT_EQ(bytes, expected) << c.what;
    }
}

// A reference to an object that is not saveable writes nothing and a selection does not count it;
// none writes 0 (which a selection does not count either). Linked objects that are not saveable
// are counted as they come and go, and a save asks the object itself while there are any.
TEST_F(SaveGameDataTest, UnsaveableObjectsAreLeftOutOfReferencesLinkedOrNot)
{
    // The counter covers the whole program, so the checks compare with its value at the start and
    // do not assume zero.
    const uint64_t before = SaveObject::linkedUnsaveable();
    Hooked saved;
    Hooked linkedUnsaveable;
    Hooked unlinked;
    // Unlinked before it is made unsaveable, so the counter must not move; it counts objects that
    // are both linked and unsaveable.
    unlinked.Unlink();
    unlinked.setSaveable(false);
    EXPECT_EQ(SaveObject::linkedUnsaveable(), before);
    linkedUnsaveable.setSaveable(false);
    EXPECT_EQ(SaveObject::linkedUnsaveable(), before + 1);
    linkedUnsaveable.setSaveable(false);
    EXPECT_EQ(SaveObject::linkedUnsaveable(), before + 1) << "set twice, counted once";

    struct Case {
        const char* what;
        Hooked* one;
        std::vector<Hooked*> selection;
        std::string oneBytes;
        std::string selectionBytes;  // the count first
    };
    // Null and unsaveable differ. For a null the word 0 is written but not counted, so {null,
    // saved, null} becomes the count 1 followed by 0, 1, 0. An unsaveable object leaves no word at
    // all, and as a single reference it leaves its key with nothing behind it.
    const std::vector<Case> cases = {
        {"a saved object", &saved, {&saved}, LeWord(1), LeWord(1) + LeWord(1)},
        {"none", nullptr, {nullptr, &saved, nullptr}, LeWord(0), LeWord(1) + LeWord(0) + LeWord(1) + LeWord(0)},
        {"an unlinked unsaveable object", &unlinked, {&unlinked, &saved}, "", LeWord(1) + LeWord(1)},
        {"a linked unsaveable object", &linkedUnsaveable, {&linkedUnsaveable, &saved, &linkedUnsaveable}, "",
         LeWord(1) + LeWord(1)},
    };
    // With a linked unsaveable object, then with none (it is unlinked).
    for (bool anyLinkedUnsaveable : {true, false}) {
        // The second round expects the same bytes with the counter back at its start. The cases
        // still refer to linkedUnsaveable, now as an object outside the list.
        if (!anyLinkedUnsaveable) {
            linkedUnsaveable.Unlink();
            EXPECT_EQ(SaveObject::linkedUnsaveable(), before) << "an unsaveable object unlinked is no longer counted";
        }
        for (const Case& c : cases) {
            Refs refs{c.one, c.selection};
            SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
            ASSERT_TRUE(data.createIDMap(SaveType_Full));
            const uint32_t mapEnd = data.getStream()->length();
            ASSERT_TRUE(data.saveChunks("Refs", &refs, kRefsRows, SaveType_Full)) << c.what;
            const std::string bytes(reinterpret_cast<const char*>(data.getStream()->buffer()) + mapEnd,
                                    data.getStream()->length() - mapEnd);
            EXPECT_EQ(bytes, "Refs:one:" + c.oneBytes + "selection:" + c.selectionBytes + "Refs:")
                << c.what << (anyLinkedUnsaveable ? ", with a linked unsaveable object" : "");
        }
    }
    linkedUnsaveable.setSaveable(true);
    EXPECT_EQ(SaveObject::linkedUnsaveable(), before) << "made saveable while unlinked: nothing to count";
    linkedUnsaveable.Link();
    linkedUnsaveable.setSaveable(false);
    // Going back to saveable while linked must take the object off the counter again, so the count
    // ends where it began.
    linkedUnsaveable.setSaveable(true);
    EXPECT_EQ(SaveObject::linkedUnsaveable(), before);
}

// A save numbers the linked objects from their array, not from the list: after any run of links
// and unlinks (enough to squeeze the array's gaps out several times) the array holds the list's
// objects in the list's order, and the ids of a save follow it.
TEST_F(SaveGameDataTest, TheNumberingFollowsTheListThroughLinksAndUnlinks)
{
    std::vector<std::unique_ptr<Hooked>> pool;
    for (int i = 0; i < 300; ++i)
        pool.push_back(std::make_unique<Hooked>());
    // A fixed seed makes each run take the same steps, so a failure at some step can be repeated.
    uint32_t r = 7;
    const auto next = [&r](uint32_t below) {
        // The unsigned arithmetic wraps on purpose. The low eight bits are dropped because they
        // repeat quickly in a generator of this form. The first call turns 7 into 1025555898, then
        // 4006077 after the shift, and so picks object 177 of 300.
        r = r * 1664525u + 1013904223u;
        return (r >> 8) % below;
    };
    const auto linked = [] {
        std::vector<SaveObject*> objects;
        // The array keeps null gaps where objects were unlinked, so they are skipped before it is
        // compared with the list.
        for (SaveObject* object : SaveObject::linkedInOrder()) {
            if (object != nullptr)
                objects.push_back(object);
        }
        return objects;
    };
    for (int step = 0; step < 3000; ++step) {
        Hooked& object = *pool[next(300)];
        // Long runs of unlinks, then of links, so that the gaps grow past half the array.
        const bool unlinking = (step / 400) % 2 == 0;
        // Unlink may hit an object that is already out, which must do no harm. Link is guarded by
        // isLinked, because linking an object again would put it into the list a second time.
        if (unlinking)
            object.Unlink();
        else if (!object.isLinked())
            object.Link();
        if (step % 50 == 0) {
            const std::vector<SaveObject*> list(SaveObject::s_list.begin(), SaveObject::s_list.end());
            ASSERT_EQ(linked(), list) << "step " << step;
            // A checksum container will do, as the ids are asked for and not the bytes. An
            // object's id must be its place in the list plus one.
            SaveGameData data(nullptr, SM_Write, SST_Checksum, SSWM_Binary);
            ASSERT_TRUE(data.createIDMap(SaveType_Full));
            for (size_t i = 0; i < list.size(); ++i)
                ASSERT_EQ(data.idOf(list[i]), i + 1) << "step " << step;
        }
    }
    // The last check in the loop is at step 2950, so the changes of the final 49 steps are
    // compared here.
    const std::vector<SaveObject*> list(SaveObject::s_list.begin(), SaveObject::s_list.end());
    EXPECT_EQ(linked(), list);
}

namespace {

// References to numbered objects and none, in a container row and a selection row.
struct Numbered {
    std::vector<Hooked*> all;
    std::vector<Hooked*> selected;
};
// Both rows hold the same kind of vector but count differently: the container row counts nulls,
// the selection row does not.
constexpr SaveData kNumberedRows[] = {
    SaveRow::Pointers<std::vector<Hooked*>>("all", QV_SAVE_OFFSET(Numbered, all), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<std::vector<Hooked*>>("selected", QV_SAVE_OFFSET(Numbered, selected), SDT_SelectionList,
                                            SDF_Determ),
};

}  // namespace

// While the list is as it was numbered, a save finds the id of the object a reference names by
// the object's place in the linked array; once the list changed, through the map of the numbering.
// Both give the ids of the numbering, and none for an object it did not number (linked since,
// unlinked when it was made, left out of a deterministic save). References, containers and
// selections write them, through the table's walk and through the code made for the table.
TEST_F(SaveGameDataTest, ReferencesGetTheSameIdsWhetherTheListChangedSinceTheNumberingOrNot)
{
    using Objects = std::array<std::unique_ptr<Hooked>, 4>;  // a, b, c linked in turn; a spare not
    struct Case {
        const char* what;
        SaveType type;
        std::function<void(Objects&)> before;  // the numbering
        std::function<void(Objects&)> after;
        // The ids expected for a, b, c and the spare in that order, where 0 means that the
        // numbering did not include the object.
        std::array<uint32_t, 4> ids;
    };
    const auto nothing = [](Objects&) {};
    // The ids belong to the moment of numbering: b unlinked afterwards keeps 2, and the spare
    // linked afterwards stays 0. With b gone beforehand c moves up to 2, and linking b again does
    // not give it an id.
    const Case cases[] = {
        {"nothing changes", SaveType_Full, nothing, nothing, {1, 2, 3, 0}},
        {"b is unlinked after the numbering", SaveType_Full, nothing, [](Objects& o) { o[1]->Unlink(); },
         {1, 2, 3, 0}},
        {"the spare is linked after the numbering", SaveType_Full, nothing, [](Objects& o) { o[3]->Link(); },
         {1, 2, 3, 0}},
        {"b is unlinked before the numbering and linked again after it", SaveType_Full,
         [](Objects& o) { o[1]->Unlink(); }, [](Objects& o) { o[1]->Link(); }, {1, 0, 2, 0}},
        {"a deterministic save leaves b out", SaveType_Deterministic, [](Objects& o) { o[1]->deterministic = false; },
         nothing, {1, 0, 2, 0}},
        {"a full save numbers b all the same", SaveType_Full, [](Objects& o) { o[1]->deterministic = false; }, nothing,
         {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        for (bool listChanged : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (listChanged ? ", the list changed since" : ""));
            Objects objects;
            for (auto& object : objects)
                object = std::make_unique<Hooked>();
            // The constructor linked the spare like the other three; taken out here, it is no part
            // of the numbering.
            objects[3]->Unlink();
            c.before(objects);
            SaveGameData walked(nullptr, SM_Write, SST_Memory, SSWM_Binary);
            SaveGameData generated(nullptr, SM_Write, SST_Checksum, SSWM_Binary);
            ASSERT_TRUE(walked.createIDMap(c.type));
            ASSERT_TRUE(generated.createIDMap(c.type));
            c.after(objects);
            // The temporary object links itself and is unlinked at once. The list then holds what
            // it held before but counts as changed, so the ids must be found through the map of
            // the numbering.
            if (listChanged)
                Hooked().Unlink();
            Numbered refs;
            // The leading word only holds the place of the count, which is known after the loop;
            // substr(4) cuts it off when the real one is put in front. The same goes for selected.
            std::string all = LeWord(2);
            std::string selected = LeWord(0);
            std::string values;
            uint32_t numbered = 0;
            uint32_t selectedCount = 0;
            for (size_t i = 0; i < objects.size(); ++i) {
                EXPECT_EQ(walked.idOf(objects[i].get()), c.ids[i]) << "object " << i;
                EXPECT_EQ(generated.idOf(objects[i].get()), c.ids[i]) << "object " << i;
                // Objects without an id are not put among the references, as writing a linked but
                // unnumbered one is an error of its own.
                if (c.ids[i] == 0)
                    continue;
                ++numbered;
                refs.all.push_back(objects[i].get());
                refs.selected.push_back(objects[i].get());
                all += LeWord(c.ids[i]);
                selected += LeWord(c.ids[i]);
                ++selectedCount;
                const uint32_t before = walked.getStream()->length();
                EXPECT_TRUE(walked.writeSaveObjPtr("one", objects[i].get()));
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(walked.getStream()->buffer()) + before, 4),
                          LeWord(c.ids[i]));
            }
            refs.all.push_back(nullptr);
            // The null is counted in the container but not in the selection. With the ids 1, 2, 3
            // the container reads 4, 1, 2, 3, 0 and the selection 3, 0, 1, 2, 3.
            all = LeWord(static_cast<uint32_t>(refs.all.size())) + all.substr(4) + LeWord(0);
            refs.selected.insert(refs.selected.begin(), nullptr);
            selected = LeWord(selectedCount) + LeWord(0) + selected.substr(4);
            // Besides the id map this skips the single references written in the loop above.
            // generated did not get those, so they are missing from its expected values as well.
            const uint32_t mapEnd = walked.getStream()->length();
            ASSERT_TRUE(walked.saveChunks("Numbered", &refs, kNumberedRows, c.type));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(walked.getStream()->buffer()) + mapEnd,
                                  walked.getStream()->length() - mapEnd),
                      "Numbered:all:" + all + "selected:" + selected + "Numbered:");
            // The checksum holds the id map's values (the count, then each id) and the chunk's.
            for (uint32_t id = 0; id <= numbered; ++id)
                values += LeWord(id == 0 ? numbered : id);
            // The checksum is expected over the bare words without names: for three numbered
            // objects 3, 1, 2, 3 from the id map, then the container and the selection.
            values += all + selected;
            ASSERT_TRUE(SaveTable::save<kNumberedRows>(&generated, "Numbered", &refs, c.type));
            EXPECT_EQ(generated.getStream()->getCRC(),
                      crc32(0u, reinterpret_cast<const unsigned char*>(values.data()), static_cast<unsigned>(values.size())));
        }
    }
}

// An object linked twice stands twice in the list: a save numbers it by its later place, as the map
// of the numbering always did, and counts it once.
TEST_F(SaveGameDataTest, AnObjectLinkedTwiceIsNumberedByItsLaterPlace)
{
    // The list keeps the object's first place for good: the save is made in a child process.
    EXPECT_EXIT(
        {
            auto* a = new Hooked();
            auto* b = new Hooked();
            a->Link();
            SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
            data.createIDMap(SaveType_Full);
            const uint32_t mapEnd = data.getStream()->length();
            data.saveObjectDatabase(SaveType_Full);
            const std::string database(reinterpret_cast<const char*>(data.getStream()->buffer()) + mapEnd,
                                       data.getStream()->length() - mapEnd);
            const bool ok = data.idOf(a) == 3 && data.idOf(b) == 2 &&
                            database.substr(0, 14) == Lit("[Objects]:") + LeWord(2);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// Containers of values and of references, empty and not.
struct Held {
    std::vector<float> numbers{0.5f, -0.25f, 3.0f};
    // The empty containers must write their count of zero and no elements, a case in which a block
    // write has no data to point to.
    std::vector<float> noNumbers;
    std::vector<vector3> points{vector3(1, 2, 3), vector3(-4, 5.5f, 6)};
    // The first matrix has nine different values, so writing them in another order would change
    // the result.
    std::vector<matrix3> matrices{matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9), matrix3(-1, 0, 0.5f, 0, 1, 0, 0, 0, 2)};
    std::vector<Player*> players;
    std::vector<Player*> noPlayers;
    std::list<Player*> playerList;
    std::deque<Player*> playerDeque;
};

#define H_OFF(member) QV_SAVE_OFFSET(Held, member)

constexpr SaveData kHeldRows[] = {
    SaveRow::Kind("numbers", H_OFF(numbers), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Kind("noNumbers", H_OFF(noNumbers), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Kind("points", H_OFF(points), SDT_VectorVector3, 1, 0, SDF_Determ),
    SaveRow::Kind("matrices", H_OFF(matrices), SDT_VectorMatrix3, 1, 0, SDF_Determ),
    SaveRow::Pointers<std::vector<Player*>>("players", H_OFF(players), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<std::vector<Player*>>("noPlayers", H_OFF(noPlayers), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<Player*>>("playerList", H_OFF(playerList), SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::deque<Player*>>("playerDeque", H_OFF(playerDeque), SDT_DequePtrs, SDF_Determ),
};

#undef H_OFF

// What a row of kHeldRows holds, written element by element with the stream's typed writes: the
// count, each element (a reference as its id), a line end but after a deque.
void WriteHeldByOne(SaveGameData& data, const Held& held, size_t row)
{
    SaveStream& s = *data.getStream();
    const auto values = [&s](const auto& container) {
        s.Write(static_cast<uint32_t>(container.size()));
        for (const auto& value : container) {
            // A matrix is written as its nine single floats, which is the element-by-element form
            // that a block write has to match.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, matrix3>) {
                for (float f : value.m)
                    s.Write(f);
            } else {
                s.Write(value);
            }
        }
        s.writeNewLine();
    };
    const auto ids = [&data, &s](const auto& container, bool newLine) {
        s.Write(static_cast<uint32_t>(container.size()));
        // Null is written as 0 without asking idOf; for the others the id comes from the
        // container's own numbering.
        for (const Player* player : container)
            s.Write(player != nullptr ? data.idOf(player) : 0u);
        if (newLine)
            s.writeNewLine();
    };
    // The numbers are positions in kHeldRows, so inserting or moving a row there means changing
    // the cases here too. The default reports a row that was added without one.
    switch (row) {
    case 0: values(held.numbers); break;
    case 1: values(held.noNumbers); break;
    case 2: values(held.points); break;
    case 3: values(held.matrices); break;
    case 4: ids(held.players, true); break;
    case 5: ids(held.noPlayers, true); break;
    case 6: ids(held.playerList, true); break;
    case 7: ids(held.playerDeque, false); break;
    default: ADD_FAILURE() << "no row " << row; break;
    }
}

}  // namespace

// Containers of values and of references may be written as one block of all their elements: every
// kind of stream holds what the elements written one by one make, through the table's walk and
// through the code made for the table.
TEST_F(SaveGameDataTest, AContainerWritesWhatItsElementsWrittenOneByOneWrite)
{
    Player* a = NewPlayer(0, L"Ann");
    Player* b = NewPlayer(1, L"Bob");
    Held held;
    // The vector repeats a player and has a null inside, and the deque starts with a null, so a
    // block of ids must handle both within one container.
    held.players = {a, nullptr, b, a};
    held.playerList = {b, a};
    held.playerDeque = {nullptr, b};
    // A plain checksum has no buffer, so this gives an empty string for it and the comparison of
    // bytes holds trivially; position and CRC do the checking there.
    const auto bytes = [](SaveStream& s) {
        return s.buffer() != nullptr ? std::string(reinterpret_cast<const char*>(s.buffer()), s.length()) : std::string();
    };
    for (const StreamKind& stream : kStreamKinds) {
        SCOPED_TRACE(stream.what);
        SaveGameData byOne(nullptr, SM_Write, stream.type, stream.mode);
        SaveGameData walked(nullptr, SM_Write, stream.type, stream.mode);
        SaveGameData generated(nullptr, SM_Write, stream.type, stream.mode);
        for (SaveGameData* data : {&byOne, &walked, &generated})
            ASSERT_TRUE(data->createIDMap(SaveType_Full));
        // Had the players no ids, their references would be written like nulls, and a wrong lookup
        // in the tested code could pass unnoticed.
        ASSERT_NE(byOne.idOf(a), 0u);
        ASSERT_NE(byOne.idOf(b), 0u);
        SaveStream& expected = *byOne.getStream();
        // A binary checksum takes values alone, so the hand-written version must leave out names
        // and line ends there. A hex-text checksum does take the layout, which is why the write
        // mode is asked as well as writesTokens.
        const bool layout = expected.writesTokens() || expected.writeMode() != SSWM_Binary;
        if (layout)
            byOne.writeChunkName("Held");
        for (size_t row = 0; row < std::size(kHeldRows); ++row) {
            if (layout)
                byOne.writeChunkletKey(kHeldRows[row].name);
            WriteHeldByOne(byOne, held, row);
            // Ends the row, in addition to the line end that WriteHeldByOne puts after the
            // elements of every container but the deque.
            if (layout)
                expected.writeNewLine();
        }
        // The chunk's name is written a second time as the closing mark, as saveChunks does.
        if (layout)
            byOne.writeChunkName("Held");
        ASSERT_TRUE(walked.saveChunks("Held", &held, kHeldRows, SaveType_Full));
        ASSERT_TRUE(SaveTable::save<kHeldRows>(&generated, "Held", &held, SaveType_Full));
        for (SaveGameData* data : {&walked, &generated}) {
            SaveStream& s = *data->getStream();
            // The position is compared along with the CRC, so a writer that produced a different
            // number of bytes is caught even where there is no buffer.
            EXPECT_EQ(s.getCursorPos(), expected.getCursorPos());
            EXPECT_EQ(s.getCRC(), expected.getCRC());
            EXPECT_EQ(bytes(s), bytes(expected));
        }
    }
}
