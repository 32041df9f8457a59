/*
 * Interleaved 16-bit samples become equal-sized packets, one per channel in each block of 512
 * samples. EncodeFda separates the channels and runs FdaAnalyse over half-overlapping frames of
 * the whole input first; then, block by block, Quantise turns two neighbouring spectra into small
 * integers and WritePacket lays them out through BitWriter. A packet over its bit limit is thinned
 * line by line and written again. The transform tables are the one piece of shared state, built on
 * first use and constant afterwards. WriteFda puts the result into an AIFC file.
 */
#include "tools/soundtool/FdaEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SoundFile {
namespace {

constexpr int kFrame = 512;
constexpr int kLines = 256;
constexpr int kHop = 256;
constexpr int kBands = 26;
const int kBandEdge[kBands + 1] = {0,  1,  2,  3,  4,  5,  6,  7,  9,   11,  13,  15,  17, 20,
                                   23, 27, 31, 37, 43, 51, 62, 74, 89, 110, 139, 180, 256};

// The decoder's value scale of width codes 0 to 5.
float Scale(int w)
{
    float power = 1.0f;
    for (int i = 0; i <= w; ++i)
        power *= 10.0f;
    // Code w stores magnitudes up to 2^(w+1) - 1, and that largest one stands for 10^(w+1): code 1
    // has steps of 100 / 3, so magnitude 3 means 100.
    return power * (1.0f / static_cast<float>((1 << (w + 1)) - 1));
}

// Row k of the basis holds the 512 cosine values of line k side by side, so FdaAnalyse walks each
// row in memory order. The squares of the sine window at n and n + 256 add up to 1, which
// overlapped frames need to sum back to the input's level.
struct Tables {
    std::vector<float> window, basis;
    Tables() : window(kFrame), basis(static_cast<size_t>(kFrame) * kLines)
    {
        const double pi = 3.14159265358979323846;
        for (int n = 0; n < kFrame; ++n)
            window[static_cast<size_t>(n)] = static_cast<float>(std::sin(n * pi / kFrame));
        const double norm = 1.0 / std::sqrt(static_cast<double>(kFrame));
        for (int k = 0; k < kLines; ++k)
            for (int n = 0; n < kFrame; ++n)
                basis[static_cast<size_t>(k) * kFrame + n] = static_cast<float>(
                    norm * std::cos(2.0 * pi / kFrame * (n + 0.5 + kFrame / 4.0) * (k + 0.5)));
    }
};

const Tables& FdaTables()
{
    static const Tables tables;
    return tables;
}

uint32_t BitsFor(uint32_t value)
{
    // Starts at 1 so that 0 still takes a bit: 0 and 1 give 1, 7 gives 3, 8 gives 4.
    uint32_t bits = 1;
    while ((value >> bits) != 0)
        ++bits;
    return bits;
}

// One quantised frame: magnitudes and signs by line.
struct Frame {
    int magnitude[kLines] = {};
    bool negative[kLines] = {};
};

// Both frames share the width codes, so a loud line in either one coarsens that band in both.
struct Packet {
    int code[kBands] = {};
    Frame a, b;
};

// The line steps of a frame's addressed lines.
std::vector<int> Addressed(const Frame& frame)
{
    std::vector<int> lines;
    for (int k = 0; k < kLines; ++k)
        if (frame.magnitude[k] != 0)
            lines.push_back(k);
    return lines;
}

int LineCode(const Packet& packet, int line)
{
    int band = 0;
    while (kBandEdge[band + 1] <= line)
        ++band;
    return packet.code[band];
}

uint32_t SectionStep(const std::vector<int>& a, const std::vector<int>& b)
{
    uint32_t widest = 1;
    for (const std::vector<int>* lines : {&a, &b}) {
        int previous = 0;
        for (int line : *lines) {
            widest = std::max(widest, static_cast<uint32_t>(line - previous));
            previous = line;
        }
    }
    return BitsFor(widest);
}

void PutSection(BitWriter& out, const Packet& packet, const Frame& frame, uint32_t nv)
{
    const std::vector<int> lines = Addressed(frame);
    if (lines.empty()) {
        // An empty section still has its first entry: line 0 with a zero value, then the end.
        out.Put(0, nv);
        out.Put(0, static_cast<uint32_t>(LineCode(packet, 0) + 2));
        out.Put(0, nv);
        return;
    }
    int previous = 0;
    for (int line : lines) {
        const int w = LineCode(packet, line);
        out.Put(static_cast<uint32_t>(line - previous), nv);
        // The sign sits just above the w + 1 magnitude bits: with code 2, a negative magnitude 5
        // becomes 5 | 8 = 13 in 4 bits.
        const uint32_t value = static_cast<uint32_t>(frame.magnitude[line]) | (frame.negative[line] ? 1u << (w + 1) : 0u);
        out.Put(value, static_cast<uint32_t>(w + 2));
        previous = line;
    }
    // With all 256 lines present nothing can follow, so the end mark is left out.
    if (lines.size() < static_cast<size_t>(kLines))
        out.Put(0, nv);
}

bool SameFrame(const Frame& x, const Frame& y)
{
    // Signs of zero magnitudes are ignored, because Quantise records a sign even for values that
    // round to 0 and PutSection does not write those lines.
    for (int k = 0; k < kLines; ++k)
        if (x.magnitude[k] != y.magnitude[k] || (x.magnitude[k] != 0 && x.negative[k] != y.negative[k]))
            return false;
    return true;
}

BitWriter WritePacket(const Packet& packet)
{
    const bool repeat = SameFrame(packet.a, packet.b);
    const std::vector<int> a = Addressed(packet.a);
    const std::vector<int> b = repeat ? std::vector<int>() : Addressed(packet.b);
    const uint32_t nv = SectionStep(a, b);
    BitWriter out;
    // Reset the widths, then every band's code: a first step of 0 (band 0), then steps of 1.
    const uint32_t nb = 1, nw = 3;
    // Header bits from the lowest: reset, repeat, three for nb, two for nw, four for nv. Steps
    // stay below 256, so nv is at most 8 and fits. The 26 pairs of step and code that follow cost
    // a fixed 104 bits.
    out.Put(1u | (repeat ? 2u : 0u) | (nb << 2) | (nw << 5) | (nv << 7), 11);
    for (int band = 0; band < kBands; ++band) {
        out.Put(band == 0 ? 0u : 1u, nb);
        out.Put(static_cast<uint32_t>(packet.code[band]), nw);
    }
    PutSection(out, packet, packet.a, nv);
    if (!repeat)
        PutSection(out, packet, packet.b, nv);
    return out;
}

// Quantises two frames of lines with the smallest width code per band that holds the band's peak.
Packet Quantise(const float* a, const float* b, int keptLines)
{
    Packet packet;
    for (int band = 0; band < kBands; ++band) {
        float peak = 0;
        for (int k = kBandEdge[band]; k < kBandEdge[band + 1] && k < keptLines; ++k)
            peak = std::max({peak, std::fabs(a[k]), std::fabs(b[k])});
        int w = 0;
        // A peak of 60 is 6 steps of code 0, above its limit of 1, but rounds to 2 steps of code
        // 1, whose limit is 3, so code 1 is taken. The search ends at code 5 however high the
        // peak, which is why magnitudes are clamped below.
        while (w < 5 && std::lround(peak / Scale(w)) > (1 << (w + 1)) - 1)
            ++w;
        packet.code[band] = w;
        const float scale = Scale(w);
        const int most = (1 << (w + 1)) - 1;
        for (int k = kBandEdge[band]; k < kBandEdge[band + 1] && k < keptLines; ++k) {
            for (int f = 0; f < 2; ++f) {
                const float v = f == 0 ? a[k] : b[k];
                Frame& frame = f == 0 ? packet.a : packet.b;
                frame.magnitude[k] = static_cast<int>(std::min<long>(std::lround(std::fabs(v) / scale), most));
                frame.negative[k] = v < 0;
            }
        }
    }
    return packet;
}

}  // namespace

void BitWriter::Put(uint32_t value, uint32_t bits)
{
    // A field may straddle bytes, and bits of the value above the given count are dropped. Put(1,
    // 1) followed by Put(5, 3) leaves the byte 1 | 5 << 1 = 11.
    for (uint32_t i = 0; i < bits; ++i, ++m_bits) {
        if ((m_bits >> 3) >= m_bytes.size())
            m_bytes.push_back(0);
        if (((value >> i) & 1u) != 0)
            m_bytes[m_bits >> 3] = static_cast<uint8_t>(m_bytes[m_bits >> 3] | (1u << (m_bits & 7)));
    }
}

Bytes BitWriter::Packet(size_t bytes) const
{
    Bytes out = m_bytes;
    if (out.size() < bytes)
        out.resize(bytes, 0);
    return out;
}

void FdaAnalyse(const float* samples, float* lines)
{
    const Tables& t = FdaTables();
    float windowed[kFrame];
    for (int n = 0; n < kFrame; ++n)
        windowed[n] = samples[n] * t.window[static_cast<size_t>(n)];
    for (int k = 0; k < kLines; ++k) {
        const float* row = t.basis.data() + static_cast<size_t>(k) * kFrame;
        double sum = 0;
        for (int n = 0; n < kFrame; ++n)
            sum += static_cast<double>(windowed[n]) * row[n];
        lines[k] = static_cast<float>(sum);
    }
}

Bytes EncodeFda(const FdaSettings& settings, const std::vector<int16_t>& samples, uint32_t* blocks)
{
    if (blocks != nullptr)
        *blocks = 0;
    if (settings.channels < 1 || settings.channels > 2 || settings.blockBits < 64 || settings.blockBits > 2080 ||
        settings.blockBits % 8 != 0 || settings.rate == 0)
        return {};
    const size_t channels = settings.channels;
    const size_t frames = samples.size() / channels;
    // An empty loop must be refused here, because the wrap-around below computes i % frames.
    if (settings.loop && (frames == 0 || frames % 512 != 0))
        return {};
    // Enough blocks that the output, 256 samples behind, holds every input sample; a loop's frames
    // run on into its start.
    const auto count = static_cast<uint32_t>(settings.loop ? frames / 512 : (frames + kHop + 511) / 512);
    const size_t packetBytes = settings.blockBits / 8;
    const int keptLines = settings.rate < 22050 ? 128 : kLines;
    Bytes out;
    out.reserve(count * channels * packetBytes);
    // The 1280 extra entries keep the last frame in bounds: 257 sample frames make 2 blocks, whose
    // fourth transform frame covers 768 to 1279 of 1537 entries. Empty input without a loop still
    // makes one silent block.
    std::vector<float> input(frames + 2 * kFrame + kHop, 0.0f);
    std::vector<std::vector<float>> spectra(channels);
    for (size_t c = 0; c < channels; ++c) {
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = i < frames ? samples[i * channels + c]
                                  : (settings.loop ? samples[(i % frames) * channels + c] : int16_t{0});
        std::vector<float>& lines = spectra[c];
        // Block n owns spectra 2n and 2n + 1, stored back to back; the packing loop finds them by
        // that layout.
        lines.assign(static_cast<size_t>(count) * 2 * kLines, 0.0f);
        for (uint32_t j = 0; j < count * 2; ++j)
            FdaAnalyse(input.data() + static_cast<size_t>(j) * kHop, lines.data() + static_cast<size_t>(j) * kLines);
    }
    const uint32_t limit = std::min<uint32_t>(2080, settings.blockBits);
    for (uint32_t block = 0; block < count; ++block) {
        for (size_t c = 0; c < channels; ++c) {
            const float* a = spectra[c].data() + static_cast<size_t>(block) * 2 * kLines;
            const float* b = a + kLines;
            Packet packet = Quantise(a, b, keptLines);
            BitWriter bits = WritePacket(packet);
            if (bits.Position() > limit) {
                // Too many lines: drop the quietest until the packet fits.
                struct Entry {
                    float size;
                    int frame, line;
                };
                std::vector<Entry> entries;
                for (int k = 0; k < kLines; ++k) {
                    if (packet.a.magnitude[k] != 0)
                        entries.push_back({std::fabs(a[k]), 0, k});
                    if (packet.b.magnitude[k] != 0)
                        entries.push_back({std::fabs(b[k]), 1, k});
                }
                // Sizes are those before quantising, which tells lines of equal magnitude apart.
                // Ties fall to the lower line, then to the first frame.
                std::stable_sort(entries.begin(), entries.end(),
                                 [](const Entry& x, const Entry& y) { return x.size < y.size; });
                for (const Entry& e : entries) {
                    (e.frame == 0 ? packet.a : packet.b).magnitude[e.line] = 0;
                    bits = WritePacket(packet);
                    if (bits.Position() <= limit)
                        break;
                }
            }
            const Bytes bytes = bits.Packet(packetBytes);
            out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(packetBytes));
        }
    }
    if (blocks != nullptr)
        *blocks = count;
    return out;
}

Bytes WriteFda(const FdaSettings& settings, const std::vector<int16_t>& samples)
{
    uint32_t blocks = 0;
    AiffSpec aiff;
    aiff.aifc = true;
    aiff.data = EncodeFda(settings, samples, &blocks);
    // Accepted settings yield at least one block, so empty data means EncodeFda refused them.
    if (aiff.data.empty())
        return {};
    aiff.channels = static_cast<int16_t>(settings.channels);
    // The header counts codec blocks per channel here, not samples.
    aiff.frames = blocks;
    aiff.bits = 16;
    aiff.rate = settings.rate;
    aiff.compression = "COMP";
    aiff.compressionName = kFdaCodecName;
    aiff.writeCodecWord = true;
    aiff.codecWord = static_cast<uint16_t>(settings.blockBits);
    return WriteAiff(aiff);
}

}  // namespace SoundFile
