/*
 * Owns selections by name and writes them to and reads them from a saved game. The map holds raw
 * pointers that clear, also run by the destructor, deletes, so a pointer handed out by the manager
 * is valid until then. save and restore both go through one table of rows, whose custom row calls
 * the two selection handlers.
 */
#include "Source/Engine/SelectionManager.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"

struct SelectionManagerSaveAccess {
    static const SaveData rows[2];
};

// Both directions use these rows, so a field added here is saved and restored alike.
constexpr SaveData SelectionManagerSaveAccess::rows[2] = {
    SaveRow::Custom("m_Selections", QV_SAVE_OFFSET(SelectionManager, m_Selections), &SelectionManager::SaveSelections,
                    &SelectionManager::LoadSelections, SDF_Determ),
    SaveRow::Plain("m_id", QV_SAVE_OFFSET(SelectionManager, m_id), 4, 1, SDF_Determ),
};

SelectionManager::~SelectionManager() { clear(); }

void SelectionManager::clear()
{
    for (auto& entry : m_Selections)
        delete entry.second;
    // The map is emptied right after the deletes, since its entries point at freed selections by
    // then.
    m_Selections.clear();
}

Selection* SelectionManager::getSelection(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto it = m_Selections.lower_bound(name);
    return it != m_Selections.end() ? it->second : nullptr;
}

Selection* SelectionManager::addSelection(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (Selection* existing = getSelection(name))
        return existing;
    // The map takes ownership of the new selection; the caller gets a plain pointer and must not
    // delete it.
    auto* made = new Selection;
    m_Selections.insert(std::make_pair(std::string(name), made));
    return made;
}

bool SelectionManager::SaveSelections(void* member, SaveGameData* data, SaveType type)
{
    const auto& selections = *static_cast<const SelectionMap*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    for (const auto& entry : selections) {
        // The count goes ahead of the entries, so it is taken in a pass of its own. Its test for
        // empty selections has to match the one in the writing loop: of three selections with one
        // empty, 2 is written and two entries follow.
        if (!entry.second->empty())
            ++count;
    }
    s->Write(count);
    for (const auto& entry : selections) {
        if (entry.second->empty())
            continue;
        s->writeToken("NamedSelection");
        s->Write(entry.first.c_str());
        if (!data->writeSaveable("SelectionManager:m_Selections", entry.second, type))
            return false;
    }
    return true;
}

bool SelectionManager::LoadSelections(void* member, SaveGameData* data)
{
    auto& selections = *static_cast<SelectionMap*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    // Checking for an overrun on each turn stops a count larger than the data from driving the
    // loop on.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        if (!data->seekToToken("NamedSelection"))
            return false;
        std::string name;
        if (!s->Read(&name))
            return false;
        // A name entered already is read into its selection; the load keeps the selection for its
        // postRestore, so it is entered even when the read fails.
        Selection* target = nullptr;
        const auto it = selections.lower_bound(name);
        if (it != selections.end()) {
            target = it->second;
            // Old members are dropped first, so the selection ends up with the saved ones instead
            // of a mix. Selections the save does not name stay as they are.
            target->clear();
        } else {
            target = new Selection;
            selections.insert(std::make_pair(name, target));
        }
        const bool ok = data->readSaveable("SelectionManager:m_Selections", target);
        if (!ok)
            return false;
    }
    return !s->overran();
}

bool SelectionManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<SelectionManagerSaveAccess::rows>(data, "SelectionManager", this, type);
}

bool SelectionManager::restore(SaveGameData* data)
{
    return data->readChunks("SelectionManager", this, SelectionManagerSaveAccess::rows);
}
