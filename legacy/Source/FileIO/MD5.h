// MD5 message digest (RFC 1321).
#pragma once

#include <cstdint>

class ByteStream;

struct MD5_CTX {
    uint32_t state[4];
    uint32_t count[2];  // message length in bits, low word first
    unsigned char buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* data, unsigned int len);
void MD5Final(unsigned char digest[16], MD5_CTX* context);
void MD5Transform(uint32_t state[4], const unsigned char block[64]);
void Encode(unsigned char* out, const uint32_t* in, unsigned int len);

class MD5 {
public:
    MD5() { ResetStream(); }
    void ResetStream();
    void AddValues(const void* data, uint32_t len);
    // Ends one digest and leaves the object ready for the next.
    void GetMD5Hash(unsigned char out[16]);
    // The digest of the stream from its position to its end, read 1024 bytes at a time. A short
    // read is a fatal report and gives 16 zero bytes. The running digest is cleared either way.
    void GetStreamMD5Hash(ByteStream* stream, unsigned char out[16]);
    // The digest of a file's contents through the virtual paths; false and 16 zero bytes when it
    // does not open.
    bool GetFileMD5Hash(const char* path, unsigned char out[16]);

private:
    MD5_CTX m_context;
};
