// What the shared mouse-over (MainUIImpl_overEvaluation.cpp) asks of this edition: no pad, the
// cursor's picture left to the cursor's own update, every object a target with no rule beyond the
// shared ones, a host taking a ship by the dock command's test, and a move beside the objects under
// the cursor aiming at the middle of their extents, with the unit direction from it to the camera
// ((0, 0, 1) when they coincide) kept for the relative move.
#pragma once

#include <cmath>
#include <cstdint>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"

namespace MainUIOverSeams {

inline bool PadBoxing(const MainUIImpl&) { return false; }

inline void ShowMode(int32_t) {}

inline bool SkipTarget(const Ship*) { return false; }

inline bool HostTakes(const Ship* host, const Ent* ship) { return DockCommand::canReceiveShip(host, ship, 0); }

inline bool EditionRule(uint32_t, Ent*, int32_t&) { return false; }

inline void AimRelativeMove(MainUIImpl& ui, const Selection& overs)
{
    vector3 centre(0.0f, 0.0f, 0.0f);
    overs.getInterpolatedExtents(nullptr, nullptr, &centre);
    vector3 toCamera(0.0f, 0.0f, 1.0f);
    if (g_pCameraCommand != nullptr) {
        const vector3 away = g_pCameraCommand->getCamera().getPosition() - centre;
        const float length = away.length();
        if (length > 0.0f && std::isfinite(length))
            toCamera = away * (1.0f / length);
    }
    ui.m_overCentre = centre;
    ui.m_overToCamera = toCamera;
}

}  // namespace MainUIOverSeams
