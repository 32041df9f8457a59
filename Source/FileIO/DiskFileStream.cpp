/*
 * Moves bytes between its callers and a handle number of the file layer while keeping its own copy
 * of the position. Open and TryOpen translate the stream mode and open a path, while Attach takes
 * over a handle opened elsewhere; Open and Attach first let go of any earlier handle. Read, Write
 * and SetPos then keep the copy in step with the layer, so moving the same handle by other means
 * would make GetPos wrong.
 */
#include "Source/FileIO/DiskFileStream.h"

#include "Source/FileIO/File.h"

namespace {

bool OpenModeFor(StreamMode mode, Plat::File::FileOpenMode& openMode)
{
    switch (mode) {
    case SM_Read:
        openMode = Plat::File::FOM_Read;
        return true;
    case SM_Write:
        openMode = Plat::File::FOM_Write;
        return true;
    case SM_ReadWrite:
        openMode = Plat::File::FOM_ReadWrite;
        return true;
    default:
        return false;
    }
}

}  // namespace

DiskFileStream::~DiskFileStream() { CloseIfOpen(); }

DiskFileStream* DiskFileStream::TryOpen(const char* path, StreamMode mode)
{
    Plat::File::FileOpenMode openMode;
    if (!OpenModeFor(mode, openMode))
        return nullptr;
    const uint32_t handle = Plat::File::FileOpen(path, openMode);
    if (handle == 0)
        return nullptr;
    auto* stream = new DiskFileStream;
    stream->Attach(handle, mode, true);
    // Attach has just named the stream "attached", so the path has to be set after it.
    stream->SetStreamName(path);
    return stream;
}

bool DiskFileStream::Open(const char* path, StreamMode mode)
{
    CloseIfOpen();
    Plat::File::FileOpenMode openMode;
    if (!OpenModeFor(mode, openMode))
        return false;
    const uint32_t handle = Plat::File::FileOpen(path, openMode);
    if (handle == 0)
        return false;
    m_handle = handle;
    SetStreamName(path);
    m_streamMode = mode;
    m_owns = true;
    // The layer places a read-write file at its end, so the start has to be asked for: a 500-byte
    // file opened with SM_ReadWrite begins at 500, not 0.
    m_pos = Plat::File::FileGetPos(handle);
    return true;
}

bool DiskFileStream::Attach(uint32_t handle, StreamMode mode, bool owns)
{
    CloseIfOpen();
    if (handle == 0)
        return false;
    m_handle = handle;
    m_streamMode = mode;
    SetStreamName("attached");
    m_owns = owns;
    m_pos = Plat::File::FileGetPos(handle);
    return true;
}

void DiskFileStream::Reset()
{
    m_streamMode = SM_Closed;
    m_streamName[0] = '\0';
    m_handle = 0;
    m_pos = 0;
    m_owns = false;
}

bool DiskFileStream::Close()
{
    if (m_handle != 0)
        Plat::File::FileClose(m_handle);
    Reset();
    return true;
}

void DiskFileStream::CloseIfOpen()
{
    // A handle that is not owned stays open for its owner; Reset merely makes the stream forget
    // it.
    if (m_handle != 0 && m_owns)
        Close();
    Reset();
}

uint32_t DiskFileStream::Read(void* data, uint32_t len)
{
    if (m_handle == 0 || len == 0 || !CanRead())
        return 0;
    const uint32_t got = Plat::File::FileRead(m_handle, data, len);
    m_pos += got;
    return got;
}

uint32_t DiskFileStream::Write(const void* data, uint32_t len)
{
    if (m_handle == 0 || len == 0 || !CanWrite())
        return 0;
    const uint32_t put = Plat::File::FileWrite(m_handle, data, len);
    m_pos += put;
    return put;
}

bool DiskFileStream::SetPos(uint32_t pos)
{
    if (m_handle == 0)
        return false;
    if (pos == m_pos)
        return true;
    // m_pos changes only once the layer has accepted the move, so a failed seek leaves the old
    // position in force.
    if (!Plat::File::FileSetPos(m_handle, pos))
        return false;
    m_pos = pos;
    return true;
}

uint32_t DiskFileStream::GetLen() { return m_handle != 0 ? Plat::File::FileGetLen(m_handle) : 0; }
