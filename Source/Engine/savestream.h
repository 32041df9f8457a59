// The token stream under every saved game, deterministic sync save and state checksum.
//
// Tokens are names ending in a colon; between them come the typed values of the objects being
// saved, as raw little-endian bytes (modes 0 and 2) or as upper-case hexadecimal text (mode 1).
// A stream is owned by its save container and used on the game thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "Source/FileIO/ByteStream.h"

class CRC;
class vector3;
class vector4;

enum SaveStreamWriteMode : int32_t {
    SSWM_Binary = 0,
    SSWM_HexText = 1,
    // Binary, with each line end written as the 32-bit value 0x0A0D.
    SSWM_BinaryLines = 2,
};

enum SaveStreamType : int32_t {
    SST_ReadFile = 0,
    SST_Memory = 1,
    SST_Checksum = 2,
    SST_MemoryAndChecksum = 3,
};

// Characters skipped by token scanning and hex-digit reading in the text modes.
extern const char g_tokenDelimiter[];
extern const char g_textIgnoreChars[6];

// The value of an upper-case hexadecimal digit; anything else is a fatal report and gives 0.
int getNibbleHex(char c);

class SaveStream {
public:
    // A stream read from a file (type 0) keeps the whole file in memory; a file that cannot be
    // converted, opened or decompressed leaves the stream without contents (every read then finds
    // the end at once). The mode is accepted for the container's sake.
    SaveStream(const char* path, StreamMode mode, SaveStreamType type, SaveStreamWriteMode writeMode);
    ~SaveStream();
    SaveStream(const SaveStream&) = delete;
    SaveStream& operator=(const SaveStream&) = delete;

    SaveStreamType type() const { return m_type; }
    SaveStreamWriteMode writeMode() const { return m_writeMode; }
    // Whether a read stream found readable contents.
    bool hasContents() const { return m_main != nullptr; }
    // Whether a read has asked for bytes beyond the end (they read as zeros).
    bool overran() const { return m_overran; }

    // Whether tokens reach the stream (a checksum leaves them out): a save need not look up
    // names that nothing writes.
    bool writesTokens() const { return m_type != SST_Checksum && m_main != nullptr; }
    bool writeToken(const char* name)
    {
        // A checksum leaves the tokens out: it covers the values only.
        if (m_type == SST_Checksum || m_main == nullptr)
            return true;
        WriteMainOnly(name, static_cast<uint32_t>(std::strlen(name)));
        WriteMainOnly(":", 1);
        return true;
    }
    // The next token into `buffer` (size includes the terminator); false at the end.
    bool getNextToken(char* buffer, uint32_t size);
    // Hex text: skips ignored characters up to the first digit, then takes `count` bytes.
    uint32_t readFilteredBytes(char* buffer, uint32_t count);

    bool write(const void* data, uint32_t count, bool alsoChecksum);
    bool read(void* data, uint32_t count);
    // Looks ahead at up to 16 bytes without consuming them; the rest of `buffer` is zeroed.
    void Peek(char* buffer, uint32_t count);

    // The binary writes are made here, where every caller's save code sees them, and always
    // inlined: a save makes one for each field, a few bytes each, and a call for each would cost
    // more than the copy (a size known at the call folds to a move or two).
    [[gnu::always_inline]] void Write(uint8_t value)
    {
        if (m_writeMode == SSWM_HexText)
            WriteHexByte(value);
        else
            Out(&value, 1);
    }
    bool Read(uint8_t& value);
    [[gnu::always_inline]] void Write(uint32_t value)
    {
        if (m_writeMode == SSWM_HexText) {
            WriteHexWord(value);
            return;
        }
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        Out(bytes, 4);
    }
    bool Read(uint32_t& value);
    [[gnu::always_inline]] void Write(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        Write(bits);
    }
    bool Read(float& value);
    void Write(const vector3& value);
    bool Read(vector3& value);
    void Write(const vector4& value);
    bool Read(vector4& value);

    // At most 1023 characters and a terminator; longer text is traced and cut.
    void Write(const char* text);
    // Reads into a buffer of at least 1024 characters; false at the end of the stream or when no
    // terminator comes within 1023 characters.
    bool Read(char* text);
    bool Read(std::string* text);
    // Each character as its low 16 bits, at most 1023 and a 16-bit terminator.
    void Write(const wchar_t* text);
    bool Read(wchar_t* text);
    bool Read(std::wstring* text);

    // The bytes as they lie in memory (binary), or as hex digits last byte first (text).
    [[gnu::always_inline]] bool writeEntry(const void* data, uint32_t size)
    {
        if (m_writeMode == SSWM_HexText)
            WriteHexEntry(static_cast<const uint8_t*>(data), size);
        else
            Out(data, size);
        return true;
    }
    // writeEntry of a binary mode, whose caller has found the mode binary once for many entries.
    [[gnu::always_inline]] void writeBinaryEntry(const void* data, uint32_t size) { Out(data, size); }
    bool readEntry(void* data, uint32_t size);
    void writeNewLine()
    {
        if (m_writeMode == SSWM_HexText)
            Out("\n", 1);
        else if (m_writeMode == SSWM_BinaryLines)
            Write(static_cast<uint32_t>(0x0A0D));
    }
    void writeSpace()
    {
        if (m_writeMode == SSWM_HexText)
            Out(" ", 1);
    }

    uint32_t getCursorPos();
    void setCursorPos(uint32_t pos);
    uint32_t getCRC();
    // The whole memory buffer (types 1 and 3); null otherwise.
    const uint8_t* buffer() const;
    uint32_t length() const;

    // Writes a memory stream to a file, gzip-compressed at level 9 unless `textFile`.
    bool writeToDisk(const char* path, bool textFile, bool pathIsOnDisk);

    static constexpr uint32_t kStringMax = 1023;

private:
    void OpenFile(const char* path);
    // An alias path made the disk path of `mode`, in place (savestream_path.cpp: the editions'
    // aliases convert differently).
    static bool DiskPath(char* path, StreamMode mode);
    // Typed writes go to the main stream and, when present, the second stream. A save writes its
    // fields a few bytes at a time: they are gathered here and handed on in blocks, so that each
    // field costs a copy, not a call through each stream.
    [[gnu::always_inline]] void Out(const void* data, uint32_t count)
    {
        if (count <= kOutBlock - m_outLen) {
            CopyField(m_out + m_outLen, data, count);
            m_outLen += count;
            return;
        }
        OutLarge(data, count);
    }
    // Most fields are one to four 32-bit words: copies of a known size, not a library call each
    // (a size known where the write is made folds to its own case). A size known only from a
    // member table is copied as two overlapping loads of its size class: a compare or two, where a
    // jump by the exact size would be mispredicted from one field to the next. Up to 64 bytes (a
    // matrix, a box and a capsule) the same way in 16-byte pieces: the compiler's own copy of
    // such a size that is no multiple of 16 is a string move, whose start costs dozens of cycles.
    [[gnu::always_inline]] static void CopyField(uint8_t* to, const void* from, uint32_t count)
    {
        const auto* bytes = static_cast<const uint8_t*>(from);
        if (count > 64) {
            CopyLong(to, from, count);
        } else if (count > 32) {
            // The first 32 bytes and the last 32, overlapping.
            uint8_t head[32];
            uint8_t tail[32];
            std::memcpy(head, bytes, 16);
            std::memcpy(head + 16, bytes + 16, 16);
            std::memcpy(tail, bytes + count - 32, 16);
            std::memcpy(tail + 16, bytes + count - 16, 16);
            std::memcpy(to, head, 16);
            std::memcpy(to + 16, head + 16, 16);
            std::memcpy(to + count - 32, tail, 16);
            std::memcpy(to + count - 16, tail + 16, 16);
        } else if (count > 16) {
            uint8_t head[16];
            uint8_t tail[16];
            std::memcpy(head, bytes, 16);
            std::memcpy(tail, bytes + count - 16, 16);
            std::memcpy(to, head, 16);
            std::memcpy(to + count - 16, tail, 16);
        } else if (count >= 8) {
            uint64_t head = 0;
            uint64_t tail = 0;
            std::memcpy(&head, bytes, 8);
            std::memcpy(&tail, bytes + count - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + count - 8, &tail, 8);
        } else if (count >= 4) {
            uint32_t head = 0;
            uint32_t tail = 0;
            std::memcpy(&head, bytes, 4);
            std::memcpy(&tail, bytes + count - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + count - 4, &tail, 4);
        } else if (count != 0) {
            // One to three bytes: the first, the middle and the last cover them.
            const uint8_t first = bytes[0];
            const uint8_t middle = bytes[count / 2];
            const uint8_t last = bytes[count - 1];
            to[0] = first;
            to[count / 2] = middle;
            to[count - 1] = last;
        }
    }
    // A field of more than 64 bytes: a library copy either way, made out of line so that a caller
    // writing a small buffer of a size known only when it runs is not warned of reads past it on
    // the path it never takes.
    static void CopyLong(uint8_t* to, const void* from, uint32_t count);
    void OutLarge(const void* data, uint32_t count);
    // Bytes for the main stream only (tokens, which the second stream's checksum leaves out).
    void WriteMainOnly(const void* data, uint32_t count);
    // Hands what was gathered on to the streams; before anything looks at or moves their position.
    void FlushOut() const
    {
        if (m_outLen != 0)
            FlushGathered();
    }
    void FlushGathered() const;
    void WriteHexByte(uint8_t value);
    void WriteHexWord(uint32_t value);
    void WriteHexEntry(const uint8_t* bytes, uint32_t size);
    bool ReadHexBytes(uint8_t* out, uint32_t count, bool lastFirst);
    bool AtEnd();

    SaveStreamWriteMode m_writeMode;
    SaveStreamType m_type;
    ByteStream* m_main = nullptr;
    char m_pushBack[16] = {};
    uint32_t m_pushBackCount = 0;
    ByteStream* m_second = nullptr;
    CRC* m_crc = nullptr;
    bool m_overran = false;
    // A checksum takes each block handed on as one run, whose end costs as much as a few hundred
    // bytes of its middle: blocks of 16 KB make that end rare and still lie in the first-level cache.
    static constexpr uint32_t kOutBlock = 16384;
    mutable uint32_t m_outLen = 0;
    uint8_t m_out[kOutBlock];
};
