#include "Source/Engine/DockQueue.h"

#include "Source/Engine/SaveGameData.h"

namespace {

const SaveData kDockQueueRows[1] = {SaveRow::End()};

}  // namespace

bool DockQueue::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("DockQueue", this, kDockQueueRows, type) && SquadronQueue::save(data, type);
}

bool DockQueue::restore(SaveGameData* data)
{
    return data->readChunks("DockQueue", this, kDockQueueRows) && SquadronQueue::restore(data);
}
