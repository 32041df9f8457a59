// A value of a data file's text set by a test: a screen file's key, a string table's entry, a
// locale line given another text, the rest of the file as it stands.
#pragma once

#include <string>

namespace QvTest {

// `text` with what follows the first `start`, up to the next character of `ends`, replaced by
// `value`; `text` as it was when it holds no `start` (the caller's expectations then fail).
inline std::string ReplaceAfter(std::string text, const std::string& start, const std::string& value,
                                const char* ends = "\"")
{
    const size_t at = text.find(start);
    if (at == std::string::npos)
        return text;
    const size_t from = at + start.size();
    const size_t end = text.find_first_of(ends, from);
    return text.replace(from, (end == std::string::npos ? text.size() : end) - from, value);
}

// A format as a data file writes it and as its reader holds it: a file's "%s" is this run-time's
// "%S" once the reader has made it fit the wide printf.
struct WrittenFormat {
    const char* written;
    const wchar_t* held;
};

// A narrow copy of an ASCII wide text, as traces spell it.
inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace QvTest
