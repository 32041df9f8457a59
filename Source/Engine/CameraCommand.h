// The game camera command. Stand-in of the distances the event pointers read, of its game
// start-up entry, its task, its orbit camera and its per-frame hooks; the camera issue completes
// it.
#pragma once

#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/Task.h"

// A per-frame camera hook (the background effects register one).
class CameraExtUpdate {
public:
    virtual ~CameraExtUpdate() = default;
};

class CameraCommand : public Task {
public:
    float getDistance() const { return m_distance; }
    float getMinDistance() const { return m_minDistance; }
    float getMaxDistance() const { return m_maxDistance; }

    int taskFunction(float) override { return 0; }
    // Turns the camera toward the local fleet.
    void focusOnFleet();
    void addExtUpdate(CameraExtUpdate* updater);
    void removeExtUpdate(CameraExtUpdate* updater);
    const std::vector<CameraExtUpdate*>& getExtUpdates() const { return m_extUpdates; }
    // The orbit camera the command moves.
    CameraOrbitTarget* getOrbitCamera() { return &m_orbitCamera; }

    float m_distance = 5000.0f;
    float m_minDistance = 1000.0f;
    float m_maxDistance = 20000.0f;

private:
    CameraOrbitTarget m_orbitCamera;
    std::vector<CameraExtUpdate*> m_extUpdates;
};

// The game camera command, or null outside a game.
extern CameraCommand* g_pCameraCommand;

// The "CameraCommand" entry of the game start-up list: creates and deletes g_pCameraCommand.
bool ccStartup();
bool ccShutdown();

// The viewer of the local player ("Viewer" entry).
class Player;
class SaveGameData;
enum SaveType : int32_t;
bool viewStartup();
bool viewShutdown();
bool viewSave(SaveGameData* data, SaveType type);
bool viewRestore(SaveGameData* data);
// The player the viewer shows.
void viewSetPlayer(Player* player);
Player* viewGetPlayer();

// The tactical overlay ("ATI" entry).
bool ATIStartup();
bool ATIShutdown();
