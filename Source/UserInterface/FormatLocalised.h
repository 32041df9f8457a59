// Localised formats from data filled with typed arguments, checked conversion by conversion: the
// mission scripts' subtitles and the screens' format texts use it.
#pragma once

#include <cstdint>
#include <string>

namespace luasubtitle {

// The formatted text of a localised (mod-supplied) format with the arguments given, in order: a
// conversion names its argument by position ("%s", "%[1]f"); s takes a narrow text ("$<id>"
// references looked up), S (or ls) a wide text, d i u x e f g a number. A conversion beyond the
// arguments or unlike its argument prints nothing, so a format never reads what it was not given.
struct FormatArg {
    enum Kind { Narrow, Wide, Number } kind;
    const char* narrow = nullptr;
    const wchar_t* wide = nullptr;
    double number = 0.0;
};
// `misfit`, when given, is set when some conversion printed nothing for that reason.
std::wstring FormatLocalised(const wchar_t* format, const FormatArg* args, uint32_t count, bool* misfit = nullptr);


// A screen file's format text filled through FormatLocalised (at most `room` characters); the first
// misfit of each file and key is traced, naming both.
std::wstring FormatScreenText(const char* file, const char* key, const std::wstring& format, const FormatArg* args,
                              uint32_t count, size_t room);

}  // namespace luasubtitle
