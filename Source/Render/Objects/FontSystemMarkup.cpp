// Text markup, as both editions compile it: style codes "<b>", "<i>", "<u>" and "</x>", colour
// codes (read by each edition's parseColour, FontSystem_colour.cpp) and line feeds; runs of text
// between them drawn, compiled and measured with the colour and typeface in force; wrapping to a
// width; stripping the codes.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/FontSystemFaces.h"

// Shared by every FontSystem. One colour is remembered, not a stack: in "<c=f>a<c=0>b</c>c</c>"
// the second "</c>" sets the same colour as the first.
vector4 FontSystem::s_lastColour{1.0f, 1.0f, 1.0f, 1.0f};
// While this is null, a closing style code is still taken out of the text but leaves the typeface
// alone.
Typeface* FontSystem::s_lastTypeface = nullptr;

namespace {

// Each byte becomes one character, so multi-byte encodings are not decoded. The step through
// unsigned char keeps bytes above 127 positive where char is signed: 0xE9 becomes 233. Null gives
// an empty string.
std::wstring WidenBytes(const char* text)
{
    std::wstring wide;
    for (; text != nullptr && *text != 0; ++text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    return wide;
}

}  // namespace

// Returns 0 to 15, or -1 for anything else. The terminator gives -1 too, which ends parseColour's
// digit loop at the end of the text.
int FontSystem::codeDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// `lower` must be a lower-case ASCII letter: for 'b' (98) the other accepted value is 98 - 32 =
// 66, 'B'.
bool FontSystem::codeLetter(wchar_t c, wchar_t lower) { return c == lower || c == lower - (L'a' - L'A'); }

// Returns the number of characters the code takes up, or 0 when the text at this point is not a
// style code. `typeface` is written only if there is a face to switch to.
int FontSystem::parseStyle(const wchar_t* text, Typeface** typeface)
{
    // These checks in this order keep text[3] below within the string: with text[2] not zero,
    // text[3] is at worst the terminator.
    if (text == nullptr || text[0] != L'<' || text[1] == 0 || text[2] == 0)
        return 0;
    if (text[1] == L'/') {
        // The character after the slash is not looked at, so "</b>" and "</i>" act alike.
        if (text[3] != L'>')
            return 0;
        if (s_lastTypeface != nullptr)
            *typeface = s_lastTypeface;
        return 4;
    }
    if (text[2] != L'>')
        return 0;
    BitmapFont* font = m_font;
    if (codeLetter(text[1], L'b')) {
        // A font without the face still has the code consumed (length 3), so the text runs on in
        // the current typeface instead of showing "<b>".
        if (font != nullptr && font->hasBold())
            *typeface = font->getBoldTypeface();
    } else if (codeLetter(text[1], L'i')) {
        if (font != nullptr && font->hasItalic())
            *typeface = font->getItalicTypeface();
    } else if (codeLetter(text[1], L'u')) {
        if (font != nullptr && font->hasUnderline())
            *typeface = font->getUnderlineTypeface();
    } else {
        return 0;
    }
    return 3;
}

// Reads a code without changing m_colour or the current typeface, so that callers can finish the
// run before it first. A length of 0 means the '<' is ordinary text.
FontSystem::Code FontSystem::readCode(const wchar_t* at)
{
    Code code;
    // parseColour needs the colour in force as its input: it takes the alpha from it and saves it
    // for a later "</c>".
    code.colour = m_colour;
    // Colour comes first because parseStyle accepts any character after "</" and would take "</c>"
    // as the end of a style.
    code.length = parseColour(at, code.colour);
    code.isColour = code.length > 0;
    if (!code.isColour)
        code.length = parseStyle(at, &code.typeface);
    return code;
}

void FontSystem::applyCode(const Code& code, bool applyColour)
{
    // Measuring and wrapping pass false: a colour has no width, while a typeface change alters the
    // glyph widths and so is made in either case.
    if (code.isColour && applyColour)
        m_colour = code.colour;
    if (code.typeface != nullptr)
        switchFace(code.typeface);
}

// Walks marked-up text: `run(start, length)` for each stretch between codes and line feeds (empty
// ones too), `lineBreak()` at each line feed. Colour codes set the colour in force and style codes
// switch the current typeface, after the run before them; the caller restores the typeface.
template <class Run, class Break>
void FontSystem::walkFancy(const wchar_t* text, Run run, Break lineBreak)
{
    const wchar_t* start = text;
    const wchar_t* p = text;
    // "ab<b>c\nd" gives run "ab", the switch to bold, run "c", a line break, run "d".
    while (*p != 0) {
        if (*p == L'\n') {
            run(start, static_cast<int>(p - start));
            lineBreak();
            start = ++p;
            continue;
        }
        if (*p == L'<') {
            const Code code = readCode(p);
            if (code.length > 0) {
                // The run goes out before applyCode, while the colour and typeface it was written
                // under are still current.
                run(start, static_cast<int>(p - start));
                applyCode(code, true);
                start = p += code.length;
                continue;
            }
        }
        // A '<' that opens no code also ends up here and stays part of the run.
        ++p;
    }
    run(start, static_cast<int>(p - start));
}

void FontSystem::printFancy(float x, float y, const wchar_t* text)
{
    if (m_typeface == nullptr || text == nullptr)
        return;
    // Style codes change the font system's own typeface, so it has to be put back when the text is
    // done. The same object keeps the typeface the text started in, for the line height.
    FaceRestore restore(*this);
    const float x0 = x;
    walkFancy(
        text,
        [&](const wchar_t* start, int length) {
            if (length == 0 || m_typeface == nullptr)
                return;
            facePrint(x, y, m_colour, start, length);
            float width = 0.0f, height = 0.0f;
            faceSize(start, length, width, height);
            // The pen moves on by the width in the typeface just drawn with, so this must happen
            // before the next code is applied.
            x += width;
        },
        [&] {
            // The y axis points up, so a new line lowers y. The step is the same for each line,
            // whichever typeface is current at the break.
            y -= restore.lineHeight();
            x = x0;
        });
}

void FontSystem::printFancy(float x, float y, const char* text)
{
    const std::wstring wide = WidenBytes(text);
    printFancy(x, y, wide.c_str());
}

void FontSystem::compileFancy(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    // Cleared before the text is looked at, so null text or a missing typeface leaves an empty
    // label and not the old text. finishLabel runs in either case.
    l->text.clear();
    l->shadow.clear();
    // Marked-up labels are not justified.
    if (m_typeface != nullptr && text != nullptr) {
        FaceRestore restore(*this);
        const float x0 = x;
        walkFancy(
            text,
            [&](const wchar_t* start, int length) {
                if (length == 0 || m_typeface == nullptr)
                    return;
                compileText(*l, x, y, start, length);
                float width = 0.0f, height = 0.0f;
                faceSize(start, length, width, height);
                x += width;
            },
            [&] {
                y -= restore.lineHeight();
                x = x0;
            });
    }
    finishLabel(*l, clip);
}

// Either result pointer may be null. Null text or no typeface gives a size of 0 by 0.
void FontSystem::getPrintFancySize(const wchar_t* text, float* width, float* height)
{
    float w = 0.0f, h = 0.0f;
    if (m_typeface != nullptr && text != nullptr) {
        FaceRestore restore(*this);
        // walkFancy applies colour codes as it goes, so the colour is kept here and put back after
        // the walk.
        const vector4 colour = m_colour;
        float line = 0.0f, widest = 0.0f;
        int breaks = 0;
        walkFancy(
            text,
            [&](const wchar_t* start, int length) {
                if (length == 0 || m_typeface == nullptr)
                    return;
                float runWidth = 0.0f, runHeight = 0.0f;
                faceSize(start, length, runWidth, runHeight);
                line += runWidth;
            },
            [&] {
                widest = std::max(widest, line);
                ++breaks;
                line = 0.0f;
            });
        // The last line has no line feed after it, so it is compared here and not in the break
        // handler.
        w = std::max(widest, line);
        // Lines are as high as the typeface the text starts in, once its glyphs are measured.
        const float lineHeight = restore.lineHeight();
        h = lineHeight;
        // One line more than there are line feeds: "a\nb" has one break and is two line heights
        // high.
        for (int i = 0; i < breaks; ++i)
            h += lineHeight;
        // Measuring changes no colour.
        m_colour = colour;
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

// Gives the pen position after the first `count` characters, relative to the start of the text.
// Characters inside codes count too: in "<b>ab" a count of 4 gives the position after the 'a'.
void FontSystem::getPrintFancyCharOffset(const wchar_t* text, int count, float* x, float* y)
{
    float px = 0.0f, py = 0.0f;
    if (m_typeface != nullptr && text != nullptr) {
        FaceRestore restore(*this);
        // A code that begins before `count` is skipped whole, even when it ends beyond it.
        for (int i = 0; i < count && text[i] != 0;) {
            const wchar_t c = text[i];
            if (c == L'\n') {
                py -= faceHeight(m_typeface);
                px = 0.0f;
                ++i;
                continue;
            }
            if (c == L'<') {
                const Code code = readCode(text + i);
                if (code.length > 0) {
                    applyCode(code, false);
                    i += code.length;
                    continue;
                }
            }
            if (const Glyph* g = m_typeface->getGlyph(c)) {
                // Zero marks the start of a line, where the lead of the first glyph is taken off.
                if (px == 0.0f)
                    px -= glyphLead(*g);
                px += glyphAdvance(*g);
            }
            ++i;
        }
    }
    if (x != nullptr)
        *x = px;
    if (y != nullptr)
        *y = py;
}

// Copies the text with its codes and adds line feeds where a line would exceed `width`. The output
// is terminated in each case, and cut off when it does not fit.
void FontSystem::wrapStringFancy(const wchar_t* text, float width, wchar_t* out, unsigned long outSize)
{
    if (out == nullptr || outSize == 0)
        return;
    out[0] = 0;
    if (outSize < 3 || text == nullptr || text[0] == 0 || m_typeface == nullptr)
        return;
    FaceRestore restore(*this);
    unsigned long o = 0;
    // Index of the first source character not yet copied. From here to `i` lies the current word
    // with its codes, held back until it is known whether a line feed must go before it.
    size_t pending = 0;
    // One place each; nothing is written once fewer than three places remain, so the terminator
    // always fits.
    auto room = [&] { return outSize - o >= 3; };
    auto put = [&](wchar_t c) {
        if (room())
            out[o++] = c;
    };
    auto copyPending = [&](size_t upto) {
        while (pending < upto && room())
            out[o++] = text[pending++];
    };
    float lineWidth = 0.0f, wordWidth = 0.0f;
    size_t i = 0;
    while (text[i] != 0) {
        const wchar_t c = text[i];
        bool handled = false;
        if (c == L'<') {
            const Code code = readCode(text + i);
            if (code.length > 0) {
                // Only the typeface matters for widths. The code itself stays in the pending
                // stretch and is copied out with the word around it.
                applyCode(code, false);
                i += static_cast<size_t>(code.length);
                handled = true;
            }
        }
        if (!handled) {
            if (c == L' ') {
                copyPending(i);
                if (const Glyph* g = m_typeface->getGlyph(L' ')) {
                    // If copyPending ran out of room, `pending` is still short of `i`, and writing
                    // the space now would put it ahead of text not yet copied.
                    if (pending == i && room()) {
                        put(L' ');
                        pending = i + 1;
                    }
                    lineWidth += glyphAdvance(*g);
                }
                wordWidth = 0.0f;
            } else if (c == L'\n') {
                copyPending(i);
                if (pending == i && room()) {
                    put(L'\n');
                    pending = i + 1;
                }
                lineWidth = 0.0f;
                wordWidth = 0.0f;
            } else if (const Glyph* g = m_typeface->getGlyph(c)) {
                const float w = glyphAdvance(*g);
                // The test for zero lets a glyph wider than the whole width stand alone on a line,
                // with no empty line before it.
                if (lineWidth != 0.0f && lineWidth + w > width) {
                    // Equal widths mean the word began the line, so it is split here. Both sums
                    // were set equal and grew by the same steps, so the float comparison is exact.
                    // With glyphs 10 wide and a width of 50, "aaaaaaa" becomes "aaaaa\naa".
                    if (wordWidth == lineWidth) {
                        copyPending(i);
                        put(L'\n');
                        lineWidth = 0.0f;
                        wordWidth = 0.0f;
                    } else {
                        // The held-back word moves down whole: only the line feed is written, and
                        // the new line already holds the word so far. With the same widths "aaa
                        // bbb" becomes "aaa \nbbb"; the space stays on the upper line.
                        put(L'\n');
                        lineWidth = wordWidth;
                    }
                }
                lineWidth += w;
                wordWidth += w;
            }
            ++i;
        }
        if (!room())
            break;
    }
    // Whatever is still pending, as far as it fits.
    while (text[pending] != 0 && room())
        out[o++] = text[pending++];
    out[o] = 0;
}

// Works on the text alone, without a font: "<c=ff8800>Hi</c>" gives "Hi". Output that does not fit
// is cut off and still terminated.
void FontSystem::makeNotFancy(wchar_t* out, unsigned int outSize, const wchar_t* text)
{
    if (out == nullptr || outSize == 0)
        return;
    unsigned int o = 0;
    static const wchar_t* const kCodes[] = {L"<b>", L"<i>", L"<u>", L"</b>", L"</i>", L"</u>", L"</c>"};
    for (size_t i = 0; text != nullptr && text[i] != 0 && o + 1 < outSize;) {
        if (text[i] == L'<') {
            unsigned int value = 0;
            // The scan counts 1 as soon as a number is read, whether or not '>' follows, so the
            // end of the code is looked up separately.
            if (std::swscanf(text + i, L"<c=%x>", &value) >= 1) {
                const wchar_t* close = std::wcschr(text + i, L'>');
                if (close != nullptr) {
                    i = static_cast<size_t>(close - text) + 1;
                    continue;
                }
            }
            bool skipped = false;
            for (const wchar_t* code : kCodes) {
                const size_t length = std::wcslen(code);
                bool match = true;
                // Stopping at the first mismatch, the terminator included, keeps the comparison
                // from reading beyond the end of the text.
                for (size_t k = 0; k < length && match; ++k)
                    match = text[i + k] != 0 && static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i + k]))) == code[k];
                if (match) {
                    i += length;
                    skipped = true;
                    break;
                }
            }
            if (skipped)
                continue;
        }
        out[o++] = text[i++];
    }
    out[o] = 0;
}
