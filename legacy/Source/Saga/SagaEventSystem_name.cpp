// How a play-list entry's event name lies in a saved game: its length with the zero byte (4
// bytes), its bytes and the zero byte.
#include <cstring>
#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/SagaEventSystem.h"

const uint32_t SagaEventSystem::kLeastSavedNameBytes = 4 + 1;

void SagaEventSystem::SaveName(SaveStream& stream, const std::string& name)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(name.c_str())) + 1;
    stream.writeEntry(&length, 4);
    stream.writeEntry(name.c_str(), length);
}

bool SagaEventSystem::RestoreName(SaveGameData* data, std::string& name)
{
    SaveStream& stream = *data->getStream();
    uint32_t length = 0;
    if (!stream.readEntry(&length, 4) || !data->countFits("a saved event's name", length, 1))
        return false;
    std::string bytes(length, '\0');
    if (length > 0 && !stream.readEntry(bytes.data(), length))
        return false;
    // The name ends at its first zero byte.
    name.assign(bytes.c_str());
    return true;
}
