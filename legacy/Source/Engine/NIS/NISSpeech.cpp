#include "Source/Engine/NIS/NISSpeech.h"

#include <cstdio>

#include "Source/Engine/Subtitle.h"

void NISSpeech::SetSpeechDirectory(const char* name)
{
    char text[512];
    std::snprintf(text, sizeof text, "data:sound/speech/nis/%s/", name != nullptr ? name : "");
    m_directory = text;
}

void NISSpeech::GetSpeechFilename(const char* line, char* out, size_t size)
{
    if (out == nullptr || size == 0) return;
    if (line == nullptr) line = "";
    std::snprintf(out, size, "%s", line[0] == '$' ? line + 1 : line);
}

void NISSpeech::PlaySpeech(float, const char* line, float time)
{
    if (line == nullptr || line[0] == '\0') return;
    Subtitle* subtitles = Subtitle::instance();
    if (subtitles == nullptr) return;
    char file[256];
    GetSpeechFilename(line, file, sizeof file);
    // This edition's sound manager finds speech by its whole name, so the folder goes in front of
    // the file rather than into the manager's subtitle path for the call.
    const std::string speech = m_directory + file;
    subtitles->add(0, speech.c_str(), line, time, static_cast<Subtitle::RegionDef>(6));
}
