/*
 * Parses a text string table line by line and answers look-ups from the result. Load sorts each
 * line into one of five kinds, then acts on it according to whether a range block is open; comment
 * lines gather in a buffer until something is stored. Strings are inserted in id order as they
 * arrive, which lets GetString use a binary search. A structural mistake drops the whole table,
 * since Load hands it out only after the last checks.
 */
#include "src/Shared/Cross/Localizer/LocalizerTxt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "Source/FileIO/FileStream.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr uint32_t kLineBuffer = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ParseKeyword(const char* line, const char* format, int& lower, int& upper)
{
    // Both numbers must be read, so "filerange 100" gives 1 and is no keyword line; text after the
    // second number is not looked at.
    return std::sscanf(line, format, &lower, &upper) == 2;
}

bool IsRangeEnd(const char* line)
{
    // Only blanks may follow the eight letters, so "rangeends" does not close a block.
    if (std::strncmp(line, "rangeend", 8) != 0)
        return false;
    for (const char* p = line + 8; *p != '\0'; ++p) {
        if (!IsBlank(*p))
            return false;
    }
    return true;
}

bool IsComment(const char* line) { return line[0] == '\0' || std::strncmp(line, "//", 2) == 0; }

// "<digits>" or "<digits><blanks><text>": the id and the text without its trailing blanks.
bool ParseString(const char* line, int& id, std::string& text)
{
    const char* p = line;
    uint64_t value = 0;
    while (IsDigit(*p)) {
        // Stops growing once the 32-bit maximum is reached, so a long digit run cannot overflow
        // the 64-bit value; the id is clamped below.
        value = value < UINT32_MAX ? value * 10 + static_cast<uint64_t>(*p - '0') : value;
        ++p;
    }
    // The digits must end at a blank or at the line's end: "3001 Hello " gives 3001 and "Hello",
    // while "12abc" is refused, and Load then rejects the file.
    if (p == line || (*p != '\0' && !IsBlank(*p)))
        return false;
    while (IsBlank(*p))
        ++p;
    const char* end = p + std::strlen(p);
    while (end > p && IsBlank(end[-1]))
        --end;
    // Ids above 2147483647 come out negative: 4294967295 and anything larger become -1.
    id = static_cast<int>(static_cast<uint32_t>(value > UINT32_MAX ? UINT32_MAX : value));
    text.assign(p, end);
    return true;
}

LocWString Widen(const std::string& text)
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return LocWString();
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (needed <= 0)
        return LocWString();
    LocWString wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), needed);
    return wide;
}

struct RangeArrayLess {
    bool operator()(const LocalizerResourceTxt::Range& a, const LocalizerResourceTxt::Range& b) const
    {
        return a.lower < b.lower;
    }
};

}  // namespace

LocalizerResourceTxt* LocalizerResourceTxt::Load(const char* path)
{
    FileStream file;
    if (path == nullptr || !file.Open(path, SM_Read))
        return nullptr;
    std::unique_ptr<LocalizerResourceTxt> table(new LocalizerResourceTxt(path));
    const Range* block = nullptr;  // the open block
    LocNString pending;            // the comment lines waiting for the next thing stored
    // Returning through this lambda also frees the half-filled table, which the unique_ptr still
    // owns.
    const auto reject = [&](const char* format, int line) {
        dbTracefAux(format, line, path);
        return nullptr;
    };
    char line[kLineBuffer];
    const uint32_t length = file.GetLen();
    for (int number = 1; file.GetPos() < length; ++number) {
        file.ReadLine(line, kLineBuffer);
        int lower = 0;
        int upper = 0;
        int id = 0;
        std::string text;
        // Each test counts only if the earlier ones failed, so exactly one kind holds or the line
        // is an error.
        const bool fileRange = ParseKeyword(line, "filerange %d %d", lower, upper);
        const bool rangeStart = !fileRange && ParseKeyword(line, "rangestart %d %d", lower, upper);
        const bool rangeEnd = !fileRange && !rangeStart && IsRangeEnd(line);
        const bool comment = !fileRange && !rangeStart && !rangeEnd && IsComment(line);
        const bool string = !fileRange && !rangeStart && !rangeEnd && !comment && ParseString(line, id, text);
        if (!fileRange && !rangeStart && !rangeEnd && !comment && !string)
            return reject("LOCALIZER -- Parsing error on line %d in %s", number);
        if (comment) {
            pending.append(line);
            pending.push_back('\n');
            continue;
        }
        if (block != nullptr) {
            if (rangeEnd) {
                block = nullptr;
            } else if (string) {
                // One search serves both as duplicate test and as insertion point, which keeps
                // m_lines sorted.
                const auto at = std::lower_bound(table->m_lines.begin(), table->m_lines.end(), id,
                                                 [](const std::pair<int, Line>& entry, int key) { return entry.first < key; });
                // The first string of an id wins. A dropped string leaves the pending comment in
                // place, so it goes to the next thing stored.
                if (at != table->m_lines.end() && at->first == id) {
                    dbTracefAux("LOCALIZER -- Duplicate string line %i in %s", number, path);
                } else if (id < block->lower || id > block->upper) {
                    dbTracefAux("LOCALIZER -- String out of range line %i in %s", number, path);
                } else {
                    Line stored{Widen(text), LocNString(text.begin(), text.end()), pending};
                    table->m_lines.insert(at, std::make_pair(id, std::move(stored)));
                    pending.clear();
                }
            } else {
                // A filerange or rangestart inside an open block ends here; blocks do not nest.
                return reject("LOCALIZER -- Unexpected error on line %d in %s", number);
            }
            continue;
        }
        if (fileRange) {
            Range& range = table->m_fileRange;
            // 0 and 0 mark the file range as not yet set; the lower >= upper test keeps a stored
            // range from looking like that.
            if (range.lower != 0 || range.upper != 0)
                return reject("LOCALIZER -- Duplicate filerange at line %i in %s", number);
            if (lower >= upper)
                return reject("LOCALIZER -- Invalid filerange at line %i in %s", number);
            range.lower = lower;
            range.upper = upper;
            range.comment = pending;
            pending.clear();
        } else if (rangeStart) {
            const Range& file = table->m_fileRange;
            if (file.lower == 0 && file.upper == 0)
                return reject("LOCALIZER -- Missing filerange at line %i in %s", number);
            if (lower >= upper)
                return reject("LOCALIZER -- Invalid range at line %i in %s", number);
            if (lower < file.lower || upper > file.upper)
                return reject("LOCALIZER -- Range outside of filerange at line %i in %s", number);
            for (const Range& existing : table->m_ranges) {
                const bool collides = (existing.lower <= lower && lower <= existing.upper) ||
                                      (existing.lower <= upper && upper <= existing.upper);
                if (collides)
                    return reject("LOCALIZER -- Colliding range at line %i in %s", number);
            }
            table->m_ranges.push_back(Range{lower, upper, pending});
            pending.clear();
            // The pointer stays valid because m_ranges grows only while no block is open.
            block = &table->m_ranges.back();
        } else {
            // A string or a rangeend with no block open.
            return reject("LOCALIZER -- Unexpected error on line %d in %s", number);
        }
    }
    file.Close();
    if (block != nullptr) {
        dbTracefAux("LOCALIZER -- Missing final range end in %s", path);
        return nullptr;
    }
    if (table->m_fileRange.lower == 0 && table->m_fileRange.upper == 0) {
        dbTracefAux("LOCALIZER -- File is missing file range in %s", path);
        return nullptr;
    }
    // Sorting moves the elements, so it has to wait until no block pointer is in use.
    VRK::StdLib::Sort::sort(table->m_ranges.begin(), table->m_ranges.end(), RangeArrayLess());
    return table.release();
}

bool LocalizerResourceTxt::GetString(wchar_t* out, uint32_t size, int id) const
{
    if (out == nullptr || size == 0)
        return false;
    const auto it = std::lower_bound(m_lines.begin(), m_lines.end(), id,
                                     [](const std::pair<int, Line>& entry, int key) { return entry.first < key; });
    if (it == m_lines.end() || it->first != id)
        return false;
    // wcsncpy writes no terminator when the text fills the buffer, so the next line sets one: with
    // size 4, "Hello" becomes "Hel".
    std::wcsncpy(out, it->second.wide.c_str(), size);
    out[size - 1] = L'\0';
    return true;
}
