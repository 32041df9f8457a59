#include "Source/Engine/EntFactory.h"

#include "Source/Engine/SimVis/EntVis.h"

EntVis* EntFactory::createEntVis(Ent* ent) { return new EntVis(ent); }

EntVis* EntFactory::createEntVis(Ent* ent, SaveGameData* data) { return new EntVis(ent, data); }
