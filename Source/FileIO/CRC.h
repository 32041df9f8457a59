// CRC-32 of ISO 3309 / IEEE 802.3, as zlib computes it.
#pragma once

#include "Source/FileIO/ByteStream.h"

// Continues a CRC-32 over `len` bytes; a running value starts at 0. A null `data` gives 0.
// (Takes a 32-bit value, unlike zlib's crc32 of the same name, which this one calls.)
uint32_t crc32(uint32_t crc, const unsigned char* data, unsigned int len);

// The ways crc32 can make the value, which all give the same one: it takes the fastest the
// processor has for the run's length (the table; 16-byte carry-less folds, with the AVX forms where
// there are; 64-byte folds in 512-bit registers). Named so that each can be held against the table.
namespace Crc32Paths {
enum Path { Table, Folded, FoldedAvx, FoldedWide };
bool available(Path path);
// The value by that path (the table for a run shorter than the path's first step, and where the
// processor lacks it).
uint32_t compute(Path path, uint32_t crc, const unsigned char* data, unsigned int len);
}  // namespace Crc32Paths

// Small additions (a save writes its fields a few bytes at a time) are gathered and taken into the
// value in blocks, which costs far less than one CRC call per field and gives the same value.
class CRC {
public:
    void AddValues(const void* data, uint32_t len);
    uint32_t GetValue() const;
    uint32_t GetTotal() const { return m_total; }

private:
    static constexpr uint32_t kBlock = 4096;
    void TakePending() const;

    mutable uint32_t m_value = 0;
    uint32_t m_total = 0;
    mutable uint32_t m_pendingLen = 0;
    mutable unsigned char m_pending[kBlock];
};

// A write-only sink: whatever is written is added to the CRC, and only counted.
class CRCStream : public ByteStream {
public:
    explicit CRCStream(CRC* crc);

    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void* data, uint32_t len) override;
    void Flush() override {}
    bool SetPos(uint32_t) override { return false; }
    uint32_t GetPos() override { return m_count; }
    uint32_t GetLen() override { return m_count; }
    // The mode stays write.
    void SetStreamMode(StreamMode) override {}
    virtual const char* GetStreamName() const { return "CRCStream"; }

private:
    CRC* m_crc;
    uint32_t m_count = 0;
};
