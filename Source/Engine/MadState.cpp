#include "Source/Engine/MadState.h"

#include <cstring>
#include <memory>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

struct MadStateRows {
    struct Scratch {
        EntWithMesh* m_owner = nullptr;
        bool m_bState[MADSTATE_Count] = {};
        uint32_t m_animators = 0;
    };
    static const SaveData rows[3];
    static const SaveData scratchRows[3];
};

const SaveData MadStateRows::rows[3] = {
    SaveRow::Plain("m_bState", QV_SAVE_OFFSET(MadState, m_bState), 1, MADSTATE_Count, SDF_Determ),
    SaveRow::Pointer<EntWithMesh>("m_owner", QV_SAVE_OFFSET(MadState, m_owner), 1, SDF_Determ),
    SaveRow::Custom("m_animators", QV_SAVE_OFFSET(MadState, m_animators), &MadState::SaveAnimators,
                    &MadState::LoadAnimators, SDF_Determ),
};

const SaveData MadStateRows::scratchRows[3] = {
    SaveRow::Plain("m_bState", QV_SAVE_OFFSET(Scratch, m_bState), 1, MADSTATE_Count, SDF_Determ),
    SaveRow::Pointer<EntWithMesh>("m_owner", QV_SAVE_OFFSET(Scratch, m_owner), 1, SDF_Determ),
    SaveRow::Custom("m_animators", QV_SAVE_OFFSET(Scratch, m_animators), &MadState::SaveAnimators,
                    &MadState::LoadAnimators, SDF_Determ),
};

bool MadState::setState(int32_t state)
{
    if (state < 0 || state >= MADSTATE_Count)
        return false;
    m_bState[state] = true;
    return m_bState[state];
}

bool MadState::getState(int32_t state) const { return state >= 0 && state < MADSTATE_Count && m_bState[state]; }

bool MadState::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("MadState", this, MadStateRows::rows, 3, type);
}

bool MadState::restore(SaveGameData* data)
{
    MadStateRows::Scratch scratch;
    if (!data->readChunks("MadState", &scratch, MadStateRows::scratchRows, 3))
        return false;
    m_owner = scratch.m_owner;
    std::memcpy(m_bState, scratch.m_bState, sizeof m_bState);
    m_animators = scratch.m_animators;
    return true;
}

// The running animators: their count, then each one's own record (none run yet).
bool MadState::SaveAnimators(void*, SaveGameData* data, SaveType)
{
    const uint32_t count = 0;
    data->getStream()->writeEntry(&count, 4);
    return true;
}

bool MadState::LoadAnimators(void* member, SaveGameData* data)
{
    uint32_t count = 0;
    data->getStream()->readEntry(&count, 4);
    if (data->getStream()->overran())
        return false;
    if (count != 0) {
        dbFatalfAux("\nMadState: %u saved animators, and this build runs none", count);
        return false;
    }
    *static_cast<uint32_t*>(member) = count;
    return true;
}

MadStateStatic::MadStateStatic(const char* path, RenderModel*)
{
    StandIn::record("MadStateStatic");
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
}
