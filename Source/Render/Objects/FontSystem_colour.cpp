// This edition's colour codes: "<c=" with one to six hexadecimal digits (one grey digit, two grey
// digits, three digits of red, green and blue, or two each) and ">", at the alpha in force;
// "</c>" puts back the colour the last opening code found.
#include "Source/Render/Objects/FontSystem.h"

int FontSystem::parseColour(const wchar_t* text, vector4& colour)
{
    if (text == nullptr || text[0] != L'<' || text[1] == 0)
        return 0;
    if (text[1] == L'/') {
        if (text[2] != 0 && codeLetter(text[2], L'c') && text[3] == L'>') {
            colour = s_lastColour;
            return 4;
        }
        return 0;
    }
    if (!codeLetter(text[1], L'c') || text[2] == 0 || text[3] == 0)
        return 0;
    int digits[6] = {0, 0, 0, 0, 0, 0};
    int n = 0;
    while (n < 6) {
        const int d = codeDigit(text[3 + n]);
        if (d < 0)
            break;
        digits[n++] = d;
    }
    int rgb[3];
    if (n == 1) {
        rgb[0] = rgb[1] = rgb[2] = digits[0] * 17;
    } else if (n == 2) {
        rgb[0] = rgb[1] = rgb[2] = digits[0] * 16 + digits[1];
    } else if (n == 3) {
        for (int i = 0; i < 3; ++i)
            rgb[i] = digits[i] * 17;
    } else {
        for (int i = 0; i < 3; ++i)
            rgb[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    // The colour in force is saved, and the new one set, even when the code turns out unclosed.
    s_lastColour = colour;
    colour = vector4(static_cast<float>(rgb[0]) / 255.0f, static_cast<float>(rgb[1]) / 255.0f,
                     static_cast<float>(rgb[2]) / 255.0f, colour.w);
    return text[n + 3] == L'>' ? n + 4 : 0;
}
