// The kit's saves and loads in memory.
#include "tests/Support/Sim/SimKitSave.h"

#include <unistd.h>

#include <cstdlib>

#include "Source/Engine/GameObj.h"

namespace SimKit {

std::string bytesOf(SaveGameData& data)
{
    return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
}

std::string saveRunningGame(SaveType type)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(type);
    const bool saved = GameObj::Save(&data, type) == nullptr;
    data.endSaving();
    return saved ? bytesOf(data) : std::string();
}

bool loadGame(const std::string& bytes)
{
    char path[] = "/tmp/qvsaveXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    bool loaded = false;
    if (written) {
        SaveGameData data(path, SM_Read, SST_ReadFile, SSWM_Binary);
        loaded = GameObj::LoadGame(&data);
    }
    unlink(path);
    return loaded;
}

}  // namespace SimKit
