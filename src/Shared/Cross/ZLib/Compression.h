// A zlib stream (zlib header, deflate data, Adler-32) behind a small pull interface over the
// caller's buffers: hand it a block of input, then pull output in pieces until a pull returns 0.
#pragma once

#include <cstdint>

class CompressionStream {
public:
    enum Mode : int32_t {
        Compress = 0,  // at the best compression level
        Expand = 1,
    };

    explicit CompressionStream(Mode mode);
    ~CompressionStream();
    CompressionStream(const CompressionStream&) = delete;
    CompressionStream& operator=(const CompressionStream&) = delete;

    // The input stays the caller's and must stay valid until a pull returns 0.
    void SetCompressInput(const void* data, uint32_t len, bool finish);
    uint32_t ReadCompressed(void* out, uint32_t len);
    void SetExpandInput(const void* data, uint32_t len);
    // 0 when the input is used up, the stream has ended, or the data is damaged.
    uint32_t ReadExpanded(void* out, uint32_t len);

private:
    struct State;
    State* m_state;
};
