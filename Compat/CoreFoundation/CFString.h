// Platform string objects: the stand-in for the Core Foundation string calls the porting layer
// makes. A string is immutable and reference counted and holds UTF-16 text; the byte encodings
// are converted with iconv.
#pragma once

#include <cstdint>

typedef const struct __CFString* CFStringRef;
typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef long CFIndex;
typedef uint32_t CFStringEncoding;
typedef unsigned char Boolean;
typedef uint8_t UInt8;

struct CFRange {
    CFIndex location;
    CFIndex length;
};

inline CFRange CFRangeMake(CFIndex location, CFIndex length) { return CFRange{location, length}; }

// Only the default allocator exists.
constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;
constexpr CFIndex kCFNotFound = -1;

// The platform's encoding numbers.
enum : CFStringEncoding {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingDOSJapanese = 0x0420,
    kCFStringEncodingDOSChineseSimplif = 0x0421,
    kCFStringEncodingDOSKorean = 0x0422,
    kCFStringEncodingDOSChineseTrad = 0x0423,
    kCFStringEncodingWindowsLatin1 = 0x0500,
    kCFStringEncodingWindowsLatin2 = 0x0501,
    kCFStringEncodingWindowsCyrillic = 0x0502,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingUTF16 = 0x0100,  // host byte order; a leading byte-order mark is honoured
    kCFStringEncodingUTF16BE = 0x10000100,
    kCFStringEncodingUTF16LE = 0x14000100,
    kCFStringEncodingUTF32 = 0x0c000100,  // host byte order; a leading byte-order mark is honoured
    kCFStringEncodingUTF32BE = 0x18000100,
    kCFStringEncodingUTF32LE = 0x1c000100,
};

// A new string from `numBytes` bytes in `encoding`, or null when the bytes are not valid text in
// that encoding (or the encoding is unknown). The caller owns the result. Only the unmarked
// UTF16/UTF32 forms look for a leading byte-order mark; none is ever written.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
// The same from terminated text; a null pointer gives null.
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding);

// The length in UTF-16 units (0 for null).
CFIndex CFStringGetLength(CFStringRef str);
// The most bytes `length` UTF-16 units can take in `encoding` (no terminator), or kCFNotFound for
// an unknown encoding or a size that does not fit.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
// The whole string and a terminator into `buffer`. False, with "" left in a non-empty buffer,
// when the string has a character the encoding lacks or the text does not fit.
Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// Converts the characters of `range` in order, as many whole characters as fit in `maxBufLen`
// bytes. A character the encoding lacks becomes `lossByte`, or stops the conversion when
// `lossByte` is 0. A null `buffer` only measures (`maxBufLen` is then ignored). Returns the UTF-16 units converted and stores
// the bytes produced through `usedBufLen`. Writes no terminator.
CFIndex CFStringGetBytes(CFStringRef str, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen);

// Reference counting. Null is ignored. The last release frees the string.
CFTypeRef CFRetain(CFTypeRef cf);
void CFRelease(CFTypeRef cf);

namespace CF {
// Number of string objects currently alive (a test hook).
long StringObjectsAlive();
}  // namespace CF
