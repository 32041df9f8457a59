// A stream on a file named by a virtual path, which may lie on disk or inside an archive.
#pragma once

#include "Source/FileIO/ByteStream.h"

class FileStream : public ByteStream {
public:
    FileStream() = default;
    ~FileStream() override;

    bool Open(const char* path, StreamMode mode);
    bool Close();

    uint32_t Read(void* data, uint32_t len) override;
    uint32_t Write(const void* data, uint32_t len) override;
    // Writes the characters of `text` without its terminator.
    uint32_t Write(const char* text);
    void Flush() override;
    bool SetPos(uint32_t pos) override;
    uint32_t GetPos() override;
    uint32_t GetLen() override;

    // Reads one line of at most size - 1 characters without its line end; 0 for an empty line and
    // at the end, so callers test the position against the length before each call.
    uint32_t ReadLine(char* buffer, uint32_t size);

private:
    ByteStream* m_inner = nullptr;
};
