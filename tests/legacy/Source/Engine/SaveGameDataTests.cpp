// The legacy saved game without a device: the stream's value encodings in every write mode and
// stream type, a member table with a row of every kind saved and read back in each mode, full and
// deterministic, references to registered, unregistered and missing objects, the class registry,
// the file written and read back (also by a fresh process), and a table of damaged streams, each
// refused naming the file with the legacy report and leaving nothing of the load behind.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/GameIO.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The test classes.

// An embedded member with a chunk of its own; counts its post-restores and notes their order.
std::vector<int>* gPostRestoreOrder = nullptr;

// Deriving from Saveable rather than SaveObject keeps a Part out of the object list: it has no id
// and is saved as part of whatever holds it. postRestores has no row, so after a load it counts
// the calls made by that load alone.
struct Part : Saveable {
    int32_t value = 0;
    int32_t postRestores = 0;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override
    {
        // The count goes up whether or not an order is being noted, so tests that leave
        // gPostRestoreOrder null can still check how often this ran.
        ++postRestores;
        // The value is noted and not the address, since the objects of a load are new ones; a test
        // gives its parts distinct values to tell them apart.
        if (gPostRestoreOrder != nullptr)
            gPostRestoreOrder->push_back(value);
    }
    const char* saveToken() const override { return "Part"; }
    bool isDeterministic() const override { return true; }
};

// One element of 4 bytes at value's offset. There is no End row here: the table is bounded by the
// array's own length, while kProbeRows stops earlier at its End row.
constexpr SaveData kPartRows[] = {SaveRow::Plain("value", QV_SAVE_OFFSET(Part, value), 4, 1, SDF_Determ)};
bool Part::save(SaveGameData* data, SaveType type) { return data->saveChunks("Part", this, kPartRows, type); }
bool Part::restore(SaveGameData* data) { return data->readChunks("Part", this, kPartRows); }

struct Probe;

// An owned selection: its own member is its item list (kind 13).
struct Group : Saveable {
    // Pointers to probes that live elsewhere. A Group frees none of them, so deleting a Probe's
    // owned group leaves the probes it lists alone.
    std::vector<Probe*> items;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "Group"; }
    bool isDeterministic() const override { return true; }
};

// A handle whose number the container reads and writes as an entity id (kind 23).
struct Handle {
    // Read and written through HandleGet and HandleSet, as the row passes word functions and not a
    // plain copy.
    uint32_t id = 0;
};

// Five words in one block, saved as a single element. sizeof(Words5), which is 20, is the stride
// given in the stream row.
struct Words5 {
    uint32_t w[5] = {};
};

// One element of the path row, four words. PathWordsGet and PathWordsAppend move exactly this
// many, so a change of size has to reach both of them and kPathRowOps.words.
struct PathPoint {
    uint32_t w[4] = {};
};

// One row of every kind but 9, some deterministic and some not.
struct Probe : SaveObject {
    // With registered false the probe stays out of SaveObject::s_list: it gets no id in a save,
    // Listed doesn't find it, and whoever made it has to delete it (m_unlisted does this for the
    // fixture).
    explicit Probe(bool registered = true, bool deterministic = true)
        : SaveObject(registered), m_deterministic(deterministic)
    {
    }
    // The constructor the registry's factory calls during a load. It reads nothing itself, as
    // restore fills the members later. m_deterministic has no row, so a probe that was saved as
    // not deterministic comes back with the default, true.
    explicit Probe(SaveGameData*) : SaveObject(true) {}
    // Only block and owned belong to the probe; peer, vec, lst, deq and the group's items point at
    // probes that are deleted on their own. The same destructor runs for loaded probes, so the
    // buffer a load puts in block must suit delete[].
    ~Probe() override
    {
        delete[] block;
        delete owned;
    }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override { ++postRestores; }
    const char* saveToken() const override { return "Probe"; }
    bool isDeterministic() const override { return m_deterministic; }

    // Decides whether the probe takes part in a deterministic save: saveChunksOf and readChunksOf
    // are handed the probe itself besides the member base.
    bool m_deterministic = true;
    int32_t plain = 0;
    float triple[3] = {};
    uint8_t* block = nullptr;
    // Two arrays of 8 characters, matching the row's count of 2 and stride of 8. With the
    // terminator a name has room for 7 characters.
    char names[2][8] = {};
    std::string strings[2];
    std::wstring wide;
    // Same type as later, but its row doesn't ask for a post-restore, so its counter must stay 0
    // after a load.
    Part embedded;
    Group* owned = nullptr;
    std::vector<Probe*> vec;
    std::list<Probe*> lst;
    std::deque<Probe*> deq;
    Probe* peer = nullptr;
    // Its row passes true as the last argument, which asks for a post-restore after the load; the
    // tests compare it with embedded.
    Part later;
    Words5 stream;
    std::vector<vector3> points;
    std::vector<PathPoint> path;
    std::vector<matrix3> matrices;
    std::list<std::string> labels;
    std::vector<float> numbers;
    std::list<vector3> pointList;
    Handle handle;
    int32_t custom = 0;
    // The one row before the End row without SDF_Determ: a full save carries it and a
    // deterministic save leaves it out.
    int32_t fullOnly = 0;
    // Its row stands behind the End row, so it must never reach a stream nor be changed by a load.
    int32_t afterEnd = 0;
    int32_t postRestores = 0;
};

// Writes twice the member, so the stream's word differs from what a plain row would write and
// shows that the row's own function ran. For example, a custom of 22 is written as 44.
bool SaveDoubled(void* member, SaveGameData* data, SaveType)
{
    data->getStream()->Write(static_cast<uint32_t>(*static_cast<int32_t*>(member) * 2));
    return true;
}

// The inverse of SaveDoubled: 44 in the stream gives 22 in the member. The pair returns the same
// number for members from 0 to 0x3FFFFFFF, whose double still fits an int32_t; the tests stay near
// 21.
bool LoadDoubled(void* member, SaveGameData* data)
{
    uint32_t doubled = 0;
    data->getStream()->Read(doubled);
    *static_cast<int32_t*>(member) = static_cast<int32_t>(doubled / 2);
    return true;
}

// The unnamed second argument is the element index, which a row with a single element doesn't
// need; PathWordsGet is the one that uses it.
void StreamWordsGet(const void* element, uint32_t, uint32_t* words)
{
    // words must have room for 5 entries, the number kStreamRowOps.words announces.
    std::copy_n(static_cast<const Words5*>(element)->w, 5, words);
}
void StreamWordsSet(void* element, const uint32_t* words) { std::copy_n(words, 5, static_cast<Words5*>(element)->w); }
// The container arrives as an untyped pointer, so the cast has to name the exact type of
// Probe::path. The same holds for the other two path functions.
uint32_t PathCount(const void* c) { return static_cast<uint32_t>(static_cast<const std::vector<PathPoint>*>(c)->size()); }
void PathWordsGet(const void* c, uint32_t i, uint32_t* words)
{
    // The index isn't checked, so it has to be below what PathCount returned for the same
    // container.
    std::copy_n((*static_cast<const std::vector<PathPoint>*>(c))[i].w, 4, words);
}
// Reading grows the vector by one point per call, so points come back in the order in which their
// words are passed. It never clears the vector; a freshly built probe starts with an empty one.
void PathWordsAppend(void* c, const uint32_t* words)
{
    PathPoint point;
    std::copy_n(words, 4, point.w);
    static_cast<std::vector<PathPoint>*>(c)->push_back(point);
}

// Built in a lambda that runs at compile time, because only some of the members are set and the
// others keep their defaults. The object can then be pointed at from the constexpr kProbeRows.
constexpr SaveRowOps kStreamRowOps = [] {
    SaveRowOps ops;
    ops.getWords = &StreamWordsGet;
    ops.setWords = &StreamWordsSet;
    // Has to equal the count that StreamWordsGet and StreamWordsSet copy, since neither is told a
    // length.
    ops.words = 5;
    return ops;
}();
void HandleGet(const void* element, uint32_t, uint32_t* words) { words[0] = static_cast<const Handle*>(element)->id; }
void HandleSet(void* element, const uint32_t* words) { static_cast<Handle*>(element)->id = words[0]; }
// The same shape as kStreamRowOps with one word. The handle's number goes through the stream
// unchanged, so 0x4001 is read back as 0x4001.
constexpr SaveRowOps kHandleRowOps = [] {
    SaveRowOps ops;
    ops.getWords = &HandleGet;
    ops.setWords = &HandleSet;
    ops.words = 1;
    return ops;
}();
// A container row gives size and appendWords where a single element gives setWords: the number of
// elements isn't fixed, so saving asks for it and reading adds the elements one at a time.
constexpr SaveRowOps kPathRowOps = [] {
    SaveRowOps ops;
    ops.size = &PathCount;
    ops.getWords = &PathWordsGet;
    ops.appendWords = &PathWordsAppend;
    ops.words = 4;
    return ops;
}();

// The selection kind differs from the vector kind in what it drops: null and unregistered items
// aren't written at all, while a pointer vector keeps their places as zero.
constexpr SaveData kGroupRows[] = {
    SaveRow::Pointers<std::vector<Probe*>>("items", QV_SAVE_OFFSET(Group, items), SDT_SelectionList, SDF_Determ),
};
bool Group::save(SaveGameData* data, SaveType type) { return data->saveChunks("Group", this, kGroupRows, type); }
bool Group::restore(SaveGameData* data) { return data->readChunks("Group", this, kGroupRows); }

// The quoted names become the keys in the stream ("plain:", "vec:", "peer:"), and several tests
// search for them, so renaming a row breaks those tests. Count and stride must match the member:
// triple is 3 elements of 4 bytes, block is one buffer of 6 bytes. The End row closes the table
// for both saving and reading, and afterEnd behind it proves that. Rows that use word functions
// are spelled out in full to set the last field.
constexpr SaveData kProbeRows[] = {
    SaveRow::Plain("plain", QV_SAVE_OFFSET(Probe, plain), 4, 1, SDF_Determ),
    SaveRow::Plain("triple", QV_SAVE_OFFSET(Probe, triple), 4, 3, SDF_Determ),
    SaveRow::Kind("block", QV_SAVE_OFFSET(Probe, block), SDT_BinPtr, 1, 6, SDF_Determ),
    SaveRow::Kind("names", QV_SAVE_OFFSET(Probe, names), SDT_CharArray, 2, 8, SDF_Determ),
    SaveRow::Kind("strings", QV_SAVE_OFFSET(Probe, strings), SDT_String, 2, sizeof(std::string), SDF_Determ),
    SaveRow::Kind("wide", QV_SAVE_OFFSET(Probe, wide), SDT_WString, 1, sizeof(std::wstring), SDF_Determ),
    SaveRow::Embedded<Part>("embedded", QV_SAVE_OFFSET(Probe, embedded), 1, SDF_Determ),
    SaveRow::Owned<Group>("owned", QV_SAVE_OFFSET(Probe, owned), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Probe*>>("vec", QV_SAVE_OFFSET(Probe, vec), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<Probe*>>("lst", QV_SAVE_OFFSET(Probe, lst), SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::deque<Probe*>>("deq", QV_SAVE_OFFSET(Probe, deq), SDT_DequePtrs, SDF_Determ),
    SaveRow::Pointer<Probe>("peer", QV_SAVE_OFFSET(Probe, peer), 1, SDF_Determ),
    SaveRow::Embedded<Part>("later", QV_SAVE_OFFSET(Probe, later), 1, SDF_Determ, true),
    SaveRow::Kind("marker", 0, SDT_Nothing, 0, 0, SDF_Determ),
    SaveData{"stream", 1, sizeof(Words5), QV_SAVE_OFFSET(Probe, stream), SDT_RandomStream, SDF_Determ, nullptr, nullptr,
             &kStreamRowOps},
    SaveRow::Kind("points", QV_SAVE_OFFSET(Probe, points), SDT_VectorVector3, 1, 0, SDF_Determ),
    SaveData{"path", 1, 0, QV_SAVE_OFFSET(Probe, path), SDT_VectorFlightPath, SDF_Determ, nullptr, nullptr, &kPathRowOps},
    SaveRow::Kind("matrices", QV_SAVE_OFFSET(Probe, matrices), SDT_VectorMatrix3, 1, 0, SDF_Determ),
    SaveRow::Kind("labels", QV_SAVE_OFFSET(Probe, labels), SDT_ListStrings, 1, 0, SDF_Determ),
    SaveRow::Kind("numbers", QV_SAVE_OFFSET(Probe, numbers), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Kind("pointList", QV_SAVE_OFFSET(Probe, pointList), SDT_ListVector3, 1, 0, SDF_Determ),
    SaveData{"handle", 1, 4, QV_SAVE_OFFSET(Probe, handle), SDT_EntID, SDF_Determ, nullptr, nullptr, &kHandleRowOps},
    SaveRow::Custom("custom", QV_SAVE_OFFSET(Probe, custom), &SaveDoubled, &LoadDoubled, SDF_Determ),
    SaveRow::Plain("fullOnly", QV_SAVE_OFFSET(Probe, fullOnly), 4, 1, SDF_None),
    SaveRow::End(),
    SaveRow::Plain("afterEnd", QV_SAVE_OFFSET(Probe, afterEnd), 4, 1, SDF_Determ),
};

// The probe is passed twice, once as the object and once as the address the row offsets count
// from. Both functions use the same table, which keeps what is written and what is read in step.
bool Probe::save(SaveGameData* data, SaveType type) { return data->saveChunksOf(*this, "Probe", this, kProbeRows, type); }
bool Probe::restore(SaveGameData* data) { return data->readChunksOf(*this, "Probe", this, kProbeRows); }

// A static member, bound by its address (flag bit 1).
int32_t gStaticCounter = 0;
// The offset field holds the variable's whole address and SDF_Absolute says so, which is why this
// table is used with a null base. Converting an address to an integer isn't a constant expression,
// so the table is const and not constexpr.
const SaveData kStaticRows[] = {
    SaveData{"counter", 1, 4, reinterpret_cast<uintptr_t>(&gStaticCounter), SDT_Plain, SDF_Determ | SDF_Absolute,
             nullptr, nullptr, nullptr},
};


// Gives each member a value derived from seed, so two probes can't be mistaken for each other.
// other and unregistered may be null. Call it once per probe: block and owned are overwritten
// without freeing what they held.
void Fill(Probe& probe, int seed, Probe* other, Probe* unregistered)
{
    probe.plain = 1000 + seed;
    probe.triple[0] = 0.5f * static_cast<float>(seed);
    probe.triple[1] = -2.25f;
    probe.triple[2] = 1e-3f;
    // The last byte carries the seed, so checking block[5] shows that the whole buffer of 6 came
    // back and that it belongs to the right probe.
    probe.block = new uint8_t[6]{1, 2, 3, 4, 5, static_cast<uint8_t>(seed)};
    std::strcpy(probe.names[0], "Alpha");
    std::strcpy(probe.names[1], "Beta");
    probe.strings[0] = "first " + std::to_string(seed);
    // An empty string must still take up its place in the row, or the second element would be
    // lost.
    probe.strings[1] = "";
    // Two characters outside ASCII, one of them above 0xFF, so a save that kept only the low byte
    // of each would be noticed.
    probe.wide = L"Wide \u00e9\u4e2d";
    probe.embedded.value = 7 + seed;
    probe.owned = new Group;
    // A usable item, one outside the object list, a null and the probe itself. After a load only
    // other and the probe are left, in this order.
    probe.owned->items = {other, unregistered, nullptr, &probe};
    // The null stands between two real pointers, so dropping it would shift the last one; the
    // vector has to come back with three elements.
    probe.vec = {other, nullptr, &probe};
    probe.lst = {&probe, other};
    probe.deq = {nullptr, other};
    probe.peer = other;
    probe.later.value = 100 + seed;
    probe.stream = Words5{{0x11111111u, 0x22222222u, 3u, 4u, static_cast<uint32_t>(seed)}};
    probe.points = {vector3(1, 2, 3), vector3(-4, 5.5f, 6)};
    probe.path = {PathPoint{{1, 2, 3, 4}}, PathPoint{{5, 6, 7, 8}}};
    matrix3 m;
    // Each cell gets its index plus the seed: cell 8 with seed 1 is 9, which the read-back test
    // checks.
    for (int i = 0; i < 9; ++i)
        m.m[i] = static_cast<float>(i + seed);
    probe.matrices = {m};
    probe.labels = {"one", "two"};
    probe.numbers = {0.25f, 8.0f, -1.0f};
    probe.pointList = {vector3(9, 8, 7)};
    probe.handle.id = 0x4000 + static_cast<uint32_t>(seed);
    probe.custom = 21 + seed;
    // Not zero, so a deterministic load that leaves it at the default 0 can be told from one that
    // restored it.
    probe.fullOnly = 55;
    // Must not come back: the tests expect 0 after a load.
    probe.afterEnd = 99;
}

// Every object the test made or a load built, deleted at the end of the test.
class LegacySaveTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, but the registry, the object list and the counter
    // are shared by the process, so they are set up again here.
    void SetUp() override
    {
        // A load looks classes up by the token in the stream, and "Probe" isn't among the engine's
        // own classes. Passing data picks the restoring constructor.
        SaveGameObjectRegistry::registerClass("Probe", [](SaveGameData* data) -> SaveObject* { return new Probe(data); });
        m_listedBefore = SaveObject::s_list.size();
        gStaticCounter = 0;
    }
    // Runs after a failed assertion too, so a test that returns early doesn't hand its probes or
    // pending post-restores to the next one.
    void TearDown() override
    {
        ClearObjects();
        // The list is static and holds bare pointers to members of probes that have just been
        // deleted.
        SaveGameData::m_saveables.clear();
    }

    // Deletes every Probe still listed (made by the test or by a load).
    void ClearObjects()
    {
        // Works on a copy, because deleting an object also takes it out of s_list and would upset
        // a walk over the list itself.
        std::vector<SaveObject*> listed(SaveObject::s_list.begin(), SaveObject::s_list.end());
        for (SaveObject* object : listed) {
            // s_list may hold objects of other classes, and those aren't the test's to delete.
            if (dynamic_cast<Probe*>(object) != nullptr)
                delete object;
        }
        for (Probe* p : m_unlisted)
            delete p;
        // The tests call this function in the middle and TearDown calls it again; without the
        // clear the second call would delete the same probes twice.
        m_unlisted.clear();
    }

    // Two registered probes pointing at each other and at an unregistered one, plus a probe that
    // is not deterministic.
    void MakeWorld()
    {
        // The order of creation matters: ids follow the object list, so a is saved as 1 and b as
        // 2, and Listed gives them back in that order after a load.
        auto* a = new Probe;
        auto* b = new Probe;
        auto* outside = new Probe(false);
        // This probe isn't in s_list, so ClearObjects can reach it only through m_unlisted.
        m_unlisted.push_back(outside);
        Fill(*a, 1, b, outside);
        Fill(*b, 2, a, outside);
        // Fill had pointed it at a. Now one probe has a peer and the other has none, and a single
        // pointer is tested both ways.
        b->peer = nullptr;
        // Saved in a full save only. Apart from itself no probe points at it, so leaving it out of
        // a deterministic save breaks no reference.
        auto* loose = new Probe(true, false);
        Fill(*loose, 3, a, outside);
        loose->owned->items = {a};
        // Differs from the 0 that SetUp stores, so reading it back shows that the statics' chunk
        // was restored.
        gStaticCounter = 314;
    }

    // The whole save into a stream of the type: the statics' chunk, the id map, the database.
    static std::string Save(SaveStreamType type, SaveStreamWriteMode mode, SaveType saveType, uint32_t* crc = nullptr)
    {
        // The calls below have a fixed order which Load repeats when reading: statics, id map,
        // database. The id map has to come before the database, as it gives the objects their
        // numbers.
        SaveGameData data("", SM_Write, type, mode);
        data.beginSaving(saveType);
        EXPECT_TRUE(data.saveChunks("Statics", nullptr, kStaticRows, saveType));
        EXPECT_TRUE(data.createIDMap(saveType));
        EXPECT_TRUE(data.saveObjectDatabase(saveType));
        data.endSaving();
        // Taken after endSaving, because the checksum covers the finished stream.
        if (crc != nullptr)
            *crc = data.getInfo().crc;
        SaveStream* s = data.getStream();
        // The copy is made while data still owns the buffer, and with an explicit length since
        // binary saves contain zero bytes. A checksum stream has no buffer and gives an empty
        // string.
        return s->buffer() != nullptr ? std::string(reinterpret_cast<const char*>(s->buffer()), s->length()) : "";
    }

    // The whole save (as Save makes it, in line words) to a file.
    static bool SaveFile(const std::string& path)
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        // The first step that fails skips those after it. The result is returned rather than
        // expected here, so the caller decides what a failure means.
        bool ok = data.saveChunks("Statics", nullptr, kStaticRows, SaveType_Full) && data.createIDMap(SaveType_Full) &&
                  data.saveObjectDatabase(SaveType_Full);
        data.endSaving();
        // The write is attempted even when a step above failed, and the result is true only if
        // both worked.
        return data.writeToDisk(path.c_str()) && ok;
    }

    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir / name;
        QvTest::WriteFile(path, bytes);
        return path;
    }

    // What a game load does at the container's level; a failed load takes back what it built.
    static bool Load(const std::string& path, SaveStreamWriteMode mode, std::string* refusal = nullptr)
    {
        // Declared outside the block, since it is needed after the container is gone.
        bool ok = false;
        {
            // The inner block makes the container go away before a failed load is discarded.
            SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, mode);
            // Reads in the order in which Save wrote. The chain stops at the first failure, so
            // nothing is read from a stream already known to be bad and the first report is the
            // one that stays.
            ok = data.checkReadable() && data.readChunks("Statics", nullptr, kStaticRows) && data.restoreIDMap() &&
                 data.loadObjectDatabase();
            if (!ok) {
                data.stopped();
                // A step can fail without giving a reason. The general text is used only then, so
                // it can't replace a more exact refusal.
                if (!data.refused())
                    data.refuse("the load failed");
            }
            // Copied out here, as the text belongs to the container.
            if (refusal != nullptr)
                *refusal = data.refusal();
        }
        if (!ok)
            GameIO::discardFailedLoad();
        return ok;
    }

    // Keeps the order of s_list, which is what lets the tests take element 0 as the first saved
    // probe.
    static std::vector<Probe*> Listed()
    {
        std::vector<Probe*> probes;
        for (SaveObject* object : SaveObject::s_list) {
            if (auto* probe = dynamic_cast<Probe*>(object))
                probes.push_back(probe);
        }
        return probes;
    }

    // A new directory for each test, so fixed names such as "every.sav" can't meet a file of
    // another test.
    QvTest::TempDir m_dir;
    // Owns the probes made with registered false; ClearObjects deletes them.
    std::vector<Probe*> m_unlisted;
    size_t m_listedBefore = 0;
};

// Takes numbers because a string literal turned into a std::string would end at its first zero
// byte, and these sequences are full of them.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out += static_cast<char>(b);
    return out;
}

// ---------------------------------------------------------------------------------------------
// The encodings.

enum class Value { Token, Blank, LineEnd, Byte, Word, Float, Vec3, Vec4, Entry, Narrow, Wide };

// One value in one mode. The two strings differ only for tokens, which are in the stream but not
// in a checksum stream's sum.
struct EncodingCase {
    SaveStreamWriteMode mode;
    Value value;
    std::string bytes;       // what the RAM stream holds
    std::string crcBytes;    // what a checksum takes of it
};

// The casts and literal types pick the overload of Write: 0xA5 without its cast would be an int
// and not the single byte that is meant.
void WriteValue(SaveStream& s, Value value)
{
    switch (value) {
    case Value::Token:
        s.writeToken("Key");
        break;
    case Value::Blank:
        s.writeSpace();
        break;
    case Value::LineEnd:
        s.writeNewLine();
        break;
    case Value::Byte:
        s.Write(static_cast<uint8_t>(0xA5));
        break;
    case Value::Word:
        s.Write(static_cast<uint32_t>(0x12345678));
        break;
    case Value::Float:
        s.Write(1.0f);
        break;
    case Value::Vec3:
        s.Write(vector3(1.0f, 0.0f, -2.0f));
        break;
    case Value::Vec4:
        s.Write(vector4(0.0f, 0.0f, 0.0f, 1.0f));
        break;
    case Value::Entry: {
        const uint32_t word = 0x12345678;
        // Goes through the raw entry path but must look like a Word of the same value. In hex text
        // the bytes are printed from the last to the first, so 78 56 34 12 in memory gives
        // "12345678".
        s.writeEntry(&word, 4);
        break;
    }
    case Value::Narrow:
        s.Write("Hi");
        break;
    case Value::Wide:
        // Written as two bytes per character plus a two-byte terminator, 6 bytes here, although
        // wchar_t itself is 4 bytes wide on Linux.
        s.Write(L"A\u00e9");
        break;
    }
}

// 1.0f is 0x3F800000, stored low byte first; -2.0f below is 0xC0000000. These strings must be
// defined before kEncodings, which copies them while it is initialised.
const std::string kOne = Bytes({0x00, 0x00, 0x80, 0x3F});
const std::string kMinusTwo = Bytes({0x00, 0x00, 0x00, 0xC0});
const std::string kZero4 = std::string(4, '\0');

// Blanks exist only in hex text, while line ends are "\n" there, four bytes in line words and
// nothing in plain binary. Strings are the same in all three modes, terminator included, even in
// hex text. The line-word rows are fewer: they cover what sets that mode apart, and one word and
// one string besides. Strings with a zero inside are given a length, or the zero would be lost.
const EncodingCase kEncodings[] = {
    {SSWM_Binary, Value::Token, "Key:", ""},
    {SSWM_Binary, Value::Blank, "", ""},
    {SSWM_Binary, Value::LineEnd, "", ""},
    {SSWM_Binary, Value::Byte, "\xA5", "\xA5"},
    {SSWM_Binary, Value::Word, "\x78\x56\x34\x12", "\x78\x56\x34\x12"},
    {SSWM_Binary, Value::Float, kOne, kOne},
    {SSWM_Binary, Value::Vec3, kOne + kZero4 + kMinusTwo, kOne + kZero4 + kMinusTwo},
    {SSWM_Binary, Value::Vec4, kZero4 + kZero4 + kZero4 + kOne, kZero4 + kZero4 + kZero4 + kOne},
    {SSWM_Binary, Value::Entry, "\x78\x56\x34\x12", "\x78\x56\x34\x12"},
    {SSWM_Binary, Value::Narrow, std::string("Hi\0", 3), std::string("Hi\0", 3)},
    {SSWM_Binary, Value::Wide, Bytes({'A', 0, 0xE9, 0, 0, 0}), Bytes({'A', 0, 0xE9, 0, 0, 0})},
    {SSWM_HexText, Value::Token, "Key:", ""},
    {SSWM_HexText, Value::Blank, " ", " "},
    {SSWM_HexText, Value::LineEnd, "\n", "\n"},
    {SSWM_HexText, Value::Byte, "A5", "A5"},
    {SSWM_HexText, Value::Word, "12345678", "12345678"},
    {SSWM_HexText, Value::Float, "3F800000", "3F800000"},
    {SSWM_HexText, Value::Vec3, "3F80000000000000C0000000", "3F80000000000000C0000000"},
    {SSWM_HexText, Value::Vec4, "0000000000000000000000003F800000", "0000000000000000000000003F800000"},
    {SSWM_HexText, Value::Entry, "12345678", "12345678"},
    {SSWM_HexText, Value::Narrow, std::string("Hi\0", 3), std::string("Hi\0", 3)},
    {SSWM_HexText, Value::Wide, Bytes({'A', 0, 0xE9, 0, 0, 0}), Bytes({'A', 0, 0xE9, 0, 0, 0})},
    {SSWM_BinaryLines, Value::Token, "Key:", ""},
    {SSWM_BinaryLines, Value::Blank, "", ""},
    {SSWM_BinaryLines, Value::LineEnd, Bytes({0x0D, 0x0A, 0, 0}), Bytes({0x0D, 0x0A, 0, 0})},
    {SSWM_BinaryLines, Value::Word, "\x78\x56\x34\x12", "\x78\x56\x34\x12"},
    {SSWM_BinaryLines, Value::Narrow, std::string("Hi\0", 3), std::string("Hi\0", 3)},
};

// zlib's CRC-32 started from 0, worked out apart from the stream's own sum. No bytes give 0, which
// is what a checksum stream has to report after a token alone.
uint32_t Crc(const std::string& bytes)
{
    return static_cast<uint32_t>(crc32(0uL, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

TEST(LegacySaveStream, EachValueKindIsWrittenAsItsModeSaysAndEachStreamTypeChecksumsWhatItShould)
{
    for (const EncodingCase& c : kEncodings) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", value " + std::to_string(static_cast<int>(c.value)));
        SaveStream ram(nullptr, SM_Write, SST_Memory, c.mode);
        WriteValue(ram, c.value);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(ram.buffer()), ram.length()), c.bytes);
        // A plain memory stream counts tokens in its sum, so this compares with bytes and not with
        // crcBytes.
        EXPECT_EQ(ram.getCRC(), Crc(c.bytes));

        // A checksum takes no tokens; RAM plus checksum keeps them in the RAM stream alone.
        SaveStream crcOnly(nullptr, SM_Write, SST_Checksum, c.mode);
        WriteValue(crcOnly, c.value);
        EXPECT_EQ(crcOnly.getCRC(), Crc(c.crcBytes));
        // A checksum stream keeps no data, and Save relies on this null to return an empty string.
        EXPECT_EQ(crcOnly.buffer(), nullptr);
        SaveStream both(nullptr, SM_Write, SST_MemoryAndChecksum, c.mode);
        WriteValue(both, c.value);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(both.buffer()), both.length()), c.bytes);
        EXPECT_EQ(both.getCRC(), Crc(c.crcBytes));
    }
}

TEST(LegacySaveStream, LongStringsAreTracedAndCutTo1023Characters)
{
    std::vector<std::string> traces;
    // Static, because the handler is passed as a plain function and so its lambda can't capture
    // anything; the pointer leads it to this test's list.
    static std::vector<std::string>* seen = nullptr;
    seen = &traces;
    const dbOutputHandler handler = [](const char** pieces, uint32_t count, uint32_t) {
        if (count > 0 && pieces[0] != nullptr && seen != nullptr)
            seen->push_back(pieces[0]);
    };
    dbOutputHandlerAdd(handler);
    // The longest string kept whole, the first length that is cut, and one far beyond it.
    for (size_t length : {1023u, 1024u, 3000u}) {
        SCOPED_TRACE(length);
        traces.clear();
        SaveStream s(nullptr, SM_Write, SST_Memory, SSWM_BinaryLines);
        s.Write(std::string(length, 'x').c_str());
        s.Write(std::wstring(length, L'y').c_str());
        const size_t kept = std::min<size_t>(length, 1023);
        // The narrow string takes kept + 1 bytes and the wide one twice that. For 3000 characters
        // kept is 1023, which makes 1024 + 2048 = 3072.
        EXPECT_EQ(s.length(), kept + 1 + 2 * (kept + 1));
        // The trace's text starts with the string (a long one cuts the trace's own text too).
        const bool cut = length >= 1024;
        // One trace for the narrow string and one for the wide one, in the order written; at 1023
        // characters nothing is lost and nothing is reported.
        ASSERT_EQ(traces.size(), cut ? 2u : 0u);
        if (cut) {
            EXPECT_EQ(traces[0].compare(0, 8, "xxxxxxxx"), 0) << traces[0];
            EXPECT_EQ(traces[1].compare(0, 8, "yyyyyyyy"), 0) << traces[1];
        }
    }
    dbOutputHandlerRmv(handler);
    // traces ends with this function, so the static pointer must not go on naming it.
    seen = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The container.

// A text save whose data changed gets the CRC of its new data (the header entry's first eight digits).
std::string Resealed(std::string text)
{
    // The sum is taken with the header entry as zeros, as it was when the save was made. In text
    // the entry starts at 16, after 15 bytes of token and a blank, and is 24 digits long.
    std::string zeroed = text;
    zeroed.replace(16, 24, std::string(24, '0'));
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", Crc(zeroed));
    // Only the first eight digits change. The other sixteen hold the entry's two remaining words
    // and stay as they were.
    text.replace(16, 8, crc);
    return text;
}

// The same for a binary save: the CRC is the entry's last word, after the 15 bytes of the token.
std::string ResealedBinary(std::string bytes)
{
    // Serves both binary modes, because neither puts a blank between the token and the entry.
    std::string zeroed = bytes;
    zeroed.replace(15, 12, std::string(12, '\0'));
    const uint32_t crc = Crc(zeroed);
    // Low byte first, at positions 23 to 26, the last four bytes of the 12-byte entry.
    for (int i = 0; i < 4; ++i)
        bytes[15 + 8 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}


TEST_F(LegacySaveTest, TheHeaderIsTwelveBytesWhoseCrcCoversTheStreamWithTheEntryStillZero)
{
    for (SaveStreamWriteMode mode : {SSWM_Binary, SSWM_HexText, SSWM_BinaryLines}) {
        SCOPED_TRACE(mode);
        uint32_t crc = 0;
        const std::string bytes = Save(SST_Memory, mode, SaveType_Full, &crc);
        const std::string token = "[HEADER_Token]:";
        // Stops the test on a mismatch, since all the positions below are counted from the end of
        // this token.
        ASSERT_EQ(bytes.compare(0, token.size(), token), 0);
        std::string zeroed = bytes;
        std::string entry;
        if (mode == SSWM_HexText) {
            // A blank, the three words from the last byte to the first, a line end.
            ASSERT_EQ(bytes[token.size()], ' ');
            entry = bytes.substr(token.size() + 1, 24);
            // The words run backwards in text: the first word, 1, is in the last eight digits and
            // the checksum is in the first eight.
            EXPECT_EQ(entry.substr(16), "00000001");
            EXPECT_EQ(entry.substr(0, 8), [crc] {
                char text[9];
                std::snprintf(text, sizeof text, "%08X", crc);
                return std::string(text);
            }());
            // One blank and 24 digits follow the token, so the line end is at offset 25 from it.
            EXPECT_EQ(bytes[token.size() + 25], '\n');
            zeroed.replace(token.size() + 1, 24, std::string(24, '0'));
        } else {
            entry = bytes.substr(token.size(), 12);
            // In binary the words keep their order: 1, then 0, then the checksum in the last four
            // bytes.
            EXPECT_EQ(entry.substr(0, 8), Bytes({1, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(entry.substr(8), Bytes({int(crc & 0xFF), int(crc >> 8 & 0xFF), int(crc >> 16 & 0xFF), int(crc >> 24)}));
            // Plain binary has no line ends, so there the data follows the entry at once.
            if (mode == SSWM_BinaryLines) {
                EXPECT_EQ(bytes.substr(token.size() + 12, 4), Bytes({0x0D, 0x0A, 0, 0}));
            }
            zeroed.replace(token.size(), 12, std::string(12, '\0'));
        }
        // Redoes the sum over everything, tokens included, with only the entry blanked. This is
        // the rule that Resealed and ResealedBinary depend on.
        EXPECT_EQ(crc, Crc(zeroed));
    }
}

TEST_F(LegacySaveTest, ASaveWithoutObjectsWritesBothObjectSectionsEmpty)
{
    const std::string bytes = Save(SST_Memory, SSWM_BinaryLines, SaveType_Full);
    const std::string line = Bytes({0x0D, 0x0A, 0, 0});
    // The id map and the object database look alike when empty: a count of zero between the
    // opening and the closing token.
    const std::string section = "[Objects]:" + kZero4 + line + "[/Objects]:" + line;
    const size_t first = bytes.find(section);
    ASSERT_NE(first, std::string::npos);
    // The search goes on behind the first match, so one section can't be counted as both.
    EXPECT_NE(bytes.find(section, first + section.size()), std::string::npos);
    // The chunk: two blanks and three before its key in the text mode only.
    EXPECT_NE(bytes.find("Statics:" + line + "counter:"), std::string::npos);
    const std::string text = Save(SST_Memory, SSWM_HexText, SaveType_Full);
    // A chunk has its name at both ends. The counter is 0 because SetUp cleared it.
    EXPECT_NE(text.find("  Statics:\n   counter:00000000\n  Statics:\n"), std::string::npos);
    EXPECT_NE(text.find("[Objects]: 00000000\n[/Objects]:\n[Objects]: 00000000\n[/Objects]:\n"), std::string::npos);
}

// Every kind saved and read back in each mode, full and deterministic: the restored world saves
// the same bytes, and its members are what was saved.
TEST_F(LegacySaveTest, EveryMemberKindReadsBackInEveryModeFullAndDeterministic)
{
    for (SaveStreamWriteMode mode : {SSWM_Binary, SSWM_HexText, SSWM_BinaryLines}) {
        for (SaveType saveType : {SaveType_Full, SaveType_Deterministic}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", save type " + std::to_string(saveType));
            // A new world for each of the six passes; the loop clears the objects at its end so
            // that worlds don't add up.
            MakeWorld();
            std::string bytes;
            {
                // Outside such a guard a fatal report fails the test.
                QvTest::FatalReportsExpected unregistered;
                bytes = Save(SST_Memory, mode, saveType);
            }
            // The originals have to go before the load, or Listed would return them together with
            // the loaded ones.
            ClearObjects();
            // Cleared so that the 314 expected below can only have come from the file.
            gStaticCounter = 0;
            const std::string path = WriteFile("every.sav", bytes);
            std::string refusal;
            ASSERT_TRUE(Load(path, mode, &refusal)) << refusal;
            EXPECT_EQ(gStaticCounter, 314);

            const std::vector<Probe*> probes = Listed();
            // The third probe isn't deterministic, so the deterministic save holds two.
            const size_t expected = saveType == SaveType_Full ? 3 : 2;
            ASSERT_EQ(probes.size(), expected);
            Probe& a = *probes[0];
            Probe& b = *probes[1];
            EXPECT_EQ(a.plain, 1001);
            EXPECT_EQ(a.triple[0], 0.5f);
            EXPECT_EQ(a.block[5], 1);
            EXPECT_STREQ(a.names[1], "Beta");
            EXPECT_EQ(a.strings[0], "first 1");
            EXPECT_EQ(a.wide, L"Wide \u00e9\u4e2d");
            EXPECT_EQ(a.embedded.value, 8);
            ASSERT_NE(a.owned, nullptr);
            // The selection keeps its registered items only: the unregistered one and the null
            // are not written.
            EXPECT_EQ(a.owned->items, (std::vector<Probe*>{&b, &a}));
            // Unlike the selection, the vector keeps the null in its place.
            EXPECT_EQ(a.vec, (std::vector<Probe*>{&b, nullptr, &a}));
            EXPECT_EQ(a.lst, (std::list<Probe*>{&a, &b}));
            EXPECT_EQ(a.deq, (std::deque<Probe*>{nullptr, &b}));
            EXPECT_EQ(a.peer, &b);
            EXPECT_EQ(b.peer, nullptr);
            EXPECT_EQ(a.later.value, 101);
            // later's row asks for the post-restore and embedded's doesn't, although both are of
            // the same type.
            EXPECT_EQ(a.later.postRestores, 1);
            EXPECT_EQ(a.embedded.postRestores, 0);
            EXPECT_EQ(a.stream.w[4], 1u);
            EXPECT_EQ(a.path.size(), 2u);
            EXPECT_EQ(a.matrices.at(0).m[8], 9.0f);
            EXPECT_EQ(a.labels, (std::list<std::string>{"one", "two"}));
            EXPECT_EQ(a.numbers, (std::vector<float>{0.25f, 8.0f, -1.0f}));
            EXPECT_EQ(a.pointList.size(), 1u);
            EXPECT_EQ(a.handle.id, 0x4001u);
            EXPECT_EQ(a.custom, 22);
            // Not in a deterministic stream, so the loaded probe keeps the 0 it was built with.
            EXPECT_EQ(a.fullOnly, saveType == SaveType_Full ? 55 : 0);
            EXPECT_EQ(a.afterEnd, 0);
            EXPECT_EQ(a.postRestores, 1);
            // The late members were all run, so none is left for another load.
            EXPECT_TRUE(SaveGameData::m_saveables.empty());

            // The restored world saves what the first one did (the unregistered peer's items
            // were dropped by the first save already).
            std::string again;
            {
                QvTest::FatalReportsExpected unregistered;
                again = Save(SST_Memory, mode, saveType);
            }
            // Compares the whole stream, which also covers members that the checks above don't
            // look at.
            EXPECT_EQ(again, bytes);
            ClearObjects();
        }
    }
}

TEST_F(LegacySaveTest, ADeterministicSaveLeavesOutUnflaggedRowsAndObjectsWhoseClassesThenSkipTheirRead)
{
    MakeWorld();
    std::string bytes;
    {
        QvTest::FatalReportsExpected unregistered;
        bytes = Save(SST_Memory, SSWM_HexText, SaveType_Deterministic);
    }
    EXPECT_EQ(bytes.find("fullOnly"), std::string::npos);
    EXPECT_EQ(bytes.find("afterEnd"), std::string::npos);
    // a and b are counted and the third probe isn't.
    EXPECT_NE(bytes.find("[Objects]: 00000002\n"), std::string::npos);

    // A probe that is not deterministic, read from a deterministic save, reads nothing.
    SaveGameData data(WriteFile("det.sav", bytes).c_str(), SM_Read, SST_ReadFile, SSWM_HexText);
    ASSERT_TRUE(data.checkReadable());
    ASSERT_TRUE(data.isDeterministic());
    // On the stack and unregistered, so ClearObjects never tries to delete it. The second false is
    // what makes it skip the read.
    Probe loose(false, false);
    loose.plain = 5;
    // Skipping counts as success: a deterministic save rightly holds nothing for this object.
    EXPECT_TRUE(loose.restore(&data));
    EXPECT_EQ(loose.plain, 5);
}

TEST_F(LegacySaveTest, ReferencesToObjectsNotRegisteredForSavingAreReportedAndWrittenAsZero)
{
    // One probe whose single pointer, vector, list and deque each name an object outside the list.
    auto* a = new Probe;
    auto* outside = new Probe(false);
    m_unlisted.push_back(outside);
    a->peer = outside;
    a->vec = {outside};
    a->lst = {outside};
    a->deq = {outside};
    a->owned = new Group;
    a->owned->items = {outside, a};
    std::string bytes;
    {
        QvTest::FatalReportsExpected reported;
        const uint32_t before = dbFatalReportCount();
        bytes = Save(SST_Memory, SSWM_HexText, SaveType_Full);
        // outside is named five times but reported four times, once each for peer, vec, lst and
        // deq. The selection drops it without a report.
        EXPECT_EQ(dbFatalReportCount() - before, 4u);
    }
    EXPECT_NE(bytes.find("peer:00000000\n"), std::string::npos);
    // A count of 1 followed by id 0: the element keeps its place but names nothing.
    EXPECT_NE(bytes.find("vec:0000000100000000\n"), std::string::npos);
    EXPECT_NE(bytes.find("deq:0000000100000000\n"), std::string::npos);
    // Here the count itself is 1 although the group had two items. The item left is a, the only
    // listed probe and so number 1.
    EXPECT_NE(bytes.find("items:0000000100000001\n"), std::string::npos);
    ClearObjects();
    std::string refusal;
    EXPECT_TRUE(Load(WriteFile("zero.sav", bytes), SSWM_HexText, &refusal)) << refusal;
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_EQ(Listed()[0]->peer, nullptr);
    // Id 0 is read back as null, and the vector still has its one element.
    EXPECT_EQ(Listed()[0]->vec, std::vector<Probe*>{nullptr});
}

TEST_F(LegacySaveTest, AKeyTheTableLacksIsPassedOverAndANullSelectionCreatesNothing)
{
    auto* a = new Probe;
    a->plain = 12;
    const std::string line = Bytes({0x0D, 0x0A, 0, 0});
    std::string bytes = Save(SST_Memory, SSWM_BinaryLines, SaveType_Full);
    // A null owned pointer is a single zero byte, with nothing of a Group after it.
    EXPECT_NE(bytes.find("owned:" + std::string(1, '\0') + line), std::string::npos);
    // A key of an older table with a zero value, which the token scan passes over with the line end.
    const size_t at = bytes.find("plain:");
    ASSERT_NE(at, std::string::npos);
    // Put right before a known key, so the load must find its way back to "plain:" after passing
    // over it.
    bytes.insert(at, "retired:" + kZero4 + line);
    ClearObjects();
    std::string refusal;
    // The inserted bytes change the checksum, so the header is made to match; otherwise the load
    // would be refused as damaged.
    ASSERT_TRUE(Load(WriteFile("older.sav", ResealedBinary(bytes)), SSWM_BinaryLines, &refusal)) << refusal;
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_EQ(Listed()[0]->plain, 12);
    EXPECT_EQ(Listed()[0]->owned, nullptr);
}

TEST_F(LegacySaveTest, PostRestoresRunOnTheListThenOnTheLateMembersNewestFirst)
{
    std::vector<int> order;
    gPostRestoreOrder = &order;
    auto* a = new Probe;
    auto* b = new Probe;
    // The two values name the parts in the order list, as Part::postRestore notes its value.
    a->later.value = 1;
    b->later.value = 2;
    const std::string bytes = Save(SST_Memory, SSWM_BinaryLines, SaveType_Full);
    ClearObjects();
    std::string refusal;
    ASSERT_TRUE(Load(WriteFile("order.sav", bytes), SSWM_BinaryLines, &refusal)) << refusal;
    // order is local to this test, and later parts would go on writing to it.
    gPostRestoreOrder = nullptr;
    // b was read last and its member runs first.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    for (Probe* p : Listed())
        EXPECT_EQ(p->postRestores, 1);
    EXPECT_TRUE(SaveGameData::m_saveables.empty());
}

TEST_F(LegacySaveTest, AMemberReadAfterTheObjectWalkIsForgottenWithItsLoadNotRunByTheNext)
{
    new Probe;
    std::string bytes;
    {
        // A game's save: the objects, then a module's own member after them.
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(data.saveChunks("Statics", nullptr, kStaticRows, SaveType_Full) && data.createIDMap(SaveType_Full) &&
                    data.saveObjectDatabase(SaveType_Full));
        Part module;
        module.value = 9;
        // Written after the database but before endSaving, so the header's checksum covers it.
        ASSERT_TRUE(data.writeSaveable("module", &module, SaveType_Full));
        data.endSaving();
        SaveStream* stream = data.getStream();
        bytes.assign(reinterpret_cast<const char*>(stream->buffer()), stream->length());
    }
    const std::string path = WriteFile("late.sav", bytes);
    ClearObjects();
    {
        // On the heap and in its own block, so it is really gone before the second load begins.
        auto module = std::make_unique<Part>();
        {
            SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
            // The steps are spelled out instead of calling Load, because the module has to be read
            // while the container is still open.
            ASSERT_TRUE(data.checkReadable() && data.readChunks("Statics", nullptr, kStaticRows) &&
                        data.restoreIDMap() && data.loadObjectDatabase());
            // Comes after the post-restores that loadObjectDatabase ran, so this member's own one
            // is still pending when the container goes.
            ASSERT_TRUE(data.readSaveable("module", module.get()));
        }
        EXPECT_EQ(module->value, 9);
        EXPECT_TRUE(SaveGameData::m_saveables.empty()) << "the load's container went with a post-restore pending";
        // The module shuts down with its game, before the next load.
    }
    ClearObjects();
    // The next load walks only its own objects (a pending member of the deleted module would be
    // run here on freed memory).
    std::string refusal;
    // This load never reads the module's chunk at the end of the file, and that is no error.
    ASSERT_TRUE(Load(path, SSWM_BinaryLines, &refusal)) << refusal;
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_EQ(Listed()[0]->postRestores, 1);
}

// An object still listed when a load starts (one an ended game failed to delete, whose universe
// is gone) is not the load's: binding it into the loaded game would touch what went with its own.
TEST_F(LegacySaveTest, ALoadPostRestoresOnlyTheObjectsItBuilt)
{
    (new Probe)->plain = 7;
    const std::string path = WriteFile("own.sav", Save(SST_Memory, SSWM_BinaryLines, SaveType_Full));
    ClearObjects();
    // Made after the clear and before the load, so it is in the list but not in the file.
    auto* leftover = new Probe;
    leftover->plain = 99;
    std::string refusal;
    ASSERT_TRUE(Load(path, SSWM_BinaryLines, &refusal)) << refusal;
    const std::vector<Probe*> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    for (Probe* probe : listed) {
        SCOPED_TRACE(probe->plain);
        // The values tell the two apart: 99 was never saved, and the loaded one has 7.
        EXPECT_EQ(probe->postRestores, probe == leftover ? 0 : 1);
        EXPECT_EQ(probe->plain, probe == leftover ? 99 : 7);
    }
}

TEST_F(LegacySaveTest, ACharacterArrayTakesAtMostItsStrideLessOneCharacters)
{
    auto* a = new Probe;
    Fill(*a, 1, nullptr, nullptr);
    // Set apart from Fill's text. Its row follows names, so it shows that reading goes on in the
    // right place after the long name.
    a->strings[0] = "kept";
    std::string bytes = Save(SST_Memory, SSWM_BinaryLines, SaveType_Full);
    // The first name written longer than its array of 8.
    const std::string name = std::string("names:") + "Alpha" + std::string(1, '\0');
    const size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    // "Alphabetical" has 12 characters and the array holds 7 and a terminator, so "Alphabe" is
    // kept and the rest of the string is read and dropped.
    bytes.replace(at, name.size(), std::string("names:") + "Alphabetical" + std::string(1, '\0'));
    ClearObjects();
    std::string refusal;
    ASSERT_TRUE(Load(WriteFile("long.sav", ResealedBinary(bytes)), SSWM_BinaryLines, &refusal)) << refusal;
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_STREQ(Listed()[0]->names[0], "Alphabe");
    // The second name lies right behind the first in memory and in the stream, so it would show
    // both an overrun and a wrong read position.
    EXPECT_STREQ(Listed()[0]->names[1], "Beta");
    EXPECT_EQ(Listed()[0]->strings[0], "kept");
}

// ---------------------------------------------------------------------------------------------
// The registry.

TEST(LegacySaveRegistry, HoldsTheLegacyGamesHundredAndOneClassesInTheirOrder)
{
    const std::vector<std::string> expected = {
        "Ent", "Ship", "Player", "Resource", "Asteroid", "Salvage", "DustCloud", "Volume", "Point", "Sphere",
        "AxisAlignBox", "WeaponFire", "Bullet", "InstantHit", "SphereBurst", "Missile", "MoveCommand", "DockCommand",
        "LaunchCommand", "AttackCommand", "IdleCommand", "GuardCommand", "ResourceCommand", "BuildQueue", "BuildJob",
        "BuildJobType", "WaypointMoveCommand", "ParadeCommand", "RallyParadeCommand", "FormHyperspaceGateCommand",
        "HyperSpaceViaGateCommand", "HyperSpaceCommand", "HyperspaceInhibitorManager", "JustShootAttackStyle",
        "FlyRoundAttackStyle", "FaceTargetAttackStyle", "DogFightAttackStyle", "AttackRunAttackStyle",
        "MoveToTargetAndShootAttackStyle", "CircleStrafeAttackStyle", "FormationMoveCommand",
        "FormationAttackCommand", "FormationDockCommand", "FormationLaunchCommand", "Waypoint", "WaypointPath",
        "DockPath", "ShipHold", "WeaponFixed", "WeaponGimble", "WeaponAnimatedTurret", "DockPathPoint", "Squadron",
        "Formation", "RigidBody", "ZeroMassBody", "PointMass", "ShipController", "MissileController",
        "ParadeFormation", "FormationController", "ResourceController", "BuildData", "ResearchData", "Term",
        "HardPoint", "SubSystem", "StrikeGroup", "StrikeGroupFormationNode", "MoveToEntCommand", "CaptureCommand",
        "CaptureManager", "LatchManager", "FormationLatchCommand", "ENTGroup", "RepairManager",
        "RepairByLatchingCommand", "AttackMoveCommand", "SensorPingManager", "TeamColour", "PingPoint", "PingOwner",
        "PingSelection", "PingSelectionList", "CloakManager", "NebulaGroup", "NebulaGroupBase", "Nebula",
        "RetireCommand", "DeSpawnCommand", "LayMinesCommand", "DefenseFieldManager", "WeaponFireEvent",
        "SalvageManager", "KamikazeAttackStyle", "EventPointerManager", "MineController", "DustCloudGroup",
        "SalvageCommand", "DefenseField", "SubtitleCounter"};
    // Checked first, so the loop below doesn't ask for tokens past the end.
    ASSERT_EQ(SaveGameObjectRegistry::getSizeOfEngineSaveObjectRegistry(), 101);
    std::vector<std::string> tokens;
    for (int i = 0; i < 101; ++i)
        tokens.emplace_back(SaveGameObjectRegistry::getEngineSaveObjectToken(i));
    EXPECT_EQ(tokens, expected);
    // A set drops repeated tokens; 101 left means that each token names one row.
    EXPECT_EQ(std::set<std::string>(tokens.begin(), tokens.end()).size(), 101u);
    // One past the last index gives null and not a wrong token.
    EXPECT_EQ(SaveGameObjectRegistry::getEngineSaveObjectToken(101), nullptr);
}

// The abstract bases' tokens build no object, quietly: a save naming one is not refused for it.
TEST(LegacySaveRegistry, TheAbstractBasesBuildNothingAndReportNothing)
{
    for (const char* token : {"Ent", "Volume", "WeaponFire"}) {
        SCOPED_TRACE(token);
        // A fatal report would fail the test.
        const uint32_t before = dbFatalReportCount();
        EXPECT_EQ(SaveGameObjectRegistry::construct(token, nullptr), nullptr);
        EXPECT_EQ(dbFatalReportCount(), before);
    }
}

// The ships', players', resources', orders' and formations' rows build their classes through the
// classes' own restoring constructors, with nothing registered beside the table: each makes an
// empty object saved under the same token, quietly. The hardpoints and waypoint paths live inside
// their owners' records, the dock paths keep no live points and a resource is an abstract base:
// those build nothing.
TEST(LegacySaveRegistry, TheRowsOfTheSimulationsClassesBuildThemThemselves)
{
    const char* built[] = {
        "Player", "MoveCommand", "DockCommand", "LaunchCommand", "AttackCommand", "IdleCommand", "GuardCommand",
        "ResourceCommand", "BuildJob", "BuildJobType", "WaypointMoveCommand", "ParadeCommand", "RallyParadeCommand",
        "FormHyperspaceGateCommand", "HyperSpaceViaGateCommand", "HyperSpaceCommand", "JustShootAttackStyle",
        "FlyRoundAttackStyle", "FaceTargetAttackStyle", "DogFightAttackStyle", "AttackRunAttackStyle",
        "MoveToTargetAndShootAttackStyle", "CircleStrafeAttackStyle", "FormationMoveCommand", "FormationAttackCommand",
        "FormationDockCommand", "FormationLaunchCommand", "DockPath", "Squadron", "Formation",
        "ParadeFormation", "FormationController", "ResourceController", "BuildData", "ResearchData", "Term",
        "StrikeGroup", "StrikeGroupFormationNode", "MoveToEntCommand", "CaptureCommand", "FormationLatchCommand",
        "RepairByLatchingCommand", "AttackMoveCommand", "RetireCommand", "DeSpawnCommand", "LayMinesCommand",
        "KamikazeAttackStyle", "SalvageCommand", "Ship", "BuildQueue", "ShipHold", "WeaponFixed", "CaptureManager",
        "Asteroid", "Salvage", "ENTGroup"};
    // Only here to be handed to the restoring constructors; nothing is saved or read through it.
    SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
    for (const char* token : built) {
        SCOPED_TRACE(token);
        const uint32_t before = dbFatalReportCount();
        SaveObject* object = SaveGameObjectRegistry::construct(token, &data);
        ASSERT_NE(object, nullptr);
        // Had the object another token, a game saved again after a load would name a different
        // class.
        EXPECT_STREQ(object->saveToken(), token);
        EXPECT_EQ(dbFatalReportCount(), before);
        // construct hands over ownership, and this test has no fixture to clear the objects away.
        delete object;
    }
    for (const char* token : {"HardPoint", "WaypointPath", "DockPathPoint", "Resource"}) {
        SCOPED_TRACE(token);
        const uint32_t before = dbFatalReportCount();
        EXPECT_EQ(SaveGameObjectRegistry::construct(token, &data), nullptr);
        EXPECT_EQ(dbFatalReportCount(), before);
    }
}

// ---------------------------------------------------------------------------------------------
// Files.

TEST_F(LegacySaveTest, AFileIsOneGzipMemberAtLevelNineThatReadsBackWhole)
{
    // Enough objects for the file to be read in many blocks.
    for (int i = 0; i < 40; ++i)
        Fill(*new Probe, i, nullptr, nullptr);
    SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
    data.beginSaving(SaveType_Full);
    ASSERT_TRUE(data.createIDMap(SaveType_Full));
    ASSERT_TRUE(data.saveObjectDatabase(SaveType_Full));
    data.endSaving();
    const std::string path = m_dir / "game.sav";
    ASSERT_TRUE(data.writeToDisk(path.c_str()));
    // The finished file has taken its final name, so no partial file may remain beside it.
    EXPECT_FALSE(QvTest::Exists(path + ".part"));
    const std::string file = QvTest::ReadFile(path);
    ASSERT_GT(file.size(), 10u);
    // The gzip header: deflate, and the extra flags of the best compression.
    EXPECT_EQ(file.substr(0, 3), Bytes({0x1F, 0x8B, 0x08}));
    EXPECT_EQ(static_cast<uint8_t>(file[8]), 2);
    const std::string saved(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
    // Guards the test's own premise: with fewer than 12288 bytes the read below might not span
    // several blocks.
    ASSERT_GT(saved.size(), 3u * 4096u);
    SaveStream read(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.buffer()), read.length()), saved);

    // A write that cannot complete reports failure and leaves the older file; an empty stream writes
    // nothing and says so; checksums write nothing and succeed.
    QvTest::MakeFolders(path + ".part");
    EXPECT_FALSE(data.writeToDisk(path.c_str()));
    EXPECT_EQ(QvTest::ReadFile(path), file);
    SaveGameData empty("", SM_Write, SST_Memory, SSWM_BinaryLines);
    EXPECT_FALSE(empty.writeToDisk((m_dir / "empty.sav").c_str()));
    EXPECT_FALSE(QvTest::Exists(m_dir / "empty.sav"));
    SaveGameData sums("", SM_Write, SST_Checksum, SSWM_BinaryLines);
    sums.beginSaving(SaveType_Deterministic);
    EXPECT_TRUE(sums.writeToDisk((m_dir / "sums.sav").c_str()));
    EXPECT_FALSE(QvTest::Exists(m_dir / "sums.sav"));
}

// The saving half of the fresh-process round: the child loads the file named in the environment
// and saves the game it got to the second name.
TEST_F(LegacySaveTest, FreshProcessSide)
{
    // In an ordinary run neither variable is set and the test skips itself; the next test starts
    // it with both.
    const char* from = std::getenv("QV_LEGACY_SAVE_FROM");
    const char* to = std::getenv("QV_LEGACY_SAVE_TO");
    if (from == nullptr || to == nullptr)
        GTEST_SKIP() << "run by LegacySaveTest.AGameLoadedInAFreshProcessSavesTheSameBytesAndTheSameFile";
    std::string refusal;
    ASSERT_TRUE(Load(from, SSWM_BinaryLines, &refusal)) << refusal;
    ASSERT_TRUE(SaveFile(to));
}

TEST_F(LegacySaveTest, AGameLoadedInAFreshProcessSavesTheSameBytesAndTheSameFile)
{
    MakeWorld();
    const std::string first = m_dir / "first.sav";
    const std::string second = m_dir / "second.sav";
    ASSERT_TRUE(SaveFile(first));
    // Runs this same program again with a filter for the one test above, so that no object,
    // registration or address of this process can help the load.
    const QvTest::ProcessResult child =
        QvTest::Run("/proc/self/exe",
                    {"prevel_savegame_tests", "--gtest_filter=LegacySaveTest.FreshProcessSide"},
                    {{"QV_LEGACY_SAVE_FROM", first}, {"QV_LEGACY_SAVE_TO", second}}, 60);
    ASSERT_EQ(child.exitCode, 0) << child.output << child.errors;
    // Equal files also mean that ids depend on the order of the objects and not on their
    // addresses, which differ between the two processes.
    EXPECT_EQ(QvTest::ReadFile(second), QvTest::ReadFile(first));
    SaveStream a(first.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    SaveStream b(second.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    // Compares the unpacked data, so a failure shows whether the save itself differs or only its
    // packing.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.buffer()), b.length()),
              std::string(reinterpret_cast<const char*>(a.buffer()), a.length()));
}

// ---------------------------------------------------------------------------------------------
// Damaged streams.

struct Corruption {
    const char* name;
    // Changes the text save (mode 1) of the two-probe world; `reseal` makes its header's CRC again.
    std::string (*damage)(std::string);
    // False where the checksum or the header is itself what should be refused. Elsewhere a stale
    // checksum would be reported first and hide the damage that the row is about.
    bool reseal;
    const char* report;
};

// Returns the text unchanged when from isn't in it. The test then stops, because it requires the
// damaged text to differ from the good one.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// nth counts from 1. With fewer matches the text is returned unchanged, as in ReplaceFirst.
std::string ReplaceNth(std::string text, const std::string& from, const std::string& to, int nth)
{
    size_t at = text.find(from);
    for (int i = 1; i < nth && at != std::string::npos; ++i)
        at = text.find(from, at + 1);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A name that appears twice is replaced twice: once the first is changed, the second has become
// the first match. The second "[saveobj]: 00000002" is the one in the database, so it disagrees
// with the id map before it. 0000013A is the counter's 314. The world has objects 1 and 2, so id 9
// names nothing. 7FFFFFFF is the 2147483647 in the expected report.
const Corruption kCorruptions[] = {
    {"no header", [](std::string s) { return ReplaceFirst(s, "[HEADER_Token]", "[HEADER_Tokem]"); }, false,
     "Savegame corrupted: Couldn't find the header!"},
    {"empty token", [](std::string s) { return ReplaceFirst(s, "  Statics:", "  :"); }, true,
     "Found token Delimiter where one not expected!"},
    {"bad digit", [](std::string s) { return ReplaceFirst(s, "counter:0000013A", "counter:0000013G"); }, true,
     "Invalid nibble value!!!"},
    {"chunk missing", [](std::string s) { return ReplaceNth(ReplaceFirst(s, "Statics:", "Statixs:"), "Statics:", "Statixs:", 1); },
     true, "Object Statics not found."},
    {"no object database", [](std::string s) { return ReplaceNth(ReplaceFirst(s, "[Objects]", "[Objectz]"), "[Objects]", "[Objectz]", 1); },
     true, "Savegame corrupted: Couldn't find object database!"},
    {"unknown class", [](std::string s) { return ReplaceFirst(s, "00000002 Probe:", "00000002 Qrobe:"); }, true,
     "Unknown object Token: Qrobe"},
    {"class this edition leaves out", [](std::string s) { return ReplaceFirst(s, "00000002 Probe:", "00000002 StrikeGroupHistory:"); },
     true, "Unknown object Token: StrikeGroupHistory"},
    {"database out of step", [](std::string s) { return ReplaceNth(s, "[saveobj]: 00000002", "[saveobj]: 00000007", 2); },
     true, "Error in savegame...index not congruent with object database!"},
    {"vector names nothing", [](std::string s) { return ReplaceFirst(s, "vec:00000003", "vec:00000003"
                                                                        "0000000900000000"); },
     true, "Pointer not registered for saving: Chunkname vec"},
    {"pointer names nothing", [](std::string s) { return ReplaceFirst(s, "peer:00000002", "peer:00000009"); }, true,
     "Couldn't find peer's ptr in the object lookup table!"},
    {"damaged after saving", [](std::string s) { return ReplaceFirst(s, "first 1", "first 2"); }, false,
     "the file is damaged: its data does not match the checksum"},
    {"count past the file", [](std::string s) { return ReplaceFirst(s, "[Objects]: 00000002", "[Objects]: 7FFFFFFF"); },
     true, "the id map counts 2147483647, more than the"},
};

TEST_F(LegacySaveTest, EachDamagedStreamIsRefusedNamingTheFileAndLeavesNothingOfTheLoad)
{
    auto* a = new Probe;
    auto* b = new Probe;
    Fill(*a, 1, b, nullptr);
    Fill(*b, 2, a, nullptr);
    // Replaces the items given by Fill, so the group has a single item, b.
    a->owned->items = {b};
    gStaticCounter = 314;
    const std::string good = Save(SST_Memory, SSWM_HexText, SaveType_Full);
    ClearObjects();
    // These two texts are what the pointer rows replace; checking them here shows a change of
    // format more plainly than a failed replacement would.
    ASSERT_NE(good.find("vec:00000003"), std::string::npos);
    ASSERT_NE(good.find("peer:00000002"), std::string::npos);
    for (const Corruption& c : kCorruptions) {
        SCOPED_TRACE(c.name);
        std::string damaged = c.damage(good);
        ASSERT_NE(damaged, good);
        if (c.reseal)
            damaged = Resealed(damaged);
        const std::string path = WriteFile("damaged.sav", damaged);
        // A post-restore left pending by an earlier load is forgotten with this one, never run.
        Part pending;
        SaveGameData::m_saveables.push_back(&pending);
        // Measured after the old objects were cleared, so any object that a refused load leaves
        // behind changes it.
        const size_t listed = SaveObject::s_list.size();
        std::string refusal;
        {
            QvTest::FatalReportsExpected reports;
            EXPECT_FALSE(Load(path, SSWM_HexText, &refusal));
        }
        // rfind from position 0 asks whether the text starts with the path.
        EXPECT_EQ(refusal.rfind(path + ": load refused (", 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.report), std::string::npos) << refusal;
        EXPECT_EQ(SaveObject::s_list.size(), listed);
        EXPECT_TRUE(Listed().empty());
        EXPECT_TRUE(SaveGameData::m_saveables.empty());
        EXPECT_EQ(pending.postRestores, 0);
        // pending ends with this pass of the loop, so its address must not stay in the static
        // list, even if the check above failed.
        SaveGameData::m_saveables.clear();
    }
    // The good stream itself loads.
    std::string refusal;
    // Shows that the refusals came from the damage and not from the stream they started with.
    EXPECT_TRUE(Load(WriteFile("good.sav", good), SSWM_HexText, &refusal)) << refusal;
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(LegacySaveTest, RowsOfUnknownKindsFailTheirSaveAndTheirRead)
{
    // Neither row's kind can be handled: one has a bare number in place of a kind's name, the
    // other is SDT_Unsupported.
    const SaveData bad[] = {SaveRow::Kind("odd", 0, 30, 1, 4, SDF_Determ)};
    const SaveData unused[] = {SaveRow::Kind("odd", 0, SDT_Unsupported, 1, 4, SDF_Determ)};
    int32_t member = 0;
    {
        QvTest::FatalReportsExpected expected;
        SaveGameData out("", SM_Write, SST_Memory, SSWM_HexText);
        EXPECT_FALSE(out.saveChunks("Odd", &member, bad, SaveType_Full));
        EXPECT_FALSE(out.saveChunks("Odd", &member, unused, SaveType_Full));
    }
    // A stream that names the key of a row of an unknown kind.
    SaveGameData ok("", SM_Write, SST_Memory, SSWM_HexText);
    ok.beginSaving(SaveType_Full);
    // The same chunk name and key as the bad tables but of a plain kind, so the stream itself is
    // valid and only the reading table is at fault.
    const SaveData plain[] = {SaveRow::Plain("odd", 0, 4, 1, SDF_Determ)};
    ASSERT_TRUE(ok.saveChunks("Odd", &member, plain, SaveType_Full));
    ok.endSaving();
    const std::string path = WriteFile("odd.sav", std::string(reinterpret_cast<const char*>(ok.getStream()->buffer()),
                                                              ok.getStream()->length()));
    // The loop sees only a pointer to each table, so the span's length of 1 is given by hand. Each
    // table gets its own container, as the read position and the refusal belong to it.
    for (const SaveData* table : {bad, unused}) {
        QvTest::FatalReportsExpected expected;
        SaveGameData in(path.c_str(), SM_Read, SST_ReadFile, SSWM_HexText);
        ASSERT_TRUE(in.checkReadable());
        EXPECT_FALSE(in.readChunks("Odd", &member, std::span<const SaveData>(table, 1)));
        EXPECT_NE(in.refusal().find("Unknown type of data being restored: "), std::string::npos) << in.refusal();
        // The refusal has to name the chunk and the member, so that the faulty row can be found.
        EXPECT_NE(in.refusal().find("chunk Odd, member odd"), std::string::npos) << in.refusal();
    }
}

}  // namespace
