/*
 * Feeds bytes into a running MD5 stream; Finish writes its result into the stored digest, which
 * GetValue copies out as 16 bytes.
 */
#include "Source/Engine/MD5Hash.h"

#include <cstring>

MD5Hash::MD5Hash() = default;

MD5Hash::MD5Hash(const unsigned char* digest) : m_valid(true) { std::memcpy(m_digest, digest, sizeof m_digest); }

void MD5Hash::Update(const void* data, unsigned len) { m_stream.AddValues(data, len); }

void MD5Hash::Finish()
{
    m_stream.GetMD5Hash(m_digest);
    m_valid = true;
}

void MD5Hash::GetValue(unsigned char* out) const { std::memcpy(out, m_digest, sizeof m_digest); }
