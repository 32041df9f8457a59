// Low-resolution textures for the legacy image loading, chosen by the option "lowTex".
#pragma once

// From now on images load at low resolution.
void imageEnableLowTex();
// Whether images load at low resolution.
bool imageLowTexEnabled();
