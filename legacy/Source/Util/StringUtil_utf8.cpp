// UTF-8 (RFC 3629) and the program's wide text, converted here rather than through the process's
// locale: names from the Steam client library are UTF-8 whatever locale the program runs in, and
// the "C" locale would refuse every character outside ASCII.
#include <cstring>

#include "Source/Util/StringUtil.h"

namespace {

bool IsScalarValue(uint32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

}  // namespace

bool UTF8ConvertToUnicode(const char* text, wchar_t* out, uint32_t capacity)
{
    if (text == nullptr || out == nullptr || capacity == 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    uint32_t stored = 0;
    while (*p != 0) {
        if (stored == capacity - 1)
            break;  // the rest of the text does not fit and is dropped
        const unsigned char lead = *p;
        uint32_t code = 0;
        int extra = 0;
        uint32_t least = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
            least = 0x10000;
        } else {
            out[0] = L'\0';  // a continuation byte or 11111xxx as a lead
            return false;
        }
        ++p;
        for (int i = 0; i < extra; ++i, ++p) {
            // The text's terminator is no continuation byte: a sequence cut short stops here.
            if ((*p & 0xC0) != 0x80) {
                out[0] = L'\0';
                return false;
            }
            code = (code << 6) | (*p & 0x3F);
        }
        if (code < least || !IsScalarValue(code)) {
            out[0] = L'\0';  // an overlong form, a surrogate or beyond the last character
            return false;
        }
        out[stored++] = static_cast<wchar_t>(code);
    }
    out[stored] = L'\0';
    return true;
}

bool UTF8ConvertFromUnicode(const wchar_t* text, char* out, uint32_t capacity)
{
    if (text == nullptr || out == nullptr || capacity == 0)
        return false;
    uint32_t used = 0;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        const uint32_t code = static_cast<uint32_t>(*p);
        if (!IsScalarValue(code)) {
            out[0] = '\0';
            return false;
        }
        unsigned char bytes[4];
        uint32_t count = 0;
        if (code < 0x80) {
            bytes[count++] = static_cast<unsigned char>(code);
        } else if (code < 0x800) {
            bytes[count++] = static_cast<unsigned char>(0xC0 | (code >> 6));
            bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes[count++] = static_cast<unsigned char>(0xE0 | (code >> 12));
            bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else {
            bytes[count++] = static_cast<unsigned char>(0xF0 | (code >> 18));
            bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
        // A longer text is cut after its last whole character that leaves room for the terminator.
        if (used + count > capacity - 1)
            break;
        std::memcpy(out + used, bytes, count);
        used += count;
    }
    out[used] = '\0';
    return true;
}
