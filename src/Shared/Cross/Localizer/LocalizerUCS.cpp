/*
 * Reads a whole UTF-16 file into memory, converts it to native wide text and builds an index of
 * ids over one shared block of characters. Load splits the text into lines, packs the texts one
 * after another into the table's storage, and only then records pointers into it. The index is
 * sorted last, for the binary search in GetString and for the first and last ids that give the
 * table's range.
 */
#include "src/Shared/Cross/Localizer/LocalizerUCS.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "Source/FileIO/FileStream.h"
#include "VRK3/Private/Emu/Win/VRK.WinPort.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

bool IsUcsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The id of a digit run as "%u" reads it, kept in 32 bits.
int ParseId(const wchar_t* digits, size_t count)
{
    uint64_t value = 0;
    // The cap keeps a long digit run within 64 bits; 4294967296 ends up as 4294967295, stored as
    // -1.
    for (size_t i = 0; i < count; ++i)
        value = value < UINT32_MAX ? value * 10 + static_cast<uint64_t>(digits[i] - L'0') : value;
    return static_cast<int>(static_cast<uint32_t>(value > UINT32_MAX ? UINT32_MAX : value));
}

struct LineLess {
    bool operator()(const LocalizerResourceUCS::Line& a, const LocalizerResourceUCS::Line& b) const { return a.id < b.id; }
};

}  // namespace

LocalizerResourceUCS* LocalizerResourceUCS::Load(const char* path)
{
    FileStream file;
    if (path == nullptr || !file.Open(path, SM_Read))
        return nullptr;
    unsigned char mark[2];
    if (file.Read(mark, 2) != 2 || mark[0] != 0xFF || mark[1] != 0xFE)
        return nullptr;
    const uint32_t remaining = file.GetLen() - file.GetPos();
    if (remaining % 2 != 0)
        return nullptr;
    const uint32_t units = remaining / 2;
    std::vector<unsigned char> bytes(remaining);
    if (remaining != 0 && file.Read(bytes.data(), remaining) != remaining)
        return nullptr;
    std::vector<char16_t> utf16(units + 1, 0);
    // Built byte by byte, so the result does not depend on the host's byte order: the bytes 41 30
    // give 0x3041.
    for (uint32_t i = 0; i < units; ++i)
        utf16[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    file.Close();

    std::unique_ptr<LocalizerResourceUCS> table(new LocalizerResourceUCS(path));
    LocWString wide(units + 1, L'\0');
    VRK_WinWToNativeWStrNullTerm(wide.data(), static_cast<int>(units + 1), utf16.data());
    // Cuts the unused tail, as the native text can be shorter than the UTF-16 units; a zero
    // character inside the file also ends the text here.
    wide.resize(std::wcslen(wide.c_str()));

    // Each non-empty line: the id's digits, then tabs and spaces, then the text.
    struct Parsed {
        int id;
        size_t text;
        size_t length;
    };
    std::vector<Parsed> parsed;
    size_t start = 0;
    while (start < wide.size()) {
        size_t end = wide.find(L"\r\n", start);
        if (end == LocWString::npos)
            end = wide.size();
        if (end > start) {
            size_t p = start;
            while (p < end && IsUcsDigit(wide[p]))
                ++p;
            if (p == start) {
                ReportUnparsed(path);
                return nullptr;
            }
            const int id = ParseId(wide.data() + start, p - start);
            while (p < end && (wide[p] == L'\t' || wide[p] == L' '))
                ++p;
            parsed.push_back(Parsed{id, p, end - p});
        }
        // Skips CR LF; after a last line without them, start passes the size and the loop ends.
        start = end + 2;
    }

    size_t total = 0;
    for (const Parsed& line : parsed)
        total += line.length + 1;
    table->m_storage.reserve(total);
    std::vector<size_t> offsets;
    offsets.reserve(parsed.size());
    for (const Parsed& line : parsed) {
        // Offsets, not pointers, because the storage is still being filled; pointers are taken
        // once it has its final content.
        offsets.push_back(table->m_storage.size());
        table->m_storage.append(wide, line.text, line.length);
        table->m_storage.push_back(L'\0');
    }
    table->m_lines.reserve(parsed.size());
    for (size_t i = 0; i < parsed.size(); ++i)
        table->m_lines.push_back(Line{parsed[i].id, table->m_storage.data() + offsets[i]});

    VRK::StdLib::Sort::sort(table->m_lines.begin(), table->m_lines.end(), LineLess());
    // Equal ids are neighbours after the sort, so comparing adjacent lines finds every repeat.
    for (size_t i = 1; i < table->m_lines.size(); ++i) {
        if (table->m_lines[i].id == table->m_lines[i - 1].id)
            return nullptr;
    }
    return table.release();
}

bool LocalizerResourceUCS::GetString(wchar_t* out, uint32_t size, int id) const
{
    if (out == nullptr || size == 0)
        return false;
    const auto it = std::lower_bound(m_lines.begin(), m_lines.end(), id,
                                     [](const Line& line, int key) { return line.id < key; });
    if (it == m_lines.end() || it->id != id)
        return false;
    // wcsncpy leaves a text of size characters or more unterminated; the next line cuts it to size
    // - 1.
    std::wcsncpy(out, it->text, size);
    out[size - 1] = L'\0';
    return true;
}
