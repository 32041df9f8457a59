// Named selections of arbitrary objects for scripts and the interface. The universe owns one
// manager, which owns its selections; names are exact (case counts). Only selections that hold
// something are saved: an empty named selection does not survive a load. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Saveable.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class Selection;

class SelectionManager : public Saveable {
public:
    typedef stdext::MSVC2012::hash_map<std::string, Selection*> SelectionMap;

    SelectionManager() = default;
    ~SelectionManager() override;
    SelectionManager(const SelectionManager&) = delete;
    SelectionManager& operator=(const SelectionManager&) = delete;

    Selection* getSelection(const char* name) const;
    // The selection of that name, made empty when there is none.
    Selection* addSelection(const char* name);
    size_t selectionCount() const { return m_Selections.size(); }
    void clear();

    // "SelectionManager": the non-empty selections (count, then per selection the token
    // "NamedSelection", its name and its objects, in map order), then m_id.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "SelectionManager"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct SelectionManagerSaveAccess;
    static bool SaveSelections(void* member, SaveGameData* data, SaveType type);
    static bool LoadSelections(void* member, SaveGameData* data);

    SelectionMap m_Selections;
    uint32_t m_id = 0;
};
