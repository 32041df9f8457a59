// The game camera command. Stand-in of the distances the event pointers read; the camera issue
// completes it.
#pragma once

class CameraCommand {
public:
    float getDistance() const { return m_distance; }
    float getMinDistance() const { return m_minDistance; }
    float getMaxDistance() const { return m_maxDistance; }

    float m_distance = 5000.0f;
    float m_minDistance = 1000.0f;
    float m_maxDistance = 20000.0f;
};

// The game camera command, or null outside a game.
extern CameraCommand* g_pCameraCommand;
