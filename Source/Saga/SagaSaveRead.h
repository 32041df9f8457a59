// Careful reading of the mission-script host's saved chunks: every length and count is held
// against the bytes left before anything is read or made for it, and damage refuses the load with
// one line that names the save, the chunk and the member being read.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "Source/Engine/SaveGameData.h"
#include "src/Shared/Cross/Assist/fstring.h"

namespace SagaSaveRead {

// Refuses the load for `reason`; false, for the reader to return.
inline bool Damaged(SaveGameData* data, const char* reason)
{
    data->refuse(reason);
    return false;
}

// Whether the next token is `token`; when it is not, the stream stays where it was.
inline bool NextTokenIs(SaveGameData* data, const char* token)
{
    SaveStream& stream = *data->getStream();
    const uint32_t at = stream.getCursorPos();
    char found[SaveGameData::kTokenBuffer];
    if (stream.getNextToken(found, sizeof found) && std::strcmp(found, token) == 0)
        return true;
    stream.setCursorPos(at);
    return false;
}

// A 4-byte length and that many bytes; the text is cut to what `out` holds. False (the load
// refused) for a length past the bytes left or a short read.
template <size_t N>
inline bool Text(SaveGameData* data, const char* what, fstring<N>& out)
{
    SaveStream& stream = *data->getStream();
    uint32_t length = 0;
    if (!stream.readEntry(&length, 4))
        return Damaged(data, (std::string(what) + ": its length cannot be read").c_str());
    if (!data->countFits(what, length, 1))
        return false;
    std::string text(length, '\0');
    if (length > 0 && !stream.readEntry(text.data(), length))
        return Damaged(data, (std::string(what) + " is cut short").c_str());
    // A zero byte inside ends the text, as it ends the name the script uses.
    out.assign(text.c_str());
    return true;
}

}  // namespace SagaSaveRead
