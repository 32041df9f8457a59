// The overlay template and colours of one kind of sensors blob, read from a table of the blob file,
// and how blobs of that kind merge: alike in both editions' sensors views (SensorsBlob.h).
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/ATITemplate.h"
#include "Source/Mathlib/vector4.h"

class LuaConfig;

// How blobs of a kind merge: how far a smaller blob may stick out of the one that takes it in
// (1: its centre inside; 0: wholly inside), and the radius of each battle sub-blob.
struct SensorsBlobCreationParams {
    float protrude = 1.0f;
    float subBlobRadius = 0.0f;
};

class ATITemplateBlob : public ATITemplate {
public:
    // Flags of the group target.
    static constexpr uint32_t kClickable = 0x8;
    static constexpr uint32_t kBandboxable = 0x10;

    // The template of global table `name` with its blob keys (a missing or mistyped key keeps
    // its default).
    ATITemplateBlob(LuaConfig& config, const char* name);

    // The overlap, and the border padding as the sub-blob radius.
    SensorsBlobCreationParams creation;
    uint32_t flags = 0;
    float metaSelPriority = 10.0f;
    vector4 colourNear, colourFar;
    vector4 colourMouseOverNear, colourMouseOverFar;
    vector4 colourFootNear, colourFootFar;
    vector4 colourMouseOverFootNear, colourMouseOverFootFar;
    vector4 colourEquatorNear, colourEquatorFar;
    float equatorScale = 1.0f;
    float blobColourCurve = 1.0f;
    float blobInsideRadius = 1.0f;
    bool drawEquator = false;
    std::wstring ruFormat;
};
