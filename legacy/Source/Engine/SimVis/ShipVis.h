// A legacy ship's hyperspace window: the gate effect started round the ship while it jumps, with
// the gate's sound, its size and its frame, which the ship pass moves with the ship and clips the
// ship by. One per jumping ship, kept by the ship's id from the jump's start until the ship goes;
// the simulation starts and stops the windows through its effect hooks (installHooks). Display
// state only: nothing here is read by the simulation. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Render/FxGL/FXManager.h"

class Ent;
class Ship;
class matrix3;
class matrix4;
class vector3;

class ShipVis {
public:
    // The ship's window, or null when it never jumped (or its window was dropped).
    static ShipVis* of(const Ent* ship);
    // The ship's window, made on first use.
    static ShipVis& forShip(const Ent* ship);
    static size_t count();
    // Every window dropped, its effect destroyed (a game's end).
    static void clear();
    // The simulation's hyperspace start and stop hooks told to the windows; put back neutral.
    static void installHooks();
    static void uninstallHooks();
    // A window's frame: the orientation's rows with the position as the translation.
    static matrix4 frameOf(const matrix3& orientation, const vector3& position);

    // Starts the gate effect of that name ("hyperspace_gate" for none) round the ship, at the
    // position and orientation, its scale, height and length given and its offset (0, 0, 1); and
    // plays the sound "data:sound/sfx/" + the name at the position (none for a null or empty
    // name), also when the effect cannot be made. False when it cannot.
    bool startHyperspaceFX(const vector3& position, const matrix3& orientation, float scale, float height, float length,
                           const char* effect, const char* sound);
    // Whether the effect manager gave the window's frame.
    bool getHyperspaceFXTransform(matrix4& out) const;
    void setHyperspaceFXTransform(const matrix4& transform);
    void setHyperspaceFXSize(float scale, float height, float length);
    bool getHyperspaceFXOffset(vector3& out) const;
    bool isHyperspaceEffectAlive() const;
    void stopHyperspaceFX();
    // The gate's sound channel, -1 for none.
    long soundChannel() const { return m_soundChannel; }

private:
    FXManager::Handle m_gate = FXManager::InvalidHandle;
    long m_soundChannel = -1;
};
