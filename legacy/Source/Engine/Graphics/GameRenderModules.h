// The game-world renderer's per-game modules of this edition, as far as they are built: the lens
// flares' occlusion test against the ships drawn this frame, which the in-game renderer's start-up
// gives the flare manager. (The sensors view's and the sky light animation's modules come with
// their own issues; the fog manager, the automatic detail level and the background have files of
// their own.)
#pragma once

#include "Source/Render/Objects/LensFlare.h"

class Camera;

// Whether a ship drawn this frame hides a screen point: the camera's mouse ray through the point,
// as long as its far clip distance, against each listed ship whose screen circle holds the point
// and which is not behind the camera, tested on its joint hierarchy's collision meshes. Nothing
// is hidden without a viewer or ships drawn. View only: it reads the viewer's lists and the
// ships' picking targets of this frame and changes nothing.
class LensFlareCollision : public LensFlareManager::CollisionInterface {
public:
    bool CheckOcclusion(const Camera* camera, const vector2& point) const override;
    // The one service the game's flares are given.
    static LensFlareCollision& instance();
};
