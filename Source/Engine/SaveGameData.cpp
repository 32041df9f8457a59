#include "Source/Engine/SaveGameData.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <list>

#include <zlib.h>

#include "Source/Engine/EntID.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/SaveLimits.h"
#include "Source/FileIO/DiskFileStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHDRaw.h"
#include "Source/FileIO/FileStream.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "src/Shared/Cross/Debug/Debug.h"

const char* const QV2_VERSION_NAME = "Quorvane Nexform";
const char* const QV2_VERSION_DATE = "August 2015";

std::vector<Saveable*> SaveGameData::m_saveables;

namespace {

const char HEADER_Token[] = "[HEADER_Token]";
const char OBJECT_DatabaseToken[] = "[Objects]";
const char OBJECT_DatabaseEndToken[] = "[/Objects]";
const char SAVEOBJECT_Token[] = "[saveobj]";
const char SAVEOBJECT_EndToken[] = "[/saveobj]";
const char kFooterTag[] = "SFNM";

void PutU32(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetU32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

void CopyText(char* out, size_t size, const char* text)
{
    std::memset(out, 0, size);
    std::strncpy(out, text, size - 1);
}

// A title as 260 UTF-16 units (surrogate pairs for characters beyond the basic plane).
void TitleToUnits(const wchar_t* title, uint16_t* units)
{
    uint32_t n = 0;
    for (const wchar_t* c = title; *c != L'\0' && n < kSaveTitleMax - 1; ++c) {
        const uint32_t code = static_cast<uint32_t>(*c);
        if (code > 0xFFFF) {
            if (n + 2 > kSaveTitleMax - 1)
                break;
            const uint32_t v = code - 0x10000;
            units[n++] = static_cast<uint16_t>(0xD800 | (v >> 10));
            units[n++] = static_cast<uint16_t>(0xDC00 | (v & 0x3FF));
        } else {
            units[n++] = static_cast<uint16_t>(code);
        }
    }
    while (n < kSaveTitleMax)
        units[n++] = 0;
}

void UnitsToTitle(const uint16_t* units, wchar_t* title)
{
    uint32_t out = 0;
    for (uint32_t i = 0; i < kSaveTitleMax && units[i] != 0; ++i) {
        uint32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < kSaveTitleMax && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        title[out++] = static_cast<wchar_t>(code);
    }
    title[out] = L'\0';
}

bool ReadFooter(ByteStream* stream, wchar_t* title)
{
    if (stream == nullptr)
        return false;
    const uint32_t length = stream->GetLen();
    if (length < kSaveFooterSize || !stream->SetPos(length - kSaveFooterSize))
        return false;
    uint8_t footer[kSaveFooterSize];
    if (stream->Read(footer, kSaveFooterSize) != kSaveFooterSize)
        return false;
    if (std::memcmp(footer, kFooterTag, 5) != 0)
        return false;
    uint16_t units[kSaveTitleMax];
    for (uint32_t i = 0; i < kSaveTitleMax; ++i)
        units[i] = static_cast<uint16_t>(footer[12 + 2 * i] | footer[13 + 2 * i] << 8);
    UnitsToTitle(units, title);
    return true;
}

// One value of the containers of values, written and read field by field.
void WriteValue(SaveStream& s, const vector3& v) { s.Write(v); }
void WriteValue(SaveStream& s, float v) { s.Write(v); }
void WriteValue(SaveStream& s, const matrix3& m)
{
    for (float f : m.m)
        s.Write(f);
}
void WriteValue(SaveStream& s, const std::string& text) { s.Write(text.c_str()); }
bool ReadValue(SaveStream& s, vector3& v) { return s.Read(v); }
bool ReadValue(SaveStream& s, float& v) { return s.Read(v); }
bool ReadValue(SaveStream& s, matrix3& m)
{
    bool ok = true;
    for (float& f : m.m)
        ok = s.Read(f) && ok;
    return ok;
}
bool ReadValue(SaveStream& s, std::string& text) { return s.Read(&text); }

// Values that lie in memory as the little-endian words a binary stream writes for them, one after
// another: a float, a vector3's three, a matrix3's nine.
template <class T>
constexpr bool kPackedWords = false;
template <>
constexpr bool kPackedWords<float> = std::endian::native == std::endian::little;
template <>
constexpr bool kPackedWords<vector3> = std::endian::native == std::endian::little && sizeof(vector3) == 12;
template <>
constexpr bool kPackedWords<matrix3> = std::endian::native == std::endian::little && sizeof(matrix3) == 36;

template <class C>
constexpr bool kContiguous = false;
template <class T>
constexpr bool kContiguous<std::vector<T>> = true;

// The count, each value, a line end.
template <class C>
void WriteValues(SaveStream& s, const uint8_t* address)
{
    const C& values = *reinterpret_cast<const C*>(address);
    s.Write(static_cast<uint32_t>(values.size()));
    // A vector of packed values is, in binary, its memory: one write for them all (the shader
    // values of every mesh are 32 floats).
    if constexpr (kContiguous<C> && kPackedWords<typename C::value_type>) {
        if (s.writeMode() != SSWM_HexText) {
            if (!values.empty())
                s.writeBinaryEntry(values.data(), static_cast<uint32_t>(values.size() * sizeof(typename C::value_type)));
            s.writeNewLine();
            return;
        }
    }
    for (const auto& value : values)
        WriteValue(s, value);
    s.writeNewLine();
}

// The values are appended to what the container holds; a read stops at the end of the stream.
template <class C>
bool ReadValues(SaveStream& s, uint8_t* address)
{
    C& values = *reinterpret_cast<C*>(address);
    uint32_t count = 0;
    s.Read(count);
    for (uint32_t i = 0; i < count && !s.overran(); ++i) {
        typename C::value_type value{};
        if (!ReadValue(s, value))
            return false;
        values.push_back(value);
    }
    return true;
}

// Object ids, each as Write(uint32_t) writes it: in binary their bytes as they lie (little-endian
// words), one write.
void WriteIds(SaveStream& s, const std::vector<uint32_t>& ids)
{
    if (std::endian::native == std::endian::little && s.writeMode() != SSWM_HexText) {
        if (!ids.empty())
            s.writeBinaryEntry(ids.data(), static_cast<uint32_t>(4 * ids.size()));
        return;
    }
    for (uint32_t id : ids)
        s.Write(id);
}

struct PtrWriter {
    SaveGameData* data;
    const char* rowName;
    bool selectionKind;
};

// A report's text as one line: the line ends and blanks around and between its parts made one space.
std::string OneLine(const char* text)
{
    std::string line;
    bool blank = false;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c == '\n' || *c == '\r' || *c == '\t' || *c == ' ') {
            blank = !line.empty();
            continue;
        }
        if (blank)
            line += ' ';
        blank = false;
        line += *c;
    }
    return line;
}

// A save's numbering in its map: each object's address to its id (an object standing twice keeps
// the later one).
template <class Map>
void NumberInMap(Map& map, const std::vector<SaveObject*>& numbered)
{
    map.newNumbering(numbered.size());
    uintptr_t next = 0;
    for (SaveObject* object : numbered)
        map.add(reinterpret_cast<uintptr_t>(object), ++next);
}

// How many objects ahead of the one being saved its memory is asked for. The objects lie all over
// the heap and a save reads nearly all of each (a ship's two kilobytes among them): its first line,
// which says what class it is, furthest ahead; the rest of its own bytes, as long as its class says
// it is, once that line is there; the parts it points to, once its own bytes are there to say where
// they lie. A save waits on memory more than it computes: each stage is given the time of a few
// objects' writes to arrive.
constexpr size_t kPrefetchFirstAhead = 12;
constexpr size_t kPrefetchRestAhead = 6;
constexpr size_t kPrefetchPartsAhead = 2;

// The object's lines after its first, as far as its class says its save reads.
void PrefetchRest(const SaveObject* object)
{
    const auto* bytes = reinterpret_cast<const char*>(object);
    const uint32_t span = object->saveSpan();
    // A ship asks for thirty-odd lines: four a turn, so that the loop's own count and test come
    // once for four.
    uint32_t at = 64;
    for (; at + 192 < span; at += 256) {
        __builtin_prefetch(bytes + at);
        __builtin_prefetch(bytes + at + 64);
        __builtin_prefetch(bytes + at + 128);
        __builtin_prefetch(bytes + at + 192);
    }
    for (; at < span; at += 64)
        __builtin_prefetch(bytes + at);
}

// Pops the chunk a read entered, whichever way the read ends.
template <class Stack>
struct PopOnExit {
    Stack& stack;
    ~PopOnExit() { stack.pop_back(); }
};

}  // namespace

void SaveGameDataInfo::toBytes(uint8_t* out) const
{
    std::memcpy(out, productName, 32);
    std::memcpy(out + 32, buildDate, 32);
    PutU32(out + 64, buildNumber);
    PutU32(out + 68, changeList);
    PutU32(out + 72, networkVersion);
    PutU32(out + 76, static_cast<uint32_t>(saveType));
    PutU32(out + 80, crc);
}

void SaveGameDataInfo::fromBytes(const uint8_t* in)
{
    std::memcpy(productName, in, 32);
    productName[31] = '\0';
    std::memcpy(buildDate, in + 32, 32);
    buildDate[31] = '\0';
    buildNumber = GetU32(in + 64);
    changeList = GetU32(in + 68);
    networkVersion = GetU32(in + 72);
    saveType = static_cast<int32_t>(GetU32(in + 76));
    crc = GetU32(in + 80);
}

void SaveGameData::IdMap::newNumbering(size_t expected)
{
    m_size = 0;
    m_hasZero = false;
    size_t capacity = 16;
    while (capacity < expected * 2)
        capacity *= 2;
    if (capacity > m_slots.size())
        Grow(capacity);
    else
        std::fill(m_slots.begin(), m_slots.end(), Slot{0, 0});
}

void SaveGameData::IdMap::Grow(size_t capacity)
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(capacity, Slot{0, 0});
    m_shift = 64;
    for (size_t c = capacity; c > 1; c >>= 1)
        --m_shift;
    const size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (slot.key == 0)
            continue;
        size_t at = Home(slot.key);
        while (m_slots[at].key != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void SaveGameData::IdMap::add(uintptr_t key, uintptr_t value)
{
    if (key == 0) {
        m_size += m_hasZero ? 0 : 1;
        m_hasZero = true;
        m_zeroValue = value;
        return;
    }
    // At most half full, so that a probe stays short.
    if ((static_cast<size_t>(m_size) + 1) * 2 > m_slots.size())
        Grow(m_slots.empty() ? 16 : m_slots.size() * 2);
    const size_t mask = m_slots.size() - 1;
    size_t at = Home(key);
    while (m_slots[at].key != 0 && m_slots[at].key != key)
        at = (at + 1) & mask;
    if (m_slots[at].key == 0)
        ++m_size;
    m_slots[at] = Slot{key, value};
}

SaveGameData::SaveGameData(const char* path, StreamMode mode, SaveStreamType type, SaveStreamWriteMode writeMode)
    : m_path(path != nullptr ? path : ""), m_fatalAtStart(dbFatalReportCount()),
      m_stream(std::make_unique<SaveStream>(path, mode, type, writeMode))
{
    // The init lists stand below the container: a restore walk over one completes the objects
    // restored so far after each entry through this, and names the entry it is in.
    initSetRestoredHook([](SaveGameData* data) { data->saveablesPostRestore(); });
    initSetRestoringHook([](SaveGameData* data, const char* entry) { data->m_module = entry != nullptr ? entry : ""; });
    CopyText(m_runningVersion.productName, sizeof m_runningVersion.productName, QV2_VERSION_NAME);
    CopyText(m_runningVersion.buildDate, sizeof m_runningVersion.buildDate, QV2_VERSION_DATE);
    m_runningVersion.buildNumber = QV2_BUILD_NUMBER;
    m_runningVersion.changeList = QV2_CHANGELIST;
    m_runningVersion.networkVersion = QV2_NETWORK_VERSION;
    m_reading = mode == SM_Read;
    if (m_reading)
        readHeaderInfo();
}

SaveGameData::~SaveGameData()
{
    // The members waiting for their post-restore live inside the objects of this load. A load
    // that stopped early never walked them; the next shut-down frees their objects, so they must
    // not wait for the next load to walk them. A save made meanwhile leaves them alone.
    if (m_reading)
        m_saveables.clear();
}

void SaveGameData::writeHeaderInfo(const SaveGameDataInfo* info)
{
    uint8_t bytes[SaveGameDataInfo::kSize];
    info->toBytes(bytes);
    m_stream->writeToken(HEADER_Token);
    m_stream->writeSpace();
    m_stream->writeEntry(bytes, SaveGameDataInfo::kSize);
    m_stream->writeNewLine();
}

bool SaveGameData::readHeaderInfo()
{
    // A file without its header is refused by checkReadable in one line that names it; a fatal
    // report here would put a trace before that refusal for a case the load handles.
    const bool found = seekToToken(HEADER_Token);
    m_headerAt = found ? static_cast<int64_t>(m_stream->getCursorPos()) : -1;
    uint8_t bytes[SaveGameDataInfo::kSize] = {};
    m_stream->readEntry(bytes, SaveGameDataInfo::kSize);
    m_savedHeader.fromBytes(bytes);
    return found;
}

void SaveGameData::beginSaving(SaveType type)
{
    m_savedHeader = SaveGameDataInfo{};
    m_savedHeader.saveType = type;
    const SaveGameDataInfo placeholder{};
    writeHeaderInfo(&placeholder);
}

void SaveGameData::endSaving()
{
    m_savedHeader.crc = m_stream->getCRC();
    std::memcpy(m_savedHeader.productName, m_runningVersion.productName, 32);
    std::memcpy(m_savedHeader.buildDate, m_runningVersion.buildDate, 32);
    m_savedHeader.buildNumber = m_runningVersion.buildNumber;
    m_savedHeader.changeList = m_runningVersion.changeList;
    m_savedHeader.networkVersion = m_runningVersion.networkVersion;
    const uint32_t cursor = m_stream->getCursorPos();
    m_stream->setCursorPos(0);
    writeHeaderInfo(&m_savedHeader);
    m_stream->setCursorPos(cursor);
}

bool SaveGameData::BelongsToSave(const SaveObject* object, SaveType type) const
{
    return type != SaveType_Deterministic || object->isDeterministic();
}

bool SaveGameData::createIDMap(SaveType type)
{
    PhysicsEngine::AddMissingSaveObjects();
    if (universe != nullptr)
        universe->AddMissingSaveObjects();
    // The linked objects from their array, not the list's nodes (which lie all over the heap); a
    // whole save takes each without looking at it. While no object was ever linked twice, each
    // stands once in the array and its id is kept by its place there; else (and for what the
    // places cannot tell) the map numbers them.
    const std::vector<SaveObject*>& order = SaveObject::linkedInOrder();
    m_byPlace = SaveObject::linkedAgain() == 0;
    m_numbered.clear();
    m_numbered.reserve(SaveObject::s_list.size());
    m_idAt.assign(m_byPlace ? order.size() : 0, 0u);
    for (size_t at = 0; at < order.size(); ++at) {
        SaveObject* object = order[at];
        if (object == nullptr || !BelongsToSave(object, type))
            continue;
        m_numbered.push_back(object);
        if (m_byPlace)
            m_idAt[at] = static_cast<uint32_t>(m_numbered.size());
    }
    m_numberedAtChange = SaveObject::listChanges();
    m_mapPending = m_byPlace;
    if (!m_byPlace)
        NumberInMap(m_idMap, m_numbered);
    const auto count = static_cast<uint32_t>(m_numbered.size());
    m_stream->writeToken(OBJECT_DatabaseToken);
    m_stream->writeSpace();
    m_stream->Write(count);
    m_stream->writeNewLine();
    // A checksum takes no tokens: the objects need not be asked for theirs.
    const bool tokens = m_stream->writesTokens();
    if (!tokens && m_stream->writeMode() == SSWM_Binary) {
        // A checksum in binary takes the ids alone.
        for (uint32_t id = 1; id <= count; ++id)
            m_stream->Write(id);
        m_stream->writeToken(OBJECT_DatabaseEndToken);
        return true;
    }
    uint32_t id = 0;
    for (SaveObject* object : m_numbered) {
        ++id;
        m_stream->writeSpace();
        m_stream->writeSpace();
        m_stream->writeToken(SAVEOBJECT_Token);
        m_stream->writeSpace();
        m_stream->Write(id);
        m_stream->writeSpace();
        if (tokens)
            m_stream->writeToken(object->saveToken());
        m_stream->writeNewLine();
    }
    m_stream->writeToken(OBJECT_DatabaseEndToken);
    m_stream->writeNewLine();
    return true;
}

uint32_t SaveGameData::seekToObjectDatabase()
{
    if (!seekToToken(OBJECT_DatabaseToken)) {
        dbFatalfAux("\nSavegame corrupted:  Couldn't find object database!");
        return 0;
    }
    uint32_t count = 0;
    m_stream->Read(count);
    return count;
}

uint32_t SaveGameData::seekToSaveObject(char* token)
{
    token[0] = '\0';
    if (!seekToToken(SAVEOBJECT_Token))
        return 0;
    uint32_t id = 0;
    m_stream->Read(id);
    m_stream->getNextToken(token, kTokenBuffer);
    return id;
}

SaveObject* SaveGameData::constructObject(const char* token)
{
    return SaveGameObjectRegistry::construct(token, this);
}

bool SaveGameData::restoreIDMap()
{
    m_inIdMap = true;
    const uint32_t count = seekToObjectDatabase();
    m_numbered.clear();
    m_idAt.clear();
    m_byPlace = false;
    m_mapPending = false;
    // A damaged count is refused below, entry by entry; it must not size the table.
    m_idMap.newNumbering(std::min<size_t>(count, m_stream->length()));
    GameIO::beginLoad();
    if (stopped())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        char token[kTokenBuffer];
        const uint32_t id = seekToSaveObject(token);
        if (id == 0 || m_stream->overran()) {
            dbFatalfAux("\nSavegame corrupted:  Couldn't find object database!");
            stopped();
            return false;
        }
        m_objectId = id;
        m_objectToken = token;
        uintptr_t known = 0;
        if (m_idMap.lookup(id, known)) {
            // The first object of that id would never be read, and linked as it is it would be
            // completed and played empty.
            dbFatalfAux("\nSavegame corrupted:  object %u is numbered twice!", id);
            stopped();
            return false;
        }
        SaveObject* object = constructObject(token);
        GameIO::builtForRead(object);
        m_idMap.add(id, reinterpret_cast<uintptr_t>(object));
        if (stopped())
            return false;
    }
    m_objectId = 0;
    m_objectToken.clear();
    if (!seekToToken(OBJECT_DatabaseEndToken)) {
        refuse("the id map has no end");
        return false;
    }
    m_inIdMap = false;
    return true;
}

void SaveGameData::writeStartOfObjectDataBase(uint32_t count)
{
    m_stream->writeToken(OBJECT_DatabaseToken);
    m_stream->writeSpace();
    m_stream->Write(count);
    m_stream->writeNewLine();
}

void SaveGameData::writeObjectToken(uint32_t id, const char* token)
{
    m_stream->writeToken(SAVEOBJECT_Token);
    m_stream->writeSpace();
    m_stream->Write(id);
    m_stream->writeSpace();
    m_stream->writeToken(token);
    m_stream->writeNewLine();
}

bool SaveGameData::saveObjectDatabase(SaveType type)
{
    // As many as the map numbers (an object linked twice is numbered once, by its later place).
    writeStartOfObjectDataBase(m_mapPending ? static_cast<uint32_t>(m_numbered.size()) : m_idMap.size());
    bool ok = true;
    const bool tokens = m_stream->writesTokens();
    // A checksum in binary (sync checking's, made often) takes of each object its id and values.
    const bool valuesOnly = !tokens && m_stream->writeMode() == SSWM_Binary;
    const auto saveOne = [this, type, tokens, valuesOnly, &ok](SaveObject* object, uint32_t id) {
        if (valuesOnly) {
            m_stream->Write(id);
            ok = object->save(this, type) && ok;
            return;
        }
        writeObjectToken(id, tokens ? object->saveToken() : "");
        ok = object->save(this, type) && ok;
        m_stream->writeToken(SAVEOBJECT_EndToken);
        m_stream->writeNewLine();
    };
    // While nothing is linked or unlinked, the list is the array the ids were given from, which is
    // walked without visiting the list's nodes (they lie all over the heap).
    size_t next = 0;
    while (next < m_numbered.size() && SaveObject::listChanges() == m_numberedAtChange) {
        SaveObject* object = m_numbered[next];
        // The memory of the objects after this one is asked for while this one is written, so that
        // the save waits for few misses, not for each in turn. (Every object asked here is still
        // linked: the list has not changed since it was numbered.)
        if (next + kPrefetchFirstAhead < m_numbered.size())
            __builtin_prefetch(m_numbered[next + kPrefetchFirstAhead]);
        if (next + kPrefetchRestAhead < m_numbered.size())
            PrefetchRest(m_numbered[next + kPrefetchRestAhead]);
        if (next + kPrefetchPartsAhead < m_numbered.size())
            m_numbered[next + kPrefetchPartsAhead]->prefetchSaveParts();
        ++next;
        saveOne(object, static_cast<uint32_t>(next));
    }
    if (next < m_numbered.size() || SaveObject::listChanges() != m_numberedAtChange) {
        // The list changed: the walk goes on through it from the object saved last.
        auto at = SaveObject::s_list.begin();
        if (next > 0) {
            at = std::find(SaveObject::s_list.begin(), SaveObject::s_list.end(), m_numbered[next - 1]);
            if (at != SaveObject::s_list.end())
                ++at;
        }
        for (; at != SaveObject::s_list.end(); ++at) {
            SaveObject* object = *at;
            if (!BelongsToSave(object, type))
                continue;
            // The list as it was numbered gives the ids in turn; an object linked or unlinked since
            // is looked up (one linked since has none).
            uintptr_t id = 0;
            if (next < m_numbered.size() && m_numbered[next] == object) {
                id = ++next;
            } else if (LookupSaved(object, id)) {
                next = id;
            }
            saveOne(object, static_cast<uint32_t>(id));
        }
    }
    m_stream->writeToken(OBJECT_DatabaseEndToken);
    m_stream->writeNewLine();
    return ok;
}

bool SaveGameData::loadObjectDatabase()
{
    const uint32_t count = seekToObjectDatabase();
    if (stopped())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        char token[kTokenBuffer];
        const uint32_t id = seekToSaveObject(token);
        m_objectId = id;
        m_objectToken = token;
        uintptr_t value = 0;
        if (!m_idMap.lookup(id, value)) {
            dbFatalfAux("\nError in savegame...index not congruent with object database!");
            stopped();
            return false;
        }
        auto* object = reinterpret_cast<SaveObject*>(value);
        if (object == nullptr)
            continue;
        // Read, even in part: from here on whatever links to it owns it.
        GameIO::readingNow(object);
        const bool read = object->restore(this);
        if (stopped())
            return false;
        if (!read) {
            refuse("the object does not read back");
            return false;
        }
    }
    m_objectId = 0;
    m_objectToken.clear();
    // A copy: postRestore may link or unlink objects. What a post-restore reports fatal stops
    // the load there.
    m_inPostRestore = true;
    const std::vector<SaveObject*> objects(SaveObject::s_list.begin(), SaveObject::s_list.end());
    for (SaveObject* object : objects) {
        m_objectToken = object->saveToken();
        object->postRestore(this);
        if (stopped())
            return false;
    }
    m_objectToken.clear();
    saveablesPostRestore();
    if (stopped())
        return false;
    m_inPostRestore = false;
    return true;
}

bool SaveGameData::checkReadable()
{
    if (SaveLimits::ExpandedPastLimit(m_stream.get())) {
        char reason[128];
        std::snprintf(reason, sizeof reason, "it expands past %llu bytes, more than a save may hold",
                      static_cast<unsigned long long>(SaveLimits::MaxExpandedBytes()));
        refuse(reason);
        return false;
    }
    if (!m_stream->hasContents()) {
        refuse("the file is missing, cannot be read or holds damaged compressed data");
        return false;
    }
    if (m_stream->length() == 0) {
        refuse("the file is empty");
        return false;
    }
    if (stopped())
        return false;
    if (m_headerAt < 0) {
        refuse("the file holds no save header");
        return false;
    }
    if (m_stream->writeMode() == SSWM_Binary && !CheckSum()) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "the file is damaged: its data does not match the checksum %08X of its header",
                      m_savedHeader.crc);
        refuse(reason);
        return false;
    }
    if (m_savedHeader.changeList > m_runningVersion.changeList ||
        m_savedHeader.networkVersion > m_runningVersion.networkVersion) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "a newer version made it (changelist %u, network version %X)",
                      m_savedHeader.changeList, m_savedHeader.networkVersion);
        refuse(reason);
        return false;
    }
    return true;
}

bool SaveGameData::CheckSum() const
{
    // The header's CRC is that of the whole save as it was written, with 84 zero bytes where the
    // header's values now stand.
    const uint8_t* bytes = m_stream->buffer();
    const uint64_t length = m_stream->length();
    const uint64_t at = static_cast<uint64_t>(m_headerAt);
    if (bytes == nullptr || m_headerAt < 0 || at + SaveGameDataInfo::kSize > length)
        return false;
    const auto crcUpTo = [bytes, at](uint64_t end) {
        static const uint8_t kZeros[SaveGameDataInfo::kSize] = {};
        uLong crc = crc32(0uL, bytes, static_cast<uInt>(at));
        crc = crc32(crc, kZeros, SaveGameDataInfo::kSize);
        const uint64_t after = at + SaveGameDataInfo::kSize;
        return static_cast<uint32_t>(crc32(crc, bytes + after, static_cast<uInt>(end - after)));
    };
    if (crcUpTo(length) == m_savedHeader.crc)
        return true;
    // An uncompressed file is read whole: a title footer after the data is not part of it.
    if (length >= at + SaveGameDataInfo::kSize + kSaveFooterSize &&
        std::memcmp(bytes + length - kSaveFooterSize, kFooterTag, 5) == 0)
        return crcUpTo(length - kSaveFooterSize) == m_savedHeader.crc;
    return false;
}

bool SaveGameData::countFits(const char* what, uint32_t count, uint32_t leastBytes)
{
    const uint32_t length = m_stream->length();
    const uint32_t at = m_stream->getCursorPos();
    const uint64_t left = length > at ? length - at : 0;
    if (static_cast<uint64_t>(count) * leastBytes <= left)
        return true;
    dbFatalfAux("\nSavegame corrupted:  %s counts %u, more than the %llu bytes left can hold!", what, count,
                static_cast<unsigned long long>(left));
    return false;
}

bool SaveGameData::stopped()
{
    if (refused())
        return true;
    const uint32_t now = dbFatalReportCount();
    if (now == m_fatalAtStart)
        return false;
    char text[kDebugTextMax + 1];
    if (!dbFatalReportText(m_fatalAtStart + 1, text, sizeof text))
        std::snprintf(text, sizeof text, "%u fatal reports", now - m_fatalAtStart);
    refuse(text);
    return true;
}

void SaveGameData::refuse(const char* reason)
{
    if (refused())
        return;
    std::string why = OneLine(reason);
    if (why.empty())
        why = "damaged data";
    m_refusal = (m_path.empty() ? std::string("(a save in memory)") : m_path) + ": load refused (" + Place() + "): " + why;
}

std::string SaveGameData::Place() const
{
    std::string place;
    const auto add = [&place](const std::string& part) {
        if (!place.empty())
            place += ", ";
        place += part;
    };
    if (!m_module.empty())
        add("module " + m_module);
    if (m_inIdMap)
        add("id map");
    if (m_inPostRestore)
        add("post-restore");
    if (m_objectId != 0)
        add("object " + std::to_string(m_objectId) + " " + m_objectToken);
    else if (!m_objectToken.empty())
        add("object " + m_objectToken);
    for (const ReadPlace& chunk : m_chunks) {
        add(std::string("chunk ") + chunk.chunk);
        if (chunk.member != nullptr)
            add(std::string("member ") + chunk.member);
    }
    return place.empty() ? "the file as a whole" : place;
}

bool SaveGameData::seekToToken(const char* name)
{
    char token[kTokenBuffer];
    while (m_stream->getNextToken(token, kTokenBuffer)) {
        if (std::strcmp(token, name) == 0)
            return true;
    }
    return false;
}

void SaveGameData::writeChunkName(const char* name)
{
    m_stream->writeSpace();
    m_stream->writeSpace();
    m_stream->writeToken(name);
    m_stream->writeNewLine();
}

void SaveGameData::writeChunkletKey(const char* name)
{
    m_stream->writeSpace();
    m_stream->writeSpace();
    m_stream->writeSpace();
    m_stream->writeToken(name);
}

bool SaveGameData::saveChunks(const char* chunkName, void* object, std::span<const SaveData> rows, SaveType type)
{
    // Names, blanks and line ends reach only a binary stream with tokens or a text one; a checksum
    // in binary (sync checking's, made often) takes the values alone.
    const bool layout = m_stream->writesTokens() || m_stream->writeMode() != SSWM_Binary;
    const uint32_t skipped = type == SaveType_Deterministic ? static_cast<uint32_t>(SDF_Determ) : 0u;
    const bool binary = m_stream->writeMode() != SSWM_HexText;
    if (layout)
        writeChunkName(chunkName);
    for (const SaveData& row : rows) {
        if ((row.flags & skipped) != skipped)
            continue;
        auto* address = (row.flags & SDF_Absolute) != 0 ? reinterpret_cast<uint8_t*>(row.offset)
                                                        : static_cast<uint8_t*>(object) + row.offset;
        if (row.type == SDT_End)
            break;
        if (row.type > SDT_Custom) {
            dbFatalfAux("\nUnknown type of data being saved: %x", row.type);
            return false;
        }
        if (layout)
            writeChunkletKey(row.name);
        // Two rows in three are plain values: their bytes as they lie, written here without the
        // walk through every kind of member.
        if (row.type == SDT_Plain && binary)
            m_stream->writeBinaryEntry(address, row.count * row.size);
        else if (!SaveMember(row, address, type))
            return false;
        if (layout)
            m_stream->writeNewLine();
    }
    if (layout)
        writeChunkName(chunkName);
    return true;
}

bool SaveGameData::readChunks(const char* chunkName, void* object, std::span<const SaveData> rows)
{
    m_chunks.push_back({chunkName, nullptr});
    const PopOnExit<std::vector<ReadPlace>> leave{m_chunks};
    if (!seekToToken(chunkName)) {
        dbFatalfAux("\nObject %s not found.", chunkName);
        stopped();
        return false;
    }
    char token[kTokenBuffer];
    const char* lastMember = "(none)";
    while (true) {
        m_chunks.back().member = nullptr;
        if (!m_stream->getNextToken(token, kTokenBuffer)) {
            dbFatalfAux("\nSavegame truncated: chunk %s ends after member %s%s%s", chunkName, lastMember,
                        m_path.empty() ? "" : " in ", m_path.c_str());
            stopped();
            return false;
        }
        m_chunks.back().member = token;
        if (stopped())
            return false;
        if (std::strcmp(token, chunkName) == 0)
            return true;
        const SaveData* row = nullptr;
        for (size_t i = 0; i < rows.size() && row == nullptr; ++i) {
            if (rows[i].type != SDT_End && std::strcmp(rows[i].name, token) == 0)
                row = &rows[i];
        }
        if (row == nullptr) {
            dbFatalfAux("\n\n*** SAVE GAME ***\nUnknown Key Found: %s\nProbable cause, legacy variable", token);
            dbTracefAux("Restoring chunk %s failed at member %s", chunkName, token);
            stopped();
            return false;
        }
        lastMember = row->name;
        m_chunks.back().member = row->name;
        if (row->type == SDT_Unsupported || row->type == SDT_End || row->type > SDT_Custom) {
            dbFatalfAux("\nUnknown type of data being restored: %x", row->type);
            stopped();
            return false;
        }
        auto* address = (row->flags & SDF_Absolute) != 0 ? reinterpret_cast<uint8_t*>(row->offset)
                                                         : static_cast<uint8_t*>(object) + row->offset;
        const bool read = ReadMember(*row, address);
        // The first report made in the member is the cause; a read past the end comes after it.
        const bool reported = stopped();
        if (!reported && m_stream->overran()) {
            dbFatalfAux("\nSavegame truncated: chunk %s, member %s%s%s", chunkName, row->name,
                        m_path.empty() ? "" : " in ", m_path.c_str());
            stopped();
            return false;
        }
        if (!read || reported) {
            dbTracefAux("Restoring chunk %s failed at member %s", chunkName, row->name);
            refuse("the member does not read back");
            return false;
        }
    }
}

bool SaveGameData::saveChunksOf(const Saveable& owner, const char* chunkName, void* object,
                                std::span<const SaveData> rows, SaveType type)
{
    if (type == SaveType_Deterministic && !owner.isDeterministic())
        return true;
    return saveChunks(chunkName, object, rows, type);
}

bool SaveGameData::readChunksOf(const Saveable& owner, const char* chunkName, void* object,
                                std::span<const SaveData> rows)
{
    if (isDeterministic() && !owner.isDeterministic())
        return true;
    return readChunks(chunkName, object, rows);
}

bool SaveGameData::SaveMember(const SaveData& row, uint8_t* address, SaveType type)
{
    SaveStream& s = *m_stream;
    switch (row.type) {
    case SDT_Plain:
        // Binary entries are the bytes as they lie, one after another: one write for them all.
        if (s.writeMode() != SSWM_HexText) {
            s.writeEntry(address, row.count * row.size);
            return true;
        }
        for (uint32_t i = 0; i < row.count; ++i)
            s.writeEntry(address + i * row.size, row.size);
        return true;
    case SDT_BinPtr: {
        const uint8_t* block = *reinterpret_cast<uint8_t* const*>(address);
        if (block != nullptr) {
            s.writeEntry(block, row.size);
        } else {
            std::vector<uint8_t> zeros(row.size, 0);
            s.writeEntry(zeros.data(), row.size);
        }
        return true;
    }
    case SDT_CharArray:
        for (uint32_t i = 0; i < row.count; ++i) {
            const char* text = reinterpret_cast<const char*>(address + i * row.size);
            std::string bounded(text, strnlen(text, row.size > 0 ? row.size - 1 : 0));
            s.Write(bounded.c_str());
        }
        return true;
    case SDT_String:
        for (uint32_t i = 0; i < row.count; ++i)
            s.Write(reinterpret_cast<const std::string*>(address)[i].c_str());
        return true;
    case SDT_WString:
        for (uint32_t i = 0; i < row.count; ++i)
            s.Write(reinterpret_cast<const std::wstring*>(address)[i].c_str());
        return true;
    case SDT_Saveable:
        for (uint32_t i = 0; i < row.count; ++i) {
            if (!row.ops->saveable(address + i * row.size)->save(this, type))
                return false;
        }
        return true;
    case SDT_SaveableLater:
        if (row.name[0] == '\0')
            return true;
        for (uint32_t i = 0; i < row.count; ++i) {
            if (!row.ops->saveable(address + i * row.size)->save(this, type))
                return false;
        }
        return true;
    case SDT_SelectionPtr:
        for (uint32_t i = 0; i < row.count; ++i) {
            Saveable* owned = row.ops->saveable(address + i * row.size);
            s.Write(static_cast<uint8_t>(owned != nullptr ? 1 : 0));
            if (owned != nullptr && !owned->save(this, type))
                return false;
        }
        return true;
    case SDT_VectorPtrs:
    case SDT_ListPtrs:
        return WritePtrContainer(row, address, true);
    case SDT_DequePtrs:
        return WritePtrContainer(row, address, false);
    case SDT_ObjPtr:
        for (uint32_t i = 0; i < row.count; ++i) {
            if (!writeSaveObjPtr(row.name, row.ops->getPtr(address + i * row.size)))
                return false;
        }
        return true;
    case SDT_SelectionList: {
        if (row.ops->writeSelection != nullptr) {
            row.ops->writeSelection(address, this, row.name);
            return true;
        }
        // The count of saveable objects, then what writeSaveObjPtr writes for each object in turn
        // (0 for none, which the count leaves out; nothing for an unsaveable one), gathered in one
        // walk of the selection.
        PtrWriter writer{this, row.name, true};
        m_selectionIds.clear();
        m_selectionCount = 0;
        row.ops->forEach(address, &writer, [](void* context, SaveObject* object) {
            auto* w = static_cast<PtrWriter*>(context);
            w->data->GatherSelectionId(w->rowName, object);
        });
        s.Write(m_selectionCount);
        WriteIds(s, m_selectionIds);
        return true;
    }
    case SDT_Nothing:
        return true;
    case SDT_RandomStream:
        for (uint32_t i = 0; i < row.count; ++i) {
            uint32_t words[8] = {};
            row.ops->getWords(address + i * row.size, 0, words);
            s.writeEntry(words, std::min<uint32_t>(4 * row.ops->words, sizeof words));
        }
        return true;
    case SDT_VectorVector3:
        WriteValues<std::vector<vector3>>(s, address);
        return true;
    case SDT_VectorFlightPath: {
        const uint32_t count = row.ops->size(address);
        s.Write(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t words[8] = {};
            row.ops->getWords(address, i, words);
            for (uint32_t w = 0; w < row.ops->words; ++w)
                s.Write(words[w]);
        }
        s.writeNewLine();
        return true;
    }
    case SDT_VectorMatrix3:
        WriteValues<std::vector<matrix3>>(s, address);
        return true;
    case SDT_ListStrings:
        WriteValues<std::list<std::string>>(s, address);
        return true;
    case SDT_VectorFloat:
        WriteValues<std::vector<float>>(s, address);
        return true;
    case SDT_ListVector3:
        WriteValues<std::list<vector3>>(s, address);
        return true;
    case SDT_EntID: {
        const uint32_t id = reinterpret_cast<const EntID*>(address)->getID();
        s.writeEntry(&id, 4);
        return true;
    }
    case SDT_Custom:
        return row.saveFunc(address, this, type);
    default:
        dbFatalfAux("\nUnknown type of data being saved: %x", row.type);
        return false;
    }
}

bool SaveGameData::WritePtrContainer(const SaveData& row, const void* container, bool newLine)
{
    if (row.ops->writeIds != nullptr) {
        row.ops->writeIds(container, this, row.name);
        if (newLine)
            m_stream->writeNewLine();
        return true;
    }
    m_stream->Write(row.ops->size(container));
    // The ids gathered in one walk of the container (in the selection's list, free here), then
    // written: in binary one write for them all.
    PtrWriter writer{this, row.name, false};
    m_selectionIds.clear();
    row.ops->forEach(container, &writer, [](void* context, SaveObject* object) {
        auto* w = static_cast<PtrWriter*>(context);
        uint32_t id = 0;
        if (object != nullptr) {
            id = w->data->idOf(object);
            if (id == 0)
                w->data->ReportUnregistered(w->rowName);
        }
        w->data->m_selectionIds.push_back(id);
    });
    WriteIds(*m_stream, m_selectionIds);
    if (newLine)
        m_stream->writeNewLine();
    return true;
}

bool SaveGameData::ReadPtrContainer(const SaveData& row, void* container)
{
    row.ops->clear(container);
    uint32_t count = 0;
    m_stream->Read(count);
    for (uint32_t i = 0; i < count && !m_stream->overran(); ++i) {
        uint32_t id = 0;
        m_stream->Read(id);
        SaveObject* object = nullptr;
        if (id != 0) {
            object = objectOf(id);
            if (object == nullptr) {
                dbFatalfAux("\nPointer not registered for saving: Chunkname %s", row.name);
                return false;
            }
        }
        if (!row.ops->append(container, object)) {
            dbFatalfAux("\nSaved object %u of row %s is of another class", id, row.name);
            return false;
        }
    }
    return true;
}

bool SaveGameData::ReadMember(const SaveData& row, uint8_t* address)
{
    SaveStream& s = *m_stream;
    switch (row.type) {
    case SDT_Plain:
        for (uint32_t i = 0; i < row.count; ++i)
            s.readEntry(address + i * row.size, row.size);
        return true;
    case SDT_BinPtr: {
        auto* block = new uint8_t[row.size]();
        s.readEntry(block, row.size);
        *reinterpret_cast<uint8_t**>(address) = block;
        return true;
    }
    case SDT_CharArray:
        for (uint32_t i = 0; i < row.count; ++i) {
            char buffer[SaveStream::kStringMax + 1];
            const bool ok = s.Read(buffer);
            if (row.size > 0) {
                char* member = reinterpret_cast<char*>(address + i * row.size);
                std::strncpy(member, buffer, row.size - 1);
                member[row.size - 1] = '\0';
            }
            if (!ok)
                return false;
        }
        return true;
    case SDT_String:
        for (uint32_t i = 0; i < row.count; ++i) {
            if (!s.Read(&reinterpret_cast<std::string*>(address)[i]))
                return false;
        }
        return true;
    case SDT_WString:
        for (uint32_t i = 0; i < row.count; ++i) {
            if (!s.Read(&reinterpret_cast<std::wstring*>(address)[i]))
                return false;
        }
        return true;
    case SDT_Saveable:
        for (uint32_t i = 0; i < row.count; ++i) {
            if (!row.ops->saveable(address + i * row.size)->restore(this))
                return false;
        }
        return true;
    case SDT_SaveableLater:
        for (uint32_t i = 0; i < row.count; ++i) {
            Saveable* element = row.ops->saveable(address + i * row.size);
            if (!element->restore(this))
                return false;
            m_saveables.push_back(element);
        }
        return true;
    case SDT_SelectionPtr:
        for (uint32_t i = 0; i < row.count; ++i) {
            uint8_t present = 0;
            s.Read(present);
            if (present == 1) {
                Saveable* made = row.ops->createOwned(address + i * row.size);
                if (!made->restore(this))
                    return false;
            }
        }
        return true;
    case SDT_VectorPtrs:
    case SDT_ListPtrs:
    case SDT_DequePtrs:
        return ReadPtrContainer(row, address);
    case SDT_ObjPtr:
        for (uint32_t i = 0; i < row.count; ++i) {
            SaveObject* object = nullptr;
            if (!readSaveObjPtr(row.name, object))
                return false;
            if (!row.ops->setPtr(address + i * row.size, object)) {
                dbFatalfAux("\nSaved object of row %s is of another class", row.name);
                return false;
            }
        }
        return true;
    case SDT_SelectionList: {
        uint32_t count = 0;
        s.Read(count);
        for (uint32_t i = 0; i < count && !s.overran(); ++i) {
            SaveObject* object = nullptr;
            if (!readSaveObjPtr(row.name, object))
                return false;
            if (object != nullptr && !row.ops->append(address, object)) {
                dbFatalfAux("\nSaved object of row %s is of another class", row.name);
                return false;
            }
        }
        return true;
    }
    case SDT_Nothing:
        return true;
    case SDT_RandomStream:
        for (uint32_t i = 0; i < row.count; ++i) {
            uint32_t words[8] = {};
            s.readEntry(words, 4 * row.ops->words);
            row.ops->setWords(address + i * row.size, words);
        }
        return true;
    case SDT_VectorVector3:
        return ReadValues<std::vector<vector3>>(s, address);
    case SDT_VectorFlightPath: {
        uint32_t count = 0;
        s.Read(count);
        for (uint32_t i = 0; i < count && !s.overran(); ++i) {
            uint32_t words[8] = {};
            for (uint32_t w = 0; w < row.ops->words; ++w)
                s.Read(words[w]);
            row.ops->appendWords(address, words);
        }
        return true;
    }
    case SDT_VectorMatrix3:
        return ReadValues<std::vector<matrix3>>(s, address);
    case SDT_ListStrings:
        reinterpret_cast<std::list<std::string>*>(address)->clear();
        return ReadValues<std::list<std::string>>(s, address);
    case SDT_VectorFloat:
        return ReadValues<std::vector<float>>(s, address);
    case SDT_ListVector3:
        return ReadValues<std::list<vector3>>(s, address);
    case SDT_EntID: {
        uint32_t id = 0;
        s.readEntry(&id, 4);
        reinterpret_cast<EntID*>(address)->SetLoadID(id);
        return true;
    }
    case SDT_Custom:
        return row.loadFunc(address, this);
    default:
        dbFatalfAux("\nUnknown type of data being restored: %x", row.type);
        return false;
    }
}

bool SaveGameData::LookupSaved(const SaveObject* object, uintptr_t& id) const
{
    if (object != nullptr && PlacesAnswer()) {
        id = IdByPlace(object);
        return id != 0;
    }
    if (m_mapPending) {
        m_mapPending = false;
        NumberInMap(m_idMap, m_numbered);
    }
    return m_idMap.lookup(reinterpret_cast<uintptr_t>(object), id);
}

uint32_t SaveGameData::IdOfInMap(const SaveObject* object) const
{
    uintptr_t id = 0;
    if (!LookupSaved(object, id))
        return 0;
    return static_cast<uint32_t>(id);
}

void SaveGameData::ReportUnregistered(const char* rowName) const
{
    dbFatalfAux("\nPointer not registered for saving: Chunkname %s", rowName);
}

void SaveGameData::WriteGatheredSelection()
{
    m_stream->Write(m_selectionCount);
    WriteIds(*m_stream, m_selectionIds);
}

SaveObject* SaveGameData::objectOf(uint32_t id) const
{
    uintptr_t value = 0;
    if (!m_idMap.lookup(id, value))
        return nullptr;
    return reinterpret_cast<SaveObject*>(value);
}

bool SaveGameData::SaveableNow(const SaveObject* object, bool numbered) const
{
    // An object numbered while the list is as it was numbered is linked; while no linked object is
    // unsaveable it is saveable, without a look at the object (most often far off in memory).
    if (numbered && SaveObject::linkedUnsaveable() == 0 && SaveObject::listChanges() == m_numberedAtChange)
        return true;
    return object->isSaveable();
}

bool SaveGameData::WriteSaveObjPtrSlow(const char* name, SaveObject* object)
{
    if (object == nullptr) {
        m_stream->Write(static_cast<uint32_t>(0));
        return true;
    }
    uintptr_t id = 0;
    const bool numbered = LookupSaved(object, id) && id != 0;
    if (!SaveableNow(object, numbered))
        return true;
    if (!numbered) {
        dbFatalfAux("\nCouldn't find %s's ptr in the object lookup table!", name);
        return false;
    }
    m_stream->Write(static_cast<uint32_t>(id));
    return true;
}

void SaveGameData::GatherSelectionId(const char* name, SaveObject* object)
{
    if (object == nullptr) {
        m_selectionIds.push_back(0);
        return;
    }
    uintptr_t id = 0;
    const bool numbered = LookupSaved(object, id) && id != 0;
    if (!SaveableNow(object, numbered))
        return;
    ++m_selectionCount;
    if (!numbered) {
        dbFatalfAux("\nCouldn't find %s's ptr in the object lookup table!", name);
        return;
    }
    m_selectionIds.push_back(static_cast<uint32_t>(id));
}

bool SaveGameData::readSaveObjPtr(const char* name, SaveObject*& object)
{
    uint32_t id = 0;
    m_stream->Read(id);
    if (id == 0) {
        object = nullptr;
        return true;
    }
    uintptr_t value = 0;
    if (!m_idMap.lookup(id, value)) {
        dbFatalfAux("\nCouldn't find %s's ptr in the object lookup table!", name);
        return false;
    }
    object = reinterpret_cast<SaveObject*>(value);
    return true;
}

bool SaveGameData::writeSaveable(const char* name, Saveable* object, SaveType type)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    return object->save(this, type);
}

bool SaveGameData::readSaveable(const char*, Saveable* object)
{
    const bool ok = object->restore(this);
    m_saveables.push_back(object);
    return ok;
}

void SaveGameData::saveablesPostRestore()
{
    // postRestore may restore further members that join the list; walk until it is empty.
    for (size_t i = 0; i < m_saveables.size(); ++i)
        m_saveables[i]->postRestore(this);
    m_saveables.clear();
}

bool writeFooterToDisk(ByteStream* stream, const wchar_t* title)
{
    if (stream == nullptr)
        return false;
    uint8_t footer[kSaveFooterSize] = {};
    std::memcpy(footer, kFooterTag, 5);
    PutU32(footer + 8, QV2_NETWORK_VERSION);
    uint16_t units[kSaveTitleMax];
    TitleToUnits(title, units);
    for (uint32_t i = 0; i < kSaveTitleMax; ++i) {
        footer[12 + 2 * i] = static_cast<uint8_t>(units[i]);
        footer[13 + 2 * i] = static_cast<uint8_t>(units[i] >> 8);
    }
    stream->SetPos(stream->GetLen());
    const bool ok = stream->Write(footer, kSaveFooterSize) == kSaveFooterSize;
    stream->Flush();
    return ok;
}

bool SaveGameData::writeToDisk(const char* path, bool textFile, const wchar_t* title, bool pathIsOnDisk)
{
    // A file that could not be written is a failed save, title or not.
    if (title == nullptr)
        return m_stream->writeToDisk(path, textFile, pathIsOnDisk);
    // With a title the file is made whole, footer and all, beside its place and then moved there,
    // so that a save failing at any step leaves the file that was there before.
    char diskPath[kStreamNameMax + 1];
    std::snprintf(diskPath, sizeof diskPath, "%s", path);
    if (!pathIsOnDisk && !FilePath::ConvertFromAlias(diskPath, SM_Write, false))
        return false;
    const std::string part = std::string(diskPath) + ".titled";
    bool ok = m_stream->writeToDisk(part.c_str(), textFile, true);
    if (ok) {
        std::unique_ptr<DiskFileStream> file(FilePathHDRaw::UnaliasedFileOpen(part.c_str(), SM_ReadWrite));
        ok = writeFooterToDisk(file.get(), title);
    }
    if (!ok || VRK::FsApi::rename(part.c_str(), diskPath) != 0) {
        VRK::FsApi::unlink(part.c_str());
        return false;
    }
    return true;
}

bool SaveGameData::getReadableName(const char* diskPath, wchar_t* title)
{
    std::unique_ptr<DiskFileStream> file(FilePathHDRaw::UnaliasedFileOpen(diskPath, SM_Read));
    return ReadFooter(file.get(), title);
}

bool SaveGameData::getFileFromReadableName(const char* folder, const char* extension, const wchar_t* title, char* fileName)
{
    const std::string pattern = std::string(folder) + "*." + extension;
    char name[kStreamNameMax + 1];
    FilePath::FindState state;
    for (bool found = FilePath::FindFirst(pattern.c_str(), name, &state); found;
         found = FilePath::FindNext(name, &state)) {
        const std::string path = std::string(folder) + name;
        std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path.c_str(), SM_Read));
        wchar_t saved[kSaveTitleMax + 1];
        if (!ReadFooter(stream.get(), saved) || std::wcscmp(saved, title) != 0)
            continue;
        const char* base = name;
        for (const char* c = name; *c != '\0'; ++c) {
            if (*c == '/' || *c == '\\' || *c == ':')
                base = c + 1;
        }
        std::strcpy(fileName, base);
        return true;
    }
    return false;
}
