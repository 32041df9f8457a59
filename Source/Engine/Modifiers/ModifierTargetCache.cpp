#include "Source/Engine/Modifiers/ModifierTargetCache.h"

#include <cstring>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

const char kEntryToken[] = "ModifierCache";
const char kSelectionName[] = "ModifierTargetCache:m_cache";
// No type carries anywhere near this many effects: a larger count is damaged data.
constexpr uint32_t kMostLists = 4096;

}  // namespace

struct ModifierTargetCacheSaveAccess {
    typedef std::vector<std::unique_ptr<Selection>> Lists;

    // The count, a new line, then per list its token and the selection, and a new line.
    static bool Save(void* member, SaveGameData* data, SaveType type)
    {
        Lists& lists = *static_cast<Lists*>(member);
        SaveStream& s = *data->getStream();
        s.Write(static_cast<uint32_t>(lists.size()));
        s.writeNewLine();
        for (const auto& list : lists) {
            s.writeToken(kEntryToken);
            if (!data->writeSaveable(kSelectionName, list.get(), type))
                return false;
            s.writeNewLine();
        }
        return true;
    }

    // An entry that does not start with its token is left out (the stream stays where it was);
    // the applier gives the cache back its full count of lists.
    static bool Load(void* member, SaveGameData* data)
    {
        Lists& lists = *static_cast<Lists*>(member);
        SaveStream& s = *data->getStream();
        lists.clear();
        uint32_t count = 0;
        if (!s.Read(count))
            return false;
        if (count > kMostLists) {
            dbFatalfAux("\nSavegame corrupted: ModifierTargetCache holds %u lists", count);
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = s.getCursorPos();
            char token[64];
            if (!s.getNextToken(token, sizeof token) || std::strcmp(token, kEntryToken) != 0) {
                s.setCursorPos(at);
                continue;
            }
            // The list is the cache's before it is read: the load keeps its address for the
            // post-restore, also when the read fails.
            lists.push_back(std::make_unique<Selection>());
            if (!data->readSaveable(kSelectionName, lists.back().get()))
                return false;
        }
        return true;
    }

    static const SaveData rows[1];
};

constexpr SaveData ModifierTargetCacheSaveAccess::rows[1] = {
    SaveRow::Custom("m_cache", QV_SAVE_OFFSET(ModifierTargetCache, m_cache), &ModifierTargetCacheSaveAccess::Save,
                    &ModifierTargetCacheSaveAccess::Load, SDF_Determ),
};

ModifierTargetCache::ModifierTargetCache(uint32_t slots) { resize(slots); }

ModifierTargetCache::~ModifierTargetCache() = default;

void ModifierTargetCache::resize(uint32_t slots)
{
    if (slots < m_cache.size())
        m_cache.resize(slots);
    ensureSlots(slots);
}

void ModifierTargetCache::ensureSlots(uint32_t slots)
{
    while (m_cache.size() < slots)
        m_cache.push_back(std::make_unique<Selection>());
}

bool ModifierTargetCache::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ModifierTargetCacheSaveAccess::rows>(data, "ModifierTargetCache", this, type);
}

bool ModifierTargetCache::restore(SaveGameData* data)
{
    return data->readChunks("ModifierTargetCache", this, ModifierTargetCacheSaveAccess::rows);
}
