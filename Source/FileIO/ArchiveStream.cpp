#include "Source/FileIO/ArchiveStream.h"

#include <algorithm>
#include <memory>
#include <new>

#include "Source/FileIO/RamStream.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/ZLib/Compression.h"

// --- stored entries ------------------------------------------------------------------------------

ArchiveStoreStream::ArchiveStoreStream(const Archive::FileProxy& file) : m_file(file)
{
    m_handle = m_file.OpenHandle();
    dbFatalfAuxExpr(m_handle != nullptr, "Unable to open file: %s", m_file.GetFileName());
    SetStreamName("ArchiveStoreStream");
    ByteStream::SetStreamMode(SM_Read);
}

ArchiveStoreStream::~ArchiveStoreStream()
{
    if (m_handle != nullptr)
        m_file.CloseHandle(m_handle);
}

uint32_t ArchiveStoreStream::Read(void* data, uint32_t len)
{
    const uint32_t stored = m_file.GetRawFileSize();
    if (m_handle == nullptr || m_pos >= stored)
        return 0;
    if (uint64_t(m_pos) + len >= stored)
        len = stored - m_pos;
    const uint32_t got = static_cast<uint32_t>(std::fread(data, 1, len, m_handle));
    m_file.GetArchive()->DecodeCypher(static_cast<unsigned char*>(data), got, m_file.CalcArchiveSeekPos(m_pos));
    m_pos += got;
    return got;
}

uint32_t ArchiveStoreStream::Write(const void*, uint32_t)
{
    dbFatalfAux("Write() can not be called on an ArchiveStream, for file '%s'", m_file.GetFileName());
    return 0;
}

void ArchiveStoreStream::Flush()
{
    dbFatalfAux("Flush() can not be called on an ArchiveStream, for file '%s'", m_file.GetFileName());
}

bool ArchiveStoreStream::SetPos(uint32_t pos)
{
    if (pos > m_file.GetFileSize() || m_handle == nullptr)
        return false;
    if (std::fseek(m_handle, static_cast<long>(m_file.CalcArchiveSeekPos(pos)), SEEK_SET) != 0) {
        dbFatalfAux("SetPos() failed to set file position.");
        return false;
    }
    m_pos = pos;
    return true;
}

// --- entries expanded while reading --------------------------------------------------------------

ArchiveCompressStream::ArchiveCompressStream(const Archive::FileProxy& file) : m_file(file)
{
    m_input = new uint8_t[kInputSize];
    SetStreamName("ArchiveCompressStream");
    ByteStream::SetStreamMode(SM_Read);
    InitStream();
}

ArchiveCompressStream::~ArchiveCompressStream()
{
    ShutStream();
    delete[] m_input;
}

void ArchiveCompressStream::InitStream()
{
    m_pos = 0;
    m_handle = m_file.OpenHandle();
    dbFatalfAuxExpr(m_handle != nullptr, "Unable to open file: %s", m_file.GetFileName());
    m_expander = new CompressionStream(CompressionStream::Expand);
    m_consumed = 0;
    FillInput();
}

void ArchiveCompressStream::ShutStream()
{
    delete m_expander;
    m_expander = nullptr;
    m_consumed = 0;
    if (m_handle != nullptr) {
        m_file.CloseHandle(m_handle);
        m_handle = nullptr;
    }
}

uint32_t ArchiveCompressStream::FillInput()
{
    const uint32_t stored = m_file.GetRawFileSize();
    const uint32_t want = std::min(kInputSize, stored - std::min(m_consumed, stored));
    uint32_t got = 0;
    if (m_handle != nullptr && want != 0)
        got = static_cast<uint32_t>(std::fread(m_input, 1, want, m_handle));
    m_file.GetArchive()->DecodeCypher(m_input, got, m_file.CalcArchiveSeekPos(m_consumed));
    m_consumed += got;
    m_inputLen = got;
    m_expander->SetExpandInput(m_input, got);
    return got;
}

uint32_t ArchiveCompressStream::Read(void* data, uint32_t len)
{
    const uint32_t real = m_file.GetFileSize();
    if (m_handle == nullptr || m_expander == nullptr || m_pos >= real)
        return 0;
    if (uint64_t(m_pos) + len >= real)
        len = real - m_pos;
    auto* out = static_cast<uint8_t*>(data);
    uint32_t total = 0;
    uint32_t got = m_expander->ReadExpanded(out, len);
    while (got < len - total) {
        if (got != 0) {
            total += got;
        } else if (FillInput() == 0) {
            return 0;  // the stored data is used up before the entry's size
        }
        got = m_expander->ReadExpanded(out + total, len - total);
    }
    total += got;
    m_pos += total;
    return total;
}

uint32_t ArchiveCompressStream::Write(const void*, uint32_t)
{
    dbFatalfAux("Write() can not be called on an ArchiveStream, for file '%s'", m_file.GetFileName());
    return 0;
}

void ArchiveCompressStream::Flush()
{
    dbFatalfAux("Flush() can not be called on an ArchiveStream, for file '%s'", m_file.GetFileName());
}

bool ArchiveCompressStream::SetPos(uint32_t pos)
{
    if (pos > m_file.GetFileSize() || m_handle == nullptr)
        return false;
    if (pos < m_pos) {
        ShutStream();
        InitStream();
        return SetPos(pos);
    }
    uint8_t scratch[2048];
    while (m_pos < pos) {
        const uint32_t step = std::min<uint32_t>(sizeof scratch, pos - m_pos);
        if (Read(scratch, step) == 0)
            return false;  // the stored data ends before the target
    }
    return true;
}

// --- entries expanded when opened ----------------------------------------------------------------

RamStream* CreateRamStream(const Archive::FileProxy& file)
{
    const uint32_t stored = file.GetRawFileSize();
    const uint32_t real = file.GetFileSize();
    auto* ram = new RamStream;
    {
        ArchiveStoreStream source(file);
        std::unique_ptr<uint8_t[]> input(new (std::nothrow) uint8_t[stored == 0 ? 1 : stored]);
        // Whatever does not expand stays zero.
        uint8_t* output = new (std::nothrow) uint8_t[real == 0 ? 1 : real]();
        if (!input || output == nullptr) {
            delete[] output;
            dbFatalfAux("Unable to open file: %s", file.GetFileName());
            ram->Open(0);
            ram->ByteStream::SetStreamMode(SM_Read);
            return ram;
        }
        const uint32_t got = source.Read(input.get(), stored);
        CompressionStream expander(CompressionStream::Expand);
        expander.SetExpandInput(input.get(), got);
        expander.ReadExpanded(output, real);
        if (real == 0) {
            // Nothing expanded: an empty stream of its own, no buffer to hand over.
            delete[] output;
            ram->Open(0);
            ram->ByteStream::SetStreamMode(SM_Read);
        } else {
            ram->Attach(output, real, true, SM_Read);
        }
    }
    return ram;
}
