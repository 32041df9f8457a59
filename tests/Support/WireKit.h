// Test helpers for byte formats: byte strings written as hex text, and an input stream over an
// exactly sized heap copy of some bytes, so that AddressSanitizer catches any read past the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cctype>
#include <cstring>
#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace WireKit {

typedef std::vector<uint8_t> Bytes;

// "02 30 01 05" (spaces optional) into bytes.
inline Bytes hex(const std::string& text)
{
    Bytes bytes;
    int high = -1;
    for (char c : text) {
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            continue;
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    return bytes;
}

inline std::string toHex(const Bytes& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += digits;
    }
    return text;
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes f32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Bytes{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                 static_cast<uint8_t>(bits >> 24)};
}

inline Bytes u32(uint32_t value)
{
    return Bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                 static_cast<uint8_t>(value >> 24)};
}

inline Bytes u64(uint64_t value) { return concat({u32(static_cast<uint32_t>(value)), u32(static_cast<uint32_t>(value >> 32))}); }

// When QV_FUZZ_CORPUS names a folder, the golden messages of the tests are kept there as seeds of
// the fuzz targets (tools/fuzz.sh): <folder>/<family>/<name>.
inline void saveSeed(const std::string& family, const std::string& name, const Bytes& bytes)
{
    const char* folder = std::getenv("QV_FUZZ_CORPUS");
    if (folder == nullptr || *folder == '\0')
        return;
    std::string file;
    for (char c : name)
        file += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    std::ofstream out(std::string(folder) + "/" + family + "/" + file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a writer produced.
template <class Writer>
Bytes written(const Writer& write)
{
    std::ostringstream out;
    write(out);
    const std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

// A read-only buffer over its own heap block of exactly the bytes' size (none at all for zero
// bytes), seekable so that readers can learn how much is left.
class ExactBuffer : public std::streambuf {
public:
    explicit ExactBuffer(const Bytes& bytes) : m_size(bytes.size())
    {
        if (m_size != 0) {
            m_block.reset(new char[m_size]);
            std::memcpy(m_block.get(), bytes.data(), m_size);
        }
        setg(m_block.get(), m_block.get(), m_block.get() + m_size);
    }

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback() : off_type(m_size);
        const off_type target = base + off;
        if (target < 0 || target > off_type(m_size))
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override { return seekoff(off_type(pos), std::ios_base::beg, which); }

private:
    std::unique_ptr<char[]> m_block;
    size_t m_size;
};

// An input stream over an ExactBuffer.
class ExactStream : public std::istream {
public:
    explicit ExactStream(const Bytes& bytes) : std::istream(nullptr), m_buffer(bytes) { rdbuf(&m_buffer); }
    // How many bytes were consumed.
    size_t consumed()
    {
        clear(rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
        const std::streampos at = tellg();
        return at < 0 ? 0 : static_cast<size_t>(at);
    }

private:
    ExactBuffer m_buffer;
};

// A stream that cannot seek and hands out one byte at a time: readers cannot learn its length.
class TrickleBuffer : public std::streambuf {
public:
    explicit TrickleBuffer(const Bytes& bytes) : m_bytes(bytes) {}

protected:
    int_type underflow() override
    {
        if (m_at >= m_bytes.size())
            return traits_type::eof();
        m_current = static_cast<char>(m_bytes[m_at]);
        setg(&m_current, &m_current, &m_current + 1);
        ++m_at;
        return traits_type::to_int_type(m_current);
    }

private:
    Bytes m_bytes;
    size_t m_at = 0;
    char m_current = 0;
};

}  // namespace WireKit
