// A stream on a real disk file handle. It keeps the position itself, so that GetPos costs no
// system call and a SetPos to the current position is free.
#pragma once

#include "Source/FileIO/ByteStream.h"

class DiskFileStream : public ByteStream {
public:
    DiskFileStream() = default;
    ~DiskFileStream() override;

    // A new stream owning a handle on `path` (mode 1, 2 or 3), or null.
    static DiskFileStream* TryOpen(const char* path, StreamMode mode);
    bool Open(const char* path, StreamMode mode);
    // Uses a handle of the platform file layer; the stream is named "attached".
    bool Attach(uint32_t handle, StreamMode mode, bool owns);
    // Closes the handle whether owned or not.
    bool Close();
    // Closes the handle only when the stream owns it.
    void CloseIfOpen();

    uint32_t Read(void* data, uint32_t len) override;
    uint32_t Write(const void* data, uint32_t len) override;
    void Flush() override {}
    bool SetPos(uint32_t pos) override;
    uint32_t GetPos() override { return m_handle != 0 ? m_pos : 0; }
    uint32_t GetLen() override;

private:
    void Reset();

    uint32_t m_handle = 0;
    uint32_t m_pos = 0;
    bool m_owns = false;
};
