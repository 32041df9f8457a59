// The visuals' neutral save: a visual in its first state writes its chunk without members.
#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Visuals.h"

namespace SimHooks {

// A visual in its first state writes its chunk without members; a saved game made without the view
// reads as one made with it, and the other way round.
bool Neutral::saveVisual(const Ent* ent, SaveGameData* data, SaveType type)
{
    return ent == nullptr || !Ent::kindHasVisual(ent->getEntType()) || data->saveChunks("EntVis", nullptr, type);
}

bool Neutral::restoreVisual(Ent* ent, SaveGameData* data)
{
    return ent == nullptr || !Ent::kindHasVisual(ent->getEntType()) || data->readChunks("EntVis", nullptr);
}

}  // namespace SimHooks
