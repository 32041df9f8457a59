/*
 * Converts text between encodings and string types. The StrCopy overloads for plain text go
 * through CopyBuffer or CopyGrowing, which resolve WinA, empty the destination and hand over to
 * AppendBuffer or AppendGrowing. Those copy units directly when both encodings match and otherwise
 * run a lenient iconv Converter, while StrValid uses its strict mode. The overloads for platform
 * string objects use Core Foundation instead. Formatting, substring replacement, a shutdown hook
 * and an assertion report complete the code.
 */
#include "VRK3/Private/VRK.Util.h"

#include <iconv.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "Compat/CoreFoundation/CFString.h"
#include "VRK3/Private/VRK.App.h"

namespace VRK {

namespace {

struct EncodingInfo {
    const char* converterName;
    int codePage;
};

// Indexed by StrEnc. glibc knows Mac Roman as "MACINTOSH".
const EncodingInfo kEncodings[] = {
    {"UTF-8", 65001},     {"UCS-2LE", 65001},  {"UCS-2BE", 65001},    {"UCS-2", 65001},   {"UTF-16LE", 65001},
    {"UTF-16BE", 65001},  {"UTF-16", 65001},   {"UTF-32LE", 65001},   {"UTF-32BE", 65001}, {"UTF-32", 65001},
    {"ASCII", 20127},     {"CP932", 932},      {"CP949", 949},        {"CP950", 950},     {"CP936", 936},
    {"CP1250", 1250},     {"CP1251", 1251},    {"CP1252", 1252},      {"MACINTOSH", 10000}, {"ISO-8859-1", 28591},
};

StrEnc CachedStrEncWinA()
{
    // Initialised on the first call, once even with concurrent callers, so a later change of the
    // language list does not alter WinA within the process. An empty list counts as English and
    // gives CP1252.
    static const StrEnc sWinA = [] {
        const std::vector<VRK_Language>& languages = VRK_AppBase::InternalInst().Languages();
        return StrEncWinAForLanguage(languages.empty() ? kLanguageEnglish : languages.front());
    }();
    return sWinA;
}

// Both sides are resolved before anything compares them, so WinA to CP1252 with English as the
// first language is recognised as one encoding and copied without iconv.
StrConv Resolve(StrConv conv) { return {ResolveStrEnc(conv.from), ResolveStrEnc(conv.to)}; }

// One iconv descriptor, open for the life of one call.
class Converter {
public:
    // `lenient`: skip invalid input and transliterate what the destination lacks.
    Converter(StrEnc from, StrEnc to, bool lenient)
    {
        std::string target = StrEncConverterName(to);
        if (lenient)
            target += "//TRANSLIT//IGNORE";
        mCd = iconv_open(target.c_str(), StrEncConverterName(from));
    }
    ~Converter()
    {
        if (Ok())
            iconv_close(mCd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return mCd != reinterpret_cast<iconv_t>(-1); }

    enum class Stop { InputDone, OutputFull };

    // Converts as much of the input as fits into the output, dropping what cannot be converted.
    // glibc's //IGNORE reports dropped input as EILSEQ, sometimes before the end of the input:
    // the conversion simply goes on after it. An incomplete sequence at the end is dropped.
    Stop Lenient(const char*& in, size_t& inLeft, char*& out, size_t& outLeft, size_t unit)
    {
        while (inLeft > 0) {
            const char* inBefore = in;
            const char* outBefore = out;
            const size_t r = iconv(mCd, const_cast<char**>(&in), &inLeft, &out, &outLeft);
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG)
                return Stop::OutputFull;
            if (errno == EINVAL) {
                in += inLeft;
                inLeft = 0;
                break;
            }
            if (in == inBefore && out == outBefore) {
                // No progress: either the next character does not fit, or it cannot be read at all.
                char probe[64];
                char* probeOut = probe;
                size_t probeLeft = sizeof(probe);
                const char* probeIn = in;
                size_t probeInLeft = inLeft;
                // The probe works on copies of the pointers with 64 bytes of room. If output
                // appears, the character is readable and only lacked space; if none does, it is
                // skipped below.
                iconv(mCd, const_cast<char**>(&probeIn), &probeInLeft, &probeOut, &probeLeft);
                if (probeOut != probe)
                    return Stop::OutputFull;
                // One source unit is skipped: 1 byte of narrow text, 2 of char16_t, 4 of wchar_t,
                // so wide input stays aligned to its units. Without the skip the same failing call
                // would repeat forever.
                const size_t skip = std::min(unit, inLeft);
                in += skip;
                inLeft -= skip;
            }
        }
        return Stop::InputDone;
    }

    // True when the whole input converts without any error.
    bool Strict(const char* in, size_t inLeft)
    {
        char scratch[1024];
        while (inLeft > 0) {
            char* out = scratch;
            size_t outLeft = sizeof(scratch);
            const char* before = in;
            const size_t r = iconv(mCd, const_cast<char**>(&in), &inLeft, &out, &outLeft);
            if (r != static_cast<size_t>(-1))
                return inLeft == 0;
            // E2BIG just asks for another round with an empty scratch, unless the last one moved
            // nothing. Any other error, including EINVAL for a sequence cut off at the end, makes
            // the text invalid.
            if (errno != E2BIG || (in == before && out == scratch))
                return false;
        }
        return true;
    }

private:
    iconv_t mCd;
};

// Turns the length argument into a count: -1 means counting up to the terminator, so src must not
// be null here; the callers test for that first.
template <typename T>
size_t UnitsOf(const T* src, size_t length)
{
    if (length != static_cast<size_t>(-1))
        return length;
    return std::char_traits<T>::length(src);
}

// Appends `length` units of `src` (-1: up to the terminator, which is not converted) to `dst`.
template <typename D, typename S>
void AppendGrowing(std::basic_string<D>& dst, const S* src, size_t length, StrConv conv)
{
    if (src == nullptr)
        return;
    const size_t units = UnitsOf(src, length);
    // Equal encodings are copied without validation, so invalid sequences survive this path though
    // iconv would drop them. If the unit widths differ nevertheless, nothing is appended.
    if (conv.from == conv.to) {
        if constexpr (sizeof(D) == sizeof(S)) {
            for (size_t i = 0; i < units; ++i)
                dst.push_back(static_cast<D>(src[i]));
        }
        return;
    }
    Converter converter(conv.from, conv.to, true);
    if (!converter.Ok())
        return;
    constexpr size_t kScratch = sizeof(D) == 1 ? 2048 : sizeof(D) == 2 ? 4096 : 8192;
    alignas(D) char scratch[kScratch];
    const char* in = reinterpret_cast<const char*>(src);
    size_t inLeft = units * sizeof(S);
    while (inLeft > 0) {
        char* out = scratch;
        size_t outLeft = kScratch;
        const Converter::Stop stop = converter.Lenient(in, inLeft, out, outLeft, sizeof(S));
        const size_t produced = static_cast<size_t>(out - scratch) / sizeof(D);
        dst.append(reinterpret_cast<const D*>(scratch), produced);
        // OutputFull with something produced means another round from where in now stands. With
        // nothing produced a further round would repeat itself, so the loop ends.
        if (stop == Converter::Stop::InputDone || produced == 0)
            break;
    }
}

// Appends a terminated `src` (or `length` units of it) to the text already in `buf`. The result
// is always terminated within `size` units: the terminator's unit is kept free while converting,
// so the converter stops before a character that would not fit and never leaves part of one.
template <typename D, typename S>
D* AppendBuffer(D* buf, size_t size, const S* src, size_t length, StrConv conv)
{
    if (buf == nullptr || src == nullptr || size == 0)
        return buf;
    size_t used = 0;
    while (used < size && buf[used] != 0)
        ++used;
    if (used >= size)
        return buf;
    // In a buffer of 8 holding abc, used is 3 and room is 4, which leaves one unit for the
    // terminator.
    const size_t room = size - used - 1;
    const size_t units = UnitsOf(src, length);
    D* out = buf + used;
    if (conv.from == conv.to) {
        if constexpr (sizeof(D) == sizeof(S)) {
            size_t n = std::min(units, room);
            if (n < units) {
                // Cut before the character that does not fit, never inside it.
                if (sizeof(D) == 1 && conv.to == UTF8) {
                    // src[n] is the first unit left out. While it is a continuation byte the cut
                    // lies inside a character: with bytes 61 C3 A9 and room 2, A9 moves n to 1,
                    // where C3 starts a character, and only 61 is kept.
                    while (n > 0 && (static_cast<uint8_t>(src[n]) & 0xC0) == 0x80)
                        --n;
                } else if (sizeof(D) == 2 && (conv.to == UTF16LE || conv.to == UTF16)) {
                    // A high surrogate as the last kept unit would lose its partner, so it is
                    // dropped too; one step is enough because a pair has two units.
                    if (n > 0 && (static_cast<uint16_t>(src[n - 1]) & 0xFC00) == 0xD800)
                        --n;
                }
            }
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<D>(src[i]);
            out[n] = 0;
        } else {
            out[0] = 0;
        }
        return buf;
    }
    Converter converter(conv.from, conv.to, true);
    if (!converter.Ok()) {
        out[0] = 0;
        return buf;
    }
    const char* in = reinterpret_cast<const char*>(src);
    size_t inLeft = units * sizeof(S);
    char* outBytes = reinterpret_cast<char*>(out);
    size_t outLeft = room * sizeof(D);
    // The stop reason is ignored: text that does not fit is cut without notice to the caller.
    // produced is at most room, so the terminator lands inside buf.
    converter.Lenient(in, inLeft, outBytes, outLeft, sizeof(S));
    const size_t produced = static_cast<size_t>(outBytes - reinterpret_cast<char*>(out)) / sizeof(D);
    out[produced] = 0;
    return buf;
}

template <typename D, typename S>
D* CopyBuffer(D* buf, size_t size, const S* src, size_t length, StrConv conv)
{
    if (buf == nullptr || size == 0)
        return buf;
    // Terminating at the start makes the append begin at 0 and leaves an empty string when src is
    // null. src must not overlap buf, since this write comes before it is read.
    buf[0] = 0;
    return AppendBuffer(buf, size, src, length, Resolve(conv));
}

template <typename D, typename S>
std::basic_string<D>& CopyGrowing(std::basic_string<D>& dst, const S* src, size_t length, StrConv conv)
{
    // src must not point into dst, whose text is gone from here on.
    dst.clear();
    AppendGrowing(dst, src, length, Resolve(conv));
    return dst;
}

constexpr size_t kTerminated = static_cast<size_t>(-1);

}  // namespace

const char* StrEncConverterName(StrEnc enc)
{
    // UTF8 itself is 0 and shares the fallback. WinA, being 20, would also come out as UTF-8,
    // hence the need to resolve it earlier.
    if (enc < 1 || enc > 19)
        return kEncodings[UTF8].converterName;
    return kEncodings[enc].converterName;
}

StrEnc StrEncWinAForLanguage(int32_t language)
{
    switch (language) {
    case kLanguageTraditionalChinese: return CP950;
    case kLanguageSimplifiedChinese: return CP936;
    case kLanguageJapanese: return CP932;
    case kLanguageKorean: return CP949;
    case kLanguageRussian: return CP1251;
    case kLanguagePolish: return CP1250;
    default: return CP1252;
    }
}

StrEnc ResolveStrEnc(StrEnc enc) { return enc == WinA ? CachedStrEncWinA() : enc; }

int StrEncToWinCodePage(StrEnc enc)
{
    enc = ResolveStrEnc(enc);
    if (enc < 0 || enc > 19)
        return 65001;
    return kEncodings[enc].codePage;
}

// Not a full inverse of StrEncToWinCodePage: UTF16LE gives 65001 there, and 65001 has no case here
// and comes back as UTF8.
StrEnc WinCodePageToStrEnc(int codePage)
{
    switch (codePage) {
    case 0:  // CP_ACP
    case 1:  // CP_OEMCP
    case 3:  // CP_THREAD_ACP
        return ResolveStrEnc(WinA);
    case 2:  // CP_MACCP
    case 10000: return MacRoman;
    case 932: return CP932;
    case 936: return CP936;
    case 949: return CP949;
    case 950: return CP950;
    case 1250: return CP1250;
    case 1251: return CP1251;
    case 1252: return CP1252;
    case 20127: return ASCII;
    case 28591: return ISO8859_1;
    default: return UTF8;
    }
}

template <>
bool StrValid<char>(const char* s, size_t length, StrConv conv)
{
    conv = Resolve(conv);
    // Encodings 1 to 9 have 16- or 32-bit units and are not accepted as char text. This test
    // precedes the null test, so a null text in one of them is still refused.
    if (conv.from >= 1 && conv.from <= 9)
        return false;
    if (s == nullptr)
        return true;
    const size_t units = UnitsOf(s, length);
    if (conv.from == conv.to && conv.from != UTF8 && conv.from >= 0 && conv.from <= 19) {
        // A single-byte or multi-byte code page checked against itself: through UTF-8.
        Converter converter(conv.from, UTF8, false);
        return converter.Ok() && converter.Strict(s, units);
    }
    Converter converter(conv.from, conv.to, false);
    return converter.Ok() && converter.Strict(s, units);
}

template <>
bool StrValid<wchar_t>(const wchar_t* s, size_t length, StrConv conv)
{
    conv = Resolve(conv);
    if (conv.from != UTF32LE && conv.from != UTF32BE && conv.from != UTF32)
        return false;
    if (s == nullptr)
        return true;
    const size_t units = UnitsOf(s, length);
    // Checking a text against its own encoding still needs a conversion that reads it.
    const StrEnc to = conv.to == conv.from ? UTF8 : conv.to;
    Converter converter(conv.from, to, false);
    return converter.Ok() && converter.Strict(reinterpret_cast<const char*>(s), units * sizeof(wchar_t));
}

std::string& StrCopy(std::string& dst, const char* src, StrConv conv) { return CopyGrowing(dst, src, kTerminated, conv); }

// Passing src.size() carries embedded zero bytes over as text, whereas the overloads that take a
// pointer without a length stop at the first zero.
char* StrCopy(char* dst, size_t size, const std::string& src, StrConv conv)
{
    return CopyBuffer(dst, size, src.c_str(), src.size(), conv);
}

std::string& StrCopy(std::string& dst, const wchar_t* src, StrConv conv)
{
    return CopyGrowing(dst, src, kTerminated, conv);
}

std::string& StrCopy(std::string& dst, const wchar_t* src, size_t length, StrConv conv)
{
    return CopyGrowing(dst, src, length, conv);
}

char* StrCopy(char* dst, size_t size, const wchar_t* src, StrConv conv)
{
    return CopyBuffer(dst, size, src, kTerminated, conv);
}

// conv.to must name an encoding whose units have the width of the destination type, such as
// UTF16LE here, since the converter's bytes are stored as they come.
std::u16string& StrCopy(std::u16string& dst, const char* src, StrConv conv)
{
    return CopyGrowing(dst, src, kTerminated, conv);
}

// size counts char16_t units: with UTF16LE a character above U+FFFF takes two, and is left out
// whole when only one is free before the terminator.
char16_t* StrCopy(char16_t* dst, size_t size, const wchar_t* src, StrConv conv)
{
    return CopyBuffer(dst, size, src, kTerminated, conv);
}

std::wstring& StrCopy(std::wstring& dst, const std::string& src, StrConv conv)
{
    return CopyGrowing(dst, src.c_str(), src.size(), conv);
}

std::wstring& StrCopy(std::wstring& dst, const char* src, StrConv conv)
{
    return CopyGrowing(dst, src, kTerminated, conv);
}

std::wstring& StrCopy(std::wstring& dst, const char* src, size_t length, StrConv conv)
{
    return CopyGrowing(dst, src, length, conv);
}

wchar_t* StrCopy(wchar_t* dst, size_t size, const std::string& src, StrConv conv)
{
    return CopyBuffer(dst, size, src.c_str(), src.size(), conv);
}

wchar_t* StrCopy(wchar_t* dst, size_t size, const char* src, StrConv conv)
{
    return CopyBuffer(dst, size, src, kTerminated, conv);
}

wchar_t* StrCopy(wchar_t* dst, size_t size, const char16_t* src, StrConv conv)
{
    return CopyBuffer(dst, size, src, kTerminated, conv);
}

namespace {

// The platform string service's number for an encoding; values outside 4..19 count as UTF-8.
CFStringEncoding ToCFStringEncoding(StrEnc enc)
{
    // The order follows StrEnc from UTF16LE on: CP932 is 11, minus 4 gives entry 7, the DOS
    // Japanese one. A change to either list must keep both in step.
    static const CFStringEncoding kPlatform[] = {
        kCFStringEncodingUTF16LE,         kCFStringEncodingUTF16BE,           kCFStringEncodingUTF16,
        kCFStringEncodingUTF32LE,         kCFStringEncodingUTF32BE,           kCFStringEncodingUTF32,
        kCFStringEncodingASCII,           kCFStringEncodingDOSJapanese,       kCFStringEncodingDOSKorean,
        kCFStringEncodingDOSChineseTrad,  kCFStringEncodingDOSChineseSimplif, kCFStringEncodingWindowsLatin2,
        kCFStringEncodingWindowsCyrillic, kCFStringEncodingWindowsLatin1,     kCFStringEncodingMacRoman,
        kCFStringEncodingISOLatin1,
    };
    enc = ResolveStrEnc(enc);
    if (enc < UTF16LE || enc > ISO8859_1)
        return kCFStringEncodingUTF8;
    return kPlatform[enc - UTF16LE];
}

}  // namespace

std::string& StrCopy(std::string& dst, CFStringRef src, StrEnc enc)
{
    dst.clear();
    if (src == nullptr)
        return dst;
    const CFStringEncoding encoding = ToCFStringEncoding(enc);
    const CFIndex length = CFStringGetLength(src);
    const CFIndex maxSize = CFStringGetMaximumSizeForEncoding(length, encoding);
    if (maxSize < 0)
        return dst;
    // The bytes are taken by count, not up to a zero byte, so the 16- and 32-bit forms come out
    // whole. A string with a character the encoding lacks gives an empty result.
    std::string bytes(static_cast<size_t>(maxSize) + 1, '\0');
    CFIndex used = 0;
    // A loss byte of 0 makes the conversion stop at the first character the encoding lacks instead
    // of substituting one. converted then stays below length and the partial bytes are discarded.
    const CFIndex converted = CFStringGetBytes(src, CFRangeMake(0, length), encoding, 0, false,
                                               reinterpret_cast<UInt8*>(bytes.data()), maxSize, &used);
    if (converted == length)
        dst.assign(bytes.data(), static_cast<size_t>(used));
    return dst;
}

char* StrCopy(char* buf, size_t size, CFStringRef src, StrEnc enc)
{
    if (buf == nullptr || size == 0)
        return buf;
    buf[0] = '\0';
    if (src == nullptr)
        return buf;
    const CFIndex room = static_cast<CFIndex>(std::min<size_t>(size - 1, LONG_MAX));
    CFIndex used = 0;
    // The count of converted characters is ignored, so what was written before a stop is kept,
    // where the std::string overload would return nothing. used stays within room, so the
    // terminator fits.
    CFStringGetBytes(src, CFRangeMake(0, CFStringGetLength(src)), ToCFStringEncoding(enc), 0, false,
                     reinterpret_cast<UInt8*>(buf), room, &used);
    buf[used] = '\0';
    return buf;
}

CFStringRef& StrCopy(CFStringRef& out, const std::string& src, StrEnc enc)
{
    // The byte count is passed, so zero bytes inside src are handed over too; the final false says
    // that the bytes are not an external representation with a byte order mark.
    out = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(src.data()),
                                  static_cast<CFIndex>(src.size()), ToCFStringEncoding(enc), false);
    return out;
}

CFStringRef& StrCopy(CFStringRef& out, const char* src, StrEnc enc)
{
    out = CFStringCreateWithCString(kCFAllocatorDefault, src != nullptr ? src : "", ToCFStringEncoding(enc));
    return out;
}

std::string StringF(const char* format, va_list args)
{
    char buffer[4096];
    buffer[0] = '\0';
    if (format != nullptr) {
        // vsnprintf consumes the list it is given; working on a copy leaves args usable for the
        // caller.
        va_list copy;
        va_copy(copy, args);
        std::vsnprintf(buffer, sizeof(buffer), format, copy);
        va_end(copy);
    }
    return buffer;
}

std::string StringF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = StringF(format, args);
    va_end(args);
    return text;
}

template <typename T>
void Replace(std::basic_string<T>& text, const std::basic_string<T>& what, const std::basic_string<T>& with,
             bool rescan)
{
    if (what.empty())
        return;
    if (rescan && with.find(what) != std::basic_string<T>::npos)
        rescan = false;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t found = text.find(what, pos);
        if (found == std::basic_string<T>::npos)
            break;
        text.replace(found, what.size(), with);
        // Replacing aa by a in aaaa: with rescan the search stays at 0 and ends with a; without it
        // pos moves past each inserted a and the result is aa.
        pos = rescan ? found : found + with.size();
    }
}

// The template body stands in this source file and not in the header, so other files depend on
// these two instantiations; a further character type needs its own line.
template void Replace<char>(std::string&, const std::string&, const std::string&, bool);
template void Replace<wchar_t>(std::wstring&, const std::wstring&, const std::wstring&, bool);

}  // namespace VRK

namespace {

pthread_mutex_t m_cs_mutex = PTHREAD_MUTEX_INITIALIZER;
// Nothing in the program creates the manager, so there is never an instance to free.
void* m_pInstance = nullptr;

}  // namespace

void VRKNotificationMgr::Shutdown()
{
    pthread_mutex_lock(&m_cs_mutex);
    m_pInstance = nullptr;
    pthread_mutex_unlock(&m_cs_mutex);
}

void VRKShutdownChangeNotification() { VRKNotificationMgr::Shutdown(); }

extern "C" void __assert_rtn(const char* function, const char* file, int line, const char* expression)
{
    // Null strings are printed as ? because %s needs a valid pointer. Nothing here aborts, so
    // execution goes on after the failed assertion.
    std::fprintf(stderr, "%s:%u: failed assertion '%s' in func %s\n", file != nullptr ? file : "?",
                 static_cast<unsigned>(line), expression != nullptr ? expression : "?",
                 function != nullptr ? function : "?");
    std::fflush(stderr);
}
