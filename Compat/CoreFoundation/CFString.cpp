#include "Compat/CoreFoundation/CFString.h"

#include <iconv.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

struct __CFString {
    mutable std::atomic<long> refs{1};
    std::u16string units;
};

namespace {

std::atomic<long> gStringsAlive{0};

constexpr bool kLittleHost = std::endian::native == std::endian::little;

struct EncodingInfo {
    CFStringEncoding encoding;
    const char* converterName;  // glibc's name; the unmarked Unicode forms use the host order
    int maxBytesPerUnit;
    int bomSize;  // 2 or 4 for the forms whose input may start with a byte-order mark
};

const EncodingInfo kEncodings[] = {
    {kCFStringEncodingUTF8, "UTF-8", 3, 0},
    {kCFStringEncodingUTF16, kLittleHost ? "UTF-16LE" : "UTF-16BE", 2, 2},
    {kCFStringEncodingUTF16BE, "UTF-16BE", 2, 0},
    {kCFStringEncodingUTF16LE, "UTF-16LE", 2, 0},
    {kCFStringEncodingUTF32, kLittleHost ? "UTF-32LE" : "UTF-32BE", 4, 4},
    {kCFStringEncodingUTF32BE, "UTF-32BE", 4, 0},
    {kCFStringEncodingUTF32LE, "UTF-32LE", 4, 0},
    {kCFStringEncodingASCII, "ASCII", 1, 0},
    {kCFStringEncodingDOSJapanese, "CP932", 2, 0},
    {kCFStringEncodingDOSKorean, "CP949", 2, 0},
    {kCFStringEncodingDOSChineseTrad, "CP950", 2, 0},
    {kCFStringEncodingDOSChineseSimplif, "CP936", 2, 0},
    {kCFStringEncodingWindowsLatin2, "CP1250", 1, 0},
    {kCFStringEncodingWindowsCyrillic, "CP1251", 1, 0},
    {kCFStringEncodingWindowsLatin1, "CP1252", 1, 0},
    {kCFStringEncodingMacRoman, "MACINTOSH", 1, 0},  // glibc's name for Mac Roman
    {kCFStringEncodingISOLatin1, "ISO-8859-1", 1, 0},
};

const EncodingInfo* Find(CFStringEncoding encoding)
{
    for (const EncodingInfo& info : kEncodings)
        if (info.encoding == encoding)
            return &info;
    return nullptr;
}

// The internal form is UTF-16; it crosses iconv as little-endian bytes.
const char kInternalName[] = "UTF-16LE";

class Converter {
public:
    Converter(const char* to, const char* from) : mCd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Ok())
            iconv_close(mCd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return mCd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of the input, strictly: false on any invalid, incomplete or unconvertible
    // sequence.
    bool All(const char* in, size_t inLeft, std::string& out)
    {
        iconv(mCd, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        char scratch[1024];
        while (inLeft > 0) {
            char* o = scratch;
            size_t oLeft = sizeof(scratch);
            const size_t r = iconv(mCd, const_cast<char**>(&in), &inLeft, &o, &oLeft);
            out.append(scratch, static_cast<size_t>(o - scratch));
            if (r == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t mCd;
};

std::string ToBytes(const char16_t* units, size_t count)
{
    std::string bytes;
    bytes.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>(units[i] & 0xff));
        bytes.push_back(static_cast<char>(units[i] >> 8));
    }
    return bytes;
}

bool IsHighSurrogate(char16_t u) { return u >= 0xd800 && u <= 0xdbff; }
bool IsLowSurrogate(char16_t u) { return u >= 0xdc00 && u <= 0xdfff; }

}  // namespace

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding,
                                    Boolean)
{
    const EncodingInfo* info = Find(encoding);
    if (info == nullptr || numBytes < 0 || (bytes == nullptr && numBytes > 0))
        return nullptr;
    const char* in = reinterpret_cast<const char*>(bytes);
    size_t inLeft = static_cast<size_t>(numBytes);
    const char* from = info->converterName;
    // A leading byte-order mark picks the order of the unmarked forms and is not part of the text.
    if (info->bomSize == 2 && inLeft >= 2) {
        const unsigned char b0 = static_cast<unsigned char>(in[0]), b1 = static_cast<unsigned char>(in[1]);
        if ((b0 == 0xff && b1 == 0xfe) || (b0 == 0xfe && b1 == 0xff)) {
            from = b0 == 0xff ? "UTF-16LE" : "UTF-16BE";
            in += 2;
            inLeft -= 2;
        }
    } else if (info->bomSize == 4 && inLeft >= 4) {
        if (std::memcmp(in, "\xff\xfe\0\0", 4) == 0 || std::memcmp(in, "\0\0\xfe\xff", 4) == 0) {
            from = in[0] != 0 ? "UTF-32LE" : "UTF-32BE";
            in += 4;
            inLeft -= 4;
        }
    }
    std::string converted;
    if (inLeft > 0) {
        Converter converter(kInternalName, from);
        if (!converter.Ok() || !converter.All(in, inLeft, converted))
            return nullptr;
    }
    __CFString* str = new __CFString;
    str->units.resize(converted.size() / 2);
    for (size_t i = 0; i < str->units.size(); ++i)
        str->units[i] = static_cast<char16_t>(static_cast<unsigned char>(converted[2 * i]) |
                                              static_cast<unsigned char>(converted[2 * i + 1]) << 8);
    ++gStringsAlive;
    return str;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding)
{
    if (cStr == nullptr)
        return nullptr;
    return CFStringCreateWithBytes(alloc, reinterpret_cast<const UInt8*>(cStr),
                                   static_cast<CFIndex>(std::strlen(cStr)), encoding, false);
}

CFIndex CFStringGetLength(CFStringRef str) { return str ? static_cast<CFIndex>(str->units.size()) : 0; }

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
    const EncodingInfo* info = Find(encoding);
    if (info == nullptr || length < 0 || length > LONG_MAX / info->maxBytesPerUnit)
        return kCFNotFound;
    return length * info->maxBytesPerUnit;
}

Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (buffer == nullptr || bufferSize <= 0)
        return false;
    buffer[0] = '\0';
    const EncodingInfo* info = Find(encoding);
    if (str == nullptr || info == nullptr)
        return false;
    const std::string internal = ToBytes(str->units.data(), str->units.size());
    std::string out;
    Converter converter(info->converterName, kInternalName);
    if (!converter.Ok() || !converter.All(internal.data(), internal.size(), out))
        return false;
    if (out.size() + 1 > static_cast<size_t>(bufferSize))
        return false;
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = '\0';
    return true;
}

CFIndex CFStringGetBytes(CFStringRef str, CFRange range, CFStringEncoding encoding, UInt8 lossByte, Boolean,
                         UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen)
{
    CFIndex used = 0;
    CFIndex converted = 0;
    const EncodingInfo* info = Find(encoding);
    const CFIndex length = CFStringGetLength(str);
    const bool rangeOk = range.location >= 0 && range.length >= 0 && range.location <= length &&
                         range.length <= length - range.location;
    if (str != nullptr && info != nullptr && rangeOk && maxBufLen >= 0) {
        Converter converter(info->converterName, kInternalName);
        const char16_t* units = str->units.data() + range.location;
        std::string out;
        // One whole character at a time, so the output never ends inside one.
        while (converted < range.length) {
            CFIndex count = 1;
            if (IsHighSurrogate(units[converted]) && converted + 1 < range.length &&
                IsLowSurrogate(units[converted + 1]))
                count = 2;
            const std::string in = ToBytes(units + converted, static_cast<size_t>(count));
            if (!converter.Ok() || !converter.All(in.data(), in.size(), out)) {
                if (lossByte == 0)
                    break;
                out.assign(1, static_cast<char>(lossByte));
            }
            if (buffer != nullptr && static_cast<CFIndex>(out.size()) > maxBufLen - used)
                break;
            if (buffer != nullptr)
                std::memcpy(buffer + used, out.data(), out.size());
            used += static_cast<CFIndex>(out.size());
            converted += count;
        }
    }
    if (usedBufLen != nullptr)
        *usedBufLen = used;
    return converted;
}

CFTypeRef CFRetain(CFTypeRef cf)
{
    if (cf != nullptr)
        static_cast<const __CFString*>(cf)->refs.fetch_add(1, std::memory_order_relaxed);
    return cf;
}

void CFRelease(CFTypeRef cf)
{
    if (cf == nullptr)
        return;
    const __CFString* str = static_cast<const __CFString*>(cf);
    if (str->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete str;
        --gStringsAlive;
    }
}

namespace CF {
long StringObjectsAlive() { return gStringsAlive.load(); }
}  // namespace CF
