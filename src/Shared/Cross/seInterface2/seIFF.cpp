/*
 * Recognises WAV, AIFF/AIFC and MPEG layer III files by their bytes, reports their format, and
 * reads their sample data. iffGetPCMType tries the three header readers in turn; iffReadPCMData
 * then fetches the bytes from the offset found. The header readers walk the file through a Reader,
 * which checks each step against the file's length. They clear the caller's outputs first, and the
 * WAV and AIFF readers fill them only once the whole header has passed, so a refused file leaves
 * defaults. All of them move the file's one shared position, so calls on the same open file must
 * not overlap.
 */
#include "src/Shared/Cross/seInterface2/seIFF.h"

#include <cmath>
#include <cstring>

#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"

namespace {

// Bounded reads of one open file: every read is checked against the file's length, so a header
// that claims more than the file holds is refused before anything is read or allocated for it.
class Reader {
public:
    // Finds the length by seeking to the end, then puts the file back where it was. m_pos still
    // starts at 0 whatever that place was, so a user of Reader calls Seek before the first read.
    // If the end cannot be told, the length is 0 and every read of a byte or more fails.
    Reader(seInterfaceFunc* functions, uint32_t file) : m_f(functions), m_file(file)
    {
        const int here = m_f->FileTell(m_file);
        m_f->FileSeek(m_file, 0, FSO_End);
        const int end = m_f->FileTell(m_file);
        m_length = end > 0 ? end : 0;
        m_f->FileSeek(m_file, here > 0 ? here : 0, FSO_Start);
    }
    int64_t Length() const { return m_length; }
    bool Seek(int64_t offset)
    {
        // An offset equal to the length is allowed, so a chunk walk may stand exactly at the end;
        // the next Read then fails.
        if (offset < 0 || offset > m_length)
            return false;
        m_pos = offset;
        return m_f->FileSeek(m_file, static_cast<int>(offset), FSO_Start) >= 0;
    }
    int64_t Pos() const { return m_pos; }
    int64_t Left() const { return m_length - m_pos; }
    bool Read(void* out, int bytes)
    {
        if (bytes < 0 || bytes > Left())
            return false;
        // A short read counts as a failure and m_pos does not advance, though the file itself may
        // have moved. After a failure, Seek before reading on.
        const int got = m_f->FileRead(m_file, out, static_cast<unsigned int>(bytes));
        if (got != bytes)
            return false;
        m_pos += bytes;
        return true;
    }
    bool Skip(int64_t bytes) { return bytes >= 0 && bytes <= Left() && Seek(m_pos + bytes); }
    bool U16LE(uint32_t& v)
    {
        uint8_t b[2];
        if (!Read(b, 2))
            return false;
        v = b[0] | (b[1] << 8);
        return true;
    }
    bool U32LE(uint32_t& v)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        // The top byte is widened to unsigned first. A uint8_t is promoted to int, and a byte of
        // 128 or more shifted by 24 would not fit in it.
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool U16BE(uint32_t& v)
    {
        uint8_t b[2];
        if (!Read(b, 2))
            return false;
        v = (b[0] << 8) | b[1];
        return true;
    }
    bool U32BE(uint32_t& v)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        v = (static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
        return true;
    }
    // A counted string (a count byte, then the characters) inside `limit`; `padEven` skips the
    // pad byte that makes the total length even.
    bool Counted(char* out, size_t capacity, int64_t limit, bool padEven)
    {
        uint8_t count = 0;
        if (m_pos + 1 > limit || !Read(&count, 1))
            return false;
        // The count byte is part of the length made even. With 4 characters the total is 5, so one
        // pad byte is skipped; with 3 it is already 4 and nothing is added.
        int64_t total = count + ((padEven && ((1 + count) & 1)) ? 1 : 0);
        if (m_pos + total > limit)
            return false;
        // A string too long for the buffer is cut, and the final Skip passes over the rest so the
        // position still ends after the whole string. The callers' 256-byte buffers hold the
        // longest possible count, 255.
        const size_t keep = count < capacity - 1 ? count : capacity - 1;
        if (!Read(out, static_cast<int>(keep)))
            return false;
        out[keep] = '\0';
        return Skip(total - static_cast<int64_t>(keep));
    }

private:
    // Borrowed: Reader neither closes the file nor frees the functions object, so both must
    // outlive it.
    seInterfaceFunc* m_f;
    uint32_t m_file;
    int64_t m_length = 0;
    int64_t m_pos = 0;
};

// Compares exactly four bytes, since chunk ids carry no terminator. The trailing space in "fmt "
// is part of the id.
bool Is(const char* id, const char* text) { return std::memcmp(id, text, 4) == 0; }

// Also stores the final results, so a caller may pass null for any output it does not want. T is
// deduced from both arguments, which is why callers cast the value to the pointer's type.
template <class T>
void Clear(T* p, T value = 0)
{
    if (p != nullptr)
        *p = value;
}

// MPEG layer III bit rates (kbit/s) by index; free and forbidden indexes give 0.
constexpr short kMpeg1Layer3[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr short kMpeg2Layer3[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// Sample rates by the header's two-bit index; the reserved index 3 gives 0.
constexpr int32_t kMpeg1Rates[4] = {44100, 48000, 32000, 0};
constexpr int32_t kMpeg2Rates[4] = {22050, 24000, 16000, 0};

}  // namespace

// Converts a big-endian 80-bit extended float: sign and 15-bit exponent, then a 64-bit mantissa
// whose leading 1 is stored. For 44100 the exponent is 0x400E and the high word 0xAC440000;
// scaling that word by 2 to the power 16398 - 16383 - 31 = -16 leaves 0xAC44, which is 44100.
double ConvertFromIeeeExtended(const char* tenBytes)
{
    // Read as unsigned because plain char may be signed, and bytes from 0x80 up would then spread
    // their sign over the other bits.
    const auto* b = reinterpret_cast<const uint8_t*>(tenBytes);
    const int exponent = ((b[0] & 0x7F) << 8) | b[1];
    const uint32_t high = (static_cast<uint32_t>(b[2]) << 24) | (b[3] << 16) | (b[4] << 8) | b[5];
    const uint32_t low = (static_cast<uint32_t>(b[6]) << 24) | (b[7] << 16) | (b[8] << 8) | b[9];
    double value;
    if (exponent == 0 && high == 0 && low == 0)
        value = 0;
    else if (exponent == 0x7FFF)
        value = HUGE_VAL;
    else
        value = std::ldexp(static_cast<double>(high), exponent - 16383 - 31) +
                std::ldexp(static_cast<double>(low), exponent - 16383 - 63);
    return (b[0] & 0x80) ? -value : value;
}

// Reads a big-endian 32-bit value at the file's current position and moves past it. The result has
// no value set aside for failure.
int32_t RBMLong(seInterfaceFunc* functions, uint32_t file)
{
    uint8_t b[4] = {};
    functions->FileRead(file, b, 4);
    return static_cast<int32_t>((static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
}

// Looks at the first four bytes only; the "WAVE" id is left to iffGetWavHead. The file ends up at
// its start, whatever the answer.
bool iffIsWav(seInterfaceFunc* functions, uint32_t file)
{
    Reader r(functions, file);
    char id[4] = {};
    const bool riff = r.Seek(0) && r.Read(id, 4) && Is(id, "RIFF");
    functions->FileSeek(file, 0, FSO_Start);
    return riff;
}

// Walks the chunks until format, size and data are known, and returns the offset of the sample
// data, or -1. The file is left standing at that offset on success.
int32_t iffGetWavHead(seInterfaceFunc* functions, uint32_t file, short* format, short* channels, int32_t* size,
                      int32_t* frames, short* bits, int32_t* rate, int32_t* extra)
{
    Clear(format), Clear(channels), Clear(size), Clear(frames), Clear(bits), Clear(rate), Clear(extra);
    if (functions == nullptr || !iffIsWav(functions, file))
        return -1;
    Reader r(functions, file);
    char id[4];
    uint32_t riffSize = 0;
    if (!r.Seek(0) || !r.Read(id, 4) || !r.U32LE(riffSize) || !r.Read(id, 4) || !Is(id, "WAVE"))
        return -1;

    bool haveFmt = false, haveFact = false, haveSize = false, haveData = false;
    uint32_t tag = 0, chans = 0, samplesPerSec = 0, sampleBits = 0;
    int64_t dataOffset = -1, sizeValue = 0, extraValue = 0;
    for (;;) {
        uint32_t chunkSize = 0;
        if (!r.Read(id, 4) || !r.U32LE(chunkSize))
            return -1;
        const int64_t body = r.Pos();
        if (chunkSize > r.Left())
            return -1;  // a chunk that runs past the file
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a body at 20
        // with size 5 ends at 25 and the next chunk is at 26.
        const int64_t next = body + chunkSize + (chunkSize & 1);
        const int64_t end = body + chunkSize;
        if (!haveFmt && Is(id, "fmt ")) {
            uint32_t average = 0, align = 0;
            if (chunkSize < 14 || !r.U16LE(tag) || !r.U16LE(chans) || !r.U32LE(samplesPerSec) || !r.U32LE(average) ||
                !r.U16LE(align))
                return -1;
            if (tag == 1) {
                if (r.Pos() + 2 > end || !r.U16LE(sampleBits))
                    return -1;
            } else if (tag == 2 || tag == 17) {
                sampleBits = 4;
            } else if (tag == 105) {
                sampleBits = 4;
                // The product is cut to 16 bits before it is scaled by the rate. Stereo at 44100
                // gives 72 * 44100 / 64 = 49612, the half being dropped.
                extraValue = static_cast<int64_t>(static_cast<uint16_t>(chans * 36)) * samplesPerSec / 64;
            } else {
                return -1;
            }
            // Zero channels would make frameBytes zero and the division below fail, and the rate
            // has to fit the int32_t output.
            if (chans == 0 || sampleBits < 1 || sampleBits > 32 || samplesPerSec > 0x7FFFFFFFu)
                return -1;
            haveFmt = true;
        } else if (!haveFact && Is(id, "fact")) {
            uint32_t count = 0;
            if (chunkSize < 4 || !r.U32LE(count) || count > 0x7FFFFFFFu)
                return -1;
            sizeValue = count;
            haveFact = haveSize = true;
        } else if (!haveData && Is(id, "data")) {
            dataOffset = body;
            // Without a fact chunk, the data chunk's length serves as the size only for tag 1, and
            // only if fmt came first. Other tags need a fact chunk; it may follow the data, as the
            // walk goes on until the size is known.
            if (!haveFact && haveFmt && tag == 1) {
                sizeValue = chunkSize;
                haveSize = true;
            }
            haveData = true;
        }
        if (haveFmt && haveSize && haveData)
            break;
        if (next >= r.Length() || !r.Seek(next))
            return -1;
    }
    // Bits are rounded up to whole bytes: 12 and 16 both take 2. A 16-bit stereo frame is then 4
    // bytes, and 176400 bytes make 44100 frames. A size smaller than one frame gives 0 and is
    // refused.
    const int64_t frameBytes = static_cast<int64_t>(chans) * ((sampleBits - 1) / 8 + 1);
    const int64_t frameCount = sizeValue / frameBytes;
    if (frameCount <= 0)
        return -1;
    // A PCM size is bytes of the file; it must lie within it.
    if (tag == 1 && sizeValue > r.Length() - dataOffset)
        return -1;
    if (!r.Seek(dataOffset))
        return -1;
    Clear(format, static_cast<short>(tag));
    Clear(channels, static_cast<short>(chans));
    Clear(size, static_cast<int32_t>(sizeValue));
    Clear(frames, static_cast<int32_t>(frameCount));
    Clear(bits, static_cast<short>(sampleBits));
    Clear(rate, static_cast<int32_t>(samplesPerSec));
    Clear(extra, static_cast<int32_t>(extraValue));
    return static_cast<int32_t>(dataOffset);
}

// Does for big-endian AIFF and AIFC what iffGetWavHead does for WAV, with up to three marker
// positions and the codec word besides.
int32_t iffGetAiffHead(seInterfaceFunc* functions, uint32_t file, short* kind, short* channels, int32_t* size,
                       int32_t* frames, short* bits, int32_t* rate, int32_t* codecWord, int32_t* marker0,
                       int32_t* marker1, int32_t* marker2)
{
    Clear(kind), Clear(channels), Clear(size), Clear(frames), Clear(bits), Clear(rate), Clear(codecWord);
    Clear(marker0), Clear(marker1, -1), Clear(marker2);
    if (functions == nullptr)
        return -1;
    Reader r(functions, file);
    char id[4];
    uint32_t formSize = 0;
    if (!r.Seek(0) || !r.Read(id, 4) || !Is(id, "FORM") || !r.U32BE(formSize) || !r.Read(id, 4))
        return -1;
    int kindValue;
    bool haveVersion;
    if (Is(id, "AIFF")) {
        kindValue = AIFF_Kind_AIFF;
        // Plain AIFF has no version chunk, so it counts as already seen; an AIFC file must supply
        // one with the expected version.
        haveVersion = true;
    } else if (Is(id, "AIFC")) {
        kindValue = AIFF_Kind_AIFCUnknown;
        haveVersion = false;
    } else {
        return -1;
    }
    const bool aifc = kindValue == AIFF_Kind_AIFCUnknown;

    bool haveComm = false, haveMark = false, haveSsnd = false;
    int64_t chans = 0, frameCount = 0, sampleBits = 0, rateValue = 0, sizeValue = 0, word = 0, dataOffset = -1;
    int32_t markers[3] = {0, -1, 0};  // what a file without markers reports
    for (;;) {
        // Running out of file is the normal end for a file without markers: MARK is optional, so
        // the walk continues past the sound data in search of it.
        if (!r.Read(id, 4)) {
            if (haveVersion && haveComm && haveSsnd)
                break;
            return -1;
        }
        uint32_t chunkSize = 0;
        if (!r.U32BE(chunkSize) || chunkSize > r.Left())
            return -1;
        const int64_t body = r.Pos();
        const int64_t end = body + chunkSize;
        const int64_t next = end + (chunkSize & 1);
        if (aifc && !haveVersion && Is(id, "FVER")) {
            uint32_t version = 0;
            if (chunkSize < 4 || !r.U32BE(version) || version != kAIFCVersion)
                return -1;
            haveVersion = true;
        } else if (!haveComm && Is(id, "COMM")) {
            uint32_t c = 0, f = 0, b = 0;
            char extended[10];
            if (chunkSize < 18 || !r.U16BE(c) || !r.U32BE(f) || !r.U16BE(b) || !r.Read(extended, 10))
                return -1;
            // Read as signed, so a count of 0x8000 or more turns negative and the check below
            // refuses it.
            chans = static_cast<int16_t>(c);
            frameCount = f;
            sampleBits = static_cast<int16_t>(b);
            if (chans <= 0 || frameCount == 0 || frameCount > 0x7FFFFFFF || sampleBits < 1 || sampleBits > 32)
                return -1;
            const double hz = ConvertFromIeeeExtended(extended);
            // Written as a negated test so that a NaN would fail as well. The upper bound keeps
            // the rate within int32_t; any fraction is then dropped.
            if (!(hz >= 0 && hz < 2147483648.0))
                return -1;
            rateValue = static_cast<int64_t>(hz);
            if (aifc) {
                if (r.Pos() + 4 > end || !r.Read(id, 4))
                    return -1;
                if (Is(id, "NONE")) {
                    kindValue = AIFF_Kind_AIFCNone;
                } else if (Is(id, "COMP")) {
                    kindValue = AIFF_Kind_AIFCOther;
                    char name[256];
                    if (!r.Counted(name, sizeof name, end, false))
                        return -1;
                    // The stored name may be the whole of kCodecName or just its beginning; a
                    // longer or different name makes the file AIFCOther, with 0 bits and so a size
                    // of 0.
                    if (std::strncmp(name, kCodecName, std::strlen(name)) == 0 &&
                        std::strlen(name) <= std::strlen(kCodecName))
                        kindValue = AIFF_Kind_AIFCCodec;
                    else
                        sampleBits = 0;
                } else {
                    // The kind stays AIFCUnknown for any other compression id, and the check after
                    // the loop refuses the file.
                    sampleBits = 0;
                }
            }
            // 1000 frames of 16-bit stereo give 2 * 1000 * 2 = 4000 bytes. The codec's size
            // depends on a word stored with the sound data, so it waits for the SSND chunk.
            if (kindValue != AIFF_Kind_AIFCCodec)
                sizeValue = chans * frameCount * (sampleBits / 8);
            haveComm = true;
        } else if (!haveMark && Is(id, "MARK")) {
            uint32_t count = 0;
            // The markers array has three places, so a larger count is refused before anything is
            // stored.
            if (chunkSize < 2 || !r.U16BE(count) || count > 3)
                return -1;
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t markerId = 0, position = 0;
                char name[256];
                if (r.Pos() + 6 > end || !r.U16BE(markerId) || !r.U32BE(position) || !r.Counted(name, sizeof name, end, true))
                    return -1;
                // Markers are kept in file order; the id is read only to step over it.
                markers[i] = static_cast<int32_t>(position);
            }
            haveMark = true;
        } else if (!haveSsnd && Is(id, "SSND")) {
            // The sound chunk opens with two 32-bit fields, an offset and a block size, which are
            // passed over.
            if (chunkSize < 8 || !r.Skip(8))
                return -1;
            if (kindValue == AIFF_Kind_AIFCCodec) {
                uint32_t w = 0;
                if (r.Pos() + 2 > end || !r.U16BE(w))
                    return -1;
                word = w;
                // The word is divided by 8 before multiplying: a word of 40 with 1000 mono frames
                // gives 5 * 1000 = 5000 bytes. The data offset is taken after the word, so those
                // two bytes are not part of the size.
                sizeValue = (word / 8) * frameCount * chans;
            }
            dataOffset = r.Pos();
            haveSsnd = true;
        }
        if (haveVersion && haveComm && haveMark && haveSsnd)
            break;
        if (next > r.Length() || !r.Seek(next))
            return -1;
    }
    // The size is checked against the file only here, since its parts come from different chunks.
    if (kindValue == AIFF_Kind_AIFCUnknown || dataOffset < 0 || sizeValue > r.Length() - dataOffset ||
        !r.Seek(dataOffset))
        return -1;
    Clear(kind, static_cast<short>(kindValue));
    Clear(channels, static_cast<short>(chans));
    Clear(size, static_cast<int32_t>(sizeValue));
    Clear(frames, static_cast<int32_t>(frameCount));
    Clear(bits, static_cast<short>(sampleBits));
    Clear(rate, static_cast<int32_t>(rateValue));
    Clear(codecWord, static_cast<int32_t>(word));
    Clear(marker0, markers[0]);
    Clear(marker1, markers[1]);
    Clear(marker2, markers[2]);
    return static_cast<int32_t>(dataOffset);
}

// Reports the first frame header found; size, frames and extra stay 0, since one header does not
// tell them. Returns 0 or -1.
int32_t iffGetMpgHead(seInterfaceFunc* functions, uint32_t file, short* format, short* channels, int32_t* size,
                      int32_t* frames, short* bits, int32_t* rate, int32_t* extra)
{
    Clear(format), Clear(channels), Clear(size), Clear(frames), Clear(bits), Clear(rate), Clear(extra);
    if (functions == nullptr)
        return -1;
    Reader r(functions, file);
    if (!r.Seek(0))
        return -1;
    uint8_t w[4];
    // Steps through the file four bytes at a time until a group starts with twelve set bits, the
    // frame sync. A file with no such group is read to its end before it is refused.
    for (;;) {
        if (!r.Read(w, 4))
            return -1;
        if (w[0] == 0xFF && (w[1] & 0xF0) == 0xF0)
            break;
    }
    const bool mpeg1 = (w[1] & 0x08) != 0;
    const int layerBits = (w[1] >> 1) & 3;  // 1 layer III, 2 layer II, 3 layer I
    if (layerBits != 1)
        return -1;
    const short code = mpeg1 ? 19 : 35;
    Clear(format, code);
    // For MPEG the bits output carries the bit rate in kbit/s, not a sample width. With MPEG-1 and
    // a third byte of 0x90, index 9 gives 128 and rate index 0 gives 44100.
    Clear(bits, (mpeg1 ? kMpeg1Layer3 : kMpeg2Layer3)[w[2] >> 4]);
    Clear(rate, (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[(w[2] >> 2) & 3]);
    // Channel mode 3 is mono; the other three modes have two channels.
    Clear(channels, static_cast<short>((w[3] >> 6) == 3 ? 1 : 2));
    // The frames carry their own headers, so the data starts at offset 0 and the file goes back
    // there.
    r.Seek(0);
    return 0;
}

// The order of the attempts matters. A file that starts with RIFF but fails is reported as
// IFF_TypeBadRiff and not tried further. MPEG comes last because its sync test is the loosest and
// could match bytes inside another format.
int iffGetPCMType(seInterfaceFunc* functions, uint32_t file, int32_t* dataOffset, short* format, short* channels,
                  int32_t* size, int32_t* frames, short* bits, int32_t* rate, int32_t* extra, int32_t* marker0,
                  int32_t* marker1, int32_t* marker2)
{
    Clear(marker0, 0);
    Clear(marker1, -1);
    Clear(marker2, 0);
    int32_t offset = -1;
    int type;
    if (functions == nullptr) {
        type = IFF_TypeRefused;
    } else if (iffIsWav(functions, file)) {
        offset = iffGetWavHead(functions, file, format, channels, size, frames, bits, rate, extra);
        type = offset >= 0 ? IFF_TypeWAV : IFF_TypeBadRiff;
    } else {
        int32_t m[3] = {0, -1, 0};
        offset = iffGetAiffHead(functions, file, format, channels, size, frames, bits, rate, extra, &m[0], &m[1], &m[2]);
        if (offset >= 0) {
            // The codec is told from plain AIFF by the word in extra, so a caller that passes null
            // there gets IFF_TypeAIFF for both.
            type = (extra != nullptr && *extra != 0) ? IFF_TypeAIFCCodec : IFF_TypeAIFF;
            Clear(marker0, m[0]);
            Clear(marker1, m[1]);
            Clear(marker2, m[2]);
        } else {
            offset = iffGetMpgHead(functions, file, format, channels, size, frames, bits, rate, extra);
            type = offset >= 0 ? IFF_TypeMPEG : IFF_TypeRefused;
        }
    }
    Clear(dataOffset, offset);
    return type;
}

// Reads all the bytes asked for or returns 0; there is no partial result. The buffer must have
// room for the full byte count.
int32_t iffReadPCMData(seInterfaceFunc* functions, uint32_t file, int32_t dataOffset, short format, int32_t bytes,
                       short* buffer)
{
    if (functions == nullptr || buffer == nullptr || bytes <= 0 || format < 0 || format > 2)
        return 0;
    Reader r(functions, file);
    if (!r.Seek(dataOffset) || bytes > r.Left() || !r.Read(buffer, bytes))
        return 0;
    // Format 0 has its 16-bit samples byte-swapped in place: 0x12 0x34 becomes 0x34 0x12. With an
    // odd count the last byte stays as it is.
    if (format == 0) {
        auto* b = reinterpret_cast<uint8_t*>(buffer);
        for (int32_t i = 0; i + 1 < bytes; i += 2) {
            const uint8_t t = b[i];
            b[i] = b[i + 1];
            b[i + 1] = t;
        }
    }
    return bytes;
}
