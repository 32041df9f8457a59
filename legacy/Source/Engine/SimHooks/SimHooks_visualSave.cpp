// The visuals' neutral save of the legacy edition: its objects' chunks hold no visual, so nothing
// is written or read.
#include "Source/Engine/SimHooks/Visuals.h"

namespace SimHooks {

bool Neutral::saveVisual(const Ent*, SaveGameData*, SaveType) { return true; }

bool Neutral::restoreVisual(Ent*, SaveGameData*) { return true; }

}  // namespace SimHooks
