#include "Source/Engine/Ent/DustCloud/DustCloud.h"

#include "Source/Engine/StandIn.h"

DustCloudGroupManager* DustCloudGroupManager::instance()
{
    static DustCloudGroupManager manager;
    return &manager;
}

void DustCloudGroupManager::update(float) { StandIn::record("DustCloudGroupManager::update"); }
