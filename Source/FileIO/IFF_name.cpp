/*
 * Gives callers a printable stream name, with "" replacing null.
 */
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/IFF.h"

const char* IFF::getName() const
{
    const char* name = m_stream != nullptr ? m_stream->GetStreamName() : nullptr;
    return name != nullptr ? name : "";
}
