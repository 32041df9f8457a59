/*
 * Computes MD5 digests over data that arrives in pieces of any length. MD5Init sets the starting
 * state, MD5Update gathers bytes in the context's 64-byte buffer and passes full blocks to
 * MD5Transform, and MD5Final pads the message and writes the digest. The class methods drive one
 * context, m_context, through the same calls. The context must be initialised before the first
 * update, and MD5Final clears it, so GetMD5Hash initialises it again for the next message.
 */
#include "Source/FileIO/MD5.h"

#include <cstring>

namespace {

// Selects bit by bit: y where x is 1, z where x is 0. For x = 0xF0, y = 0xAA, z = 0x55 the result
// is 0xA5.
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
// n must stay within 1 to 31, because a shift by 32 is undefined; the steps below use 4 to 23.
constexpr uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The round function is a template argument, so it is chosen at compile time. The unsigned sums
// wrap modulo 2^32, as MD5 requires.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a += Fn(b, c, d) + x + ac;
    a = Rotl(a, s) + b;
}

// len counts bytes and must be a multiple of 4. Building words from single bytes makes the result
// independent of host byte order and of the alignment of `in`.
void Decode(uint32_t* out, const unsigned char* in, unsigned int len)
{
    for (unsigned int i = 0, j = 0; j < len; ++i, j += 4)
        out[i] = uint32_t(in[j]) | (uint32_t(in[j + 1]) << 8) | (uint32_t(in[j + 2]) << 16) |
                 (uint32_t(in[j + 3]) << 24);
}

const unsigned char kPadding[64] = {0x80};

}  // namespace

// The inverse of Decode, also with len in bytes: 0x67452301 is stored as 01 23 45 67.
void Encode(unsigned char* out, const uint32_t* in, unsigned int len)
{
    for (unsigned int i = 0, j = 0; j < len; ++i, j += 4) {
        out[j] = static_cast<unsigned char>(in[i] & 0xFF);
        out[j + 1] = static_cast<unsigned char>((in[i] >> 8) & 0xFF);
        out[j + 2] = static_cast<unsigned char>((in[i] >> 16) & 0xFF);
        out[j + 3] = static_cast<unsigned char>((in[i] >> 24) & 0xFF);
    }
}

void MD5Init(MD5_CTX* context)
{
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xEFCDAB89;
    context->state[2] = 0x98BADCFE;
    context->state[3] = 0x10325476;
}

void MD5Transform(uint32_t state[4], const unsigned char block[64])
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], x[16];
    Decode(x, block, 64);

    // The register arguments rotate by one place per step, so each step updates a different
    // register and the pattern repeats after four. Changing the order changes the digest.
    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);
    Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // From here the word index no longer runs in order: it advances by 5 modulo 16 in this round,
    // by 3 in the next and by 7 in the last.
    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding to the old state, rather than replacing it, chains this block to the ones before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5Update(MD5_CTX* context, const unsigned char* data, unsigned int len)
{
    // count holds the message length in bits, low word first. After 100 bytes it is 800, and 800
    // >> 3 & 63 gives 36 bytes waiting in the buffer.
    unsigned int index = (context->count[0] >> 3) & 0x3F;
    const uint32_t bits = len << 3;
    // A wrapped sum is smaller than what was added, which signals the carry into the high word.
    if ((context->count[0] += bits) < bits)
        ++context->count[1];
    // These are the three bits that len << 3 pushed out of the low word.
    context->count[1] += len >> 29;

    const unsigned int partLen = 64 - index;
    unsigned int i = 0;
    // With index 36 and len 100, 28 bytes complete the buffer, one block is hashed straight from
    // data, and the last 8 bytes are kept.
    if (len >= partLen) {
        std::memcpy(&context->buffer[index], data, partLen);
        MD5Transform(context->state, context->buffer);
        for (i = partLen; i + 63 < len; i += 64)
            MD5Transform(context->state, &data[i]);
        index = 0;
    }
    if (len > i)
        std::memcpy(&context->buffer[index], &data[i], len - i);
}

void MD5Final(unsigned char digest[16], MD5_CTX* context)
{
    unsigned char bits[8];
    // The length must be taken before padding, since MD5Update counts the padding too.
    Encode(bits, context->count, 8);
    const unsigned int index = (context->count[0] >> 3) & 0x3F;
    // Leaves 8 bytes free in the final block. Index 3 gives 53 bytes; index 60 gives 60, spilling
    // into another block.
    const unsigned int padLen = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, kPadding, padLen);
    MD5Update(context, bits, 8);
    Encode(digest, context->state, 16);
    std::memset(context, 0, sizeof *context);
}

void MD5::ResetStream() { MD5Init(&m_context); }

void MD5::AddValues(const void* data, uint32_t len)
{
    MD5Update(&m_context, static_cast<const unsigned char*>(data), len);
}

void MD5::GetMD5Hash(unsigned char out[16])
{
    MD5Final(out, &m_context);
    ResetStream();
}
