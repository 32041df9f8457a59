/*
 * Wraps zlib's deflate and inflate as a pull interface. The mode given at construction decides
 * which of the two the z_stream is set up for, so only the matching Set and Read methods may be
 * used. A Set method stores a pointer to the caller's data, and each Read call runs zlib once into
 * the caller's buffer and returns the number of bytes written.
 */
#include "src/Shared/Cross/ZLib/Compression.h"

#include <zlib.h>

#include "src/Shared/Cross/ZLib/CompressionMem.h"

struct CompressionStream::State {
    Mode mode = Compress;
    z_stream zs{};
    bool finish = false;
    bool needsInput = true;
    bool outputFull = false;
};

CompressionStream::CompressionStream(Mode mode) : m_state(new State)
{
    m_state->mode = mode;
    // Set before the init calls, which already allocate through these functions.
    m_state->zs.zalloc = ZLibMemAlloc;
    m_state->zs.zfree = ZLibMemFree;
    m_state->zs.opaque = nullptr;
    if (mode == Expand)
        inflateInit(&m_state->zs);
    else
        deflateInit(&m_state->zs, Z_BEST_COMPRESSION);
}

CompressionStream::~CompressionStream()
{
    if (m_state->mode == Expand)
        inflateEnd(&m_state->zs);
    else
        deflateEnd(&m_state->zs);
    delete m_state;
}

void CompressionStream::SetCompressInput(const void* data, uint32_t len, bool finish)
{
    m_state->zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_state->zs.avail_in = len;
    m_state->finish = finish;
    m_state->needsInput = false;
}

uint32_t CompressionStream::ReadCompressed(void* out, uint32_t len)
{
    State& s = *m_state;
    // A full output buffer means deflate may hold more, so it is called again even without input.
    // If 100 bytes come out through a 64-byte buffer, the pulls return 64, 36 and then 0.
    if (s.zs.avail_in == 0 && !s.outputFull) {
        s.needsInput = true;
        return 0;
    }
    s.zs.next_out = static_cast<Bytef*>(out);
    s.zs.avail_out = len;
    deflate(&s.zs, s.finish ? Z_FINISH : Z_NO_FLUSH);
    const uint32_t written = len - s.zs.avail_out;
    if (s.zs.avail_out != 0) {
        s.outputFull = false;
        if (written == 0)
            s.needsInput = true;
    } else {
        s.outputFull = true;
    }
    return written;
}

void CompressionStream::SetExpandInput(const void* data, uint32_t len)
{
    m_state->zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_state->zs.avail_in = len;
    m_state->needsInput = false;
}

uint32_t CompressionStream::ReadExpanded(void* out, uint32_t len)
{
    State& s = *m_state;
    // needsInput starts out true, so a pull before the first SetExpandInput returns 0.
    if (len == 0 || s.needsInput)
        return 0;
    s.zs.next_out = static_cast<Bytef*>(out);
    s.zs.avail_out = len;
    const int result = inflate(&s.zs, Z_SYNC_FLUSH);
    if (result == Z_STREAM_END) {
        s.finish = true;
    } else {
        if (s.zs.avail_in == 0)
            s.needsInput = true;
        s.outputFull = s.zs.avail_out == 0;
    }
    return len - s.zs.avail_out;
}
