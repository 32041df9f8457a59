// The save row of a digest member: sixteen one-byte entries and a line of its own, in both
// editions' save streams.
#pragma once

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/SaveGameData.h"

namespace SaveHashRow {

inline bool Save(void* member, SaveGameData* data, SaveType)
{
    unsigned char digest[16];
    static_cast<const MD5Hash*>(member)->GetValue(digest);
    SaveStream* stream = data->getStream();
    for (const unsigned char b : digest)
        stream->writeEntry(&b, 1);
    stream->writeNewLine();
    return true;
}

inline bool Load(void* member, SaveGameData* data)
{
    unsigned char digest[16] = {};
    SaveStream* stream = data->getStream();
    for (unsigned char& b : digest) {
        if (!stream->readEntry(&b, 1))
            return false;
    }
    *static_cast<MD5Hash*>(member) = MD5Hash(digest);
    return true;
}

}  // namespace SaveHashRow
