// String tables in the UCS format: UTF-16 little-endian text after the byte-order mark FF FE,
// one string per line (lines end with CR LF; empty lines are skipped): the id in decimal digits
// from the first column, any tabs and spaces, then the text exactly as it stands.
#pragma once

#include <string>

#include "src/Shared/Cross/Localizer/LocalizerImp.h"

class LocalizerResourceUCS : public LocalizerImp::Resource {
public:
    struct Line {
        int id;
        const wchar_t* text;
    };

    // A new table, or null: silently for a file that does not open, lacks the mark or has an odd
    // length, or repeats an id; a line without an id is reported (ReportUnparsed).
    static LocalizerResourceUCS* Load(const char* path);

    const char* GetName() const override { return m_name.c_str(); }
    int RangeMin() const override { return m_lines.empty() ? 0 : m_lines.front().id; }
    int RangeMax() const override { return m_lines.empty() ? 0 : m_lines.back().id; }
    bool GetString(wchar_t* out, uint32_t size, int id) const override;

private:
    explicit LocalizerResourceUCS(const char* path) : m_name(path) {}
    // A file with a line that has no id: traced here; each edition says so in its own file
    // (LocalizerUCS_report.cpp), since the legacy one leaves it to the caller.
    static void ReportUnparsed(const char* path);

    std::string m_name;
    LocVector<Line> m_lines;  // sorted by id
    LocWString m_storage;     // every text with its terminator, in file order
};
