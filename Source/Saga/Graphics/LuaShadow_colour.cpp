// The level's shadow colour is accepted and used by nothing in this edition.
#include "Source/Saga/Graphics/LuaShadow.h"

namespace LuaShadow {

void setLevelShadowColour(float, float, float, float) {}

}  // namespace LuaShadow
