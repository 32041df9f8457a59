// Saving and loading the pings and the manager's list: a full save only (pings are never part of
// the deterministic state), each ping naming its template, found again when it is read.
#include "Source/Engine/Network/PingManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// These rows are constexpr because PingBase::save passes the table to SaveTable::saveOf as a
// template argument; the kinds' tables go as ordinary spans and need only be const. The row named
// m_template really covers the string m_templateName: a pointer means nothing in another run, so
// the name is stored. m_emitter and m_lastSize have no row; postRestore makes the emitter again.
constexpr SaveData kBaseRows[10] = {
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(PingBase, m_name), SDT_WString, 1, sizeof(std::wstring), SDF_None),
    SaveRow::Plain("m_position", QV_SAVE_OFFSET(PingBase, m_position), 4, 3, SDF_None),
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(PingBase, m_radius), 4, 1, SDF_None),
    SaveRow::Plain("m_expandRadius", QV_SAVE_OFFSET(PingBase, m_expandRadius), 4, 1, SDF_None),
    SaveRow::Plain("m_creationTime", QV_SAVE_OFFSET(PingBase, m_creationTime), 4, 1, SDF_None),
    SaveRow::Plain("m_expireTime", QV_SAVE_OFFSET(PingBase, m_expireTime), 4, 1, SDF_None),
    SaveRow::Kind("m_description", QV_SAVE_OFFSET(PingBase, m_description), SDT_WString, 4, sizeof(std::wstring), SDF_None),
    SaveRow::Plain("m_bLabel", QV_SAVE_OFFSET(PingBase, m_bLabel), 1, 1, SDF_None),
    SaveRow::Plain("m_expireTime", QV_SAVE_OFFSET(PingBase, m_expireTime), 4, 1, SDF_None),
    SaveRow::Kind("m_template", QV_SAVE_OFFSET(PingBase, m_templateName), SDT_String, 1, sizeof(std::string), SDF_None),
};

// Like the other kinds' tables, this one serves both saving and loading, so the two directions
// agree on row order. The orientation is stored as nine 4-byte elements.
const SaveData kPointRows[2] = {
    SaveRow::Plain("m_bUseOrientation", QV_SAVE_OFFSET(PingPoint, m_bUseOrientation), 1, 1, SDF_None),
    SaveRow::Plain("m_orientation", QV_SAVE_OFFSET(PingPoint, m_orientation), 4, 9, SDF_None),
};

const SaveData kOwnerRows[2] = {
    SaveRow::Plain("m_bUseOrientation", QV_SAVE_OFFSET(PingOwner, m_bUseOrientation), 1, 1, SDF_None),
    EntIDSaveRow::Row("m_entID", QV_SAVE_OFFSET(PingOwner, m_entID), SDF_None),
};

const SaveData kSelectionRows[1] = {
    SaveRow::Embedded<Selection>("m_selection", QV_SAVE_OFFSET(PingSelection, m_selection), 1, SDF_None),
};

const SaveData kSelectionListRows[2] = {
    EntIDSaveRow::Row("m_entID", QV_SAVE_OFFSET(PingSelectionList, m_entID), SDF_None),
    SaveRow::Embedded<Selection>("m_selection", QV_SAVE_OFFSET(PingSelectionList, m_selection), 1, SDF_None),
};

}  // namespace

// Fills m_templateName just before the base rows write it, so a kind must save through here and
// not through PingBase::save alone. The rows hold offsets within the derived class while the
// address passed is a PingBase pointer, which fits as long as PingBase stays the kinds' first
// base.
bool PingBase::saveKind(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows)
{
    if (type == SaveType_Deterministic)
        return true;
    m_templateName = m_template != nullptr ? m_template->name : std::string();
    // A name of 300 characters would be stored as its first 255, so a template name has to stay
    // within 255 to be found again on loading.
    if (m_templateName.size() > 255)
        m_templateName.resize(255);
    // The qualified call is needed: a plain save() would dispatch to the kind's override, which
    // comes back here without end. A failed kind chunk keeps the base chunk from being written.
    return data->saveChunksOf(*this, chunk, this, rows, type) && PingBase::save(data, type);
}

// Reads in the order saveKind wrote, the kind's chunk and then the base's, and names
// PingBase::restore explicitly for the same reason.
bool PingBase::restoreKind(SaveGameData* data, const char* chunk, std::span<const SaveData> rows)
{
    // A deterministic save holds no ping chunks, so there is nothing to read and that counts as
    // success.
    if (data->isDeterministic())
        return true;
    return data->readChunksOf(*this, chunk, this, rows) && PingBase::restore(data);
}

bool PingBase::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic)
        return true;
    return SaveTable::saveOf<kBaseRows>(data, *this, "PingBase", this, type);
}

bool PingBase::restore(SaveGameData* data)
{
    if (data->isDeterministic())
        return true;
    if (!data->readChunksOf(*this, "PingBase", this, kBaseRows))
        return false;
    // RestoreModule has started the manager by the time pings are loaded, so its templates can be
    // searched. With no manager the pointer is null, which render and postRestore both skip.
    m_template = PingManager::Instance() != nullptr ? PingManager::Instance()->findTemplate(m_templateName.c_str()) : nullptr;
    return true;
}

bool PingPoint::save(SaveGameData* data, SaveType type) { return saveKind(data, type, "PingPoint", kPointRows); }
bool PingPoint::restore(SaveGameData* data) { return restoreKind(data, "PingPoint", kPointRows); }
bool PingOwner::save(SaveGameData* data, SaveType type) { return saveKind(data, type, "PingOwner", kOwnerRows); }
bool PingOwner::restore(SaveGameData* data) { return restoreKind(data, "PingOwner", kOwnerRows); }
bool PingSelection::save(SaveGameData* data, SaveType type) { return saveKind(data, type, "PingSelection", kSelectionRows); }
bool PingSelection::restore(SaveGameData* data) { return restoreKind(data, "PingSelection", kSelectionRows); }
bool PingSelectionList::save(SaveGameData* data, SaveType type)
{
    return saveKind(data, type, "PingSelectionList", kSelectionListRows);
}
bool PingSelectionList::restore(SaveGameData* data) { return restoreKind(data, "PingSelectionList", kSelectionListRows); }

// ---- Saving ----

namespace {

// Writes the count, then an id and an object reference for each ping in ascending id order. Pings
// 3 and 7 give 2, 3, reference, 7, reference; RestorePingMap depends on that layout.
bool SavePingMap(void* member, SaveGameData* data, SaveType)
{
    const auto& pings = *static_cast<const std::map<uint32_t, PingBase*>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(pings.size()));
    for (const auto& entry : pings) {
        s->Write(entry.first);
        if (!data->writeSaveObjPtr("SaveBase", entry.second))
            return false;
    }
    return true;
}

// Caps what a damaged file can make us walk.
constexpr uint32_t kMaxSavedPings = 1u << 20;

bool RestorePingMap(void* member, SaveGameData* data)
{
    auto& pings = *static_cast<std::map<uint32_t, PingBase*>*>(member);
    // The map owns its pings, so those present before the load are deleted: loading replaces the
    // list and does not merge into it.
    for (auto& entry : pings)
        delete entry.second;
    pings.clear();
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    // Checked before the loop: 1,048,576 pings pass, one more refuses the load.
    if (count > kMaxSavedPings) {
        dbFatalfAux("Pings: the saved game names %u pings", count);
        return false;
    }
    // A stream that ends early stops the loop at once, and the final return then reports the
    // failure.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        s->Read(id);
        SaveObject* object = nullptr;
        if (!data->readSaveObjPtr("PingBase", object))
            return false;
        // The cast also gives null for a null reference, so object is tested too: a null reference
        // only drops its id, while an object of another class fails the load.
        auto* ping = dynamic_cast<PingBase*>(object);
        if (object != nullptr && ping == nullptr) {
            dbFatalfAux("Pings: the saved ping %u is an object of another kind", id);
            return false;
        }
        // The pings are built and not read yet (the object database comes later): every one is
        // kept, as the id map holds it. (One naming a template the data no longer has is reported
        // when it is read, which refuses the load.)
        if (ping != nullptr)
            pings[id] = ping;
    }
    return !s->overran();
}

}  // namespace

// PingManager names this struct as a friend, which lets the rows take offsets of its private
// members.
struct PingManagerSaveRows {
    static const SaveData rows[2];
};

// The last id is saved with the pings so that numbering carries on after a load and does not hand
// out an id a loaded ping already has.
const SaveData PingManagerSaveRows::rows[2] = {
    SaveRow::Custom("m_pings", QV_SAVE_OFFSET(PingManager, m_pings), &SavePingMap, &RestorePingMap, SDF_None),
    SaveRow::Plain("m_pingID", QV_SAVE_OFFSET(PingManager, m_pingID), 4, 1, SDF_None),
};

bool PingManager::SaveModule(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic || Instance() == nullptr)
        return true;
    return data->saveChunks("PingManager", Instance(), PingManagerSaveRows::rows, type);
}

bool PingManager::RestoreModule(SaveGameData* data)
{
    // Runs even for a deterministic load, and before Instance() is used below.
    Startup();
    if (data->isDeterministic())
        return true;
    return data->readChunks("PingManager", Instance(), PingManagerSaveRows::rows);
}
