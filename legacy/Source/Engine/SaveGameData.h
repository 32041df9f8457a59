// The legacy edition's saved game: a 12-byte header (completion word, save type, CRC), then named
// chunks of named members, the id map that numbers every registered object, and the object
// database with each object's own chunks. No product name, date or version is kept and no title
// follows the data; files are one gzip member at level 9.
//
// A container lives for one save or one load, on the game thread. A read that meets damage makes
// the fatal report the legacy game has always made for it and stops: the load is refused with one
// line naming the file, where the read stood and that report. Every object a load builds stays
// unclaimed (GameIO::builtForRead) until the whole database and its post-restores have read back,
// so that GameIO::discardFailedLoad takes back all of a failed load and its pending post-restores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Source/Engine/SaveRows.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/savestream.h"

// The header record, written twice: all zeros when saving begins, the real words when it ends.
struct SaveGameDataInfo {
    // 0 while the save is being written, 1 once it was ended.
    uint32_t completion = 0;
    int32_t saveType = SaveType_Full;
    // The CRC-32 of the whole stream as it stood when saving ended, with this entry still zero.
    uint32_t crc = 0;

    static constexpr uint32_t kSize = 12;
    void toBytes(uint8_t* out) const;
    void fromBytes(const uint8_t* in);
};

class SaveGameData {
public:
    // A saved game is written with (path, SM_Write, SST_Memory, SSWM_BinaryLines) and read with
    // (path, SM_Read, SST_ReadFile, SSWM_BinaryLines); the sync checker makes checksum streams of
    // any write mode. A read container reads the header at once.
    SaveGameData(const char* path, StreamMode mode, SaveStreamType type, SaveStreamWriteMode writeMode);
    ~SaveGameData();
    SaveGameData(const SaveGameData&) = delete;
    SaveGameData& operator=(const SaveGameData&) = delete;

    SaveStream* getStream() { return m_stream.get(); }
    const std::string& getPath() const { return m_path; }
    const SaveGameDataInfo& getInfo() const { return m_info; }
    bool isDeterministic() const { return m_info.saveType == SaveType_Deterministic; }

    void beginSaving(SaveType type);
    void endSaving();
    void writeHeaderInfo(const SaveGameDataInfo* info);
    bool readHeaderInfo();

    bool createIDMap(SaveType type);
    bool restoreIDMap();
    bool saveObjectDatabase(SaveType type);
    bool loadObjectDatabase();
    void saveablesPostRestore();

    bool seekToToken(const char* token);

    // One object's chunk: its name, the rows the save keeps (a row of type 15 ends the table),
    // its name again.
    bool saveChunks(const char* chunkName, void* object, std::span<const SaveData> rows, SaveType type);
    bool readChunks(const char* chunkName, void* object, std::span<const SaveData> rows);
    // Every saved class's pattern: a class that is not deterministic writes nothing in a
    // deterministic save and reads nothing from one.
    bool saveChunksOf(const Saveable& owner, const char* chunkName, void* object, std::span<const SaveData> rows,
                      SaveType type);
    bool readChunksOf(const Saveable& owner, const char* chunkName, void* object, std::span<const SaveData> rows);
    // A chunk without rows: its name twice.
    bool saveChunksOf(const Saveable& owner, const char* chunkName, void* object, SaveType type)
    {
        return saveChunksOf(owner, chunkName, object, {}, type);
    }
    bool readChunksOf(const Saveable& owner, const char* chunkName, void* object)
    {
        return readChunksOf(owner, chunkName, object, {});
    }

    // The value forms of the pointer kinds, also called by custom save functions.
    bool writeSaveObjPtr(const char* key, SaveObject* object);
    bool readSaveObjPtr(const char* key, SaveObject*& object);
    bool writeSaveable(const char* key, Saveable* object, SaveType type);
    bool readSaveable(const char* key, Saveable* object);
    // A heap block of `size` bytes read into a new block stored at `block`.
    bool readBinPtr(const char* key, void** block, uint32_t size);
    // One element of a vector, list or deque of references: its number, 0 for none; one that has
    // no number is reported and written as 0.
    void writeContainerId(const char* rowName, const SaveObject* object);
    // A selection's items: the count of those registered for saving, then their numbers.
    template <class Range>
    void writeSelectionIds(const char* rowName, const Range& objects)
    {
        std::vector<uint32_t> ids;
        for (SaveObject* object : objects) {
            if (object != nullptr && object->isSaveable())
                ids.push_back(NumberOrReport(rowName, object));
        }
        WriteIdList(ids);
    }

    // The number of an object in this save's id map, 0 when it has none; the object a loaded
    // number stands for, null when none.
    uint32_t idOf(const SaveObject* object) const;
    SaveObject* objectOf(uint32_t id) const;

    // The stream to `path`, one gzip member at level 9 written beside it and moved there once
    // whole. False when the path does not convert, the file does not open or nothing was written.
    bool writeToDisk(const char* path);

    // Refusing a load. checkReadable: the file as a whole, before anything is built from it (it
    // was read, holds a header, and the header's CRC matches the data of a finished save).
    bool checkReadable();
    // Whether `count` elements of at least `leastBytes` bytes each fit in what is left to read;
    // a count past it is damage (reported), never an allocation.
    bool countFits(const char* what, uint32_t count, uint32_t leastBytes);
    // Whether the read must stop: a fatal report was made since the container was made, or the
    // load was refused. The first such report becomes the refusal.
    bool stopped();
    void refuse(const char* reason);
    bool refused() const { return !m_refusal.empty(); }
    // "<file>: load refused (<where>): <reason>", or empty.
    const std::string& refusal() const { return m_refusal; }

    // Saveables restored in place whose post-restore is still due (newest last).
    static std::vector<Saveable*> m_saveables;

    static constexpr uint32_t kTokenBuffer = 50;

private:
    bool WriteMember(const SaveData& row, uint8_t* address, SaveType type);
    bool ReadMember(const SaveData& row, uint8_t* address);
    bool WriteRefs(const SaveData& row, const void* container, bool lineEnd);
    bool ReadRefs(const SaveData& row, void* container);
    uint32_t NumberOrReport(const char* rowName, const SaveObject* object);
    void WriteIdList(const std::vector<uint32_t>& ids);
    bool SeekSaveObject(uint32_t& id, char* token);
    // Names the section a read enters and reads the count after the next [Objects] token.
    bool EnterObjects(const char* section, uint32_t& count);
    // The first fatal report's text while this container reads (the legacy diagnostics keep none).
    static void CatchReport(const char** pieces, uint32_t count, uint32_t key);
    std::string Place() const;
    bool CrcMatches() const;

    std::string m_path;
    bool m_reading = false;
    SaveGameDataInfo m_info;
    int64_t m_headerAt = -1;
    // Saving: each numbered object's address to its number; loading: each number to its object.
    std::unordered_map<const SaveObject*, uint32_t> m_numberOf;
    std::unordered_map<uint32_t, SaveObject*> m_objectOf;
    // Loading: the objects listed before the load built its own. Only the load's objects are
    // post-restored: one left over from a game that ended (its universe gone) is not the load's
    // to bind into the new one.
    std::unordered_set<const SaveObject*> m_listedBeforeLoad;
    std::vector<SaveObject*> m_numbered;
    std::unique_ptr<SaveStream> m_stream;
    // Where a read stands, for its refusal.
    uint32_t m_fatalAtStart = 0;
    std::string m_refusal;
    std::string m_firstReport;
    std::string m_section;
    uint32_t m_objectNumber = 0;
    std::string m_objectToken;
    std::vector<std::pair<const char*, const char*>> m_chunks;
};

// The row builders write through the class above.
#include "Source/Engine/SaveRowBuilders.h"
