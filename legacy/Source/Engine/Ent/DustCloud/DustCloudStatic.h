// The legacy static data of a dust-cloud type: a plain record (not a resource in this edition)
// with what its ".dustcloud" definition sets. The clouds come with the legacy dust clouds.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class DustCloudStatic : public EntStatic {
public:
    explicit DustCloudStatic(const std::string& name) : EntStatic(EntType::DustCloud, name) {}

    // Refills `existing`, or makes a type: its model, then its ".dustcloud" definition and the
    // post-load steps. A definition that fails is traced and leaves none (a type made here is
    // deleted).
    static DustCloudStatic* Create(const std::string& name, DustCloudStatic* existing);

    bool chargeable = true;
    // 1.0 or 0.0: the definition gives a flag.
    float damageMultiplier = 1.0f;
    std::string lightningEffectName;
    std::string chargedLightningEffectName;
};
