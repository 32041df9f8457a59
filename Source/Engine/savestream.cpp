/*
 * Carries save data between typed values and bytes, held in memory, folded into a checksum, or
 * both. Small writes gather in m_out and reach m_main, and m_second where there is one, when the
 * block is flushed, so the methods that read, seek, measure or save flush first. Reading takes the
 * pushed-back bytes before those of m_main; running past the end gives zeros and sets m_overran.
 * In hex text mode numbers become digit pairs, highest byte first, while strings stay raw. A file
 * is unpacked whole into memory when opened, and memory contents reach the disk only through
 * writeToDisk.
 */
#include "Source/Engine/savestream.h"
#include "Source/Engine/SaveLimits.h"
#include "Source/Engine/SaveReadRoom.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "Source/FileIO/CRC.h"
#include "Source/FileIO/FileStream.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Only the first character, the colon, is compared in getNextToken; it ends a token.
const char g_tokenDelimiter[] = ": ,\n\r";
const char g_textIgnoreChars[6] = {' ', ',', '\n', '\r', '\0', '\0'};

namespace {

constexpr uint32_t kMemoryCapacity = 500000;
constexpr uint32_t kFileBlock = 4096;
constexpr uint32_t kPathBuffer = 1024;

bool IsIgnored(char c)
{
    // The five skipped bytes: space, comma, line feed, carriage return and zero.
    return std::memchr(g_textIgnoreChars, c, 5) != nullptr;
}

// Upper case only, because getNibbleHex accepts no lower-case digits.
const char kHexDigits[] = "0123456789ABCDEF";

// A float's bits as a little-endian word.
void PutFloat(uint8_t* out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
    out[2] = static_cast<uint8_t>(bits >> 16);
    out[3] = static_cast<uint8_t>(bits >> 24);
}

// Beside a file being written, until it is whole.
const char kPartSuffix[] = ".part";

// The bytes to `diskPath`, created or emptied: as they are (text) or gzip-compressed at level 9.
bool WriteWhole(const char* diskPath, const uint8_t* bytes, uint32_t length, bool textFile)
{
    const int fd = VRK::FsApi::open(diskPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    if (textFile) {
        uint32_t done = 0;
        // A single write may take fewer bytes than asked, so the loop goes on from where it
        // stopped; an error or a zero result leaves done short of length, which the return reports
        // as failure.
        while (done < length) {
            const ssize_t wrote = ::write(fd, bytes + done, length - done);
            if (wrote <= 0)
                break;
            done += static_cast<uint32_t>(wrote);
        }
        // The close comes first in the test so that the descriptor is released even when the data
        // fell short.
        return ::close(fd) == 0 && done == length;
    }
    gzFile file = gzdopen(fd, "wb9");
    // gzdopen takes over the descriptor only when it succeeds; on failure it still has to be
    // closed here.
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    const int written = length > 0 ? gzwrite(file, bytes, length) : 0;
    // gzclose writes out what zlib still holds, so a full disk may show up only here; its result
    // counts as much as that of gzwrite.
    const int closed = gzclose(file);
    return (length == 0 || written == static_cast<int>(length)) && closed == Z_OK;
}

}  // namespace

// Value of one upper-case hex digit: '7' gives 7, 'C' gives 12. Anything else, lower case
// included, is reported as fatal, and 0 is the result if that call returns.
int getNibbleHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    dbFatalfAux("\nInvalid nibble value!!!");
    return 0;
}

// The type decides which streams exist. With SST_Checksum the CRC stream is m_main itself; with
// SST_MemoryAndChecksum it is m_second, fed beside the memory. The path matters only to
// SST_ReadFile, and a file that can't be opened leaves m_main null, which the other methods treat
// as an empty stream.
SaveStream::SaveStream(const char* path, StreamMode, SaveStreamType type, SaveStreamWriteMode writeMode)
    : m_writeMode(writeMode), m_type(type)
{
    switch (type) {
    case SST_ReadFile:
        OpenFile(path);
        break;
    case SST_Memory: {
        auto* ram = new RamStream;
        ram->Open(kMemoryCapacity);
        m_main = ram;
        break;
    }
    case SST_Checksum:
        m_crc = new CRC;
        m_main = new CRCStream(m_crc);
        break;
    case SST_MemoryAndChecksum: {
        auto* ram = new RamStream;
        ram->Open(kMemoryCapacity);
        m_main = ram;
        m_crc = new CRC;
        m_second = new CRCStream(m_crc);
        break;
    }
    }
}

namespace {

uint64_t gMaxExpandedBytes = 256ull * 1024 * 1024;

// The read streams whose file was left unread for expanding past the limit (few, and only while
// they live).
std::set<const SaveStream*>& TooLarge()
{
    static std::set<const SaveStream*> streams;
    return streams;
}

}  // namespace

uint64_t SaveLimits::MaxExpandedBytes() { return gMaxExpandedBytes; }

void SaveLimits::SetMaxExpandedBytes(uint64_t bytes) { gMaxExpandedBytes = bytes; }

bool SaveLimits::ExpandedPastLimit(const SaveStream* stream) { return TooLarge().count(stream) != 0; }

SaveStream::~SaveStream()
{
    // The set is keyed by address, so an entry left behind would mark a later stream created at
    // the same address as too large.
    TooLarge().erase(this);
    // Gathered bytes must go out while both target streams still exist. The CRC is deleted last
    // because the CRC stream was built on it.
    FlushOut();
    if (m_main != nullptr)
        m_main->Flush();
    delete m_main;
    delete m_second;
    delete m_crc;
}

// Unpacks the whole file into a RamStream. m_main is set only at the very end, so each early
// return leaves the stream without contents instead of with part of them.
void SaveStream::OpenFile(const char* path)
{
    if (path == nullptr)
        return;
    char diskPath[kPathBuffer];
    std::snprintf(diskPath, sizeof diskPath, "%s", path);
    // DiskPath works on the local copy, and the same buffer is what gets opened.
    if (!DiskPath(diskPath, SM_Read))
        return;
    const int fd = VRK::FsApi::open(diskPath, O_RDONLY);
    if (fd < 0)
        return;
    // zlib passes a file without a gzip header through unchanged, so both the plain text and the
    // compressed form made by writeToDisk can be read.
    gzFile file = gzdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return;
    }
    auto ram = std::make_unique<RamStream>();
    ram->Open(kSaveReadFirstRoom);
    char block[kFileBlock];
    int got = 0;
    uint64_t total = 0;
    while ((got = gzread(file, block, kFileBlock)) > 0) {
        total += static_cast<uint64_t>(got);
        // Tested before the block is stored, so memory never takes more than the limit. A total
        // equal to the limit still passes, and a limit of 0 turns the test off.
        if (gMaxExpandedBytes != 0 && total > gMaxExpandedBytes) {
            gzclose(file);
            TooLarge().insert(this);
            return;
        }
        ram->Write(block, static_cast<uint32_t>(got));
    }
    gzclose(file);
    if (got < 0)
        return;  // damaged compressed data: no contents
    // Writing left the position at the end; without this the first read would find nothing.
    ram->SetPos(0);
    m_main = ram.release();
}

void SaveStream::CopyLong(uint8_t* to, const void* from, uint32_t count) { std::memcpy(to, from, count); }

// Sends out the gathered block first to keep the bytes in order. Data smaller than a block then
// starts the next one, and data of kOutBlock bytes or more goes straight to the streams without
// the extra copy.
void SaveStream::OutLarge(const void* data, uint32_t count)
{
    FlushOut();
    if (count < kOutBlock) {
        std::memcpy(m_out, data, count);
        m_outLen = count;
        return;
    }
    if (m_main != nullptr)
        m_main->Write(data, count);
    if (m_second != nullptr)
        m_second->Write(data, count);
}

// Hands the gathered bytes to both streams. It is const so that buffer() and length() can bring
// the streams up to date before they look at them.
void SaveStream::FlushGathered() const
{
    const uint32_t count = m_outLen;
    m_outLen = 0;
    if (m_main != nullptr)
        m_main->Write(m_out, count);
    if (m_second != nullptr)
        m_second->Write(m_out, count);
}

// Keeps the data out of m_second. Bytes gathered earlier belong to both streams, so they are
// flushed before this data goes to m_main alone; with no second stream the normal gathering will
// do.
void SaveStream::WriteMainOnly(const void* data, uint32_t count)
{
    if (m_second == nullptr) {
        Out(data, count);
        return;
    }
    FlushOut();
    if (m_main != nullptr)
        m_main->Write(data, count);
}

bool SaveStream::AtEnd()
{
    FlushOut();
    // Pushed-back bytes are still unread, so the end is reached only once they are used up too,
    // even when m_main already stands at its length.
    return m_pushBackCount == 0 && (m_main == nullptr || m_main->GetPos() >= m_main->GetLen());
}

// Collects characters up to a colon, which is consumed but not stored. Outside binary mode the
// ignored characters vanish even inside a token: "ab c:" gives "abc". If the stream ends first the
// result is false, yet the buffer holds what was collected.
bool SaveStream::getNextToken(char* buffer, uint32_t size)
{
    uint32_t used = 0;
    while (!AtEnd()) {
        // Leaves room for the closing zero and is tested before reading, so no byte is lost: with
        // size 4, "abcdef:" comes back as "abc" and then "def".
        if (used + 1 >= size) {
            // A full buffer is reported as a token; the following bytes start the next one.
            buffer[used] = '\0';
            return true;
        }
        char c = 0;
        read(&c, 1);
        if (m_writeMode != SSWM_Binary && IsIgnored(c))
            continue;
        if (c == g_tokenDelimiter[0]) {
            buffer[used] = '\0';
            if (used == 0)
                dbFatalfAux("\nFound token Delimiter where one not expected!");
            return true;
        }
        buffer[used++] = c;
    }
    if (size > 0)
        buffer[std::min(used, size - 1)] = '\0';
    return false;
}

// Skips ignored characters only before the first byte; the rest are taken as they come. Hex digit
// pairs may therefore be separated from each other but not split: "12, 34" reads as two pairs.
uint32_t SaveStream::readFilteredBytes(char* buffer, uint32_t count)
{
    uint32_t got = 0;
    while (got == 0 && !AtEnd()) {
        char c = 0;
        read(&c, 1);
        if (IsIgnored(c))
            continue;
        buffer[got++] = c;
    }
    while (got < count && !AtEnd()) {
        read(&buffer[got], 1);
        ++got;
    }
    return got;
}

bool SaveStream::write(const void* data, uint32_t count, bool alsoChecksum)
{
    if (alsoChecksum)
        Out(data, count);
    else
        WriteMainOnly(data, count);
    return true;
}

// The result is true even past the end; a short read shows only in m_overran. Asked for 4 bytes
// with 1 pushed back and 2 left in m_main, it delivers those 3, sets the fourth to zero and raises
// the flag.
bool SaveStream::read(void* data, uint32_t count)
{
    FlushOut();
    auto* out = static_cast<char*>(data);
    const uint32_t fromPushBack = std::min(count, m_pushBackCount);
    if (fromPushBack > 0) {
        std::memcpy(out, m_pushBack, fromPushBack);
        // The remaining pushed-back bytes move to the front; source and target can overlap, hence
        // memmove.
        std::memmove(m_pushBack, m_pushBack + fromPushBack, m_pushBackCount - fromPushBack);
        m_pushBackCount -= fromPushBack;
    }
    const uint32_t rest = count - fromPushBack;
    if (rest > 0) {
        // The stream ends at its length: a memory stream's storage beyond it holds nothing.
        uint32_t available = 0;
        if (m_main != nullptr && m_main->GetPos() < m_main->GetLen())
            available = m_main->GetLen() - m_main->GetPos();
        const uint32_t got = available > 0 ? m_main->Read(out + fromPushBack, rest < available ? rest : available) : 0;
        // What lies beyond the end reads as zero bytes, never as stale memory.
        if (got < rest) {
            std::memset(out + fromPushBack + got, 0, rest - got);
            m_overran = true;
        }
    }
    return true;
}

// Looks ahead by reading and then pushing the bytes back. At most 16 bytes are looked at, and the
// rest of the buffer stays zero.
void SaveStream::Peek(char* buffer, uint32_t count)
{
    FlushOut();
    std::memset(buffer, 0, count);
    if (m_main == nullptr || m_main->GetPos() >= m_main->GetLen())
        return;
    const uint32_t n = std::min<uint32_t>(count, 16);
    char looked[16];
    const uint32_t available = m_pushBackCount + (m_main->GetLen() - m_main->GetPos());
    // Limited to what is really there, so that looking ahead never sets m_overran.
    const uint32_t taken = std::min(n, available);
    read(looked, taken);
    std::memcpy(buffer, looked, taken);
    // Back in front of what push-back remains, keeping at most 16 bytes in all.
    char merged[32];
    std::memcpy(merged, looked, taken);
    std::memcpy(merged + taken, m_pushBack, m_pushBackCount);
    // With 10 bytes pushed back and 4 looked at, read leaves 6, and 4 + 6 restores the same 10.
    m_pushBackCount = std::min<uint32_t>(taken + m_pushBackCount, 16);
    std::memcpy(m_pushBack, merged, m_pushBackCount);
}

void SaveStream::WriteHexByte(uint8_t value)
{
    const char digits[2] = {kHexDigits[value >> 4], kHexDigits[value & 0xF]};
    Out(digits, 2);
}

// Reads count digit pairs, filling from the end of out when lastFirst is set: "12345678" becomes
// 78 56 34 12 in memory, the little-endian form of 0x12345678. If the text runs out, the remaining
// bytes are zeroed, m_overran is set and the result is false.
bool SaveStream::ReadHexBytes(uint8_t* out, uint32_t count, bool lastFirst)
{
    for (uint32_t i = 0; i < count; ++i) {
        // Preset digits stand in for missing ones, so a lone final "A" gives 0xA0.
        char digits[2] = {'0', '0'};
        const uint32_t got = readFilteredBytes(digits, 2);
        const uint8_t value = static_cast<uint8_t>(getNibbleHex(digits[0]) * 16 + getNibbleHex(digits[1]));
        out[lastFirst ? count - 1 - i : i] = value;
        if (got < 2) {
            m_overran = true;
            for (uint32_t j = i + 1; j < count; ++j)
                out[lastFirst ? count - 1 - j : j] = 0;
            return false;
        }
    }
    return true;
}

// Only hex text reports a short read through the result; in the other case the caller has to look
// at m_overran.
bool SaveStream::Read(uint8_t& value)
{
    if (m_writeMode == SSWM_HexText)
        return ReadHexBytes(&value, 1, false);
    return read(&value, 1);
}

// Top byte first, so the text reads like the number: 0x12345678 becomes "12345678". The matching
// Read reverses the pairs.
void SaveStream::WriteHexWord(uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        WriteHexByte(static_cast<uint8_t>(value >> shift));
}

bool SaveStream::Read(uint32_t& value)
{
    uint8_t bytes[4] = {};
    bool ok = true;
    if (m_writeMode == SSWM_HexText)
        ok = ReadHexBytes(bytes, 4, true);  // most significant digit pair first
    else
        read(bytes, 4);
    // Built by shifts, so the stored order is little-endian whatever the processor's own order.
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return ok;
}

bool SaveStream::Read(float& value)
{
    uint32_t bits = 0;
    const bool ok = Read(bits);
    std::memcpy(&value, &bits, 4);
    return ok;
}

void SaveStream::Write(const vector3& value)
{
    // Hex text needs each component turned into digits on its own; the raw form below can go out
    // as one block.
    if (m_writeMode == SSWM_HexText) {
        Write(value.x);
        Write(value.y);
        Write(value.z);
        return;
    }
    // The three little-endian words in one write.
    uint8_t bytes[12];
    PutFloat(bytes, value.x);
    PutFloat(bytes + 4, value.y);
    PutFloat(bytes + 8, value.z);
    Out(bytes, 12);
}

bool SaveStream::Read(vector3& value)
{
    // Each component is read before the results are joined; a direct && would stop at the first
    // failure and leave the later components unset.
    const bool x = Read(value.x);
    const bool y = Read(value.y);
    const bool z = Read(value.z);
    return x && y && z;
}

void SaveStream::Write(const vector4& value)
{
    if (m_writeMode == SSWM_HexText) {
        Write(value.x);
        Write(value.y);
        Write(value.z);
        Write(value.w);
        return;
    }
    uint8_t bytes[16];
    PutFloat(bytes, value.x);
    PutFloat(bytes + 4, value.y);
    PutFloat(bytes + 8, value.z);
    PutFloat(bytes + 12, value.w);
    Out(bytes, 16);
}

bool SaveStream::Read(vector4& value)
{
    const bool x = Read(value.x);
    const bool y = Read(value.y);
    const bool z = Read(value.z);
    const bool w = Read(value.w);
    return x && y && z && w;
}

// Stores the raw bytes and a closing zero, in hex text mode too. At most kStringMax characters are
// kept, which is what the reading side has room for.
void SaveStream::Write(const char* text)
{
    size_t length = std::strlen(text);
    if (length > kStringMax) {
        dbTracefAux("%s : string is too long, truncated to %d", text, static_cast<int>(kStringMax + 1));
        length = kStringMax;
    }
    Out(text, static_cast<uint32_t>(length));
    const char zero = 0;
    Out(&zero, 1);
}

// The caller's buffer must hold kStringMax + 1 characters, and it is left terminated in each case.
// False means that no closing zero was found: the stream ended, or the text was too long, in which
// case its remainder stays unread in the stream.
bool SaveStream::Read(char* text)
{
    text[0] = '\0';
    if (AtEnd())
        return false;
    for (uint32_t i = 0; i <= kStringMax; ++i) {
        if (AtEnd()) {
            text[i] = '\0';
            return false;
        }
        read(&text[i], 1);
        if (text[i] == '\0')
            return true;
    }
    text[kStringMax] = '\0';
    return false;
}

bool SaveStream::Read(std::string* text)
{
    char buffer[kStringMax + 1] = {};
    // The text is assigned even when this fails, so the caller receives whatever part was read.
    const bool ok = Read(buffer);
    text->assign(buffer);
    return ok;
}

// Each character is stored as 16 bits, low byte first, whatever the size of wchar_t: 0x0416 goes
// out as 16 04. Two zero bytes close the text.
void SaveStream::Write(const wchar_t* text)
{
    size_t length = std::wcslen(text);
    if (length > kStringMax) {
        // The log call takes narrow text, so this copy serves the message alone; the stored
        // characters come from the original.
        char narrow[kStringMax + 1];
        size_t i = 0;
        for (; i < kStringMax; ++i)
            narrow[i] = static_cast<char>(text[i]);
        narrow[i] = '\0';
        dbTracefAux("%s : string is too long, truncated to %d", narrow, static_cast<int>(kStringMax + 1));
        length = kStringMax;
    }
    for (size_t i = 0; i < length; ++i) {
        const uint32_t unit = static_cast<uint32_t>(text[i]) & 0xFFFF;
        const uint8_t bytes[2] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)};
        Out(bytes, 2);
    }
    const uint8_t zero[2] = {0, 0};
    Out(zero, 2);
}

// Follows the rules of the narrow version, two bytes at a time. If only one byte is left, read
// supplies zero for the high one.
bool SaveStream::Read(wchar_t* text)
{
    text[0] = L'\0';
    if (AtEnd())
        return false;
    for (uint32_t i = 0; i <= kStringMax; ++i) {
        if (AtEnd()) {
            text[i] = L'\0';
            return false;
        }
        uint8_t bytes[2] = {};
        read(bytes, 2);
        text[i] = static_cast<wchar_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8);
        if (text[i] == L'\0')
            return true;
    }
    text[kStringMax] = L'\0';
    return false;
}

bool SaveStream::Read(std::wstring* text)
{
    wchar_t buffer[kStringMax + 1] = {};
    const bool ok = Read(buffer);
    text->assign(buffer);
    return ok;
}

// Runs from the last byte to the first, so a little-endian value appears as an ordinary hex
// number; readEntry undoes this with lastFirst.
void SaveStream::WriteHexEntry(const uint8_t* bytes, uint32_t size)
{
    for (uint32_t i = size; i > 0; --i)
        WriteHexByte(bytes[i - 1]);
}

bool SaveStream::readEntry(void* data, uint32_t size)
{
    auto* bytes = static_cast<uint8_t*>(data);
    if (m_writeMode == SSWM_HexText)
        ReadHexBytes(bytes, size, true);
    else
        read(bytes, size);
    // A short entry is not reported here; it shows only in m_overran.
    return true;
}

uint32_t SaveStream::getCursorPos()
{
    FlushOut();
    if (m_main == nullptr)
        return 0;
    // m_main has already moved past the pushed-back bytes: after a 4-byte Peek at 100 it stands at
    // 104, and 104 - 4 gives 100 again.
    return m_main->GetPos() - m_pushBackCount;
}

void SaveStream::setCursorPos(uint32_t pos)
{
    FlushOut();
    if (m_type == SST_Checksum || m_main == nullptr)
        return;
    // Pushed-back bytes belong to the old position and would otherwise be read first at the new
    // one.
    m_pushBackCount = 0;
    m_main->SetPos(pos);
}

uint32_t SaveStream::getCRC()
{
    FlushOut();
    switch (m_type) {
    case SST_Checksum:
    case SST_MemoryAndChecksum:
        return m_crc->GetValue();
    case SST_Memory:
        // A memory stream keeps no running CRC, so each call computes it over the whole contents,
        // wherever the cursor stands.
        return crc32(0u, buffer(), length());
    case SST_ReadFile:
        break;
    }
    return 0;
}

const uint8_t* SaveStream::buffer() const
{
    FlushOut();
    // The cast below holds only for these types, whose m_main is a RamStream; with SST_Checksum it
    // is a CRCStream.
    if (m_type != SST_Memory && m_type != SST_MemoryAndChecksum && m_type != SST_ReadFile)
        return nullptr;
    return m_main != nullptr ? static_cast<RamStream*>(m_main)->GetBuffer() : nullptr;
}

uint32_t SaveStream::length() const
{
    FlushOut();
    // A null buffer also covers a missing m_main, so the call below has a stream to ask.
    if (buffer() == nullptr)
        return 0;
    return m_main->GetLen();
}

// Saves the memory contents, plain or compressed. The two types excluded first write nothing and
// still report success. With pathIsOnDisk the path is used as given, without DiskPath.
bool SaveStream::writeToDisk(const char* path, bool textFile, bool pathIsOnDisk)
{
    FlushOut();
    if (m_type == SST_ReadFile || m_type == SST_Checksum)
        return true;
    char diskPath[kPathBuffer];
    std::snprintf(diskPath, sizeof diskPath, "%s", path);
    if (!pathIsOnDisk && !DiskPath(diskPath, SM_Write))
        return false;
    // The file is written whole beside its place and moved there only then: a write that fails
    // part way (a full disk) leaves the file that was there before, never half of the new one.
    const std::string part = std::string(diskPath) + kPartSuffix;
    // The rename is tried only after a complete write; if either step fails, the partial file is
    // removed.
    if (!WriteWhole(part.c_str(), buffer(), length(), textFile) || VRK::FsApi::rename(part.c_str(), diskPath) != 0) {
        VRK::FsApi::unlink(part.c_str());
        return false;
    }
    return true;
}
