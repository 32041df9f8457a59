/*
 * Forwards stream operations to an inner stream that FilePath::OpenStream picks, so callers need
 * not know where the file lies. The inner stream is owned here and exists only between a
 * successful Open and the next Close; without one, reads, writes and position queries give 0 and
 * SetPos fails.
 */
#include "Source/FileIO/FileStream.h"

#include <cstring>

#include "Source/FileIO/FilePath.h"

FileStream::~FileStream() { delete m_inner; }

bool FileStream::Open(const char* path, StreamMode mode)
{
    // The old stream goes first, so a failed Open leaves this object closed rather than on the
    // previous file.
    Close();
    m_inner = FilePath::OpenStream(path, mode);
    if (m_inner == nullptr)
        return false;
    SetStreamName(path);
    m_streamMode = mode;
    return true;
}

bool FileStream::Close()
{
    delete m_inner;
    m_inner = nullptr;
    m_streamName[0] = '\0';
    m_streamMode = SM_Closed;
    return true;
}

uint32_t FileStream::Read(void* data, uint32_t len)
{
    if (len == 0 || m_inner == nullptr)
        return 0;
    return m_inner->Read(data, len);
}

uint32_t FileStream::Write(const void* data, uint32_t len)
{
    if (len == 0 || m_inner == nullptr)
        return 0;
    return m_inner->Write(data, len);
}

uint32_t FileStream::Write(const char* text)
{
    if (m_inner == nullptr || text == nullptr)
        return 0;
    return Write(text, static_cast<uint32_t>(std::strlen(text)));
}

void FileStream::Flush()
{
    if (m_inner != nullptr)
        m_inner->Flush();
}

bool FileStream::SetPos(uint32_t pos) { return m_inner != nullptr && m_inner->SetPos(pos); }

uint32_t FileStream::GetPos() { return m_inner != nullptr ? m_inner->GetPos() : 0; }

uint32_t FileStream::GetLen() { return m_inner != nullptr ? m_inner->GetLen() : 0; }

// A line that does not fit is continued by the next call: with size 4, `abcdef` comes back as
// `abc`, then `def`.
uint32_t FileStream::ReadLine(char* buffer, uint32_t size)
{
    if (size == 0)
        return 0;
    buffer[0] = '\0';
    if (m_inner == nullptr || size == 1)
        return 0;
    const uint32_t len = m_inner->GetLen();
    if (m_inner->GetPos() >= len)
        return 0;
    uint32_t count = 0;
    // Characters are read singly, so the position ends right behind the line end: `ab\r\ncd` gives
    // 2 and leaves position 4.
    do {
        char c;
        if (m_inner->Read(&c, 1) != 1)
            break;
        if (c == '\r') {
            // The line feed of a pair belongs to this line end; anything else starts the next line.
            char lf;
            if (m_inner->Read(&lf, 1) == 1 && lf != '\n')
                m_inner->SetPos(m_inner->GetPos() - 1);
            break;
        }
        if (c == '\n')
            break;
        buffer[count++] = c;
        if (count == size - 1)
            break;
    } while (m_inner->GetPos() < len);
    buffer[count] = '\0';
    return count;
}
