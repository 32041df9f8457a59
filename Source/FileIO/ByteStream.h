// The engine's one abstract byte stream: every file, archive entry and memory buffer is read and
// written through it.
#pragma once

#include <cstdint>

// How a stream may be used: bit value 1 allows reading, bit value 2 writing; 0 is closed.
enum StreamMode : int32_t {
    SM_Closed = 0,
    SM_Read = 1,
    SM_Write = 2,
    SM_ReadWrite = 3,
};

// Longest stream name (and path) the file layer keeps; buffers hold one more for the terminator.
constexpr uint32_t kStreamNameMax = 350;

class ByteStream {
public:
    ByteStream();
    virtual ~ByteStream();

    // Keeps at most the first 350 characters.
    virtual void SetStreamName(const char* name);
    virtual uint32_t Read(void* data, uint32_t len) = 0;
    virtual uint32_t Write(const void* data, uint32_t len) = 0;
    virtual void Flush() = 0;
    virtual bool SetPos(uint32_t pos) = 0;
    virtual uint32_t GetPos() = 0;
    virtual uint32_t GetLen() = 0;
    virtual void SetStreamMode(StreamMode mode);

    const char* GetStreamName() const { return m_streamName; }
    StreamMode GetStreamMode() const { return m_streamMode; }
    bool CanRead() const { return (m_streamMode & SM_Read) != 0; }
    bool CanWrite() const { return (m_streamMode & SM_Write) != 0; }

    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

protected:
    StreamMode m_streamMode = SM_Closed;
    char m_streamName[kStreamNameMax + 1];
};

// Writes `text` with Windows line ends (each line feed becomes carriage return and line feed),
// plus one more line end when `finalNewline` is set. False when the stream is not writable or a
// write comes up short.
bool BSWriteText(ByteStream& stream, const char* text, bool finalNewline);
// Formats at most 1023 characters (longer text is cut) and writes them with BSWriteText.
bool BSPrintf(ByteStream& stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
