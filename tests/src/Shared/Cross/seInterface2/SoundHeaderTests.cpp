// The sound file headers: tables of files from the project's writer and of files written byte by
// byte here (so that a mistake shared by the writer and the reader cannot pass), the refusals of
// bad input without reading past a file, and the reading of sample data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/Shared/Cross/seInterface2/seIFF.h"
#include "tests/Support/SoundTestSupport.h"
#include "tools/soundtool/SoundFileWriter.h"

namespace {

using SoundTest::Bytes;
using SoundTest::MemoryFunctions;

// Bytes written by hand.
struct Hand {
    // Bytes in file order. Each method appends at the end and returns the object, so the order of
    // a chained call is the order in the file.
    Bytes b;
    // Appends the characters without the terminating zero, so a chunk id such as "fmt " takes
    // exactly four bytes, its trailing space included.
    Hand& Text(const char* text)
    {
        b.insert(b.end(), text, text + std::strlen(text));
        return *this;
    }
    // Takes a 32-bit value but stores just its low 16 bits, low byte first, so LE32 can pass its
    // halves.
    Hand& LE16(uint32_t v)
    {
        b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
        return *this;
    }
    // Low half first: 88200 is 0x00015888 and comes out as 88 58 01 00.
    Hand& LE32(uint32_t v) { return LE16(v & 0xFFFF).LE16(v >> 16); }
    Hand& BE16(uint32_t v)
    {
        b.push_back((v >> 8) & 0xFF), b.push_back(v & 0xFF);
        return *this;
    }
    // High half first, as AIFF wants it: 208 comes out as 00 00 00 D0.
    Hand& BE32(uint32_t v) { return BE16(v >> 16).BE16(v & 0xFFFF); }
    // Takes ints so that values above 127 and characters can stand in one braced list without
    // casts; each is cut to its low 8 bits.
    Hand& Raw(std::initializer_list<int> bytes)
    {
        for (int v : bytes)
            b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Hand& Fill(size_t n, uint8_t v = 0)
    {
        b.insert(b.end(), n, v);
        return *this;
    }
};

// What the reader reported. The fields start at -9, a value no test expects, so a field the reader
// leaves unset fails its comparison instead of passing by chance as 0.
struct Header {
    int type = -9;
    int32_t offset = -9, size = -9, frames = -9, rate = -9, extra = -9, m0 = -9, m1 = -9, m2 = -9;
    short format = -9, channels = -9, bits = -9;
};

// gtest builds a new fixture for each test, so the files and the overread count in f start afresh
// per test and add up over the reads within one.
class SoundHeaders : public ::testing::Test {
protected:
    // Stores the bytes as "file", replacing those of the previous call, then has iffGetPCMType
    // fill a Header through its pointers. The handle is closed before returning, so a test that
    // also wants sample data opens a file of its own.
    Header Read(const Bytes& bytes)
    {
        f.files["file"] = bytes;
        const uint32_t file = f.FileOpen("file");
        Header h;
        h.type = iffGetPCMType(&f, file, &h.offset, &h.format, &h.channels, &h.size, &h.frames, &h.bits, &h.rate,
                               &h.extra, &h.m0, &h.m1, &h.m2);
        f.FileClose(file);
        return h;
    }
    MemoryFunctions f;
};

// 16-bit stereo PCM at 22050 Hz with 88,200 data bytes, written by hand.
Bytes HandWav()
{
    Hand h;
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the "fmt " chunk with its header,
    // 8 for the data chunk's header, 36 in all, plus the samples.
    h.Text("RIFF").LE32(36 + 88200).Text("WAVE");
    // The fields agree with each other: 2 channels × 16 bits give a block of 4 bytes, and 22050
    // blocks a second give 88200 bytes a second. The data is therefore one second long.
    h.Text("fmt ").LE32(16).LE16(1).LE16(2).LE32(22050).LE32(88200).LE16(4).LE16(16);
    h.Text("data").LE32(88200);
    // Adjacent bytes differ by 7 modulo 256, so a swapped pair or an offset wrong by one shows up
    // in a comparison.
    for (int i = 0; i < 88200; ++i)
        h.b.push_back(static_cast<uint8_t>(i * 7));
    return h.b;
}

TEST_F(SoundHeaders, IeeeExtendedValues)
{
    // The ten bytes are a sign bit and a 15-bit exponent biased by 16383, then a 64-bit mantissa
    // whose integer bit is stored. For 44100 the exponent is 0x400E - 16383 = 15, which gives the
    // mantissa's top bit the weight 32768, and its leading 0xAC44 reads directly as 44100. One
    // exponent less halves it to 22050.
    struct Case {
        std::initializer_list<int> bytes;
        double value;
    } cases[] = {
        {{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 44100},
        {{0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 22050},
        {{0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, 1},
        {{0xC0, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0}, -3},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -0.0},
        {{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, std::numeric_limits<double>::infinity()},
        {{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        char bytes[10];
        int i = 0;
        for (int v : c.bytes)
            bytes[i++] = static_cast<char>(v);
        const double value = ConvertFromIeeeExtended(bytes);
        EXPECT_EQ(value, c.value);
        // 0.0 and -0.0 compare equal, so the line above cannot tell the two zero rows apart; the
        // sign bit can.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.value;
        // The writer's encoding gives the same bytes back.
        uint8_t written[10];
        SoundFile::IeeeExtended(c.value, written);
        EXPECT_EQ(0, std::memcmp(written, bytes, 10)) << c.value;
    }
}

TEST_F(SoundHeaders, StereoPcmWavReportsFramesAndDataOffset)
{
    const Bytes hand = HandWav();
    SoundFile::WavSpec spec;
    spec.channels = 2;
    spec.rate = 22050;
    // The header takes 44 bytes: 12 for RIFF and "WAVE", 24 for the "fmt " chunk and 8 for the
    // data chunk's header. The samples are what follows.
    spec.data.assign(hand.begin() + 44, hand.end());
    EXPECT_EQ(SoundFile::WriteWav(spec), hand) << "the writer is byte-exact";

    const Header h = Read(hand);
    EXPECT_EQ(h.type, IFF_TypeWAV);
    EXPECT_EQ(h.offset, 44);
    EXPECT_EQ(h.format, 1);
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.bits, 16);
    EXPECT_EQ(h.rate, 22050);
    EXPECT_EQ(h.size, 88200);
    // 88200 bytes ÷ 4 bytes per stereo frame. A reader that counted samples instead of frames
    // would report 44100.
    EXPECT_EQ(h.frames, 22050);
    EXPECT_EQ(h.m0, 0);
    // The second of the three m values comes back as -1 and the other two as 0. None may stay at
    // -9, so the reader has to set them for a WAV as well.
    EXPECT_EQ(h.m1, -1);
    EXPECT_EQ(h.m2, 0);
}

TEST_F(SoundHeaders, OddChunksArePaddedOnTheWay)
{
    // A leading chunk of 3 bytes and a "fmt " chunk of 17: each carries a pad byte.
    Hand h;
    // The RIFF size is left at 0 here and filled in below from the writer's output.
    h.Text("RIFF").LE32(0).Text("WAVE");
    // The size field says 3 while four bytes follow, because the pad byte is not counted. A reader
    // that stepped on by the size alone would look for the next chunk id one byte early.
    h.Text("LIST").LE32(3).Raw({1, 2, 3, 0});
    // 17 is the 16 bytes of the PCM fields plus one extra byte, the 9; the 0 after it is the pad.
    h.Text("fmt ").LE32(17).LE16(1).LE16(1).LE32(8000).LE32(16000).LE16(2).LE16(16).Raw({9, 0});
    h.Text("data").LE32(10).Fill(10, 5);
    SoundFile::WavSpec spec;
    spec.rate = 8000;
    spec.leading.push_back({"LIST", {1, 2, 3}});
    spec.fmtExtra = {9};
    spec.data.assign(10, 5);
    Bytes written = SoundFile::WriteWav(spec);
    // Only the four bytes of the RIFF size are taken from the writer, so the comparison below
    // still covers the rest of the file, pads included.
    h.b[4] = written[4], h.b[5] = written[5], h.b[6] = written[6], h.b[7] = written[7];
    EXPECT_EQ(written, h.b);
    const Header r = Read(h.b);
    EXPECT_EQ(r.type, IFF_TypeWAV);
    // 12 for the RIFF header, 8 + 3 + 1 for the leading chunk, 8 + 17 + 1 for "fmt " and 8 for the
    // data chunk's header: 58.
    EXPECT_EQ(r.offset, 12 + 12 + 26 + 8);
    EXPECT_EQ(r.frames, 5);
}

TEST_F(SoundHeaders, WavFormatTags)
{
    // The same spec is written with different tags, with and without a fact chunk. For the refused
    // rows only the type is compared; their other columns are fillers.
    struct Case {
        const char* what;
        uint16_t tag;
        uint16_t channels;
        bool fact;
        int type;
        short bits;
        int32_t size;
        int32_t extra;
    } cases[] = {
        {"IEEE float", 3, 1, false, IFF_TypeBadRiff, 0, 0, 0},
        {"MS ADPCM without fact", 2, 1, false, IFF_TypeBadRiff, 0, 0, 0},
        {"MS ADPCM with fact", 2, 1, true, IFF_TypeWAV, 4, 700, 0},
        {"IMA ADPCM with fact", 17, 2, true, IFF_TypeWAV, 4, 700, 0},
        // (2 × 36) × 22050 ÷ 64 in integers.
        {"tag 105", 105, 2, true, IFF_TypeWAV, 4, 700, 24806},
        {"unknown", 85, 1, true, IFF_TypeBadRiff, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SoundFile::WavSpec spec;
        spec.tag = c.tag;
        spec.channels = c.channels;
        spec.bits = 4;
        spec.writeBits = false;
        spec.fact = c.fact;
        // Differs from the 400 data bytes on purpose of the comparison: the accepted rows expect a
        // size of 700, which can only be the fact chunk's count and not the length of the data.
        spec.factSamples = 700;
        spec.data.assign(400, 1);
        const Header h = Read(SoundFile::WriteWav(spec));
        EXPECT_EQ(h.type, c.type) << c.what;
        if (c.type != IFF_TypeWAV)
            continue;
        EXPECT_EQ(h.format, c.tag) << c.what;
        EXPECT_EQ(h.bits, c.bits) << c.what;
        EXPECT_EQ(h.size, c.size) << c.what;
        EXPECT_EQ(h.extra, c.extra) << c.what;
        // The fact count is divided by the channels: 700 frames for the mono row, 350 for the two
        // stereo rows.
        EXPECT_EQ(h.frames, c.size / c.channels) << c.what;
    }
}

// A 16-bit mono AIFF of 100 frames at 22050 Hz, written by hand.
Bytes HandAiff(bool withMarks, int markers)
{
    Hand h;
    // The FORM size stays 0, and the tests read the file like that, so the reader has to accept a
    // FORM size that does not match the file.
    h.Text("FORM").BE32(0).Text("AIFF");
    // 18 bytes: 2 for the channels, 4 for the frame count, 2 for the bits and 10 for the rate as
    // an extended float, here 22050.
    h.Text("COMM").BE32(18).BE16(1).BE32(100).BE16(16).Raw({0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0});
    if (withMarks) {
        // Built apart because the chunk's size must be written ahead of its contents. Each marker
        // takes 10 bytes: a 2-byte id, a 4-byte position, and a name of a count byte, two
        // characters and a pad that makes the name's length even. Three markers give 2 + 30 = 32
        // bytes.
        Hand mark;
        mark.BE16(markers);
        for (int i = 0; i < markers; ++i)
            mark.BE16(i + 1).BE32(10 * (i + 1)).Raw({2, 'm', static_cast<int>('0' + i), 0});
        h.Text("MARK").BE32(static_cast<uint32_t>(mark.b.size()));
        h.b.insert(h.b.end(), mark.b.begin(), mark.b.end());
    }
    // The 8 bytes counted besides the samples are the chunk's own offset and block size words,
    // both 0 here.
    h.Text("SSND").BE32(8 + 200).BE32(0).BE32(0);
    // The 200 bytes are 0 to 199, so a sample byte's value is its position and a swap is easy to
    // see.
    for (int i = 0; i < 200; ++i)
        h.b.push_back(static_cast<uint8_t>(i));
    return h.b;
}

TEST_F(SoundHeaders, AiffFromHandAndWriterAgree)
{
    const Bytes hand = HandAiff(false, 0);
    SoundFile::AiffSpec spec;
    spec.frames = 100;
    spec.rate = 22050;
    spec.data.assign(hand.end() - 200, hand.end());
    Bytes written = SoundFile::WriteAiff(spec);
    Bytes handSized = hand;
    // The hand-written FORM size is 0, so the writer's four bytes are copied over a second copy of
    // the file. The first copy, with its 0, is the one read below.
    std::copy(written.begin() + 4, written.begin() + 8, handSized.begin() + 4);
    EXPECT_EQ(written, handSized);
    const Header h = Read(hand);
    EXPECT_EQ(h.type, IFF_TypeAIFF);
    EXPECT_EQ(h.format, AIFF_Kind_AIFF);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.frames, 100);
    EXPECT_EQ(h.bits, 16);
    EXPECT_EQ(h.rate, 22050);
    EXPECT_EQ(h.size, 200);
    // 12 for the FORM header, 26 for COMM and 16 for the SSND header and its two words put the
    // samples at 54.
    EXPECT_EQ(h.offset, static_cast<int32_t>(hand.size()) - 200);
}

TEST_F(SoundHeaders, AiffMarkers)
{
    const Header three = Read(HandAiff(true, 3));
    EXPECT_EQ(three.type, IFF_TypeAIFF);
    // The markers' positions come back in m0, m1 and m2, not their ids, which are 1, 2 and 3.
    EXPECT_EQ(three.m0, 10);
    EXPECT_EQ(three.m1, 20);
    EXPECT_EQ(three.m2, 30);
    // There are three places for markers, and a fourth marker makes the reader refuse the whole
    // file instead of dropping it.
    const Header four = Read(HandAiff(true, 4));
    EXPECT_EQ(four.type, IFF_TypeRefused);
}

TEST_F(SoundHeaders, AifcVersionsAndCompressions)
{
    // The version columns say whether an FVER chunk is written and with what value. The
    // compression alone does not decide the kind: two rows share "COMP" and differ in the name
    // only, and only one of them is the codec. The other is still typed as AIFF, but with no bits
    // and no size.
    struct Case {
        const char* what;
        bool version;
        uint32_t value;
        const char* compression;
        const char* name;
        int type;
        short kind;
        short bits;
        int32_t size;
    } cases[] = {
        {"NONE", true, kAIFCVersion, "NONE", "not compressed", IFF_TypeAIFF, AIFF_Kind_AIFCNone, 16, 2 * 10 * 2},
        {"no FVER", false, 0, "NONE", "", IFF_TypeRefused, 0, 0, 0},
        {"wrong FVER", true, 0xA2805141u, "NONE", "", IFF_TypeRefused, 0, 0, 0},
        // (64 ÷ 8) × 10 blocks × 2 channels.
        {"the studio's codec", true, kAIFCVersion, "COMP", "Tessary Codec v1.6", IFF_TypeAIFCCodec,
         AIFF_Kind_AIFCCodec, 16, 160},
        {"another COMP", true, kAIFCVersion, "COMP", "Other Codec", IFF_TypeAIFF, AIFF_Kind_AIFCOther, 0, 0},
        {"unknown compression", true, kAIFCVersion, "ima4", "IMA", IFF_TypeRefused, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SoundFile::AiffSpec spec;
        spec.aifc = true;
        spec.writeVersion = c.version;
        spec.version = c.value;
        spec.channels = 2;
        spec.frames = 10;
        spec.compression = c.compression;
        spec.compressionName = c.name;
        // The extra word is written for the row with the codec's name only; its value, 64, is what
        // the size in that row is worked out from.
        spec.writeCodecWord = std::strcmp(c.name, "Tessary Codec v1.6") == 0;
        spec.codecWord = 64;
        // 160 bytes fill the codec row exactly. The "NONE" row needs just 40 of them and expects
        // 40, so its size follows from the frames and not from the length of the data.
        spec.data.assign(160, 3);
        const Header h = Read(SoundFile::WriteAiff(spec));
        EXPECT_EQ(h.type, c.type) << c.what;
        if (c.type == IFF_TypeRefused)
            continue;
        EXPECT_EQ(h.format, c.kind) << c.what;
        EXPECT_EQ(h.bits, c.bits) << c.what;
        EXPECT_EQ(h.size, c.size) << c.what;
        // Only the codec kind reports the codec word; the other accepted kinds must report 0.
        EXPECT_EQ(h.extra, c.kind == AIFF_Kind_AIFCCodec ? 64 : 0) << c.what;
    }
}

TEST_F(SoundHeaders, CodecAifcByHand)
{
    Hand h;
    h.Text("FORM").BE32(0).Text("AIFC");
    h.Text("FVER").BE32(4).BE32(0xA2805140u);
    // After the 18 usual bytes come 4 for the compression id and 20 for the counted name: the
    // count byte, 18 characters and a pad, since 19 is odd.
    h.Text("COMM").BE32(18 + 4 + 20).BE16(1).BE32(4).BE16(16).Raw({0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0});
    h.Text("COMP").Raw({18}).Text("Tessary Codec v1.6").Raw({0});
    // 8 bytes for the two SSND words, 2 for the codec word 128, then 64 bytes of data.
    h.Text("SSND").BE32(8 + 2 + 64).BE32(0).BE32(0).BE16(128).Fill(64, 1);
    const Header r = Read(h.b);
    EXPECT_EQ(r.type, IFF_TypeAIFCCodec);
    EXPECT_EQ(r.format, AIFF_Kind_AIFCCodec);
    EXPECT_EQ(r.rate, 44100);
    EXPECT_EQ(r.extra, 128);
    // 128 ÷ 8 = 16 bytes per block, times 4 blocks of one channel.
    EXPECT_EQ(r.size, 16 * 4);
    // The codec word stands between the SSND words and the data, so the offset has to step over it
    // as well.
    EXPECT_EQ(r.offset, static_cast<int32_t>(h.b.size()) - 64);
}

TEST_F(SoundHeaders, MpegFramesOnFourByteBoundariesOnly)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int type;
        short format, channels, bits;
        int32_t rate;
    };
    const Bytes l3 = SoundFile::MpegHeader(true, 3, 9, 1, 3);   // 128 kbit/s, 48000, mono
    const Bytes m2 = SoundFile::MpegHeader(false, 3, 8, 0, 0);  // 64 kbit/s, 22050, stereo
    const Bytes l2 = SoundFile::MpegHeader(true, 2, 9, 0, 0);
    // Four bytes that are no frame header put the real one at 4, the second place looked at.
    Bytes late = {1, 2, 3, 4};
    late.insert(late.end(), l3.begin(), l3.end());
    // The layer II header covers bytes 2 to 5 and two zeros fill up to 8, where the layer III
    // header starts. The "MPEG-1 layer II" row shows that such a header is refused when seen, so
    // this file is accepted only if the one at 2 is passed over.
    Bytes offBoundary = {1, 2};
    offBoundary.insert(offBoundary.end(), l2.begin(), l2.end());  // a layer II frame at 2: not seen
    offBoundary.insert(offBoundary.end(), {0, 0});
    offBoundary.insert(offBoundary.end(), m2.begin(), m2.end());
    Bytes onlyOff = {1, 2};
    onlyOff.insert(onlyOff.end(), l3.begin(), l3.end());
    onlyOff.insert(onlyOff.end(), {0, 0});
    const Case cases[] = {
        {"MPEG-1 layer III at 4", late, IFF_TypeMPEG, 19, 1, 128, 48000},
        {"MPEG-2 layer III after a frame off the boundary", offBoundary, IFF_TypeMPEG, 35, 2, 64, 22050},
        {"a frame only off the boundary", onlyOff, IFF_TypeRefused, 0, 0, 0, 0},
        {"MPEG-1 layer II", l2, IFF_TypeRefused, 0, 0, 0, 0},
        {"nothing", Bytes{0, 1, 2, 3, 4, 5, 6}, IFF_TypeRefused, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Header h = Read(c.bytes);
        EXPECT_EQ(h.type, c.type) << c.what;
        if (c.type != IFF_TypeMPEG)
            continue;
        // The offset is 0 even though the frames found stand at 4 and 8: the position of the
        // header is not reported.
        EXPECT_EQ(h.offset, 0) << c.what;
        EXPECT_EQ(h.format, c.format) << c.what;
        EXPECT_EQ(h.channels, c.channels) << c.what;
        // For MPEG this field carries the bit rate in kbit/s, not the sample width.
        EXPECT_EQ(h.bits, c.bits) << c.what;
        EXPECT_EQ(h.rate, c.rate) << c.what;
        EXPECT_EQ(h.size, 0) << c.what;
    }
}

TEST_F(SoundHeaders, DataComesBackSwappedForAiffAsStoredForWav)
{
    f.files["aiff"] = HandAiff(false, 0);
    f.files["wav"] = HandWav();
    for (const char* name : {"aiff", "wav"}) {
        // Opened ahead of Read, which opens and closes a handle of its own on a copy named "file";
        // this one stays open for the sample data.
        const uint32_t file = f.FileOpen(name);
        const Header h = Read(f.files[name]);
        std::vector<short> buffer(static_cast<size_t>(h.size) / 2 + 1, 0);
        // The fourth argument picks the byte order: 0 for plain AIFF, whose samples are stored
        // high byte first, and 1 for the WAV.
        EXPECT_EQ(iffReadPCMData(&f, file, h.offset, h.format == AIFF_Kind_AIFF && h.type == IFF_TypeAIFF ? 0 : 1,
                                 h.size, buffer.data()),
                  h.size);
        const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.data());
        const Bytes& stored = f.files[name];
        if (std::string(name) == "aiff") {
            // The stored bytes start 0, 1, 2, 3, so the buffer must start 1, 0. The check at 198
            // does the same for the last pair.
            EXPECT_EQ(bytes[0], stored[h.offset + 1]);
            EXPECT_EQ(bytes[1], stored[h.offset + 0]);
            EXPECT_EQ(bytes[198], stored[h.offset + 199]);
        } else {
            EXPECT_EQ(0, std::memcmp(bytes, stored.data() + h.offset, static_cast<size_t>(h.size)));
        }
        f.FileClose(file);
    }
    // Formats other than 0, 1 and 2 read nothing.
    const uint32_t file = f.FileOpen("wav");
    // A marker value: it must survive the call, which shows that nothing is written to the buffer
    // for an unknown format.
    short word = 77;
    EXPECT_EQ(iffReadPCMData(&f, file, 44, 17, 2, &word), 0);
    EXPECT_EQ(word, 77);
}

TEST_F(SoundHeaders, EveryTruncationIsRefusedWithoutReadingPastTheFile)
{
    SoundFile::AiffSpec codec;
    codec.aifc = true;
    codec.compression = "COMP";
    codec.compressionName = "Tessary Codec v1.6";
    codec.writeCodecWord = true;
    // 16 ÷ 8 = 2 bytes per block and 4 frames use up the 8 data bytes exactly, so a file short of
    // even its last byte no longer holds what its header claims.
    codec.codecWord = 16;
    codec.frames = 4;
    codec.data.assign(8, 1);
    codec.writeMarkers = true;
    codec.markers = {{1, 2, "a"}, {2, 3, "bc"}};
    SoundFile::WavSpec wav;
    wav.data.assign(8, 1);
    const Bytes files[] = {SoundFile::WriteWav(wav), HandAiff(true, 3), SoundFile::WriteAiff(codec)};
    for (const Bytes& whole : files) {
        // The uncut file has to be accepted first; otherwise refusing its prefixes would prove
        // nothing.
        ASSERT_GT(Read(whole).type, 0);
        // Runs from the empty file to the one lacking just its last byte.
        for (size_t n = 0; n < whole.size(); ++n) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            const Header h = Read(cut);
            // Refusals have different codes, and which one applies depends on how much of the file
            // is left, so only the sign is compared.
            EXPECT_LE(h.type, 0) << "prefix of " << n << " of " << whole.size();
        }
    }
    // The count has grown over all the reads above, so one overread at any length of any file
    // fails here.
    EXPECT_EQ(f.overreads, 0);
}

TEST_F(SoundHeaders, BadFieldsAreRefused)
{
    // Starts from a WAV with 8 bytes of data and lets the edit spoil one thing, so the refusal can
    // be put down to that edit.
    auto wavWith = [](auto edit) {
        SoundFile::WavSpec spec;
        spec.data.assign(8, 1);
        edit(spec);
        return SoundFile::WriteWav(spec);
    };
    auto aiffWith = [](auto edit) {
        SoundFile::AiffSpec spec;
        // 4 frames of 2 bytes match the 8 data bytes. The row that asks for 5 frames would need
        // 10.
        spec.frames = 4;
        spec.data.assign(8, 1);
        edit(spec);
        return SoundFile::WriteAiff(spec);
    };
    Bytes dataPastFile = HandWav();
    // The data size sits at 40, low byte first: FF FF 01 00 is 131071, more than the 88200 bytes
    // that follow.
    dataPastFile[40] = 0xFF, dataPastFile[41] = 0xFF, dataPastFile[42] = 0x01;  // data size past the file
    Bytes riffNotWave = HandWav();
    riffNotWave[8] = 'X';
    Bytes ssndPastFile = HandAiff(false, 0);
    ssndPastFile[ssndPastFile.size() - 200 - 13] = 0x7F;  // SSND's size
    Bytes nameLong = SoundFile::WriteAiff([] {
        SoundFile::AiffSpec spec;
        spec.aifc = true;
        spec.compression = "COMP";
        spec.compressionName = "Tessary Codec v1.6";
        spec.frames = 4;
        return spec;
    }());
    // The counted name's count byte claims more than the chunk holds.
    const size_t count = std::search(nameLong.begin(), nameLong.end(), std::begin("COMP"), std::end("COMP") - 1) -
                         nameLong.begin() + 4;
    // The count goes from 18 to 200, well beyond the end of the COMM chunk.
    nameLong[count] = 200;
    // The type tells the two families apart: files starting with RIFF are refused as
    // IFF_TypeBadRiff, the AIFF files and the empty one as IFF_TypeRefused. The WAV rows with zero
    // channels or zero bits give blockAlign and averageBytes outright, so that these are not zero
    // along with the field being tested.
    struct Case {
        const char* what;
        Bytes bytes;
        int type;
    } cases[] = {
        {"WAV zero channels", wavWith([](auto& s) { s.channels = 0; s.blockAlign = 2; s.averageBytes = 2; }), IFF_TypeBadRiff},
        {"WAV zero bits", wavWith([](auto& s) { s.bits = 0; s.blockAlign = 2; s.averageBytes = 2; }), IFF_TypeBadRiff},
        {"WAV 33 bits", wavWith([](auto& s) { s.bits = 33; }), IFF_TypeBadRiff},
        {"WAV no data", wavWith([](auto& s) { s.data.clear(); }), IFF_TypeBadRiff},
        {"WAV data size past the file", dataPastFile, IFF_TypeBadRiff},
        {"RIFF of another form", riffNotWave, IFF_TypeBadRiff},
        {"AIFF zero channels", aiffWith([](auto& s) { s.channels = 0; }), IFF_TypeRefused},
        {"AIFF zero frames", aiffWith([](auto& s) { s.frames = 0; }), IFF_TypeRefused},
        {"AIFF zero bits", aiffWith([](auto& s) { s.bits = 0; }), IFF_TypeRefused},
        {"AIFF 33 bits", aiffWith([](auto& s) { s.bits = 33; }), IFF_TypeRefused},
        {"AIFF more frames than data", aiffWith([](auto& s) { s.frames = 5; }), IFF_TypeRefused},
        {"AIFF SSND past the file", ssndPastFile, IFF_TypeRefused},
        {"AIFF infinite rate", aiffWith([](auto& s) { s.rate = std::numeric_limits<double>::infinity(); }), IFF_TypeRefused},
        {"AIFC name past its chunk", nameLong, IFF_TypeRefused},
        {"empty", Bytes{}, IFF_TypeRefused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.bytes).type, c.type) << c.what;
    EXPECT_EQ(f.overreads, 0);
}

}  // namespace
