// A dust cloud. Stand-in; the environment issue completes it (charged damage, hiding, groups).
#pragma once

#include "Source/Engine/Ent/Resource/Resource.h"

class DustCloud : public Resource {
public:
    explicit DustCloud(const char* typeName) : Resource(EntType::DustCloud, typeName) {}
    const char* saveToken() const override { return "DustCloud"; }
};

class DustCloudGroupManager {
public:
    static DustCloudGroupManager* instance();
    void update(float dt);
};
