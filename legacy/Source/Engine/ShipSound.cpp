// This edition's side of the ship's sounds: a ship's visual is the view's, kept by the ship's id and
// made the first time the ship is drawn (SimVis), so a ship plays nothing before that. A visual left
// under the id by an object that has gone is not this ship's. The slots' rules are both editions'
// (ShipSound_slots.cpp).
#include "Source/Engine/Ent.h"
#include "Source/Engine/ShipSoundVisual.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/SimVis.h"

RenderModelVis* SoundModelVis(const Ent* ent)
{
    if (ent == nullptr)
        return nullptr;
    RenderModelVis* visual = SimVis::visualOf(ent->getID());
    return visual != nullptr && SimVis::ownerOf(ent->getID()) == ent ? visual : nullptr;
}
