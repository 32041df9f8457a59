// The container of one saved game: a header with version and CRC, an id map numbering every saved
// object, an object database with each object's data, and the members of every saved class
// written as named chunks from that class's member table; plus the title footer by which save
// files are listed.
//
// A container is made for one save or one load and used on the game thread only. A load that
// meets damaged data reports it (fatal report naming the chunk and the member) and the operation
// in progress returns false; nothing reads beyond the stream or writes beyond a member. Any fatal
// report made while a container reads stops its read there: the load is refused, and the refusal
// is one line naming the file, where the read stood and the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Source/Engine/SaveRows.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/savestream.h"

// The 84-byte save header.
struct SaveGameDataInfo {
    char productName[32];
    char buildDate[32];
    uint32_t buildNumber;
    uint32_t changeList;
    uint32_t networkVersion;
    int32_t saveType;
    uint32_t crc;

    static constexpr uint32_t kSize = 84;
    void toBytes(uint8_t* out) const;
    void fromBytes(const uint8_t* in);
};

extern const char* const QV2_VERSION_NAME;
extern const char* const QV2_VERSION_DATE;
constexpr uint32_t QV2_BUILD_NUMBER = 31;
constexpr uint32_t QV2_CHANGELIST = 1237961;
constexpr uint32_t QV2_NETWORK_VERSION = 0x20001;

constexpr uint32_t kSaveFooterSize = 532;
constexpr uint32_t kSaveTitleMax = 260;

class SaveGameData {
public:
    // Saves to disk use (path, SM_Write, SST_Memory, text flag), loads (path, SM_Read,
    // SST_ReadFile, SSWM_Binary); a read container reads the header at once.
    SaveGameData(const char* path, StreamMode mode, SaveStreamType type, SaveStreamWriteMode writeMode);
    ~SaveGameData();
    SaveGameData(const SaveGameData&) = delete;
    SaveGameData& operator=(const SaveGameData&) = delete;

    SaveStream* getStream() { return m_stream.get(); }
    // The file the container reads or writes ("" for one in memory only).
    const std::string& getPath() const { return m_path; }
    const SaveGameDataInfo& getInfo() const { return m_savedHeader; }
    const SaveGameDataInfo& getSavedVersion() const { return m_savedHeader; }
    const SaveGameDataInfo& getRestoredVersion() const { return m_runningVersion; }
    bool isDeterministic() const { return m_savedHeader.saveType == SaveType_Deterministic; }

    void beginSaving(SaveType type);
    void endSaving();
    void writeHeaderInfo(const SaveGameDataInfo* info);
    bool readHeaderInfo();

    bool createIDMap(SaveType type);
    bool restoreIDMap();
    bool saveObjectDatabase(SaveType type);
    bool loadObjectDatabase();
    void writeStartOfObjectDataBase(uint32_t count);
    void writeObjectToken(uint32_t id, const char* token);
    uint32_t seekToObjectDatabase();
    uint32_t seekToSaveObject(char* token);
    SaveObject* constructObject(const char* token);

    bool seekToToken(const char* name);

    // Refusing a load. The file as a whole, before anything is built from it: it was read, is not
    // empty, has its header, its checksum matches its data (binary saves) and no newer version
    // made it.
    bool checkReadable();
    // Whether `count` elements of at least `leastBytes` bytes each fit in what is left of the
    // stream; a count past it is damage (a fatal report naming `what`), never an allocation.
    bool countFits(const char* what, uint32_t count, uint32_t leastBytes);
    // Whether the read must stop: a fatal report was made since the container was made, or the
    // load was refused. The first such report becomes the refusal, placed where the read stands.
    bool stopped();
    // Refuses the load for `reason`, placed where the read stands, unless it is refused already.
    void refuse(const char* reason);
    bool refused() const { return !m_refusal.empty(); }
    // "<file>: load refused (<where>): <reason>", or empty.
    const std::string& refusal() const { return m_refusal; }

    // A chunk: its name, the rows of the table that the save keeps, its name again. The rows are a
    // whole table (an array or a std::array, whose length the call takes from its type), so that a
    // table and its count cannot disagree; a part of one is named explicitly.
    bool saveChunks(const char* chunkName, void* object, std::span<const SaveData> rows, SaveType type);
    bool readChunks(const char* chunkName, void* object, std::span<const SaveData> rows);
    // A chunk without rows: its name twice.
    bool saveChunks(const char* chunkName, void* object, SaveType type)
    {
        return saveChunks(chunkName, object, {}, type);
    }
    bool readChunks(const char* chunkName, void* object) { return readChunks(chunkName, object, {}); }
    // The pattern of every saved class: an owner that is not deterministic writes nothing in a
    // deterministic save and reads nothing from one; otherwise the chunk.
    bool saveChunksOf(const Saveable& owner, const char* chunkName, void* object, std::span<const SaveData> rows,
                      SaveType type);
    bool readChunksOf(const Saveable& owner, const char* chunkName, void* object, std::span<const SaveData> rows);
    bool saveChunksOf(const Saveable& owner, const char* chunkName, void* object, SaveType type)
    {
        return saveChunksOf(owner, chunkName, object, {}, type);
    }
    bool readChunksOf(const Saveable& owner, const char* chunkName, void* object)
    {
        return readChunksOf(owner, chunkName, object, {});
    }
    // One row of a table, the member at `address`: what saveChunks writes for it between its key
    // and its line end.
    bool saveRow(const SaveData& row, uint8_t* address, SaveType type) { return SaveMember(row, address, type); }
    void writeChunkName(const char* name);
    void writeChunkletKey(const char* name);

    // A saveable object's reference: 0 for none, else its id in this save's map. Every reference a
    // save makes comes here: none, or an object numbered while the list is as it was numbered with
    // no unsaveable object linked, is written here at once, anything else looked at out of line.
    [[gnu::always_inline]] bool writeSaveObjPtr(const char* name, SaveObject* object)
    {
        if (object == nullptr) {
            m_stream->Write(static_cast<uint32_t>(0));
            return true;
        }
        if (PlacesAnswer() && SaveObject::linkedUnsaveable() == 0) {
            const uint32_t id = IdByPlace(object);
            if (id != 0) {
                m_stream->Write(id);
                return true;
            }
        }
        return WriteSaveObjPtrSlow(name, object);
    }
    // One reference of a container row (vector, list or deque): its id, 0 for none; an object the
    // map does not hold is reported and written as 0.
    [[gnu::always_inline]] void writeContainerId(const char* rowName, const SaveObject* object)
    {
        uint32_t id = 0;
        if (object != nullptr) {
            id = idOf(object);
            if (id == 0)
                ReportUnregistered(rowName);
        }
        m_stream->Write(id);
    }
    // The object list of a selection row: the count of saveable objects, then the id of each
    // object in turn (0 for none, which the count leaves out; nothing for an unsaveable one).
    template <class Range>
    void writeSelectionIds(const char* rowName, const Range& objects)
    {
        m_selectionIds.clear();
        m_selectionCount = 0;
        const bool byPlace = PlacesAnswer() && SaveObject::linkedUnsaveable() == 0;
        for (SaveObject* object : objects) {
            const uint32_t id = byPlace && object != nullptr ? IdByPlace(object) : 0;
            if (id != 0) {
                ++m_selectionCount;
                m_selectionIds.push_back(id);
            } else {
                GatherSelectionId(rowName, object);
            }
        }
        WriteGatheredSelection();
    }
    bool readSaveObjPtr(const char* name, SaveObject*& object);
    bool writeSaveable(const char* name, Saveable* object, SaveType type);
    bool readSaveable(const char* name, Saveable* object);
    void saveablesPostRestore();

    // The id of a saved object in this save, 0 when it has none.
    uint32_t idOf(const SaveObject* object) const
    {
        if (object != nullptr && PlacesAnswer())
            return IdByPlace(object);
        return IdOfInMap(object);
    }
    SaveObject* objectOf(uint32_t id) const;

    bool writeToDisk(const char* path, bool textFile, const wchar_t* title, bool pathIsOnDisk);
    static bool getReadableName(const char* diskPath, wchar_t* title);
    static bool getFileFromReadableName(const char* folder, const char* extension, const wchar_t* title,
                                        char* fileName);

    // Saveables restored through SDT_SaveableLater or readSaveable whose postRestore is due.
    static std::vector<Saveable*> m_saveables;

    static constexpr uint32_t kTokenBuffer = 50;

private:
    // The object numbering, both ways round: a save maps each object's address to its id, a load
    // each id to the object made for it. A new numbering forgets the old one. Every pointer a save
    // writes is looked up here, so the table is one flat array probed in place (open addressing),
    // not a node per entry.
    class IdMap {
    public:
        void newNumbering(size_t expected);
        void add(uintptr_t key, uintptr_t value);
        // Every pointer a save writes comes here: inline, so that a lookup costs its probe.
        bool lookup(uintptr_t key, uintptr_t& value) const
        {
            if (key == 0) {
                if (m_hasZero)
                    value = m_zeroValue;
                return m_hasZero;
            }
            if (m_slots.empty())
                return false;
            const size_t mask = m_slots.size() - 1;
            for (size_t at = Home(key);; at = (at + 1) & mask) {
                const Slot& slot = m_slots[at];
                if (slot.key == key) {
                    value = slot.value;
                    return true;
                }
                if (slot.key == 0)
                    return false;
            }
        }
        uint32_t size() const { return m_size; }

    private:
        struct Slot {
            uintptr_t key;  // 0: empty (no address and no id is 0)
            uintptr_t value;
        };
        // Fibonacci hashing: the high bits of the product, which every bit of the key reaches (ids
        // count up by one, addresses by their alignment).
        size_t Home(uintptr_t key) const
        {
            return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> m_shift);
        }
        void Grow(size_t capacity);
        std::vector<Slot> m_slots;
        uint32_t m_size = 0;
        uint32_t m_shift = 64;
        bool m_hasZero = false;
        uintptr_t m_zeroValue = 0;
    };

    // A save's numbering by place: while the list is as it was numbered and no object was ever
    // linked twice, each linked object stands once in the linked array, and m_idAt holds the id
    // of the object at each place (0: not numbered). That answers for every object without a
    // lookup: one not linked was not linked when the list was numbered either.
    bool PlacesAnswer() const { return m_byPlace && SaveObject::listChanges() == m_numberedAtChange; }
    uint32_t IdByPlace(const SaveObject* object) const
    {
        const size_t at = object->orderIndex();
        return object->isLinked() && at < m_idAt.size() ? m_idAt[at] : 0;
    }
    // A save's numbering from the map, made from m_numbered when first needed (the list changed
    // while the save was made): what the places no longer tell.
    bool LookupSaved(const SaveObject* object, uintptr_t& id) const;
    uint32_t IdOfInMap(const SaveObject* object) const;
    void ReportUnregistered(const char* rowName) const;
    void WriteGatheredSelection();

    bool SaveMember(const SaveData& row, uint8_t* address, SaveType type);
    bool WriteSaveObjPtrSlow(const char* name, SaveObject* object);
    bool ReadMember(const SaveData& row, uint8_t* address);
    bool WritePtrContainer(const SaveData& row, const void* container, bool newLine);
    bool ReadPtrContainer(const SaveData& row, void* container);
    bool BelongsToSave(const SaveObject* object, SaveType type) const;
    // Whether `object` is saveable, looking at it only when the numbering cannot tell.
    bool SaveableNow(const SaveObject* object, bool numbered) const;
    void GatherSelectionId(const char* name, SaveObject* object);

    // Where a read stands, for its refusal: the game module, the object (id and token), the
    // chunks being read with the member of each.
    struct ReadPlace {
        const char* chunk;
        const char* member;
    };
    std::string Place() const;
    bool CheckSum() const;

    std::string m_path;
    uint32_t m_fatalAtStart = 0;
    std::string m_refusal;
    std::string m_module;
    uint32_t m_objectId = 0;
    std::string m_objectToken;
    bool m_inIdMap = false;
    bool m_inPostRestore = false;
    std::vector<ReadPlace> m_chunks;
    // The stream position of the header's 84 bytes, when the header was found.
    int64_t m_headerAt = -1;
    SaveGameDataInfo m_savedHeader{};
    SaveGameDataInfo m_runningVersion{};
    // A load's ids to their objects; a save's objects to their ids, made when the places do not
    // answer (m_mapPending until then).
    mutable IdMap m_idMap;
    mutable bool m_mapPending = false;
    bool m_byPlace = false;
    std::vector<uint32_t> m_idAt;
    // The objects of this save's id map in id order (id = index + 1), as the map was made; the
    // object database walks the same list and finds each id here without a lookup.
    std::vector<SaveObject*> m_numbered;
    // SaveObject::listChanges() when the map was made: while it holds, the list is m_numbered.
    uint64_t m_numberedAtChange = 0;
    // What one selection's objects write, gathered before their count (m_selectionCount) is.
    std::vector<uint32_t> m_selectionIds;
    uint32_t m_selectionCount = 0;
    std::unique_ptr<SaveStream> m_stream;
    bool m_reading = false;
};

// Appends the 532-byte title footer at the end of the stream.
bool writeFooterToDisk(ByteStream* stream, const wchar_t* title);

// The row builders write through the class above.
#include "Source/Engine/SaveRowBuilders.h"
