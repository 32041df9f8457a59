// A lens-flare effect's precache: the flare file is read once ahead of play, by making and
// dropping one flare.
#include "Source/Render/FxGL/FXLensFlare.h"

#include "Source/Render/Objects/LensFlare.h"

namespace FXLensFlare {

void Type::Precache()
{
    LensFlareManager* flares = LensFlareManager::Instance();
    if (flares == nullptr)
        return;
    flares->ObjectDelete(flares->ObjectCreate(lensFlare.c_str(), vector3(0.0f, 0.0f, 0.0f), false));
}

}  // namespace FXLensFlare
