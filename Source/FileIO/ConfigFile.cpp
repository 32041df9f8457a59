/*
 * Parses an INI file into a sorted map of sections, each a sorted map of keys to values, and
 * writes it back. `Load` takes one line per read and seeks back to the start of the next, so the
 * stream must be seekable. `GetString` and `SetString` work on the one section that `Load` picked
 * as the default, and changes stay in memory until `Save`.
 */
#include "Source/FileIO/ConfigFile.h"

#include <cctype>
#include <cstring>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/DiskFileStream.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "Source/FileIO/FilePathHDRaw.h"

namespace {

// The reader's buffers; only one file loads at a time.
char config_line[1024];
char config_key[1024];
char config_val[1024];

// The cast matters: `isspace` is undefined for negative values, which a plain `char` above 127 can
// be.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void TrimWS(char* text)
{
    size_t start = 0;
    while (text[start] != '\0' && IsBlank(text[start]))
        ++start;
    // `memmove`, because source and target overlap; the extra 1 carries the terminator along.
    if (start != 0)
        std::memmove(text, text + start, std::strlen(text + start) + 1);
    size_t len = std::strlen(text);
    while (len > 0 && IsBlank(text[len - 1]))
        text[--len] = '\0';
}

void LowerCase(char* text)
{
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

// Lower-cases a lookup key as `Load` does those it stores, so "Width" finds "width"; at most 255
// characters count.
std::string FoldedKey(const char* key)
{
    std::string folded(key, strnlen(key, 255));
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

ConfigFile::ConfigFile(const char* path) { Load(path); }

bool ConfigFile::Load(const char* path)
{
    if (path == nullptr)
        return m_loaded;
    // Kept before the open, so a later `Save` with a null path targets this file even if loading
    // fails.
    m_path = path;
    DiskFileStream* stream = FilePathHDRaw::UnaliasedFileOpen(path, SM_Read);
    Load(stream);
    delete stream;
    return m_loaded;
}

bool ConfigFile::Load(ByteStream* stream)
{
    // Cleared before the null check, so a failed open also drops the settings of an earlier load.
    m_sections.clear();
    m_defaultSection.clear();
    m_loaded = false;
    if (stream == nullptr)
        return false;

    Section* current = nullptr;
    for (;;) {
        const uint32_t start = stream->GetPos();
        const uint32_t got = stream->Read(config_line, sizeof config_line - 1);
        if (got == 0)
            break;
        config_line[got] = '\0';
        // Only a carriage return with line feed ends a line. With "ab\r\ncd" read from position 0,
        // i stops at 2 and the next read starts at 4. Without such a pair, everything read counts
        // as one line.
        for (uint32_t i = 0; i + 1 < got; ++i) {
            if (config_line[i] == '\r' && config_line[i + 1] == '\n') {
                config_line[i] = '\0';
                stream->SetPos(start + i + 2);
                break;
            }
        }
        config_key[0] = '\0';
        config_val[0] = '\0';
        TrimWS(config_line);

        const size_t len = std::strlen(config_line);
        if (len == 0 || config_line[0] == ';')
            continue;
        if (config_line[0] == '[') {
            // A malformed header is skipped and `current` stays, so the keys after it join the
            // previous section.
            if (config_line[len - 1] != ']' || len < 2)
                continue;
            std::memcpy(config_key, config_line + 1, len - 2);
            config_key[len - 2] = '\0';
            LowerCase(config_key);
            TrimWS(config_key);
            // A repeated header reopens its section. The pointer stays valid as sections are
            // added, since `std::map` does not move its elements.
            current = &m_sections[config_key];
            continue;
        }
        const char* equals = std::strchr(config_line, '=');
        // Lines without a key, and those before the first header, are dropped. Only the first '='
        // splits: "a=b=c" gives key "a" and value "b=c".
        if (equals == nullptr || equals == config_line || current == nullptr)
            continue;
        const size_t keyLen = static_cast<size_t>(equals - config_line);
        std::memcpy(config_key, config_line, keyLen);
        config_key[keyLen] = '\0';
        LowerCase(config_key);
        TrimWS(config_key);
        std::strcpy(config_val, equals + 1);
        TrimWS(config_val);
        current->emplace(config_key, config_val);  // the first value given for a key wins
    }
    // The first in sorted order, not in the file: [video] followed by [audio] makes "audio" the
    // default.
    if (!m_sections.empty())
        m_defaultSection = m_sections.begin()->first;
    m_loaded = true;
    return true;
}

bool ConfigFile::GetString(const char* key, char* buffer, unsigned long size) const
{
    if (key == nullptr || key[0] == '\0' || buffer == nullptr || size == 0)
        return false;
    buffer[0] = '\0';
    const auto section = m_sections.find(m_defaultSection);
    if (section == m_sections.end())
        return false;
    const auto value = section->second.find(FoldedKey(key));
    // The terminator needs room too: a value of 5 characters takes a `size` of at least 6. On
    // failure here the buffer is left empty.
    if (value == section->second.end() || value->second.size() >= size)
        return false;
    std::memcpy(buffer, value->second.c_str(), value->second.size() + 1);
    return true;
}

bool ConfigFile::SetString(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr || key[0] == '\0')
        return false;
    // Line ends would let a value write lines of its own into the file.
    if (std::strpbrk(key, "=;\r\n") != nullptr || std::strpbrk(value, "=;\r\n") != nullptr)
        return false;
    // Replaces an existing value, whereas `Load` keeps the first one.
    m_sections[m_defaultSection][FoldedKey(key)] = value;
    return true;
}

bool ConfigFile::Save(const char* path) const
{
    const std::string target = path != nullptr ? path : m_path;
    // The result is ignored, so a failure here does not stop the save.
    _chmod(target.c_str(), 0600);
    DiskFileStream* stream = FilePathHDRaw::UnaliasedFileOpen(target.c_str(), SM_Write);
    if (stream == nullptr)
        return false;
    // A short write (a full disk) is a failed save, not a success.
    bool written = true;
    for (const auto& section : m_sections) {
        // `BSPrintf` stands left of `&&` so that later lines are still attempted after a failure,
        // while `written` stays false. It also turns "\n" into the two-character line end `Load`
        // looks for.
        written = BSPrintf(*stream, "[%s]\n", section.first.c_str()) && written;
        for (const auto& entry : section.second)
            written = BSPrintf(*stream, "%s=%s\n", entry.first.c_str(), entry.second.c_str()) && written;
        written = BSPrintf(*stream, "\n") && written;
    }
    delete stream;
    return written;
}
