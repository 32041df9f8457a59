/*
 * Writes and reads back the last number of each kind, so that loading never lowers a counter.
 */
#include "Source/Engine/EntIDCounters.h"

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/savestream.h"

namespace EntIDCounters {

bool save(void*, SaveGameData* data, SaveType)
{
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(NUMBER_EntTypes));
    for (int32_t i = 0; i < NUMBER_EntTypes; ++i)
        s->Write(EntID::lastNumberPart(static_cast<EntType>(i)));
    return true;
}

bool load(void*, SaveGameData* data)
{
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t value = 0;
        s->Read(value);
        // Values for kinds beyond the known range are read but dropped, which keeps the stream in
        // step. A saved 40 leaves a counter already at 42 alone.
        if (i < static_cast<uint32_t>(NUMBER_EntTypes) && value > EntID::lastNumberPart(static_cast<EntType>(i)))
            EntID::setLastNumberPart(static_cast<EntType>(i), value);
    }
    return !s->overran();
}

}  // namespace EntIDCounters
