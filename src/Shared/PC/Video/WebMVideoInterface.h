// The process's movie factory: WebM players.
#pragma once

#include "src/Shared/Cross/Video/VideoInterface.h"

class WebMVideoInterface : public VideoInterface {
public:
    Video* CreateVideo(const char* path, void* buffer, int length, float volumeMultiplier) override;
    Video* CreateVideo(LuaConfig& table, void* buffer, int length) override;
    void SetMovieVolume(float volume) override;
    bool Initialize() override { return true; }
    bool DeInitialize() override { return true; }
};

// The application's start-up row: the factory made, and ended at shut-down.
bool VideoInterfaceStartup();
bool VideoInterfaceShutdown();
