// Read-only streams on the entries of an archive. Each borrows one of the archive's pooled file
// handles for its lifetime and descrambles what it reads at the bytes' file offsets.
#pragma once

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ByteStream.h"

class CompressionStream;
class RamStream;

// A stored entry.
class ArchiveStoreStream : public ByteStream {
public:
    explicit ArchiveStoreStream(const Archive::FileProxy& file);
    ~ArchiveStoreStream() override;

    uint32_t Read(void* data, uint32_t len) override;
    uint32_t Write(const void* data, uint32_t len) override;
    void Flush() override;
    bool SetPos(uint32_t pos) override;
    uint32_t GetPos() override { return m_pos; }
    uint32_t GetLen() override { return m_file.GetRawFileSize(); }

private:
    Archive::FileProxy m_file;
    FILE* m_handle = nullptr;
    uint32_t m_pos = 0;
};

// An entry expanded piece by piece while it is read, through a 4096-byte input buffer; a seek
// backwards starts the expansion again from the entry's first byte.
class ArchiveCompressStream : public ByteStream {
public:
    explicit ArchiveCompressStream(const Archive::FileProxy& file);
    ~ArchiveCompressStream() override;

    uint32_t Read(void* data, uint32_t len) override;
    uint32_t Write(const void* data, uint32_t len) override;
    void Flush() override;
    bool SetPos(uint32_t pos) override;
    uint32_t GetPos() override { return m_pos; }
    uint32_t GetLen() override { return m_file.GetFileSize(); }

    void InitStream();
    void ShutStream();

private:
    static constexpr uint32_t kInputSize = 4096;

    // Reads the next stored bytes into the input buffer and hands them to the expander.
    uint32_t FillInput();

    Archive::FileProxy m_file;
    FILE* m_handle = nullptr;
    uint32_t m_pos = 0;
    CompressionStream* m_expander = nullptr;
    uint8_t* m_input = nullptr;
    uint32_t m_inputLen = 0;
    uint32_t m_consumed = 0;
};

// The whole expanded entry in memory, for entries expanded when they are opened.
RamStream* CreateRamStream(const Archive::FileProxy& file);
