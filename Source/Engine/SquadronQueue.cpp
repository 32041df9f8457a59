/*
 * Saves and restores the queue as a single chunk, and searches or edits its entries by walking
 * from the front.
 */
#include "Source/Engine/SquadronQueue.h"

#include <algorithm>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

struct SquadronQueueSaveRows {
    static const SaveData queueRows[1];
};

constexpr SaveData SquadronQueueSaveRows::queueRows[1] = {
    SaveRow::Pointers<std::list<Squadron*>>("m_queue", QV_SAVE_OFFSET(SquadronQueue, m_queue), SDT_ListPtrs,
                                            SDF_Determ),
};

bool SquadronQueue::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<SquadronQueueSaveRows::queueRows>(data, "SquadronQueue", this, type);
}

bool SquadronQueue::restore(SaveGameData* data)
{
    return data->readChunks("SquadronQueue", this, SquadronQueueSaveRows::queueRows);
}

bool SquadronQueue::isSquadInQueue(const Squadron* squadron) const
{
    return std::find(m_queue.begin(), m_queue.end(), squadron) != m_queue.end();
}

// Writing into the entries keeps their turns: with A replaced by C, [A, B, A] becomes [C, B, C]. A
// replacement that already waits keeps its own place as well.
void SquadronQueue::replaceSquadInQueue(const Squadron* old, Squadron* replacement)
{
    for (Squadron*& entry : m_queue) {
        if (entry == old)
            entry = replacement;
    }
}
