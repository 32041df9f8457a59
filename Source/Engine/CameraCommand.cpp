#include "Source/Engine/CameraCommand.h"

#include <algorithm>

#include "Source/Engine/StandIn.h"

CameraCommand* g_pCameraCommand = nullptr;

void CameraCommand::focusOnFleet() { StandIn::record("CameraCommand::focusOnFleet"); }

void CameraCommand::addExtUpdate(CameraExtUpdate* updater) { m_extUpdates.push_back(updater); }

void CameraCommand::removeExtUpdate(CameraExtUpdate* updater)
{
    m_extUpdates.erase(std::remove(m_extUpdates.begin(), m_extUpdates.end(), updater), m_extUpdates.end());
}

bool ccStartup()
{
    if (!StandIn::succeeds("ccStartup"))
        return false;
    delete g_pCameraCommand;
    g_pCameraCommand = new CameraCommand;
    return true;
}

bool ccShutdown()
{
    StandIn::record("ccShutdown");
    delete g_pCameraCommand;
    g_pCameraCommand = nullptr;
    return true;
}

namespace {
Player* gViewerPlayer = nullptr;
}

bool viewStartup() { return StandIn::succeeds("viewStartup"); }

bool viewShutdown()
{
    gViewerPlayer = nullptr;
    return StandIn::succeeds("viewShutdown");
}

bool viewSave(SaveGameData*, SaveType) { return StandIn::succeeds("viewSave"); }

bool viewRestore(SaveGameData*) { return StandIn::succeeds("viewRestore"); }

void viewSetPlayer(Player* player) { gViewerPlayer = player; }

Player* viewGetPlayer() { return gViewerPlayer; }

bool ATIStartup() { return StandIn::succeeds("ATIStartup"); }

bool ATIShutdown() { return StandIn::succeeds("ATIShutdown"); }
