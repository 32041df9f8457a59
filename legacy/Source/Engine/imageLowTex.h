// Low-resolution textures for the legacy image loading, chosen by the option "lowTex" (the image
// readers in qv_rendercore_prevel keep the switch).
#pragma once

// From now on textures load without their largest level.
void imageEnableLowTex();
// Whether they do.
bool isImageLowTexEnabled();
inline bool imageLowTexEnabled() { return isImageLowTexEnabled(); }
