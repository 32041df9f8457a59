// A cinematic's speech: the folder its lines' speech files are in and a line played with its
// subtitle. Game thread only.
#pragma once

#include <cstddef>
#include <string>

class NISSpeech {
public:
    // "data:sound/speech/nis/<name>/".
    void SetSpeechDirectory(const char* name);
    const std::string& GetSpeechDirectory() const { return m_directory; }
    // The line without a leading "$" into `out` (cut to `size`, always ended).
    static void GetSpeechFilename(const char* line, char* out, size_t size);
    // The line as a subtitle of theme 0 in region 6, its speech file from the folder playing with
    // it; the card lasts the speech, or `time` without one. Nothing for an empty line. The
    // cinematic's clock is not read.
    void PlaySpeech(float cinematicTime, const char* line, float time);

private:
    std::string m_directory;
};
