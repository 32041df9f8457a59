// libFuzzer target: the legacy saved game's container reading any bytes, with the header's CRC
// made to match them so that damage reaches the chunks, the id map and the object database behind
// it. Whatever the bytes hold, the load either refuses them (naming the file, with nothing it built
// left listed and no post-restore pending) or reads objects that are deleted again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include <zlib.h>

#include "Source/Engine/GameIO.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Fuzz/FuzzCheck.h"

namespace {

// "[HEADER_Token]:" precedes the 12-byte header, whose last word is the CRC of the whole stream
// with the header zeroed.
constexpr size_t kHeaderAt = 15;

// The nested record that FuzzObject embeds twice, as part and later. Its save reports success
// without writing, because this target only loads.
struct FuzzPart : Saveable {
    int32_t value = 0;
    bool save(SaveGameData*, SaveType) override { return true; }
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "FuzzPart"; }
    bool isDeterministic() const override { return true; }
};

constexpr SaveData kPartRows[] = {SaveRow::Plain("value", QV_SAVE_OFFSET(FuzzPart, value), 4, 1, SDF_Determ)};
bool FuzzPart::restore(SaveGameData* data) { return data->readChunks("FuzzPart", this, kPartRows); }

// A listed object with a field for each row of kObjectRows, so that input bytes can reach the
// reader of each of those kinds. The registered factory creates it with new, and the target
// deletes it after a successful load.
struct FuzzObject : SaveObject {
    explicit FuzzObject(SaveGameData*) : SaveObject(true) {}
    // Only block is freed here. The objects that vec, lst, deq and peer point to are deleted
    // through SaveObject::s_list, so freeing them here too would delete them twice.
    ~FuzzObject() override { delete[] block; }
    bool save(SaveGameData*, SaveType) override { return true; }
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "FuzzObject"; }
    bool isDeterministic() const override { return true; }

    int32_t plain[4] = {};
    uint8_t* block = nullptr;
    // The length is repeated as the 12 in the row for name; change both together, as with the four
    // elements of plain.
    char name[12] = {};
    std::string text;
    std::wstring wide;
    FuzzPart part;
    FuzzPart later;
    std::vector<FuzzObject*> vec;
    std::list<FuzzObject*> lst;
    std::deque<FuzzObject*> deq;
    FuzzObject* peer = nullptr;
    std::vector<vector3> points;
    std::vector<float> numbers;
    std::list<std::string> labels;
};

constexpr SaveData kObjectRows[] = {
    SaveRow::Plain("plain", QV_SAVE_OFFSET(FuzzObject, plain), 4, 4, SDF_Determ),
    SaveRow::Kind("block", QV_SAVE_OFFSET(FuzzObject, block), SDT_BinPtr, 1, 16, SDF_Determ),
    SaveRow::Kind("name", QV_SAVE_OFFSET(FuzzObject, name), SDT_CharArray, 1, 12, SDF_Determ),
    SaveRow::Kind("text", QV_SAVE_OFFSET(FuzzObject, text), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Kind("wide", QV_SAVE_OFFSET(FuzzObject, wide), SDT_WString, 1, sizeof(std::wstring), SDF_Determ),
    SaveRow::Embedded<FuzzPart>("part", QV_SAVE_OFFSET(FuzzObject, part), 1, SDF_Determ),
    SaveRow::Embedded<FuzzPart>("later", QV_SAVE_OFFSET(FuzzObject, later), 1, SDF_Determ, true),
    SaveRow::Pointers<std::vector<FuzzObject*>>("vec", QV_SAVE_OFFSET(FuzzObject, vec), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<FuzzObject*>>("lst", QV_SAVE_OFFSET(FuzzObject, lst), SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::deque<FuzzObject*>>("deq", QV_SAVE_OFFSET(FuzzObject, deq), SDT_DequePtrs, SDF_Determ),
    SaveRow::Pointer<FuzzObject>("peer", QV_SAVE_OFFSET(FuzzObject, peer), 1, SDF_Determ),
    SaveRow::Kind("points", QV_SAVE_OFFSET(FuzzObject, points), SDT_VectorVector3, 1, 0, SDF_Determ),
    SaveRow::Kind("numbers", QV_SAVE_OFFSET(FuzzObject, numbers), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Kind("labels", QV_SAVE_OFFSET(FuzzObject, labels), SDT_ListStrings, 1, 0, SDF_Determ),
};

bool FuzzObject::restore(SaveGameData* data) { return data->readChunks("FuzzObject", this, kObjectRows); }

// Returns the input with its stored CRC replaced. The header covers offsets 15 to 26 and its last
// word offsets 23 to 26, so at most those four bytes differ from the input.
std::string Resealed(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // An input under 27 bytes has no whole header. It goes back unchanged, since the writes below
    // would run past the string.
    if (size < kHeaderAt + SaveGameDataInfo::kSize)
        return bytes;
    // The CRC is taken over a second copy, because the returned bytes must keep the other header
    // words as the fuzzer gave them.
    std::string zeroed = bytes;
    std::memset(&zeroed[kHeaderAt], 0, SaveGameDataInfo::kSize);
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0uL, reinterpret_cast<const Bytef*>(zeroed.data()), static_cast<uInt>(zeroed.size())));
    // Stores the low byte first: a CRC of 0x11223344 becomes 44 33 22 11 at offsets 23 to 26.
    for (int i = 0; i < 4; ++i)
        bytes[kHeaderAt + 8 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

// Builds the path once per process. The process id keeps fuzzers running side by side off each
// other's file, and TMPDIR counts only when it is an absolute path.
std::string InputPath()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qvlegacysavefuzz" +
               std::to_string(getpid()) + ".sav";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    dbSilentErrors(true);
    // The name must stay the one that saveToken returns and restore passes to readChunks.
    SaveGameObjectRegistry::registerClass("FuzzObject", [](SaveGameData* data) -> SaveObject* { return new FuzzObject(data); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = InputPath();
    {
        const std::string bytes = Resealed(data, size);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return 0;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Closing flushes the buffered bytes, so the load that opens the path next sees the whole
        // file.
        std::fclose(file);
    }
    // Counted before the load, so that the check after a refusal measures only what this input
    // left behind.
    const size_t listed = SaveObject::s_list.size();
    bool loaded = false;
    // Kept outside the block because the text is checked after the SaveGameData is gone.
    std::string refusal;
    {
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        // Each stage runs only if the one before it succeeded. A failure that did not stop the
        // load itself is refused explicitly, so the prefix check below has a message to look at.
        loaded = load.checkReadable() && load.restoreIDMap() && load.loadObjectDatabase();
        if (!loaded && !load.stopped())
            load.refuse("the load failed");
        refusal = load.refusal();
    }
    unlink(path.c_str());
    if (!loaded) {
        // The discard comes before the checks because they test the state it leaves: the list back
        // at its earlier length and m_saveables empty.
        GameIO::discardFailedLoad();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        FuzzCheck(refusal.rfind(path + ": load refused (", 0) == 0, "a refusal names the file");
        FuzzCheck(SaveObject::s_list.size() == listed, "a refused load leaves no object listed");
        FuzzCheck(SaveGameData::m_saveables.empty(), "a refused load leaves no post-restore pending");
        return 0;
    }
    FuzzCheck(SaveGameData::m_saveables.empty(), "a load runs every post-restore it gathered");
    // The loop walks a copy of the pointers, so it does not depend on what a delete does to
    // s_list. Whatever is listed goes, which keeps objects from piling up across inputs.
    std::vector<SaveObject*> objects(SaveObject::s_list.begin(), SaveObject::s_list.end());
    for (SaveObject* object : objects)
        delete object;
    return 0;
}
