#include "Source/Engine/MD5Hash.h"

#include <cstring>

MD5Hash::MD5Hash() : m_valid(false), m_digest{}
{
    MD5Init(&m_state);
}

MD5Hash::MD5Hash(const unsigned char* digest) : m_valid(true), m_digest{}
{
    MD5Init(&m_state);
    std::memcpy(m_digest, digest, sizeof m_digest);
}

void MD5Hash::Update(const void* data, uint32_t length)
{
    MD5Update(&m_state, static_cast<const unsigned char*>(data), length);
}

void MD5Hash::Finish()
{
    MD5Final(m_digest, &m_state);
    m_valid = true;
}

void MD5Hash::GetValue(unsigned char* out) const { std::memcpy(out, m_digest, sizeof m_digest); }
