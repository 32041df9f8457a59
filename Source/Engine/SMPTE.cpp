#include "Source/Engine/SMPTE.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Source/Render/Objects/FontSystem.h"

namespace {

void CopyName(char (&to)[80], const char* from)
{
    std::strncpy(to, from != nullptr ? from : "", sizeof(to) - 1);
    to[sizeof(to) - 1] = '\0';
}

}  // namespace

void SMPTE::setFont(const char* name) { CopyName(m_fontName, name); }

void SMPTE::setOutputFormat(const char* format)
{
    // The format comes from a cinematic's script: only one "%s" and no other conversion is taken,
    // so a format can never make the formatter read more than the one text it is given.
    const char* text = format != nullptr ? format : "%s";
    int conversions = 0;
    bool safe = true;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '%')
            continue;
        if (c[1] == '%') {
            ++c;
            continue;
        }
        safe = safe && c[1] == 's' && ++conversions == 1;
    }
    CopyName(m_outputFormat, safe ? text : "%s");
}

std::string SMPTE::timecode(float t) const
{
    const double e = static_cast<double>(t) - m_startTime;
    const int s = static_cast<int>(std::floor(e));
    const int rate = static_cast<int>(m_frameRate);
    int frames = static_cast<int>((e - s) * m_frameRate);
    frames = frames < 0 ? 0 : frames > rate ? rate : frames;
    const int hours = s / 3600;
    const int minutes = s / 60 - hours * 60;
    const int seconds = s - (s / 60) * 60;
    char text[64];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d:%02d", hours, minutes, seconds, frames);
    return text;
}

void SMPTE::render(float t) const
{
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr)
        return;
    // The checked output format filled by hand: its one "%s" is the timecode, "%%" a '%'.
    const std::string code = timecode(t);
    std::string text;
    for (const char* c = m_outputFormat; *c != '\0'; ++c) {
        if (*c == '%' && c[1] == 's') {
            text += code;
            ++c;
        } else if (*c == '%' && c[1] == '%') {
            text += '%';
            ++c;
        } else {
            text += *c;
        }
    }
    fonts->setAll(true);
    selectFont(*fonts, m_fontName);
    fonts->setJustification(m_centred ? FontSystem::Centre : FontSystem::Left);
    fonts->setColour(m_colour);
    fonts->print(m_x, m_y, text.c_str());
    fonts->setJustification(FontSystem::Left);
    fonts->setAll(false);
}
