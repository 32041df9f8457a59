// The static data of a dust-cloud type. So far: the record and its Create function.
#pragma once

#include <string>

#include "Source/Engine/Ent/Resource/ResourceStatic.h"

class DustCloudStatic : public ResourceStatic {
public:
    explicit DustCloudStatic(const std::string& name) : ResourceStatic(EntType::DustCloud, name) {}
    static DustCloudStatic* Create(const std::string& name, DustCloudStatic* existing);

    bool chargeable = true;
    std::string lightningEffectName;
    std::string chargedLightningEffectName;
    float damageMultiplier = 1.0f;
};
