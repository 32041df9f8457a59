// A lens-flare effect's precache does nothing in this edition: the flare manager reads its files
// when a flare is first made.
#include "Source/Render/FxGL/FXLensFlare.h"

namespace FXLensFlare {

void Type::Precache() {}

}  // namespace FXLensFlare
