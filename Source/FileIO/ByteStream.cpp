/*
 * Holds the stream's name and mode and writes text through the virtual `Write`. `BSPrintf` formats
 * into a fixed buffer and hands it to `BSWriteText`, which sends each line and its line end as
 * separate writes.
 */
#include "Source/FileIO/ByteStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

ByteStream::ByteStream() { m_streamName[0] = '\0'; }

ByteStream::~ByteStream() = default;

void ByteStream::SetStreamName(const char* name)
{
    // A stream given its own name would copy the buffer onto itself, which `memcpy` does not
    // allow.
    if (name == m_streamName)
        return;
    if (name == nullptr)
        name = "";
    size_t len = strnlen(name, kStreamNameMax);
    std::memcpy(m_streamName, name, len);
    m_streamName[len] = '\0';
}

void ByteStream::SetStreamMode(StreamMode mode) { m_streamMode = mode; }

namespace {

bool WriteAll(ByteStream& stream, const char* data, uint32_t len)
{
    // An empty piece succeeds without reaching `Write`, as between two adjacent line feeds.
    return len == 0 || stream.Write(data, len) == len;
}

}  // namespace

bool BSWriteText(ByteStream& stream, const char* text, bool finalNewline)
{
    if (!stream.CanWrite())
        return false;
    if (text == nullptr)
        text = "";
    const char* start = text;
    // For "a\nb" the loop writes "a" and the line end; "b" is left for the write after it.
    for (const char* lf = std::strchr(start, '\n'); lf != nullptr; lf = std::strchr(start, '\n')) {
        if (!WriteAll(stream, start, static_cast<uint32_t>(lf - start)) || !WriteAll(stream, "\r\n", 2))
            return false;
        start = lf + 1;
    }
    if (!WriteAll(stream, start, static_cast<uint32_t>(std::strlen(start))))
        return false;
    return !finalNewline || WriteAll(stream, "\r\n", 2);
}

bool BSPrintf(ByteStream& stream, const char* format, ...)
{
    if (!stream.CanWrite())
        return false;
    char buffer[1024];
    buffer[0] = '\0';
    va_list args;
    va_start(args, format);
    if (format != nullptr)
        std::vsnprintf(buffer, sizeof buffer, format, args);  // cuts to 1023 characters
    va_end(args);
    return BSWriteText(stream, buffer, false);
}
