// The codec: packets built field by field with the sound writer's bit writer for each rule of the
// dequantiser, the inverse transform against a direct double-precision sum, the window, the
// overlap and the 16-bit conversion, the FFT's refusals, and round trips through the encoder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "src/Shared/PC/FDAudio/dct.h"
#include "src/Shared/PC/FDAudio/fqcodec.h"
#include "src/Shared/PC/FDAudio/fquant.h"
#include "src/Shared/PC/FDAudio/mixfft.h"
#include "tools/soundtool/FdaEncoder.h"

namespace {

using SoundFile::BitWriter;
using Lines = std::map<int, float>;

// Packs the 11-bit packet head from the lowest bit up: reset, repeat, three bits of nb, two of nw
// and four of nv. The last three are themselves field sizes: the bits of a band step, of a width
// code and of a line step. Header(w, true, true, 5, 2, 8) puts 1 + 2 + 20 + 64 + 1024 = 1111. Keep
// nb, nw and nv to at most 7, 3 and 15, or they spill into the next field.
void Header(BitWriter& w, bool reset, bool repeat, uint32_t nb, uint32_t nw, uint32_t nv)
{
    w.Put((reset ? 1u : 0u) | (repeat ? 2u : 0u) | (nb << 2) | (nw << 5) | (nv << 7), 11);
}

// A line entry: step of nv bits, then a sign-magnitude value of w + 2 bits.
void Entry(BitWriter& w, uint32_t nv, uint32_t step, uint32_t width, int value)
{
    w.Put(step, nv);
    // The magnitude fills the low width + 1 bits and the sign sits in the bit above: width 2 and
    // value -7 give 7 | 8 = 15 in 4 bits. A magnitude over 2^(width + 1) - 1 would run into the
    // sign, so width 0 carries just -1, 0 and 1. A value of 0 gets no sign here; a negative zero
    // has to be put by hand.
    const uint32_t magnitude = static_cast<uint32_t>(value < 0 ? -value : value);
    w.Put(magnitude | (value < 0 ? 1u << (width + 1) : 0u), width + 2);
}

// One packet and what it must decode to. The maps a and b name the lines of frames A and B that
// must be non-zero; every other line must be 0. bits is the length told to the decoder and may be
// less than build writes. startWidth is the code all 256 lines hold before the call, as if an
// earlier packet had left it. The default limit of 512 lies beyond the 256 lines and so cuts
// nothing.
struct DequantCase {
    const char* what;
    std::function<void(BitWriter&)> build;
    int bits = 1024;
    int limit = 512;
    uint8_t startWidth = 0;
    Lines a, b;
    // Width codes expected afterwards at some lines.
    std::map<int, int> widths;
};

TEST(FDADequantiser, ScaleTable)
{
    fqInitDequant();
    // The factors follow 10^(w + 1) / (2^(w + 1) - 1), so the largest magnitude of each code lands
    // on a power of ten: 3 x 33.333336 is 100 for code 1, 7 x 142.85715 is 1000 for code 2.
    const float expected[6] = {10.0f, 33.333336f, 142.85715f, 666.6667f, 3225.8064f, 15873.017f};
    for (int w = 0; w < 6; ++w)
        EXPECT_FLOAT_EQ(aSDBlock[w], expected[w]) << "width code " << w;
}

TEST(FDADequantiser, EachRuleOfThePacket)
{
    fqInitDequant();
    // Expected values are built from the decoder's own table, so this test is about which line
    // gets which magnitude; the factors themselves are pinned by ScaleTable.
    const float s0 = aSDBlock[0], s1 = aSDBlock[1], s2 = aSDBlock[2];
    const DequantCase cases[] = {
        {"first step 0 addresses line 0, later 0 ends the section",
         [](BitWriter& w) {
             Header(w, false, true, 0, 0, 4);
             Entry(w, 4, 0, 0, 1);
             Entry(w, 4, 3, 0, -1);
             w.Put(0, 4);
             Entry(w, 4, 5, 0, 1);  // after the end: not read
         },
         1024, 512, 0, {{0, s0}, {3, -s0}}, {{0, s0}, {3, -s0}}, {}},
        {"steps wrap past 255",
         [](BitWriter& w) {
             Header(w, false, true, 0, 0, 8);
             Entry(w, 8, 250, 0, 1);
             Entry(w, 8, 10, 0, 1);  // 260 -> line 4
             w.Put(0, 8);
         },
         1024, 512, 0, {{250, s0}, {4, s0}}, {{250, s0}, {4, s0}}, {}},
        {"band steps above 25 address band 25 (lines 180-255); then the codes give the value widths",
         [](BitWriter& w) {
             Header(w, true, true, 5, 2, 8);
             w.Put(0, 5), w.Put(1, 2);   // band 0: code 1
             w.Put(30, 5), w.Put(2, 2);  // 0 + 30 -> band 25: code 2
             w.Put(0, 5);                // end of the band section
             Entry(w, 8, 0, 1, 3);       // line 0, code 1: 2 magnitude bits
             Entry(w, 8, 200, 2, -7);    // line 200, code 2: 3 magnitude bits
             w.Put(0, 8);
         },
         1024, 512, 0, {{0, 3 * s1}, {200, -7 * s2}}, {{0, 3 * s1}, {200, -7 * s2}},
         {{0, 1}, {1, 0}, {179, 0}, {180, 2}, {255, 2}}},
        {"width codes 6 and 7 consume 8 and 9 bits and store nothing",
         [](BitWriter& w) {
             Header(w, true, true, 1, 3, 8);
             w.Put(0, 1), w.Put(6, 3);  // band 0 (line 0): code 6
             w.Put(1, 1), w.Put(7, 3);  // band 1 (line 1): code 7
             w.Put(0, 1);               // end
             Entry(w, 8, 0, 6, 5);      // 8 bits, nothing stored
             Entry(w, 8, 1, 7, 5);      // 9 bits, nothing stored
             Entry(w, 8, 1, 0, -1);     // line 2 (code 0): read where it should be
             w.Put(0, 8);
         },
         1024, 512, 0, {{2, -s0}}, {{2, -s0}}, {{0, 6}, {1, 7}, {2, 0}}},
        {"a magnitude of 0 stores nothing whatever its sign",
         [](BitWriter& w) {
             // Entry would drop the sign of 0, so the second value is put by hand: 2 in a 2-bit
             // field is the sign bit over a magnitude of 0.
             Header(w, false, true, 0, 0, 4);
             Entry(w, 4, 0, 0, 0);
             w.Put(2, 4);  // line 2, "-0"
             w.Put(2, 2);
             w.Put(0, 4);
         },
         1024, 512, 0, {}, {}, {}},
        {"nv 0: silent frames, but the widths are set",
         [](BitWriter& w) {
             // With nv 0 there are no line entries at all, so frame B is silent too although
             // repeat is clear. Code 3 for band 0 must be stored all the same, since a later
             // packet without a reset depends on it.
             Header(w, true, false, 1, 2, 0);
             w.Put(0, 1), w.Put(3, 2);
             w.Put(0, 1);
         },
         1024, 512, 0, {}, {}, {{0, 3}, {1, 0}}},
        {"widths carry over: no reset and no band section read with the last packet's widths",
         [](BitWriter& w) {
             Header(w, false, true, 0, 0, 4);
             Entry(w, 4, 0, 2, 7);
             w.Put(0, 4);
         },
         1024, 512, 2, {{0, 7 * s2}}, {{0, 7 * s2}}, {{0, 2}}},
        {"a reset clears the carried widths",
         [](BitWriter& w) {
             // The same carried code 2 as above, but the reset must take effect before the entries
             // are read, so this value is 2 bits long again.
             Header(w, true, true, 0, 0, 4);
             Entry(w, 4, 0, 0, 1);
             w.Put(0, 4);
         },
         1024, 512, 2, {{0, s0}}, {{0, s0}}, {{0, 0}, {100, 0}}},
        {"frame B after A, index from 0 again",
         [](BitWriter& w) {
             Header(w, false, false, 0, 0, 4);
             Entry(w, 4, 5, 0, 1);
             w.Put(0, 4);
             Entry(w, 4, 0, 0, -1);
             Entry(w, 4, 7, 0, 1);
             w.Put(0, 4);
         },
         1024, 512, 0, {{5, s0}}, {{0, -s0}, {7, s0}}, {}},
        {"coefficient limit 128 keeps lines 0-127; repeat copies A exactly",
         [](BitWriter& w) {
             Header(w, false, true, 0, 0, 8);
             Entry(w, 8, 127, 0, 1);
             Entry(w, 8, 1, 0, 1);  // line 128: dropped
             w.Put(0, 8);
         },
         1024, 128, 0, {{127, s0}}, {{127, s0}}, {}},
        {"coefficient limit 0: widths only",
         [](BitWriter& w) {
             Header(w, true, false, 1, 1, 4);
             w.Put(0, 1), w.Put(1, 1);
             w.Put(0, 1);
             Entry(w, 4, 0, 1, 1);
             w.Put(0, 4);
         },
         1024, 0, 0, {}, {}, {{0, 1}}},
        {"no field starts at or beyond the packet's bits; one that starts before is read whole",
         [](BitWriter& w) {
             Header(w, false, false, 0, 0, 4);
             Entry(w, 4, 1, 0, -1);  // bits 11-16: the sign at bit 16 lies past the 16 bits
             Entry(w, 4, 1, 0, 1);   // starts at 17: not read
             w.Put(0, 4);
         },
         16, 512, 0, {{1, -s0}}, {}, {}},
    };
    for (const DequantCase& c : cases) {
        BitWriter w;
        c.build(w);
        // The eight spare bytes leave room for builders that write past c.bits: the 16-bit case
        // writes 11 + 6 + 6 + 4 = 27 bits.
        SoundFile::Bytes packet = w.Packet(static_cast<size_t>(c.bits / 8) + 8);
        // The 99s show up any line the decoder leaves unwritten, as lines without an entry must be
        // set to 0.
        std::vector<float> a(256, 99.0f), b(256, 99.0f);
        std::vector<uint8_t> widths(256, c.startWidth);
        fqDequantBlock(packet.data(), a.data(), b.data(), widths.data(), 260, c.bits, c.limit);
        for (int k = 0; k < 256; ++k) {
            const float wantA = c.a.count(k) != 0 ? c.a.at(k) : 0.0f;
            const float wantB = c.b.count(k) != 0 ? c.b.at(k) : 0.0f;
            // An exact comparison works because the expected values are the same single-precision
            // products of magnitude and factor.
            EXPECT_EQ(a[static_cast<size_t>(k)], wantA) << c.what << ": A line " << k;
            EXPECT_EQ(b[static_cast<size_t>(k)], wantB) << c.what << ": B line " << k;
        }
        for (const auto& [line, code] : c.widths)
            EXPECT_EQ(widths[static_cast<size_t>(line)], code) << c.what << ": width of line " << line;
    }
}

TEST(FDADequantiser, ArbitraryBytesStayInsideThePacketAndItsLookAhead)
{
    fqInitDequant();
    // Packets of random bytes with their three bytes of look-ahead, followed once by zeros and once
    // by other bytes: a field read from beyond (a value or width code after a step that reached
    // the limit) would decode differently.
    uint32_t state = 12345;
    for (int run = 0; run < 2000; ++run) {
        // Lengths run from 1 to 300 bytes. The first run has 12345 % 300 = 45, so 46 bytes or 368
        // bits. The generator's state carries on from run to run, which makes a failing run
        // repeatable.
        const int bits = 8 * (1 + static_cast<int>(state % 300));
        std::vector<uint8_t> packet(static_cast<size_t>(bits / 8) + 3);
        for (uint8_t& byte : packet) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(state >> 16);
        }
        // Both copies share the packet and its three look-ahead bytes and differ just in the eight
        // bytes after them. Any difference in the results therefore comes from a read beyond the
        // look-ahead.
        std::vector<uint8_t> zeros = packet, other = packet;
        zeros.resize(packet.size() + 8, 0x00);
        other.resize(packet.size() + 8, 0xA5);
        std::vector<float> a(256), b(256), a2(256), b2(256);
        // Code 7 on every line gives packets without a reset the longest value field, 9 bits,
        // right from their first entry.
        std::vector<uint8_t> widths(256, 7), widths2(256, 7);
        fqDequantBlock(zeros.data(), a.data(), b.data(), widths.data(), 260, bits, 512);
        fqDequantBlock(other.data(), a2.data(), b2.data(), widths2.data(), 260, bits, 512);
        ASSERT_EQ(a, a2) << "run " << run << ", " << bits << " bits";
        ASSERT_EQ(b, b2) << "run " << run << ", " << bits << " bits";
        ASSERT_EQ(widths, widths2) << "run " << run << ", " << bits << " bits";
        for (float v : a)
            ASSERT_TRUE(std::isfinite(v));
    }
}

// ---- Synthesis ------------------------------------------------------------------------------------

TEST(FDASynthesis, TheFftPathEqualsTheDirectSum)
{
    uint32_t state = 7;
    for (int n : {128, 256, 512}) {
        // A frame of n samples comes from n / 2 lines. The table belongs to one length, so it is
        // made anew for each n before idct uses it.
        std::vector<float> lines(static_cast<size_t>(n / 2)), table(static_cast<size_t>(n / 2)),
            out(static_cast<size_t>(n));
        for (float& v : lines) {
            state = state * 1664525u + 1013904223u;
            // After the shift the number is below 2^24 and so not negative: the lines lie between
            // 0 and 1999.9.
            v = static_cast<float>(static_cast<int32_t>(state >> 8) % 20000) / 10.0f;
        }
        ASSERT_EQ(Initdct(table.data(), n), 0);
        ASSERT_EQ(idct(lines.data(), out.data(), table.data(), n), 0);
        double peak = 0, worst = 0;
        const double pi = 3.14159265358979323846;
        for (int i = 0; i < n; ++i) {
            double sum = 0;
            for (int k = 0; k < n / 2; ++k)
                sum += lines[static_cast<size_t>(k)] * std::cos(2 * pi / n * (i + 0.5 + n / 4.0) * (k + 0.5));
            // The codec's own scale, which the fast path has to include: 4 / sqrt(256) = 0.25 for
            // n = 256.
            sum *= 4.0 / std::sqrt(static_cast<double>(n));
            peak = std::max(peak, std::fabs(sum));
            worst = std::max(worst, std::fabs(sum - out[static_cast<size_t>(i)]));
        }
        // The allowed error is relative to the loudest sample, since single-precision errors grow
        // with the level of the whole frame.
        EXPECT_LE(worst, 1e-4 * peak) << "N = " << n;
    }
}

TEST(FDASynthesis, WindowsArePowerComplementary)
{
    std::vector<float> a(256, 0.0f), b(256, 0.0f), out(512), overlap(512, 5.0f);
    // Frame class 0 decodes nothing but resets the channel: the overlap goes from 5.0 to 0. The
    // other tests make the same call before the first real block.
    ASSERT_EQ(fqDecBlock(a.data(), b.data(), out.data(), overlap.data(), 0, 1), 0);
    for (float v : overlap)
        ASSERT_EQ(v, 0.0f) << "frame class 0 clears the overlap";
    const struct {
        const float* window;
        int n;
    } windows[] = {{aWHBlock, 128}, {aWBlock, 256}, {aWDBlock, 512}};
    for (const auto& w : windows) {
        EXPECT_EQ(w.window[0], 0.0f);
        // Second half of one window and first half of the next cover the same samples. The encoder
        // and the decoder both apply a window, so the squares must add up to 1 there or the level
        // would waver within each frame.
        for (int i = 0; i < w.n / 2; ++i)
            EXPECT_NEAR(w.window[i] * w.window[i] + w.window[i + w.n / 2] * w.window[i + w.n / 2], 1.0, 1e-6)
                << "N " << w.n << " at " << i;
    }
}

TEST(FDASynthesis, TheFirstBlockStartsWithHalfAFrameOfSilence)
{
    struct Case {
        int frameClass, outputClass, samples, zeros, repeat;
    };
    // A block has 512 / outputClass samples and half of them are silent at the start. A frame
    // class above the output class gives fewer distinct samples, each written frameClass /
    // outputClass times: class 4 at output class 2 fills 256 samples with pairs.
    const Case cases[] = {
        {1, 1, 512, 256, 1}, {2, 1, 512, 256, 2}, {4, 1, 512, 256, 4}, {1, 2, 256, 128, 1},
        {4, 2, 256, 128, 2}, {1, 4, 128, 64, 1},
    };
    for (const Case& c : cases) {
        std::vector<float> a(256), b(256), out(512, 7.0f), overlap(512);
        for (int k = 0; k < 256; ++k)
            a[static_cast<size_t>(k)] = b[static_cast<size_t>(k)] = k < 40 ? 1000.0f : 0.0f;
        fqDecBlock(a.data(), b.data(), out.data(), overlap.data(), 0, 1);
        ASSERT_EQ(fqDecBlock(a.data(), b.data(), out.data(), overlap.data(), c.frameClass, c.outputClass), 0);
        for (int i = 0; i < c.zeros; ++i)
            ASSERT_EQ(out[static_cast<size_t>(i)], 0.0f) << c.frameClass << "/" << c.outputClass << " at " << i;
        bool sound = false;
        // Without this check an output of nothing but zeros would pass.
        for (int i = c.zeros; i < c.samples; ++i)
            sound = sound || out[static_cast<size_t>(i)] != 0.0f;
        EXPECT_TRUE(sound) << c.frameClass << "/" << c.outputClass;
        for (int i = 0; i < c.samples; i += c.repeat)
            for (int r = 1; r < c.repeat; ++r)
                ASSERT_EQ(out[static_cast<size_t>(i + r)], out[static_cast<size_t>(i)]) << "samples repeated";
    }
}

TEST(FDAOutput, RoundsToEvenSaturatesAndSplitsAcrossRegions)
{
    struct Case {
        float in;
        int16_t out;
    };
    // Halves go to the even neighbour: 2.5 to 2, but 3.5 to 4. 32767.5 would round to 32768 and
    // wrap to a negative word without the clamp, and a NaN becomes silence.
    const Case cases[] = {{2.5f, 2},          {3.5f, 4},          {-2.5f, -2},     {0.49f, 0},
                          {32767.5f, 32767},  {40000.0f, 32767},  {-32768.6f, -32768},
                          {-1e30f, -32768},   {1e30f, 32767},     {std::nanf(""), 0}};
    std::vector<float> left, right;
    for (const Case& c : cases) {
        left.push_back(c.in);
        // A constant right side shows up any mix-up in the interleaving.
        right.push_back(-1.0f);
    }
    std::vector<int16_t> out(2 * left.size(), 99);
    ASSERT_EQ(fqWriteTBlock(left.data(), right.data(), 2, out.data(), static_cast<int>(out.size()), nullptr, 0), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(out[2 * i], cases[i].out) << "from " << cases[i].in;
        EXPECT_EQ(out[2 * i + 1], -1);
    }
    // One channel: the left value in both words. Two regions: frames run on; an odd region keeps
    // its last word.
    const float ramp[4] = {1, 2, 3, 4};
    std::vector<int16_t> first(5, 99), second(4, 99);
    // Sizes are counted in 16-bit words, two to a frame. Five words hold two frames and leave the
    // last 99 alone; the second region goes on with the third sample.
    ASSERT_EQ(fqWriteTBlock(ramp, nullptr, 1, first.data(), 5, second.data(), 4), 0);
    EXPECT_EQ(first, (std::vector<int16_t>{1, 1, 2, 2, 99}));
    EXPECT_EQ(second, (std::vector<int16_t>{3, 3, 4, 4}));
    std::vector<float> many(600, 1.0f);
    std::vector<int16_t> big(1200);
    EXPECT_EQ(fqWriteTBlock(many.data(), many.data(), 2, big.data(), 1200, nullptr, 0), -1) << "beyond 512 frames";
    EXPECT_EQ(fqWriteTBlock(many.data(), many.data(), 2, big.data(), 1024, nullptr, 0), 0);
}

TEST(FDAFft, LengthsWithLargePrimeFactorsAreRefused)
{
    struct Case {
        int n;
        bool made;
    };
    // 37 is the largest prime factor accepted here: 74 = 2 x 37 and 37 x 37 pass, while 41 and 2 x
    // 43 are refused.
    const Case cases[] = {{1, true}, {32, true}, {74, true}, {37 * 37, true}, {41, false}, {2 * 43, false},
                          {0, false}, {-8, false}};
    for (const Case& c : cases) {
        // Lengths of 0 and below still get one element, so that outRe[0] can be checked after the
        // refusal.
        const size_t size = c.n > 0 ? static_cast<size_t>(c.n) : 1;
        std::vector<float> re(size, 1.0f), im(size, 0.0f), outRe(size, 5.0f), outIm(size, 5.0f);
        const int result = fft(c.n, re.data(), im.data(), outRe.data(), outIm.data());
        EXPECT_EQ(result, c.made ? 0 : -1) << "length " << c.n;
        if (c.made) {
            // A constant 1 sums to n in bin 0 and cancels in all the others.
            EXPECT_NEAR(outRe[0], static_cast<float>(c.n), 1e-3f * c.n) << "a constant's sum";
            for (size_t k = 1; k < size; ++k)
                ASSERT_NEAR(std::hypot(outRe[k], outIm[k]), 0.0f, 1e-3f * c.n) << c.n << " bin " << k;
        } else {
            EXPECT_EQ(outRe[0], 5.0f) << "nothing written";
        }
    }
    int factors[32];
    // 128 would split into 8 x 8 x 2; the factors come back as 8, 4, 4, whose product is the same.
    ASSERT_EQ(factorize(128, factors), 3);
    EXPECT_EQ(factors[0] * 100 + factors[1] * 10 + factors[2], 844) << "8 x 2 x ... rewritten as 4 x 4";
}

// ---- Round trips through the encoder --------------------------------------------------------------

struct Decoded {
    std::vector<float> left, right;
    std::vector<std::vector<float>> spectraA;  // channel 0's frame A, per block
};

// Decodes a whole sound at full rate, 512 samples per channel and block. Packets lie channel by
// channel within each block: with 2048 bits, channel 1 of stereo block 3 is packet 7, at byte 7 x
// 256 = 1792.
Decoded Decode(const SoundFile::Bytes& encoded, uint32_t blocks, int channels, int blockBits, int limit)
{
    fqInitDequant();
    SoundFile::Bytes data = encoded;
    // The dequantiser looks up to three bytes past a packet, so the last one needs padding behind
    // it.
    data.resize(data.size() + 4, 0);
    const size_t packet = static_cast<size_t>(blockBits / 8);
    Decoded d;
    // The overlap and the widths carry over from block to block and so exist once per channel. a,
    // b and out are scratch shared by both, which is why spectraA takes a copy before the next
    // packet overwrites a.
    std::vector<float> a(256), b(256), out(512), overlap[2] = {std::vector<float>(512), std::vector<float>(512)};
    std::vector<uint8_t> widths[2] = {std::vector<uint8_t>(256), std::vector<uint8_t>(256)};
    fqDecBlock(a.data(), b.data(), out.data(), overlap[0].data(), 0, 1);
    fqDecBlock(a.data(), b.data(), out.data(), overlap[1].data(), 0, 1);
    for (uint32_t block = 0; block < blocks; ++block)
        for (int c = 0; c < channels; ++c) {
            const uint8_t* p = data.data() + (static_cast<size_t>(block) * channels + c) * packet;
            fqDequantBlock(p, a.data(), b.data(), widths[c].data(), 260, blockBits, limit);
            if (c == 0)
                d.spectraA.push_back(a);
            fqDecBlock(a.data(), b.data(), out.data(), overlap[c].data(), 1, 1);
            (c == 0 ? d.left : d.right).insert((c == 0 ? d.left : d.right).end(), out.begin(), out.end());
        }
    return d;
}

// Signal-to-noise ratio in decibels for one channel, with the output taken 256 samples late. 20 dB
// means an error of a tenth of the signal's amplitude.
double SnrAfterLag(const std::vector<int16_t>& in, int channels, int channel, const std::vector<float>& out)
{
    double signal = 0, noise = 0;
    const size_t frames = in.size() / static_cast<size_t>(channels);
    // The first and last 1024 frames are left out, as the sound's edges have no full overlap. The
    // bounds are written as sums because a subtraction would wrap for short inputs. If no frame
    // qualifies, the result is minus infinity and the caller's check fails.
    for (size_t i = 1024; i + 1024 < frames && i + 256 < out.size(); ++i) {
        const double x = in[i * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
        const double e = out[i + 256] - x;
        signal += x * x;
        noise += e * e;
    }
    return 10.0 * std::log10(signal / std::max(noise, 1e-9));
}

std::vector<int16_t> Sine(size_t frames, int channels, const double hertz[2], double amplitude)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(
                std::lround(amplitude * std::sin(2 * 3.14159265358979323846 * hertz[c] * i / 44100.0))));
    return out;
}

TEST(FDAEncoder, TonesComeBackAtTheirLinesAfterTheLag)
{
    struct Case {
        const char* what;
        int channels;
        double hertz[2];
        uint32_t blockBits;
        int line;
    };
    // Lines are 44100 / 512 = 86.13 Hz apart, so 1 kHz falls at 11.6 and 440 Hz at 5.1, between
    // two lines. That is why the check allows one line either way.
    const Case cases[] = {
        {"1 kHz mono", 1, {1000, 0}, 2048, 11},
        {"440 Hz and 3 kHz stereo", 2, {440, 3000}, 2048, 4},
        {"1 kHz in small packets", 1, {1000, 0}, 1024, 11},
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> in = Sine(44100, c.channels, c.hertz, 12000);
        SoundFile::FdaSettings settings;
        settings.channels = static_cast<uint16_t>(c.channels);
        settings.blockBits = c.blockBits;
        uint32_t blocks = 0;
        const SoundFile::Bytes data = SoundFile::EncodeFda(settings, in, &blocks);
        // The 256 extra samples push the lag out at the end and 511 rounds up: 44867 / 512 gives
        // 87 blocks.
        ASSERT_EQ(blocks, (44100u + 256u + 511u) / 512u) << c.what;
        ASSERT_EQ(data.size(), static_cast<size_t>(blocks) * c.channels * c.blockBits / 8) << c.what;
        const Decoded d = Decode(data, blocks, c.channels, static_cast<int>(c.blockBits), 512);
        // A block from the middle is far from the onset and the end, whose edges would spread the
        // tone over many lines.
        const std::vector<float>& middle = d.spectraA[blocks / 2];
        int loudest = 0;
        for (int k = 1; k < 256; ++k)
            if (std::fabs(middle[static_cast<size_t>(k)]) > std::fabs(middle[static_cast<size_t>(loudest)]))
                loudest = k;
        EXPECT_NEAR(loudest, c.line, 1) << c.what;
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_GE(SnrAfterLag(in, c.channels, ch, ch == 0 ? d.left : d.right), 20.0)
                << c.what << " channel " << ch;
    }
}

TEST(FDAEncoder, ALoopRunsIntoItsStartWithoutASeam)
{
    // 20 blocks of a tone with a whole number of cycles in them, played twice in a row.
    const size_t frames = 20 * 512;
    // 93 cycles in 10240 frames, about 400.5 Hz, so the last sample leads straight back into the
    // first.
    const double hz[2] = {44100.0 * 93 / frames, 0};
    const std::vector<int16_t> once = Sine(frames, 1, hz, 10000);
    SoundFile::FdaSettings settings;
    settings.loop = true;
    uint32_t blocks = 0;
    const SoundFile::Bytes data = SoundFile::EncodeFda(settings, once, &blocks);
    // A loop gets no extra block for the lag, since its end is overlapped with its own start.
    ASSERT_EQ(blocks, 20u);
    SoundFile::Bytes twice = data;
    twice.insert(twice.end(), data.begin(), data.end());
    std::vector<int16_t> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    // One Decode call over both passes keeps overlap and widths across the seam, as a looping
    // player does. The values 1 and 2048 must match the defaults left in settings.
    const Decoded d = Decode(twice, 2 * blocks, 1, 2048, 512);
    EXPECT_GE(SnrAfterLag(expected, 1, 0, d.left), 20.0) << "across the seam at frame " << frames;
    std::vector<int16_t> ragged(frames + 100);
    EXPECT_TRUE(SoundFile::EncodeFda(settings, ragged, &blocks).empty()) << "a loop of no whole number of blocks";
}

TEST(FDAEncoder, TheAifcCarriesTheCodecNameAndTheBlockWord)
{
    const double hz[2] = {1000, 0};
    SoundFile::FdaSettings settings;
    settings.blockBits = 1024;
    settings.rate = 22050;
    const SoundFile::Bytes file = SoundFile::WriteFda(settings, Sine(4410, 1, hz, 8000));
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(text.substr(8, 4), "AIFC");
    // The compression name is a counted string: 0x12 is its length, 18.
    EXPECT_NE(text.find(std::string("COMP\x12") + SoundFile::kFdaCodecName), std::string::npos);
    const size_t ssnd = text.find("SSND");
    ASSERT_NE(ssnd, std::string::npos);
    // The chunk's id, size, offset and block size take 4 bytes each, so the data starts 16 bytes
    // in. The word is big-endian: 4 and 0 make 1024.
    EXPECT_EQ((file[ssnd + 16] << 8) | file[ssnd + 17], 1024) << "the block word opens the sound data";
    SoundFile::FdaSettings bad;
    // 1001 bits are no whole number of bytes, and the writer answers with an empty file.
    bad.blockBits = 1001;
    EXPECT_TRUE(SoundFile::WriteFda(bad, Sine(100, 1, hz, 8000)).empty());
}

}  // namespace
