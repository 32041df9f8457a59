/*
 * Hands out numbered parade slots round a host ship and saves and restores the reservation counts.
 * A type name is mapped to an index, the index picks a list of counts, and the slot number picks a
 * count in it; a SlotID carries those two numbers back to the caller. Reserving sets a count to 1,
 * after which callers raise or lower it through the same SlotID. Since ids are plain indices,
 * entries are appended and never erased or reordered while slots are handed out. Saving follows
 * row tables, with custom functions for the containers.
 */
#include "Source/Engine/ParadeFormation.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"

namespace {

constexpr SaveData kSlotRows[2] = {
    SaveRow::Plain("m_type", QV_SAVE_OFFSET(SlotID, m_type), 4, 1, SDF_Determ),
    SaveRow::Plain("m_slotNr", QV_SAVE_OFFSET(SlotID, m_slotNr), 4, 1, SDF_Determ),
};

// Writes the element count and the element size ahead of the values; LoadCounts reads them back in
// that order.
bool SaveCounts(void* member, SaveGameData* data, SaveType)
{
    const auto& counts = *static_cast<const std::vector<int32_t>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(counts.size()));
    s->Write(static_cast<uint32_t>(4));
    for (const int32_t count : counts)
        s->writeEntry(&count, 4);
    s->writeNewLine();
    return true;
}

bool LoadCounts(void* member, SaveGameData* data)
{
    SaveStream* s = data->getStream();
    uint32_t size = 0;
    uint32_t elementSize = 0;
    // An element size other than 4 is refused, because the loop below reads each entry as a 4-byte
    // int32_t.
    if (!s->Read(size) || !s->Read(elementSize) || elementSize != 4)
        return false;
    // Collected in a local list, so a failed read leaves the member's old counts as they were.
    std::vector<int32_t> read;
    // Testing overran() on each pass ends the loop at the end of the stream even when the stored
    // size is far too large.
    for (uint32_t i = 0; i < size && !s->overran(); ++i) {
        int32_t count = 0;
        s->readEntry(&count, 4);
        read.push_back(count);
    }
    if (s->overran())
        return false;
    *static_cast<std::vector<int32_t>*>(member) = std::move(read);
    return true;
}

constexpr SaveData kTypeRows[1] = {
    SaveRow::Custom("m_paradeSlotStati", QV_SAVE_OFFSET(ParadeType, m_paradeSlotStati), &SaveCounts, &LoadCounts,
                    SDF_Determ),
};

const char kTypesLabel[] = "ParadeFormation:m_paradeTypes";

}  // namespace

// ---- SlotID, ParadeType ----

bool SlotID::save(SaveGameData* data, SaveType type) { return SaveTable::saveOf<kSlotRows>(data, *this, "SlotID", this, type); }

// Reads with the same row table and chunk name as save, so a row added to kSlotRows takes effect
// on both sides.
bool SlotID::restore(SaveGameData* data) { return data->readChunksOf(*this, "SlotID", this, kSlotRows); }

// Picks the lowest free number, so gaps are filled before the list grows: counts 1, 0, 2 give slot
// 1, while counts 1, 2 give the new slot 2.
int32_t ParadeType::findAndReserveFreeSpot()
{
    for (size_t i = 0; i < m_paradeSlotStati.size(); ++i) {
        if (m_paradeSlotStati[i] < 1) {
            // Set to 1 rather than incremented, so a count that had dropped to -1 also becomes
            // properly taken.
            m_paradeSlotStati[i] = 1;
            return static_cast<int32_t>(i);
        }
    }
    m_paradeSlotStati.push_back(1);
    return static_cast<int32_t>(m_paradeSlotStati.size() - 1);
}

bool ParadeType::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kTypeRows>(data, *this, "ParadeType", this, type);
}

bool ParadeType::restore(SaveGameData* data) { return data->readChunksOf(*this, "ParadeType", this, kTypeRows); }

// ---- ParadeFormation ----

constexpr SaveData ParadeFormation::s_rows[3] = {
    // Through the handle's own row: a container that writes handles through the row's operations
    // has them there.
    EntIDSaveRow::Row("m_owner", QV_SAVE_OFFSET(ParadeFormation, m_owner), SDF_Determ),
    SaveRow::Custom("m_paradeTypes", QV_SAVE_OFFSET(ParadeFormation, m_paradeTypes), &ParadeFormation::SaveTypes,
                    &ParadeFormation::LoadTypes, SDF_Determ),
    SaveRow::Custom("m_typeToIndex", QV_SAVE_OFFSET(ParadeFormation, m_typeToIndex), &ParadeFormation::SaveIndex,
                    &ParadeFormation::LoadIndex, SDF_Determ),
};

// A null ship leaves the owner as a default handle.
ParadeFormation::ParadeFormation(Ship* ship) : SaveObject(true), m_owner(ship != nullptr ? ship->getEntID() : EntID()) {}

ParadeFormation::ParadeFormation(SaveGameData*) : SaveObject(true) {}

SlotID ParadeFormation::reserveSlot(const std::string& typeName, vector3& position, vector3& heading)
{
    Ship* host = m_owner.getShipPtr();
    const ShipStatic* type = host != nullptr ? host->getShipStatic() : nullptr;
    if (host == nullptr)
        return SlotID();
    const StaticParadeData* layout = layoutOf(type);

    uint32_t index = 0;
    // Any result other than end() is taken as an entry for this name, so a type already in use
    // skips the layout check.
    auto it = m_typeToIndex.lower_bound(typeName);
    if (it != m_typeToIndex.end()) {
        index = it->second;
    } else if (layout != nullptr && layout->isInParadeData(typeName)) {
        // The size is read before the append, which makes it the index of the new entry.
        index = static_cast<uint32_t>(m_paradeTypes.size());
        m_paradeTypes.emplace_back();
        m_typeToIndex[typeName] = index;
    } else {
        // A name missing from the script shares the "MISC" slots and is not entered itself.
        auto misc = m_typeToIndex.lower_bound("MISC");
        // All names the layout lacks, or every name when there is no layout, draw from this one
        // list, so their slot numbers never collide.
        if (misc != m_typeToIndex.end()) {
            index = misc->second;
        } else {
            index = static_cast<uint32_t>(m_paradeTypes.size());
            m_paradeTypes.emplace_back();
            m_typeToIndex["MISC"] = index;
        }
    }
    const int32_t slot = m_paradeTypes[index].findAndReserveFreeSpot();

    // These defaults stand when the host has no layout: each slot then lies at the origin facing
    // +z, since the spacing stays 0.
    position = vector3(0.0f, 0.0f, 0.0f);
    heading = vector3(0.0f, 0.0f, 1.0f);
    vector3 growth(0.0f, 0.0f, 1.0f);
    float spacing = 0.0f;
    if (layout != nullptr && !layout->getSlotData(typeName, position, heading, growth, spacing)) {
        // Neither the type nor "MISC" has a place (reported): nothing stays reserved.
        --m_paradeTypes[index].m_paradeSlotStati[static_cast<size_t>(slot)];
        position = vector3(0.0f, 0.0f, 0.0f);
        heading = vector3(0.0f, 0.0f, 1.0f);
        return SlotID();
    }
    // Slots of a type line up along the growth direction from the layout's position: with growth
    // (0, 0, 1) and spacing 50, slot 0 stays there and slot 2 lies 100 further along z.
    position += growth * (static_cast<float>(slot) * spacing);
    return SlotID(static_cast<int32_t>(index), slot);
}

// Bounds check shared by the three reservation methods; the default id of -1, -1 yields null. The
// pointer goes into a vector that reserveSlot may grow, so use it at once and do not keep it.
int32_t* ParadeFormation::count(const SlotID& slot)
{
    if (slot.m_type < 0 || static_cast<size_t>(slot.m_type) >= m_paradeTypes.size())
        return nullptr;
    std::vector<int32_t>& counts = m_paradeTypes[static_cast<size_t>(slot.m_type)].m_paradeSlotStati;
    if (slot.m_slotNr < 0 || static_cast<size_t>(slot.m_slotNr) >= counts.size())
        return nullptr;
    return &counts[static_cast<size_t>(slot.m_slotNr)];
}

// Gives up one holder's share: a count of 2 falls to 1 and the slot stays taken, and only the next
// call brings it to 0 and frees it.
void ParadeFormation::clearReservation(const SlotID& slot)
{
    if (int32_t* c = count(slot))
        --*c;
}

void ParadeFormation::incReservation(const SlotID& slot)
{
    if (int32_t* c = count(slot))
        ++*c;
}

int32_t ParadeFormation::reservationCount(const SlotID& slot) const
{
    // The cast only lets this const method reuse the lookup; nothing is written through the
    // pointer.
    const int32_t* c = const_cast<ParadeFormation*>(this)->count(slot);
    return c != nullptr ? *c : 0;
}

bool ParadeFormation::SaveTypes(void* member, SaveGameData* data, SaveType type)
{
    auto& types = *static_cast<std::vector<ParadeType>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(types.size()));
    for (ParadeType& entry : types) {
        if (!data->writeSaveable(kTypesLabel, &entry, type))
            return false;
    }
    s->writeNewLine();
    return true;
}

bool ParadeFormation::LoadTypes(void* member, SaveGameData* data)
{
    auto& types = *static_cast<std::vector<ParadeType>*>(member);
    uint32_t size = 0;
    // The size is checked before the list is cleared or resized, so a corrupt value cannot cause a
    // huge allocation.
    if (!data->getStream()->Read(size) || size > 0x10000)
        return false;
    types.clear();
    // All entries are created up front, so their addresses stay fixed while each is read in place.
    types.resize(size);
    for (ParadeType& entry : types) {
        if (!data->readSaveable(kTypesLabel, &entry))
            return false;
    }
    return true;
}

bool ParadeFormation::SaveIndex(void* member, SaveGameData* data, SaveType)
{
    const auto& map = *static_cast<const stdext::MSVC2012::hash_map<std::string, uint32_t>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(map.size()));
    for (const auto& entry : map) {
        s->Write(entry.first.c_str());
        s->Write(entry.second);
    }
    return true;
}

// Rebuilds the map by name, so the order in which the entries were written does not matter; a
// repeated name keeps its last index.
bool ParadeFormation::LoadIndex(void* member, SaveGameData* data)
{
    auto& map = *static_cast<stdext::MSVC2012::hash_map<std::string, uint32_t>*>(member);
    SaveStream* s = data->getStream();
    uint32_t size = 0;
    if (!s->Read(size))
        return false;
    map.clear();
    for (uint32_t i = 0; i < size && !s->overran(); ++i) {
        std::string name;
        uint32_t index = 0;
        if (!s->Read(&name) || !s->Read(index))
            return false;
        map[name] = index;
    }
    return !s->overran();
}

bool ParadeFormation::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<ParadeFormation::s_rows>(data, *this, "ParadeFormation", this, type);
}

bool ParadeFormation::restore(SaveGameData* data) { return data->readChunksOf(*this, "ParadeFormation", this, s_rows); }
