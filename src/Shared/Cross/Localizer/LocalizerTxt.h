// String tables in the text format (".dat"): narrow text of the platform's ANSI code page, one
// statement per line:
//   filerange <low> <high>     the ids of the whole file, once, before any range
//   rangestart <low> <high>    opens a block of strings between these ids
//   rangeend                   closes it
//   // ... or an empty line    a comment, kept with the next thing stored
//   <id> <text>                a string (digits alone: the empty text)
// A table loads whole or not at all; only duplicate strings and strings outside their block are
// traced and dropped while the rest loads.
#pragma once

#include <string>
#include <utility>

#include "src/Shared/Cross/Localizer/LocalizerImp.h"

class LocalizerResourceTxt : public LocalizerImp::Resource {
public:
    struct Range {
        int lower = 0;
        int upper = 0;
        LocNString comment;
    };
    struct Line {
        LocWString wide;
        LocNString narrow;
        LocNString comment;
    };

    static LocalizerResourceTxt* Load(const char* path);

    const char* GetName() const override { return m_name.c_str(); }
    int RangeMin() const override { return m_fileRange.lower; }
    int RangeMax() const override { return m_fileRange.upper; }
    bool GetString(wchar_t* out, uint32_t size, int id) const override;

private:
    explicit LocalizerResourceTxt(const char* path) : m_name(path) {}

    std::string m_name;
    Range m_fileRange;
    LocVector<Range> m_ranges;
    LocVector<std::pair<int, Line>> m_lines;  // sorted by id
};
