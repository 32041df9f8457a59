// The timecode overlay of a cinematic: hours, minutes, seconds and frames since a start time at a
// frame rate, two digits each ("01:02:03:04"), printed through an output format with the font
// system. Display only. Game thread only.
#pragma once

#include <string>

#include "Source/Mathlib/vector4.h"

class FontSystem;

class SMPTE {
public:
    void setStartTime(float t) { m_startTime = t; }
    void setFrameRate(float fps) { m_frameRate = fps; }
    void setPosition(float x, float y)
    {
        m_x = x;
        m_y = y;
    }
    // Keeps at most 79 characters.
    void setFont(const char* name);
    void setColour(const vector4& colour) { m_colour = colour; }
    void setCentred(bool centred) { m_centred = centred; }
    void setOutputFormat(const char* format);

    // The timecode of time t ("HH:MM:SS:FF"); hours above 99 print as many digits as they have.
    std::string timecode(float t) const;
    void render(float t) const;

private:
    // The font by name, as the edition's font system selects one (SMPTE_font.cpp).
    static void selectFont(FontSystem& fonts, const char* name);

    float m_startTime = 0.0f;
    float m_frameRate = 30.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    char m_outputFormat[80] = "%s";
    char m_fontName[80] = "default";
    bool m_centred = true;
};
