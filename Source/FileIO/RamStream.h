// A stream on a memory buffer, owned or attached, growing on writes when it owns its buffer.
#pragma once

#include "Source/FileIO/ByteStream.h"

class RamStream : public ByteStream {
public:
    RamStream();
    ~RamStream() override;

    // An owned, growable buffer of `len` bytes in mode read-write; false when the stream already
    // has a buffer.
    bool Open(uint32_t len);
    // Uses `buffer` as it is, not growable: reads, writes and positions stay within `capacity`
    // bytes (none for a capacity of 0). False when the stream already has a buffer, or for a null
    // buffer.
    bool Attach(void* buffer, uint32_t capacity, bool owns, StreamMode mode);
    // Makes the process-wide memory workspace hold at least `len` bytes (its contents are lost
    // when it grows).
    static bool AllocGlobalWS(uint32_t len);
    // Uses the first `len` bytes of the memory workspace; one stream at a time may do so.
    bool AttachGlobalWS(uint32_t len, StreamMode mode);
    uint8_t* GetBuffer() { return m_buffer; }

    uint32_t Read(void* data, uint32_t len) override;
    uint32_t Write(const void* data, uint32_t len) override;
    void Flush() override {}
    bool SetPos(uint32_t pos) override;
    uint32_t GetPos() override { return m_pos; }
    // Read mode: the capacity; write mode: the position; read-write: the high-water mark.
    uint32_t GetLen() override;
    // A memory stream's mode is fixed by the call that gave it its buffer.
    void SetStreamMode(StreamMode) override {}
    virtual const char* GetStreamName() const { return "RamStream"; }

    uint32_t GetCapacity() const { return m_capacity; }

private:
    uint8_t* m_buffer = nullptr;
    uint32_t m_capacity = 0;
    bool m_owns = false;
    bool m_growable = false;
    uint32_t m_pos = 0;
    uint32_t m_highWater = 0;
};

// The process-wide memory workspace, released at exit.
extern uint8_t* gRS_GlobalWS;
extern uint32_t gRS_GlobalWSLen;
