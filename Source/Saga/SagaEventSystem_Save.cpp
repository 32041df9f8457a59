// The events' part of a saved game (chunk "SagaEventSystem"): the play list.
#include <cstring>
#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/SagaEventSystem.h"
#include "Source/Saga/SagaSaveRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The least bytes one saved entry takes: its token, an empty name and the block index.
const uint32_t kLeastEntryBytes = 10 + SagaEventSystem::kLeastSavedNameBytes + 4;

// The member is the event system itself (offset 0).
bool SavePlayList(void* member, SaveGameData* data, SaveType)
{
    const auto& list = static_cast<SagaEventSystem*>(member)->playList();
    SaveStream& stream = *data->getStream();
    stream.Write(static_cast<uint32_t>(list.size()));
    stream.writeNewLine();
    for (const SagaEvent* event : list) {
        stream.writeToken("SagaEvent");
        SagaEventSystem::SaveName(stream, event != nullptr ? event->getName() : std::string());
        const uint32_t index = event != nullptr ? static_cast<uint32_t>(event->currentIndex()) : 0;
        stream.writeEntry(&index, 4);
        if (event != nullptr && !event->IsDone()) {
            const uint8_t started = event->block(index)->started ? 1 : 0;
            stream.writeEntry(&started, 1);
        }
    }
    stream.writeNewLine();
    return true;
}

// Whether a started flag follows: one is written only for an event before its end, and the next
// entry or the chunk's end begins with a token (a letter), never with the flag's 0 or 1.
bool FlagFollows(SaveStream& stream)
{
    char next[2] = {};
    stream.Peek(next, 1);
    return next[0] != 'S' && !stream.overran();
}

bool RestorePlayList(void* member, SaveGameData* data)
{
    auto& system = *static_cast<SagaEventSystem*>(member);
    SaveStream& stream = *data->getStream();
    const std::string& file = data->getPath().empty() ? std::string("(a save in memory)") : data->getPath();
    uint32_t count = 0;
    if (!stream.Read(count))
        return SagaSaveRead::Damaged(data, "the play-list count cannot be read");
    if (!data->countFits("the saved play list", count, kLeastEntryBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!SagaSaveRead::NextTokenIs(data, "SagaEvent"))
            continue;
        std::string name;
        uint32_t index = 0;
        if (!SagaEventSystem::RestoreName(data, name) || !stream.readEntry(&index, 4))
            return SagaSaveRead::Damaged(data, "a saved play-list entry is cut short");
        SagaEvent* event = system.FindEvent(name.c_str());
        if (event == nullptr || index > event->blockCount()) {
            // Its flag, if it has one, is passed over with it.
            uint8_t ignored = 0;
            if (FlagFollows(stream))
                stream.readEntry(&ignored, 1);
            dbTracefAux("%s: chunk SagaEventSystem, member m_playList: the saved event '%s' %s; skipped", file.c_str(),
                        name.c_str(), event == nullptr ? "is not in the script" : "names a block past its end");
            continue;
        }
        system.playListForRestore().push_back(event);
        event->setCurrentIndex(index);
        if (!event->IsDone()) {
            uint8_t started = 0;
            if (!stream.readEntry(&started, 1))
                return SagaSaveRead::Damaged(data, "a saved play-list entry is cut short");
            event->block(index)->started = started != 0;
        }
    }
    return true;
}

const SaveData kEventRows[] = {
    SaveRow::Custom("m_playList", 0, &SavePlayList, &RestorePlayList, SDF_Determ),
};

}  // namespace

bool SagaEventSystem::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "SagaEventSystem", this, kEventRows, type);
}

bool SagaEventSystem::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SagaEventSystem", this, kEventRows);
}
