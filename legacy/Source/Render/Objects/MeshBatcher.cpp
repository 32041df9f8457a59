/*
 * Keeps a started flag and one table pointer for the whole program: a table is accepted only after
 * startup, and shutdown drops it, so it must be attached again after a restart.
 */
#include "Source/Render/Objects/MeshBatcher.h"

#include "Source/Engine/StandIn.h"

namespace {

bool sStarted = false;
rndTable* sTable = nullptr;

}  // namespace

bool MeshBatcher::startup()
{
    StandIn::record("MeshBatcher::startup");
    sStarted = true;
    return true;
}

bool MeshBatcher::shutdown()
{
    StandIn::record("MeshBatcher::shutdown");
    sStarted = false;
    sTable = nullptr;
    return true;
}

bool MeshBatcher::AttachGL(rndTable* table)
{
    StandIn::record("MeshBatcher::AttachGL");
    if (!sStarted || table == nullptr)
        return false;
    sTable = table;
    return true;
}

rndTable* MeshBatcher::table() { return sTable; }
