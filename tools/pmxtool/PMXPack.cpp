// The project's packer of the model files' pool stream: greedy LZ77 over hash chains of 3-byte
// prefixes, each match written in the shortest code that holds its offset and length.
#include <cstring>
#include <vector>

#include "tools/pmxtool/PMXWriter.h"

namespace PMXWrite {

namespace {

constexpr uint32_t kMaxOffset = (1u << 21) - 1;
constexpr uint32_t kMaxLength = 258;
constexpr uint32_t kMinLength = 3;
constexpr int kHashBits = 16;
constexpr int kChainDepth = 16;
// A match this long ends the search: longer ones gain little.
constexpr size_t kNiceLength = 64;

uint32_t Hash3(const uint8_t* p)
{
    const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Control words with their items, each word written ahead of the items its flags govern.
// The bytes of the shortest code that holds a match.
uint32_t CodeSize(uint32_t offset, uint32_t length)
{
    if (length == 3 && offset < (1u << 6))
        return 1;
    if (length == 3 && offset < (1u << 14))
        return 2;
    if (length <= 18 && offset < (1u << 10))
        return 2;
    if (length <= 34 && offset < (1u << 16))
        return 3;
    return 4;
}

// What a match saves over its bytes as literals, in bits of the stream (a literal costs its byte
// and its flag, a match its code and its flag): at most zero means the literals are no dearer.
int32_t Saving(uint32_t offset, uint32_t length)
{
    return int32_t(9 * length) - int32_t(8 * CodeSize(offset, length) + 1);
}

class StreamWriter {
public:
    explicit StreamWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void literal(uint8_t byte)
    {
        flag(0);
        m_out.push_back(byte);
    }

    void match(uint32_t offset, uint32_t length)
    {
        flag(1);
        uint32_t code = 0;
        uint32_t size = 0;
        if (length == 3 && offset < (1u << 6)) {
            code = offset << 2;
            size = 1;
        } else if (length == 3 && offset < (1u << 14)) {
            code = (offset << 2) | 1;
            size = 2;
        } else if (length <= 18 && offset < (1u << 10)) {
            code = (offset << 6) | ((length - 3) << 2) | 2;
            size = 2;
        } else if (length <= 34 && offset < (1u << 16)) {
            code = (offset << 8) | ((length - 3) << 3) | 3;
            size = 3;
        } else {
            code = (offset << 11) | ((length - 3) << 3) | 7;
            size = 4;
        }
        for (uint32_t i = 0; i < size; ++i)
            m_out.push_back(static_cast<uint8_t>(code >> (8 * i)));
    }

    // The last word's marker goes right above its last flag.
    void finish()
    {
        if (m_used != 0)
            put(m_word | (1u << m_used));
    }

private:
    void flag(uint32_t bit)
    {
        if (m_used == 0) {
            m_at = m_out.size();
            m_out.resize(m_out.size() + 4);
        }
        m_word |= bit << m_used;
        if (++m_used == 31) {
            put(m_word | (1u << 31));
            m_word = 0;
            m_used = 0;
        }
    }

    void put(uint32_t word)
    {
        for (int i = 0; i < 4; ++i)
            m_out[m_at + size_t(i)] = static_cast<uint8_t>(word >> (8 * i));
    }

    std::vector<uint8_t>& m_out;
    size_t m_at = 0;
    uint32_t m_word = 0;
    uint32_t m_used = 0;
};

}  // namespace

std::vector<uint8_t> PackStream(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size / 2 + 16);
    StreamWriter stream(out);
    // The chains over a ring as long as the farthest offset a code holds (older positions are out
    // of reach anyway), or as the stream when that is shorter: a small stream does not fill the
    // whole ring of 16 MB first.
    size_t ring = 1;
    while (ring < size && ring <= kMaxOffset)
        ring <<= 1;
    const size_t ringMask = ring - 1;
    std::vector<int64_t> head(size_t(1) << kHashBits, -1);
    std::vector<int64_t> previous(ring, -1);
    // Matches end 8 bytes before the end at the latest: the last bytes are the stream's tail, which
    // the reader takes as literals only.
    const size_t matchEnd = size > 8 ? size - 8 : 0;
    const auto insert = [&](size_t at) {
        if (at + kMinLength > size)
            return;
        const uint32_t h = Hash3(data + at);
        previous[at & ringMask] = head[h];
        head[h] = int64_t(at);
    };
    size_t at = 0;
    while (at < size) {
        uint32_t bestLength = 0;
        uint32_t bestOffset = 0;
        int32_t bestSaving = 0;
        if (at < matchEnd && at + kMinLength <= matchEnd) {
            const size_t room = matchEnd - at < kMaxLength ? matchEnd - at : kMaxLength;
            int64_t candidate = head[Hash3(data + at)];
            for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
                const size_t offset = at - size_t(candidate);
                if (offset > kMaxOffset)
                    break;
                size_t length = 0;
                while (length < room && data[size_t(candidate) + length] == data[at + length])
                    ++length;
                const int32_t saving = length >= kMinLength ? Saving(uint32_t(offset), uint32_t(length)) : 0;
                if (saving > bestSaving) {
                    bestSaving = saving;
                    bestLength = static_cast<uint32_t>(length);
                    bestOffset = static_cast<uint32_t>(offset);
                    if (length == room || length >= kNiceLength)
                        break;
                }
                candidate = previous[size_t(candidate) & ringMask];
            }
        }
        if (bestSaving > 0) {
            stream.match(bestOffset, bestLength);
            for (size_t i = 0; i < bestLength; ++i)
                insert(at + i);
            at += bestLength;
        } else {
            stream.literal(data[at]);
            insert(at);
            ++at;
        }
    }
    stream.finish();
    return out;
}

std::vector<uint8_t> PackStream(const std::vector<uint8_t>& data) { return PackStream(data.data(), data.size()); }

}  // namespace PMXWrite
