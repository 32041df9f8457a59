// How a play-list entry's event name lies in a saved game: its bytes and a zero byte.
#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/SagaEventSystem.h"

const uint32_t SagaEventSystem::kLeastSavedNameBytes = 1;

void SagaEventSystem::SaveName(SaveStream& stream, const std::string& name) { stream.Write(name.c_str()); }

bool SagaEventSystem::RestoreName(SaveGameData* data, std::string& name) { return data->getStream()->Read(&name); }
