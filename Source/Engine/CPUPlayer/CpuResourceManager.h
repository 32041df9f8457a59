// The computer player's resource manager. Least form: no best place to build a collector or a
// refinery is known, so the build manager falls back on any builder; gathering comes with the
// resource issue.
#pragma once

#include "Source/Engine/Saveable.h"

class CpuCommon;
class Squadron;

// stand-in: qv_cpuplayer
class CpuResourceManager : public Saveable {
public:
    explicit CpuResourceManager(CpuCommon& common) : m_common(common) {}

    void PostInit();
    void HouseKeeping();
    void Update();
    void newSquadron(Squadron* squadron);
    void removeSquadron(Squadron* squadron);
    Squadron* FindBestPlaceToBuildCollector() const { return nullptr; }
    Squadron* FindBestPlaceToBuildRefinery() const { return nullptr; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "CpuResourceManager"; }
    bool isDeterministic() const override { return false; }

private:
    CpuCommon& m_common;
};

// The resource blobs of one computer player: none yet.
// stand-in: qv_cpuplayer
class ResourceBlobManager {
public:
    explicit ResourceBlobManager(CpuCommon&) {}
};
