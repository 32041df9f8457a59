/*
 * Writes and reads a save container over one SaveStream. A save runs beginSaving(), createIDMap(),
 * saveObjectDatabase() and endSaving(): objects are numbered from 1, pointers are stored as those
 * numbers, and the finished header replaces a zeroed one at the end. A load reads the header in
 * the constructor; restoreIDMap() then builds the objects and loadObjectDatabase() fills them, so
 * a pointer may name an object whose members come later. Members travel through tables of rows, in
 * saveChunks() and readChunks(). Fatal reports made during a load become one lasting refusal,
 * which stopped() tests between steps.
 */
#include "Source/Engine/SaveGameData.h"

#include <cstdio>
#include <cstring>
#include <list>

#include <zlib.h>

#include "Source/Engine/Ent.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Members waiting for their post-restore, shared by all containers. readSaveable() and the
// SDT_SaveableLater rows add to it, and saveablesPostRestore() drains it; the pointers are not
// owned and must stay valid until then.
std::vector<Saveable*> SaveGameData::m_saveables;

namespace {

// Whether an object goes into a deterministic save: those that say so, less the objects of the
// display-only kinds (waypoints, pebbles, clouds), whose classes answer as every object does but
// which the universe's lists leave out of such a save: a load would build them with nothing to
// own them.
bool InDeterministicSave(const SaveObject* object)
{
    if (!object->isDeterministic())
        return false;
    // An object that is no Ent has no entity type to test, so its own answer decides.
    const auto* ent = dynamic_cast<const Ent*>(object);
    return ent == nullptr || isDeterministicEntType(ent->getEntType());
}

const char kHeaderToken[] = "[HEADER_Token]";
// This token opens both the id map and the object database. Searches only run forward, so the two
// sections can be told apart by their order alone.
const char kObjectsToken[] = "[Objects]";
const char kObjectsEndToken[] = "[/Objects]";
const char kSaveObjToken[] = "[saveobj]";
const char kSaveObjEndToken[] = "[/saveobj]";
// The shortest [saveobj] line: its token with the colon and a 4-byte number.
constexpr uint32_t kLeastSaveObjLine = 14;

// The container reading now (loads run one at a time on the game thread), which keeps the text of
// the first fatal report made while it reads.
SaveGameData* gReading = nullptr;
// Points into the reading container's m_firstReport, so the destructor has to clear it before that
// container goes.
std::string* gReadingReport = nullptr;
// The reports the start-up walk had excused when the reading container opened: those excused
// while it reads (a computer player whose script fails, kept off) do not damage the load.
uint32_t gExcusedAtStart = 0;

// The fatal reports made since `fatalAtStart` that were not excused while `data` read.
uint32_t Unexcused(const SaveGameData* data, uint32_t fatalAtStart);

// The physics engine's bodies made without the save link join the list before a save numbers it.
void PhysicsAddMissingSaveObjects() { PhysicsEngine::AddMissingSaveObjects(); }

// The universe's objects made without the save link join the list before a save numbers it.
void UniverseAddMissingSaveObjects()
{
    if (universe != nullptr)
        universe->AddMissingSaveObjects();
}

// Lowest byte first whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
void PutWord(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of 0x80 or
// more would be shifted into the sign bit.
uint32_t GetWord(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

// A report as one line: its line ends and runs of blanks made single spaces.
std::string Flattened(const char* text)
{
    std::string line;
    bool gap = false;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c == '\n' || *c == '\r' || *c == '\t' || *c == ' ') {
            // A gap is only remembered here and written before the next visible character, so
            // blanks at either end leave no trace: "\nSavegame corrupted:  Couldn't" becomes
            // "Savegame corrupted: Couldn't".
            gap = !line.empty();
            continue;
        }
        if (gap)
            line += ' ';
        gap = false;
        line += *c;
    }
    return line;
}

// The values of kinds 17 to 22: a count, each value's words, a line end.
void PutValue(SaveStream& s, const vector3& v) { s.Write(v); }
void PutValue(SaveStream& s, float v) { s.Write(v); }
void PutValue(SaveStream& s, const matrix3& m)
{
    for (float f : m.m)
        s.Write(f);
}
void PutValue(SaveStream& s, const std::string& text) { s.Write(text.c_str()); }
bool TakeValue(SaveStream& s, vector3& v) { return s.Read(v); }
bool TakeValue(SaveStream& s, float& v) { return s.Read(v); }
bool TakeValue(SaveStream& s, matrix3& m)
{
    bool ok = true;
    // The read stands before ok in the test, so one failed element does not keep the remaining
    // ones from being read.
    for (float& f : m.m)
        ok = s.Read(f) && ok;
    return ok;
}
bool TakeValue(SaveStream& s, std::string& text) { return s.Read(&text); }

// C has to be the member's exact container type, because the address is reinterpreted without a
// check. TakeValues() must be used with the same C in the matching case of ReadMember().
template <class C>
void PutValues(SaveStream& s, const uint8_t* address)
{
    const C& values = *reinterpret_cast<const C*>(address);
    s.Write(static_cast<uint32_t>(values.size()));
    for (const auto& value : values)
        PutValue(s, value);
    s.writeNewLine();
}

// Appended to what the member holds; the read stops where the stream ends.
template <class C>
bool TakeValues(SaveStream& s, uint8_t* address)
{
    C& values = *reinterpret_cast<C*>(address);
    uint32_t count = 0;
    s.Read(count);
    // No room is reserved from count, so a damaged count of billions ends where the stream does
    // and not in one huge allocation.
    for (uint32_t i = 0; i < count && !s.overran(); ++i) {
        typename C::value_type value{};
        if (!TakeValue(s, value))
            return false;
        values.push_back(value);
    }
    return true;
}

uint8_t* MemberAt(const SaveData& row, void* object)
{
    // A static's row binds its address itself; every other row is an offset into the object.
    if ((row.flags & SDF_Absolute) != 0)
        return reinterpret_cast<uint8_t*>(row.offset);
    return static_cast<uint8_t*>(object) + row.offset;
}

// Context handed to forEach as a void pointer, since the callbacks capture nothing. The ids vector
// is a local of the caller and lives only for that call.
struct RefGather {
    SaveGameData* data;
    const char* rowName;
    std::vector<uint32_t>* ids;
};

// If 5 reports have been made in all, 2 of them before opening, and 1 was excused since, then 3 -
// 1 = 2 count against the load. The comparison keeps the unsigned difference from wrapping when
// more were excused than made. Only the container registered in gReading has its excused reports
// deducted.
uint32_t Unexcused(const SaveGameData* data, uint32_t fatalAtStart)
{
    const uint32_t made = dbFatalReportCount() - fatalAtStart;
    const uint32_t excused = data == gReading ? initExcusedFatalReports() - gExcusedAtStart : 0;
    return made > excused ? made - excused : 0;
}

}  // namespace

// Fixed layout: completion at byte 0, save type at 4, checksum at 8. fromBytes() has to mirror it.
void SaveGameDataInfo::toBytes(uint8_t* out) const
{
    PutWord(out, completion);
    PutWord(out + 4, static_cast<uint32_t>(saveType));
    PutWord(out + 8, crc);
}

void SaveGameDataInfo::fromBytes(const uint8_t* in)
{
    completion = GetWord(in);
    saveType = static_cast<int32_t>(GetWord(in + 4));
    crc = GetWord(in + 8);
}

void SaveGameData::CatchReport(const char** pieces, uint32_t count, uint32_t)
{
    // Only the first fatal report is kept, as its leading piece; later ones are ignored until
    // stopped() finds the kept one excused and clears it.
    if (gReadingReport != nullptr && gReadingReport->empty() && dbIsFatalReport(pieces, count) && pieces[0] != nullptr)
        *gReadingReport = pieces[0];
}

// Opening for reading also reads the header, and a failure there is kept as a refusal instead of
// being thrown, so the caller has to ask for it. Reports made before opening are counted in
// m_fatalAtStart and do not touch this load. Opening for writing leaves the header to
// beginSaving().
SaveGameData::SaveGameData(const char* path, StreamMode mode, SaveStreamType type, SaveStreamWriteMode writeMode)
    : m_path(path != nullptr ? path : ""), m_reading(mode == SM_Read),
      m_stream(std::make_unique<SaveStream>(path, mode, type, writeMode)), m_fatalAtStart(dbFatalReportCount())
{
    m_objectOf.reserve(100);
    if (!m_reading)
        return;
    // Registered before the header is read, so that a report about the header is caught too. A
    // second container opened for reading meanwhile leaves the first one registered.
    if (gReading == nullptr) {
        gReading = this;
        gReadingReport = &m_firstReport;
        gExcusedAtStart = initExcusedFatalReports();
        dbOutputHandlerAdd(&SaveGameData::CatchReport);
    }
    m_section = "header";
    // stopped() is called for its effect: it turns the report into a refusal while m_section still
    // says "header".
    if (!readHeaderInfo())
        stopped();
    m_section.clear();
}

SaveGameData::~SaveGameData()
{
    if (gReading == this) {
        dbOutputHandlerRmv(&SaveGameData::CatchReport);
        gReading = nullptr;
        gReadingReport = nullptr;
    }
    // The post-restores still pending when a load's container goes are of members inside that
    // load's objects: a load that stopped leaves them to go with it, and a game's modules restored
    // after the object walk (the mission script's) are shut down before any later load. Left in
    // the list, the next load's walk would run them on objects already deleted.
    if (m_reading)
        m_saveables.clear();
}

// Called twice for each save, with zeros and then with the real values. Both times it writes the
// same number of bytes, so the second header fits exactly over the first.
void SaveGameData::writeHeaderInfo(const SaveGameDataInfo* info)
{
    uint8_t bytes[SaveGameDataInfo::kSize];
    info->toBytes(bytes);
    m_stream->writeToken(kHeaderToken);
    m_stream->writeSpace();
    m_stream->writeEntry(bytes, SaveGameDataInfo::kSize);
    m_stream->writeNewLine();
}

bool SaveGameData::readHeaderInfo()
{
    if (!seekToToken(kHeaderToken)) {
        dbFatalfAux("\nSavegame corrupted:  Couldn't find the header!");
        return false;
    }
    // Noted right after the token and before the entry is read: CrcMatches() needs the place where
    // the entry begins.
    m_headerAt = m_stream->getCursorPos();
    uint8_t bytes[SaveGameDataInfo::kSize] = {};
    m_stream->readEntry(bytes, SaveGameDataInfo::kSize);
    m_info.fromBytes(bytes);
    return true;
}

void SaveGameData::beginSaving(SaveType type)
{
    // The type is kept in m_info for endSaving(), while the stream gets zeros for now. A save
    // broken off midway therefore still shows completion 0.
    m_info = SaveGameDataInfo{};
    m_info.saveType = type;
    const SaveGameDataInfo zeros{};
    writeHeaderInfo(&zeros);
}

void SaveGameData::endSaving()
{
    // The checksum has to be taken before the header is rewritten, since it covers the zeroed one.
    // Rewriting at position 0 also requires that the header was the first thing written.
    m_info.crc = m_stream->getCRC();
    m_info.completion = 1;
    const uint32_t end = m_stream->getCursorPos();
    m_stream->setCursorPos(0);
    writeHeaderInfo(&m_info);
    // Back to the end, so that anything written afterwards does not land on the objects that
    // follow the header.
    m_stream->setCursorPos(end);
}

// Searches forward from the cursor and uses up what it passes, so sections and chunks must be
// sought in the order they were written. On success the cursor stands right behind the token.
bool SaveGameData::seekToToken(const char* token)
{
    char found[kTokenBuffer];
    while (m_stream->getNextToken(found, kTokenBuffer)) {
        // A report met on the way (an empty token) ends the search with the read.
        if (Unexcused(this, m_fatalAtStart) != 0)
            return false;
        if (std::strcmp(found, token) == 0)
            return true;
    }
    return false;
}

bool SaveGameData::createIDMap(SaveType type)
{
    // Both calls come before the numbering: an object linked later would have no number, and
    // pointers to it could not be written.
    PhysicsAddMissingSaveObjects();
    UniverseAddMissingSaveObjects();
    m_numberOf.clear();
    m_numbered.clear();
    for (SaveObject* object : SaveObject::s_list) {
        if (type == SaveType_Deterministic && !InDeterministicSave(object))
            continue;
        // The number is the position plus one, so the third object gets 3. Zero stays free to mean
        // a null pointer.
        m_numbered.push_back(object);
        // An object listed twice keeps its later number.
        m_numberOf[object] = static_cast<uint32_t>(m_numbered.size());
    }
    m_stream->writeToken(kObjectsToken);
    m_stream->writeSpace();
    m_stream->Write(static_cast<uint32_t>(m_numbered.size()));
    m_stream->writeNewLine();
    for (size_t i = 0; i < m_numbered.size(); ++i) {
        m_stream->writeSpace();
        m_stream->writeSpace();
        m_stream->writeToken(kSaveObjToken);
        m_stream->writeSpace();
        m_stream->Write(static_cast<uint32_t>(i + 1));
        m_stream->writeSpace();
        m_stream->writeToken(m_numbered[i]->saveToken());
        m_stream->writeNewLine();
    }
    m_stream->writeToken(kObjectsEndToken);
    m_stream->writeNewLine();
    return true;
}

// token must have room for kTokenBuffer characters. Both results are cleared first, so a failed
// search leaves id 0 and an empty name.
bool SaveGameData::SeekSaveObject(uint32_t& id, char* token)
{
    token[0] = '\0';
    id = 0;
    if (!seekToToken(kSaveObjToken))
        return false;
    m_stream->Read(id);
    m_stream->getNextToken(token, kTokenBuffer);
    return !m_stream->overran();
}

// The section name is set before anything is read, so that a refusal on the way in already names
// it. count is 0 if the section is not found.
bool SaveGameData::EnterObjects(const char* section, uint32_t& count)
{
    m_section = section;
    count = 0;
    if (stopped())
        return false;
    if (!seekToToken(kObjectsToken)) {
        dbFatalfAux("\nSavegame corrupted:  Couldn't find object database!");
        stopped();
        return false;
    }
    m_stream->Read(count);
    return !stopped();
}

bool SaveGameData::restoreIDMap()
{
    uint32_t count = 0;
    if (!EnterObjects("id map", count))
        return false;
    // The count sizes the map: one the rest of the file cannot hold is damage, not an allocation.
    if (!countFits("the id map", count, kLeastSaveObjLine)) {
        stopped();
        return false;
    }
    m_objectOf.clear();
    m_objectOf.reserve(count);
    // Taken before the first object is built: loadObjectDatabase() uses it to leave objects that
    // already existed out of the post-restore walk.
    m_listedBeforeLoad = std::unordered_set<const SaveObject*>(SaveObject::s_list.begin(), SaveObject::s_list.end());
    GameIO::beginLoad();
    for (uint32_t i = 0; i < count; ++i) {
        char token[kTokenBuffer];
        uint32_t id = 0;
        if (!SeekSaveObject(id, token)) {
            dbFatalfAux("\nSavegame corrupted:  Couldn't find object database!");
            stopped();
            return false;
        }
        // Set before the constructor runs, so that a report made in there names the object being
        // built.
        m_objectNumber = id;
        m_objectToken = token;
        // Only built here; its members follow in loadObjectDatabase(), when each number already
        // has its object. A null result is stored as well, and that object's record is then passed
        // over.
        SaveObject* object = SaveGameObjectRegistry::construct(token, this);
        GameIO::builtForRead(object);
        if (stopped())
            return false;
        // Number 0 is refused because pointer members use it for null.
        if (id == 0 || m_objectOf.count(id) != 0) {
            // A number met twice would leave its first object built and never read.
            dbFatalfAux("\nSavegame corrupted:  object %u is numbered twice!", id);
            stopped();
            return false;
        }
        m_objectOf[id] = object;
    }
    m_objectNumber = 0;
    m_objectToken.clear();
    if (!seekToToken(kObjectsEndToken)) {
        dbFatalfAux("\nSavegame corrupted:  Couldn't find object database!");
        stopped();
        return false;
    }
    return !stopped();
}

// Needs createIDMap() to have run with the same save type, since the numbers written here and
// inside the members come from it. A failure is remembered while the walk goes on to the next
// object.
bool SaveGameData::saveObjectDatabase(SaveType type)
{
    m_stream->writeToken(kObjectsToken);
    m_stream->writeSpace();
    m_stream->Write(static_cast<uint32_t>(m_numberOf.size()));
    m_stream->writeNewLine();
    bool ok = true;
    for (SaveObject* object : SaveObject::s_list) {
        if (type == SaveType_Deterministic && !InDeterministicSave(object))
            continue;
        const auto found = m_numberOf.find(object);
        if (found == m_numberOf.end()) {
            // Linked after the id map was written: no load could place it.
            dbFatalfAux("\nCouldn't find %s's ptr in the object lookup table!", object->saveToken());
            ok = false;
            continue;
        }
        m_stream->writeToken(kSaveObjToken);
        m_stream->writeSpace();
        m_stream->Write(found->second);
        m_stream->writeSpace();
        m_stream->writeToken(object->saveToken());
        m_stream->writeNewLine();
        // save() stands before ok, so an earlier failure does not stop this object from being
        // written.
        ok = object->save(this, type) && ok;
        // loadObjectDatabase() does not look for this token: it seeks the next opening one and so
        // skips whatever a record still holds.
        m_stream->writeToken(kSaveObjEndToken);
        m_stream->writeNewLine();
    }
    m_stream->writeToken(kObjectsEndToken);
    m_stream->writeNewLine();
    return ok;
}

// Fills the objects that restoreIDMap() built, then runs the post-restores in two rounds: first
// the newly linked objects, then the members queued in m_saveables. Any refusal ends it at once
// with false.
bool SaveGameData::loadObjectDatabase()
{
    uint32_t count = 0;
    if (!EnterObjects("object database", count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        char token[kTokenBuffer];
        uint32_t id = 0;
        const bool found = SeekSaveObject(id, token);
        m_objectNumber = id;
        m_objectToken = token;
        // A failed search and a number missing from the id map both end up as "not found" and stop
        // the load.
        const auto at = found ? m_objectOf.find(id) : m_objectOf.end();
        if (at == m_objectOf.end()) {
            dbFatalfAux("\nError in savegame...index not congruent with object database!");
            stopped();
            return false;
        }
        if (at->second == nullptr)
            continue;
        const bool read = at->second->restore(this);
        // Asked before the result of restore(): a fatal report gives a more exact reason than the
        // general one below.
        if (stopped())
            return false;
        if (!read) {
            refuse("the object does not read back");
            return false;
        }
    }
    m_objectNumber = 0;
    m_objectToken.clear();
    m_section = "post-restore";
    // A copy: a post-restore may link or unlink objects.
    const std::vector<SaveObject*> objects(SaveObject::s_list.begin(), SaveObject::s_list.end());
    for (SaveObject* object : objects) {
        // Objects that were linked before the load have been through their own restore or
        // construction and must not run it again here.
        if (m_listedBeforeLoad.count(object) != 0)
            continue;
        m_objectToken = object->saveToken();
        object->postRestore();
        if (stopped())
            return false;
    }
    m_objectToken.clear();
    saveablesPostRestore();
    if (stopped())
        return false;
    // Read whole: from here on the objects belong to whatever holds them, not to the load.
    for (const auto& entry : m_objectOf)
        GameIO::readingNow(entry.second);
    m_section.clear();
    return true;
}

void SaveGameData::saveablesPostRestore()
{
    // Newest first; a post-restore that restores further members adds them, and they run too.
    while (!m_saveables.empty()) {
        Saveable* saveable = m_saveables.back();
        // Taken off the list before the call, because the post-restore may add to the same vector
        // and move its elements.
        m_saveables.pop_back();
        saveable->postRestore();
        if (m_reading && Unexcused(this, m_fatalAtStart) != 0) {
            // Once the load is damaged the remaining members are dropped unrun; the caller finds
            // the refusal through stopped().
            m_saveables.clear();
            return;
        }
    }
}

// The chunk's name is written at both ends, and each value follows its row's name. readChunks()
// tests for the chunk's name before the rows, so a row must not bear the name of its own chunk.
bool SaveGameData::saveChunks(const char* chunkName, void* object, std::span<const SaveData> rows, SaveType type)
{
    m_stream->writeSpace();
    m_stream->writeSpace();
    m_stream->writeToken(chunkName);
    m_stream->writeNewLine();
    for (const SaveData& row : rows) {
        if (row.type == SDT_End)
            break;
        // A skipped row leaves neither name nor value. The reader matches by name, so such a
        // member simply keeps what it had.
        if (type == SaveType_Deterministic && (row.flags & SDF_Determ) == 0)
            continue;
        if (row.type > SDT_Custom || row.type == SDT_Unsupported) {
            dbFatalfAux("\nUnknown type of data being saved: %x", row.type);
            return false;
        }
        m_stream->writeSpace();
        m_stream->writeSpace();
        m_stream->writeSpace();
        m_stream->writeToken(row.name);
        if (!WriteMember(row, MemberAt(row, object), type))
            return false;
        m_stream->writeNewLine();
    }
    m_stream->writeSpace();
    m_stream->writeSpace();
    m_stream->writeToken(chunkName);
    m_stream->writeNewLine();
    return true;
}

bool SaveGameData::readChunks(const char* chunkName, void* object, std::span<const SaveData> rows)
{
    m_chunks.emplace_back(chunkName, nullptr);
    // Removes the trail entry on each way out of the function. A refusal has to be made before
    // that, or Place() could no longer name the chunk.
    struct Leave {
        std::vector<std::pair<const char*, const char*>>& chunks;
        ~Leave() { chunks.pop_back(); }
    } leave{m_chunks};
    if (!seekToToken(chunkName)) {
        dbFatalfAux("\nObject %s not found.", chunkName);
        stopped();
        return false;
    }
    char token[kTokenBuffer];
    while (true) {
        // Between two members none is being read, so a refusal here names the chunk alone.
        m_chunks.back().second = nullptr;
        if (!m_stream->getNextToken(token, kTokenBuffer)) {
            dbFatalfAux("\nSavegame truncated: chunk %s has no end", chunkName);
            stopped();
            return false;
        }
        if (stopped())
            return false;
        if (std::strcmp(token, chunkName) == 0)
            return true;
        const SaveData* row = nullptr;
        // Rows are found by name and not by position: their order may differ from the saved one,
        // and a row absent from the chunk is left untouched.
        for (const SaveData& candidate : rows) {
            if (std::strcmp(candidate.name, token) == 0) {
                row = &candidate;
                break;
            }
        }
        // A key this table lacks is passed over: what follows it is scanned as token text.
        if (row == nullptr)
            continue;
        m_chunks.back().second = row->name;
        if (row->type == SDT_Unsupported || row->type == SDT_End || row->type > SDT_Custom) {
            dbFatalfAux("\nUnknown type of data being restored: %x", row->type);
            stopped();
            return false;
        }
        // May come back into readChunks() for a nested member, which adds its own entry to
        // m_chunks above this one.
        const bool read = ReadMember(*row, MemberAt(*row, object));
        if (stopped())
            return false;
        if (m_stream->overran()) {
            dbFatalfAux("\nSavegame truncated: chunk %s, member %s", chunkName, row->name);
            stopped();
            return false;
        }
        if (!read) {
            refuse("the member does not read back");
            return false;
        }
    }
}

bool SaveGameData::saveChunksOf(const Saveable& owner, const char* chunkName, void* object,
                                std::span<const SaveData> rows, SaveType type)
{
    // Nothing at all is written here, not even the chunk's name. readChunksOf() makes the same
    // test; if the two disagreed, it would search for a chunk that is not there and run through
    // the rest of the stream.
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

uint32_t SaveGameData::idOf(const SaveObject* object) const
{
    const auto found = m_numberOf.find(object);
    return found != m_numberOf.end() ? found->second : 0;
}

// Null means either an unknown number or one whose object could not be built.
SaveObject* SaveGameData::objectOf(uint32_t id) const
{
    const auto found = m_objectOf.find(id);
    return found != m_objectOf.end() ? found->second : nullptr;
}

bool SaveGameData::writeSaveObjPtr(const char* key, SaveObject* object)
{
    if (object == nullptr) {
        m_stream->Write(static_cast<uint32_t>(0));
        return true;
    }
    if (!object->isSaveable()) {
        // Writing nothing here would leave the rest of the file unreadable: 0, and the report.
        dbFatalfAux("\nPointer not registered for saving: Chunkname %s", key);
        m_stream->Write(static_cast<uint32_t>(0));
        return true;
    }
    // Reached by a saveable object without a number, for instance one that createIDMap() left out
    // of a deterministic save. Unlike the case above it fails the save and writes nothing.
    const uint32_t id = idOf(object);
    if (id == 0) {
        dbFatalfAux("\nCouldn't find %s's ptr in the object lookup table!", key);
        return false;
    }
    m_stream->Write(id);
    return true;
}

bool SaveGameData::readSaveObjPtr(const char* key, SaveObject*& object)
{
    uint32_t id = 0;
    m_stream->Read(id);
    object = nullptr;
    if (id == 0)
        return true;
    // The member is already null at this point, so an unknown number never leaves an old pointer
    // behind.
    const auto found = m_objectOf.find(id);
    if (found == m_objectOf.end()) {
        dbFatalfAux("\nCouldn't find %s's ptr in the object lookup table!", key);
        return false;
    }
    object = found->second;
    return true;
}

bool SaveGameData::writeSaveable(const char* key, Saveable* object, SaveType type)
{
    if (key == nullptr || key[0] == '\0' || object == nullptr)
        return false;
    return object->save(this, type);
}

bool SaveGameData::readSaveable(const char*, Saveable* object)
{
    const bool read = object->restore(this);
    // Queued even when restore() failed. The object must outlive the queue's walk, or the
    // destructor of the reading container that clears it.
    m_saveables.push_back(object);
    return read;
}

bool SaveGameData::readBinPtr(const char*, void** block, uint32_t size)
{
    // The block starts out zeroed, so a short read leaves zeros and not stray memory. It comes
    // from new[] and passes to the member, whose owner has to release it with delete[].
    auto* made = new uint8_t[size]();
    m_stream->readEntry(made, size);
    *block = made;
    return true;
}

// An unnumbered object is reported but still yields 0, so the list being written keeps its length
// and the file can still be parsed.
uint32_t SaveGameData::NumberOrReport(const char* rowName, const SaveObject* object)
{
    const uint32_t id = idOf(object);
    if (id == 0)
        dbFatalfAux("\nPointer not registered for saving: Chunkname %s", rowName);
    return id;
}

void SaveGameData::writeContainerId(const char* rowName, const SaveObject* object)
{
    m_stream->Write(object != nullptr ? NumberOrReport(rowName, object) : 0u);
}

void SaveGameData::WriteIdList(const std::vector<uint32_t>& ids)
{
    m_stream->Write(static_cast<uint32_t>(ids.size()));
    for (uint32_t id : ids)
        m_stream->Write(id);
}

// Containers that bring their own writeIds write themselves; for the others the numbers are
// gathered first, because the count has to precede them. Null entries are written as 0 and keep
// their places.
bool SaveGameData::WriteRefs(const SaveData& row, const void* container, bool lineEnd)
{
    if (row.ops->writeIds != nullptr) {
        row.ops->writeIds(container, this, row.name);
    } else {
        std::vector<uint32_t> ids;
        RefGather gather{this, row.name, &ids};
        row.ops->forEach(container, &gather, [](void* context, SaveObject* object) {
            auto* g = static_cast<RefGather*>(context);
            g->ids->push_back(object != nullptr ? g->data->NumberOrReport(g->rowName, object) : 0u);
        });
        WriteIdList(ids);
    }
    if (lineEnd)
        m_stream->writeNewLine();
    return true;
}

bool SaveGameData::ReadRefs(const SaveData& row, void* container)
{
    // The saved list replaces the present content. A 0 is appended as null, so positions survive;
    // an object that append refuses is of a class the container does not hold.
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

// Each case has to write exactly what the same case of ReadMember() reads, in size, count and
// order. Values carry no description of their own, so a difference would shift the rest of the
// chunk.
bool SaveGameData::WriteMember(const SaveData& row, uint8_t* address, SaveType type)
{
    SaveStream& s = *m_stream;
    switch (row.type) {
    case SDT_Plain:
        // Each array element is an entry of its own: a row of count 3 and size 4 makes three
        // entries of 4 bytes and not one of 12.
        for (uint32_t i = 0; i < row.count; ++i)
            s.writeEntry(address + i * row.size, row.size);
        return true;
    case SDT_BinPtr: {
        const uint8_t* block = *reinterpret_cast<uint8_t* const*>(address);
        // A null block is written as zeros of the full size, and therefore comes back as an
        // allocated, zeroed block and not as null.
        const std::vector<uint8_t> zeros(block == nullptr ? row.size : 0, 0);
        s.writeEntry(block != nullptr ? block : zeros.data(), row.size);
        return true;
    }
    case SDT_CharArray:
        for (uint32_t i = 0; i < row.count; ++i) {
            // Bounded by the array: one without a terminator is not read past its end.
            const char* text = reinterpret_cast<const char*>(address + i * row.size);
            s.Write(std::string(text, strnlen(text, row.size > 0 ? row.size - 1 : 0)).c_str());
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
    case SDT_SaveableLater:
        for (uint32_t i = 0; i < row.count; ++i) {
            if (!row.ops->saveable(address + i * row.size)->save(this, type))
                return false;
        }
        return true;
    case SDT_SelectionPtr:
        for (uint32_t i = 0; i < row.count; ++i) {
            Saveable* owned = row.ops->saveable(address + i * row.size);
            // One byte tells whether an object follows. The reader creates the object only for a
            // 1.
            s.Write(static_cast<uint8_t>(owned != nullptr ? 1 : 0));
            if (owned != nullptr && !owned->save(this, type))
                return false;
        }
        return true;
    case SDT_VectorPtrs:
    case SDT_ListPtrs:
        return WriteRefs(row, address, true);
    case SDT_DequePtrs:
        return WriteRefs(row, address, false);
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
        std::vector<uint32_t> ids;
        RefGather gather{this, row.name, &ids};
        row.ops->forEach(address, &gather, [](void* context, SaveObject* object) {
            auto* g = static_cast<RefGather*>(context);
            // Null and unsaveable entries are left out, so the saved list can be shorter than the
            // one in memory. WriteRefs() in contrast keeps an entry for each of them.
            if (object != nullptr && object->isSaveable())
                g->ids->push_back(g->data->NumberOrReport(g->rowName, object));
        });
        WriteIdList(ids);
        return true;
    }
    case SDT_Nothing:
        return true;
    case SDT_RandomStream:
        for (uint32_t i = 0; i < row.count; ++i) {
            uint32_t words[5] = {};
            row.ops->getWords(address + i * row.size, 0, words);
            s.writeEntry(words, sizeof words);
        }
        return true;
    case SDT_VectorVector3:
        PutValues<std::vector<vector3>>(s, address);
        return true;
    case SDT_VectorFlightPath: {
        const uint32_t count = row.ops->size(address);
        s.Write(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t words[4] = {};
            row.ops->getWords(address, i, words);
            for (uint32_t word : words)
                s.Write(word);
        }
        s.writeNewLine();
        return true;
    }
    case SDT_VectorMatrix3:
        PutValues<std::vector<matrix3>>(s, address);
        return true;
    case SDT_ListStrings:
        PutValues<std::list<std::string>>(s, address);
        return true;
    case SDT_VectorFloat:
        PutValues<std::vector<float>>(s, address);
        return true;
    case SDT_ListVector3:
        PutValues<std::list<vector3>>(s, address);
        return true;
    case SDT_EntID: {
        // The handle's number through the row's access to its class.
        if (row.ops == nullptr || row.ops->getWords == nullptr) {
            dbFatalfAux("\nUnknown type of data being saved: %x", row.type);
            return false;
        }
        uint32_t id = 0;
        row.ops->getWords(address, 0, &id);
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

// Returns false when a value is wrong, but a stream that merely runs out may still give true in
// several cases. readChunks() therefore checks overran() after each call.
bool SaveGameData::ReadMember(const SaveData& row, uint8_t* address)
{
    SaveStream& s = *m_stream;
    switch (row.type) {
    case SDT_Plain:
        for (uint32_t i = 0; i < row.count; ++i)
            s.readEntry(address + i * row.size, row.size);
        return true;
    case SDT_BinPtr:
        return readBinPtr(row.name, reinterpret_cast<void**>(address), row.size);
    case SDT_CharArray:
        for (uint32_t i = 0; i < row.count; ++i) {
            // At most stride - 1 characters reach the array, then its terminator; the rest of a
            // longer string is read and dropped.
            char text[SaveStream::kStringMax + 1];
            // The string goes into a full-size buffer first. With a stride of 8, "Interceptor" is
            // read whole, and "Interce" plus the terminator is stored.
            const bool whole = s.Read(text);
            if (row.size > 0) {
                char* member = reinterpret_cast<char*>(address + i * row.size);
                const size_t kept = strnlen(text, row.size - 1);
                std::memcpy(member, text, kept);
                member[kept] = '\0';
            }
            if (!whole)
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
    case SDT_SaveableLater:
        for (uint32_t i = 0; i < row.count; ++i) {
            Saveable* element = row.ops->saveable(address + i * row.size);
            if (!element->restore(this))
                return false;
            // The one difference between the two kinds: this one also queues the element for
            // saveablesPostRestore().
            if (row.type == SDT_SaveableLater)
                m_saveables.push_back(element);
        }
        return true;
    case SDT_SelectionPtr:
        for (uint32_t i = 0; i < row.count; ++i) {
            // Starts at 0, so a read that fails creates nothing.
            uint8_t present = 0;
            s.Read(present);
            if (present == 1 && !row.ops->createOwned(address + i * row.size)->restore(this))
                return false;
        }
        return true;
    case SDT_VectorPtrs:
    case SDT_ListPtrs:
    case SDT_DequePtrs:
        return ReadRefs(row, address);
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
        // Appends to what the list already holds, without clearing it as ReadRefs() does. A number
        // of 0 is passed over and makes no entry.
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
            // Zeroed first, so that a short entry hands over zeros and not stray stack contents.
            uint32_t words[5] = {};
            s.readEntry(words, sizeof words);
            row.ops->setWords(address + i * row.size, words);
        }
        return true;
    case SDT_VectorVector3:
        return TakeValues<std::vector<vector3>>(s, address);
    case SDT_VectorFlightPath: {
        uint32_t count = 0;
        s.Read(count);
        for (uint32_t i = 0; i < count && !s.overran(); ++i) {
            uint32_t words[4] = {};
            for (uint32_t& word : words)
                s.Read(word);
            row.ops->appendWords(address, words);
        }
        return true;
    }
    case SDT_VectorMatrix3:
        return TakeValues<std::vector<matrix3>>(s, address);
    case SDT_ListStrings:
        // TakeValues() appends, so the present strings have to go first or they would stand ahead
        // of the saved ones.
        reinterpret_cast<std::list<std::string>*>(address)->clear();
        return TakeValues<std::list<std::string>>(s, address);
    case SDT_VectorFloat:
        return TakeValues<std::vector<float>>(s, address);
    case SDT_ListVector3:
        return TakeValues<std::list<vector3>>(s, address);
    case SDT_EntID: {
        if (row.ops == nullptr || row.ops->setWords == nullptr) {
            dbFatalfAux("\nUnknown type of data being restored: %x", row.type);
            return false;
        }
        uint32_t id = 0;
        s.readEntry(&id, 4);
        row.ops->setWords(address, &id);
        return true;
    }
    case SDT_Custom:
        return row.loadFunc(address, this);
    default:
        dbFatalfAux("\nUnknown type of data being restored: %x", row.type);
        return false;
    }
}

bool SaveGameData::writeToDisk(const char* path)
{
    const SaveStreamType type = m_stream->type();
    // An empty stream in memory means nothing was saved, so no file is made of it.
    if ((type == SST_Memory || type == SST_MemoryAndChecksum) && m_stream->length() == 0)
        return false;
    return m_stream->writeToDisk(path, false, false);
}

// The tests run from the coarsest to the finest, and each leaves its own reason. The header test
// has to precede the checksum, which needs both the header's position and its stored value.
bool SaveGameData::checkReadable()
{
    if (!m_stream->hasContents()) {
        refuse("the file is missing, cannot be read or holds damaged compressed data");
        return false;
    }
    if (stopped())
        return false;
    if (m_headerAt < 0) {
        refuse("the file holds no save header");
        return false;
    }
    if (!CrcMatches()) {
        char reason[128];
        std::snprintf(reason, sizeof reason, "the file is damaged: its data does not match the checksum %08X of its header",
                      m_info.crc);
        refuse(reason);
        return false;
    }
    return true;
}

bool SaveGameData::CrcMatches() const
{
    // The CRC was taken with the header entry still zero: its bytes, or in the text mode its 24
    // zero digits after the blank.
    const uint8_t* bytes = m_stream->buffer();
    const uint64_t length = m_stream->length();
    uint64_t at = static_cast<uint64_t>(m_headerAt);
    const bool text = m_stream->writeMode() == SSWM_HexText;
    if (text && at < length && bytes[at] == ' ')
        ++at;
    const uint64_t size = text ? 2 * SaveGameDataInfo::kSize : SaveGameDataInfo::kSize;
    if (bytes == nullptr || m_headerAt < 0 || at + size > length)
        return false;
    const std::vector<uint8_t> zeros(size, text ? '0' : 0);
    // The checksum is worked out in three pieces, each continuing the one before. For a binary
    // entry at byte 20 these are bytes 0 to 19, then 12 zeros in place of the entry, then
    // everything from byte 32 on.
    uLong crc = crc32(0uL, bytes, static_cast<uInt>(at));
    crc = crc32(crc, zeros.data(), static_cast<uInt>(size));
    crc = crc32(crc, bytes + at + size, static_cast<uInt>(length - at - size));
    return static_cast<uint32_t>(crc) == m_info.crc;
}

// leastBytes is the smallest size one item can have. With 14 bytes an item and 1400 bytes left, a
// count of 100 passes and 101 is reported.
bool SaveGameData::countFits(const char* what, uint32_t count, uint32_t leastBytes)
{
    const uint64_t length = m_stream->length();
    const uint64_t at = m_stream->getCursorPos();
    const uint64_t left = length > at ? length - at : 0;
    // Multiplied in 64 bits: in 32 bits a huge count could wrap to a small product and pass.
    if (static_cast<uint64_t>(count) * leastBytes <= left)
        return true;
    dbFatalfAux("\nSavegame corrupted:  %s counts %u, more than the %llu bytes left can hold!", what, count,
                static_cast<unsigned long long>(left));
    return false;
}

// More than a query: it turns an unexcused report into the refusal, and once refused it stays
// true. It has to be called before m_section, the object or the chunk trail changes, or the
// refusal would name the wrong place.
bool SaveGameData::stopped()
{
    if (refused())
        return true;
    const uint32_t unexcused = Unexcused(this, m_fatalAtStart);
    if (unexcused == 0) {
        // What was caught so far was excused: the next report is the one to name.
        m_firstReport.clear();
        return false;
    }
    if (!m_firstReport.empty()) {
        refuse(m_firstReport.c_str());
    } else {
        // No text was caught, as happens in a container that is not the registered one, so the
        // number of reports has to serve as the reason.
        char counted[64];
        std::snprintf(counted, sizeof counted, "%u fatal reports", unexcused);
        refuse(counted);
    }
    return true;
}

// The first reason wins; later calls change nothing. The place is worked out at this moment from
// the current section, object and chunk trail.
void SaveGameData::refuse(const char* reason)
{
    if (refused())
        return;
    std::string why = Flattened(reason);
    if (why.empty())
        why = "damaged data";
    m_refusal = (m_path.empty() ? std::string("(a save in memory)") : m_path) + ": load refused (" + Place() + "): " + why;
}

// For a failing member the result reads, for example, "object database, object 12 SalvageManager,
// chunk SalvageManager, member m_shipSlots".
std::string SaveGameData::Place() const
{
    std::string place = m_section;
    const auto add = [&place](const std::string& part) {
        place += place.empty() ? part : ", " + part;
    };
    // During the post-restores the number is 0 and only the token is known, so the object is named
    // without a number.
    if (m_objectNumber != 0)
        add("object " + std::to_string(m_objectNumber) + " " + m_objectToken);
    else if (!m_objectToken.empty())
        add("object " + m_objectToken);
    // Outermost chunk first, so a nested member shows the whole way down to it.
    for (const auto& chunk : m_chunks) {
        add(std::string("chunk ") + chunk.first);
        if (chunk.second != nullptr)
            add(std::string("member ") + chunk.second);
    }
    return place.empty() ? "the file as a whole" : place;
}
