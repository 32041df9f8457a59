// The legacy static data of a decorative pebble type. A pebble draws a dot of its own colour
// (opaque white unless its definition says otherwise), not the mesh objects' dot colour, and fades
// in the sensors view between the distances below.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class PebbleStatic : public EntStatic {
public:
    explicit PebbleStatic(const std::string& name) : EntStatic(EntType::Pebble, name) { pixelSize = 2.0f; }

    // Refills `existing`, or makes a type: its model, then its ".pebble" definition and the post-load
    // steps. A definition that fails is traced and leaves none (a type made here is deleted).
    static PebbleStatic* Create(const std::string& name, PebbleStatic* existing);

    float pixelColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float SMFadeDistance = 50000.0f;
    float SMFadeMinAlpha = 0.1f;
    float SMPixelSize = 2.0f;
};
