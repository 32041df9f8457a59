// The legacy background effects before this edition's camera gives them a place each frame: an
// effect stays where it was made (at its direction from the origin), hidden, as the list's own
// calls left it.
#include "Source/Engine/Graphics/BackgroundFX.h"

// stand-in: qv_gamerender_prevel
void BackgroundFX::Update(const Camera&) {}
