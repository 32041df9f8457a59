// Reading a ship's build queue for the sync word. The queue keeps no jobs yet: a ship with a
// queue adds its (empty) count of job types and no job.
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Network/SyncCheckingQueue.h"
#include "Source/Engine/Ship.h"

// stand-in: qv_players_prevel
SyncQueueView SyncQueueOf(const Ship& ship)
{
    SyncQueueView view;
    view.present = ship.getBuildQueue() != nullptr;
    return view;
}
