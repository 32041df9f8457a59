// A dust cloud. Stand-in; the environment issue completes it (charged damage, hiding, groups).
#pragma once

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector4.h"

class DustCloud : public Resource {
public:
    explicit DustCloud(const char* typeName) : Resource(EntType::DustCloud, typeName) {}
    const char* saveToken() const override { return "DustCloud"; }
    // Overrides the ambient colour of every dustcloud (or stops overriding it).
    static void SetAmbientOverride(bool on, const vector4& colour);
};

class DustCloudGroupManager {
public:
    static DustCloudGroupManager* instance();
    // The "DustCloudGroupManager" entry of the game start-up list.
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);
    // The "DustCloudGroups" entry: groups the level's dust clouds once they are placed.
    static bool recomputeDustCloudGroups();
    void update(float dt);
};
