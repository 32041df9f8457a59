// A selection as saved games carry it, in both editions: its members as one list of object numbers
// (a saved object of another class refuses the load), then its flags.
#include "Source/Engine/Selection.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

// Lets the save table work on a selection through void pointers. Every function casts back to
// Selection, so the table must be given the selection itself and not its list.
struct SelectionSaveAccess {
    static uint32_t Size(const void* selection) { return static_cast<const Selection*>(selection)->count(); }
    static void ForEach(const void* selection, void* context, void (*fn)(void*, SaveObject*))
    {
        // Members go out in list order, and Append adds at the end, so a load that appends in that
        // order keeps it.
        for (Ent* ent : *static_cast<const Selection*>(selection))
            fn(context, ent);
    }
    static void Clear(void* selection) { static_cast<Selection*>(selection)->clear(); }
    static bool Append(void* selection, SaveObject* object)
    {
        // The cast gives null for a null object as well as for one of another class, and both
        // return false without adding anything.
        Ent* ent = dynamic_cast<Ent*>(object);
        if (ent == nullptr)
            return false;
        static_cast<Selection*>(selection)->push_back(ent);
        return true;
    }

    static void WriteSelection(const void* selection, SaveGameData* data, const char* rowName)
    {
        data->writeSelectionIds(rowName, *static_cast<const Selection*>(selection));
    }

    static constexpr SaveRowOps listOps = [] {
        // The initialisers go by position, so the four nulls must stay in front of Size.
        SaveRowOps made{nullptr, nullptr, nullptr, nullptr, &Size, &ForEach, &Clear, &Append};
        made.writeSelection = &WriteSelection;
        return made;
    }();
    static const SaveData rows[2];
};

// Saving and loading share these rows, so a change here alters both.
constexpr SaveData SelectionSaveAccess::rows[2] = {
    SaveData{"m_list", 1, 0, 0, SDT_SelectionList, SDF_Determ, nullptr, nullptr, &SelectionSaveAccess::listOps},
    SaveRow::Plain("m_flags", QV_SAVE_OFFSET(Selection, m_flags), 4, 1, SDF_Determ),
};

bool Selection::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<SelectionSaveAccess::rows>(data, "Selection", this, type);
}

bool Selection::restore(SaveGameData* data) { return data->readChunks("Selection", this, SelectionSaveAccess::rows); }
