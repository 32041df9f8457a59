// The legacy edition's colour codes: "<c=RRGGBB>", ten characters, at the alpha of the renderer's
// vertex colour, which "</c>" (either case) puts back; anything shorter or unclosed is text.
#include <cstdint>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"

namespace {

vector4 VertexColour()
{
    return Core::m_gl != nullptr && Core::m_gl->getVertexColour != nullptr ? Core::m_gl->getVertexColour()
                                                                          : vector4(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

int FontSystem::parseColour(const wchar_t* text, vector4& colour)
{
    if (text == nullptr || text[0] != L'<' || text[1] == 0)
        return 0;
    if (text[1] == L'/') {
        if (text[2] == 0 || !codeLetter(text[2], L'c') || text[3] != L'>')
            return 0;
        colour = s_lastColour;
        return 4;
    }
    if (!codeLetter(text[1], L'c') || text[2] == 0)
        return 0;
    // Up to eight digits from the fourth character; nothing past the text's end is read.
    uint32_t value = 0;
    for (int i = 3; i < 11 && text[i] != 0; ++i) {
        const int digit = codeDigit(text[i]);
        if (digit < 0)
            break;
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    // The tag is ten characters: '<', the letter, one more, six digits and '>'.
    for (int i = 3; i < 10; ++i)
        if (text[i] == 0)
            return 0;
    if (text[9] != L'>')
        return 0;
    const vector4 current = VertexColour();
    s_lastColour = current;
    colour = vector4(static_cast<float>((value >> 16) & 255u) / 255.0f, static_cast<float>((value >> 8) & 255u) / 255.0f,
                     static_cast<float>(value & 255u) / 255.0f, current.w);
    return 10;
}
