// The move disc's settings ("data:UI\MovePad.lua"), read when a disc is made and shared by every
// disc of both editions.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Mathlib/vector4.h"

// The disc's settings ("data:UI\MovePad.lua"), shared by every disc. Every key is optional: a key
// that is missing or of the wrong type keeps the built-in value.
struct MovepadSettings {
    int32_t piePieces = 32;
    int32_t horizonPieces = 24;
    float pieClosestDistance = 200.0f;
    float maxMovementDist = 40000.0f;
    float horizontalHashMarkLength = 5000.0f;
    float verticalHashMarkLength = 2000.0f;
    float heightSnap = 2.0f;
    float shipCloseToPlaneDistance = 100.0f;
    float circleSizeMax = 0.33f;
    float circleSizeMin = 0.01f;
    float heightFactor = 1.5f;
    float boxAngleFactor = 90.0f;
    float scaleUpTime = 0.2f;
    float scaleDownTime = 0.2f;
    vector4 invalidDestinationColour{1.0f, 0.0f, 0.0f, 1.0f};
    vector4 moveToDiscColour{1.0f, 1.0f, 0.0f, 1.0f};
    vector4 moveToPlanarDiscColour{0.5f, 0.5f, 0.0f, 1.0f};
    vector4 shipOnPlaneColour{0.7f, 0.5f, 0.0f, 1.0f};
    vector4 closestShipOnPlaneColour{1.0f, 1.0f, 0.0f, 1.0f};
    bool separateDiscs = false;
    float blobThreshold = 1000.0f;
    // Localisation id of the hyperspace cost's label; empty when the file names none.
    std::string localeID;
    // Per order type (0 to kOrderTypes - 1): inner (disc, spokes, box edges), range (fill, box
    // faces) and outer (read, not drawn) colours; the "Default" table's where the type has none.
    static constexpr int32_t kOrderTypes = 64;
    struct Colours {
        vector4 inner{0.0f, 0.0f, 0.0f, 0.0f};
        vector4 range{0.0f, 0.0f, 0.0f, 0.0f};
        vector4 outer{0.0f, 0.0f, 0.0f, 0.0f};
    };
    Colours colours[kOrderTypes];

    // Built-in values, then the file's. A missing or failing file is reported naming it and leaves
    // the built-in values; false then.
    bool load(const char* path = "data:UI\\MovePad.lua");
    static MovepadSettings& shared();
};
