/*
 * Keeps the process's options in one workspace, created on first use, and answers lookups in it.
 * Options arrive from command files through ParseCmdFile or singly through Add; new ones go to
 * AddCmd, which stores them or acts on them and may call ParseCmdFile again for a nested file. The
 * Get overloads for numbers and bool fetch the text first and convert it, leaving the caller's
 * variable alone when that fails. Shutdown frees the workspace but not the list of mod names kept
 * beside it.
 */
#include "Source/Platform/CmdLine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "src/Shared/Cross/Debug/Debug.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"

CmdWorkspace* g_CmdWS = nullptr;
bool g_DebugCmdLine = false;

namespace {

std::vector<std::string> s_modList;

const uint32_t* CrcTable()
{
    static uint32_t sTable[256];
    static const bool sReady = [] {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            sTable[i] = c;
        }
        return true;
    }();
    (void)sReady;
    return sTable;
}

CmdWorkspace& Workspace()
{
    if (g_CmdWS == nullptr)
        g_CmdWS = new CmdWorkspace;
    return *g_CmdWS;
}

const char* SkipSign(const char* name)
{
    return (*name == '+' || *name == '-') ? name + 1 : name;
}

// Cuts the spaces before a '#' remark and the carriage return of a CRLF file, which the scan
// patterns leave on a value.
void TrimTrailingSpace(char* text)
{
    size_t length = std::strlen(text);
    while (length > 0 && std::strchr(" \t\n\r\v\f", text[length - 1]) != nullptr)
        text[--length] = '\0';
}

void AddOption(const std::string& name, const std::string& value)
{
    CmdArg* arg = new CmdArg;
    arg->name = name;
    arg->value = value;
    Workspace().AddCmd(arg);
}

}  // namespace

uint32_t CRC_CalcLower(const void* bytes, int32_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    if (length <= 0)
        return crc;
    const uint32_t* table = CrcTable();
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (int32_t i = 0; i < length; ++i) {
        // Lower-casing before hashing gives "Debug" and "debug" one checksum, which LocateArg
        // relies on. The byte is unsigned because tolower does not accept other negative values
        // than EOF.
        const unsigned char c = static_cast<unsigned char>(std::tolower(p[i]));
        crc = table[(crc ^ c) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

CmdWorkspace::~CmdWorkspace()
{
    for (int32_t i = 0; i < count; ++i)
        delete args[i];
    delete[] args;
}

CmdArg* CmdWorkspace::LocateArg(const char* name) const
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    const char* rest = SkipSign(name);
    const uint32_t crc = CRC_CalcLower(rest, static_cast<int32_t>(std::strlen(rest)));
    // The checksum is the cheap first test and the name comparison settles a collision. The scan
    // runs in order of storage, so among duplicates the earliest is returned.
    for (int32_t i = 0; i < count; ++i) {
        if (args[i]->crc == crc && _stricmp(args[i]->name.c_str(), rest) == 0)
            return args[i];
    }
    return nullptr;
}

// Frees the entry and closes the gap, so the order of the others, which decides between
// duplicates, is kept. A pointer that is not in the store is left alone.
void CmdWorkspace::RemoveArg(CmdArg* arg)
{
    for (int32_t i = 0; i < count; ++i) {
        if (args[i] == arg) {
            delete arg;
            for (int32_t j = i; j + 1 < count; ++j)
                args[j] = args[j + 1];
            --count;
            return;
        }
    }
}

void CmdWorkspace::ParseCmdFile(const char* path)
{
    FILE* file = VRK::FsApi::fopen(path, "rt");
    if (file == nullptr)
        return;

    struct stat info;
    // The file is known by device and inode rather than by path, so a second spelling of its path
    // is still recognised while it is being read.
    if (fstat(fileno(file), &info) == 0) {
        for (const OpenFile& open : m_reading) {
            if (open.device == uint64_t(info.st_dev) && open.inode == uint64_t(info.st_ino)) {
                dbTracefAux("CmdLine: command file %s includes itself; not read again", path);
                std::fclose(file);
                return;
            }
        }
        m_reading.push_back({uint64_t(info.st_dev), uint64_t(info.st_ino)});
    } else {
        // A placeholder keeps m_reading in step with the pop_back at the end when the file's
        // identity cannot be read.
        m_reading.push_back({~0ull, ~0ull});
    }

    char line[512];
    while (std::fscanf(file, " %511[^\n]", line) == 1) {
        const char* text = line;
        if (*text == '+' || *text == '-')
            ++text;
        // '!' or '^' ends the whole file, while '#' skips just one line.
        if (*text == '!' || *text == '^')
            break;
        if (*text == '#')
            continue;

        char name1[512] = "";
        char value1[512] = "";
        bool pair = false;
        // Matches "name = value" and "name=value": the name runs to a space or '=', the value to a
        // '#'. "map a=b" fails here, because 'a' stands where '=' is expected, and is read by the
        // second pattern as name "map" with the value "a=b".
        if (std::sscanf(text, " %511[^ =] = %511[^#]", name1, value1) == 2) {
            TrimTrailingSpace(value1);
            pair = value1[0] != '\0';
        }

        char word[512] = "";
        char rest[512] = "";
        const int read = std::sscanf(text, " %511s %511[^#]", word, rest);

        std::string name;
        std::string value;
        if (pair) {
            name = name1;
            value = value1;
        }
        // The second reading wins where its name is shorter, which a tab brings about: it ends the
        // word but not the name of the pair.
        if (read >= 1 && (!pair || std::strlen(word) < std::strlen(name1))) {
            name = word;
            value.clear();
            if (read == 2) {
                TrimTrailingSpace(rest);
                value = rest;
            }
        }
        if (name.empty())
            continue;
        AddOption(name, value);
    }
    std::fclose(file);
    m_reading.pop_back();
}

namespace CmdLine {

int Shutdown()
{
    delete g_CmdWS;
    // Clearing the pointer lets the next call build an empty workspace instead of using a freed
    // one.
    g_CmdWS = nullptr;
    return 1;
}

bool Exist(const char* name) { return Workspace().LocateArg(name) != nullptr; }

bool Get(const char* name, std::string& out)
{
    out.clear();
    const CmdArg* arg = Workspace().LocateArg(name);
    // An option stored without a value counts as not found here; Exist tells the two cases apart.
    if (arg == nullptr || arg->value.empty())
        return false;
    out = arg->value;
    return true;
}

bool Get(const char* name, char* out, uint32_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    const CmdArg* arg = Workspace().LocateArg(name);
    if (arg == nullptr || arg->value.empty())
        return false;
    std::strncpy(out, arg->value.c_str(), size - 1);
    out[size - 1] = '\0';
    return true;
}

bool Get(const char* name, int& out)
{
    std::string text;
    int value = 0;
    // %i takes the base from the prefix: "0x10" gives 16 and "010" gives 8.
    if (!Get(name, text) || std::sscanf(text.c_str(), "%i", &value) != 1)
        return false;
    out = value;
    return true;
}

bool Get(const char* name, unsigned long long& out)
{
    std::string text;
    unsigned long long value = 0;
    if (!Get(name, text) || std::sscanf(text.c_str(), "%llu", &value) != 1)
        return false;
    out = value;
    return true;
}

bool Get(const char* name, float& out)
{
    std::string text;
    float value = 0;
    if (!Get(name, text) || std::sscanf(text.c_str(), "%f", &value) != 1)
        return false;
    out = value;
    return true;
}

bool Get(const char* name, bool& out)
{
    std::string text;
    if (!Get(name, text))
        return false;
    // As long as the whole text plus its terminator, so the unbounded %s cannot overrun it.
    std::vector<char> word(text.size() + 1);
    if (std::sscanf(text.c_str(), "%s", word.data()) == 1) {
        if (_stricmp(word.data(), "true") == 0) {
            out = true;
            return true;
        }
        if (_stricmp(word.data(), "false") == 0) {
            out = false;
            return true;
        }
    }
    // Other words fall through to the number test: "2" is true, "0" is false, and "yes" returns
    // false with `out` untouched.
    int number = 0;
    if (std::sscanf(text.c_str(), "%i", &number) == 1) {
        out = number != 0;
        return true;
    }
    return false;
}

bool IsDebugSet() { return g_DebugCmdLine; }

void Add(const char* name, const char* value)
{
    CmdArg* found = Workspace().LocateArg(name);
    if (found != nullptr) {
        found->value = value != nullptr ? value : "";
        return;
    }
    AddOption(name != nullptr ? name : "", value != nullptr ? value : "");
}

void Remove(const char* name)
{
    CmdArg* found = Workspace().LocateArg(name);
    if (found != nullptr)
        Workspace().RemoveArg(found);
}

char** GetArgList(const char* first, int* count)
{
    CmdWorkspace& ws = Workspace();
    int entries = 0;
    for (int32_t i = 0; i < ws.count; ++i)
        entries += (ws.args[i]->name.empty() ? 0 : 1) + (ws.args[i]->value.empty() ? 0 : 1);

    auto copy = [](const std::string& text) {
        char* out = new char[text.size() + 1];
        std::memcpy(out, text.c_str(), text.size() + 1);
        return out;
    };
    // Two slots beyond the entries hold `first` and the closing null. Options debug (no value) and
    // map=x give {first, "-debug", "-map", "x", null} with *count 3.
    char** list = new char*[entries + 2];
    int at = 0;
    list[at++] = copy(first != nullptr ? first : "");
    *count = 0;
    for (int32_t i = 0; i < ws.count; ++i) {
        if (!ws.args[i]->name.empty()) {
            list[at++] = copy("-" + ws.args[i]->name);
            ++*count;
        }
        if (!ws.args[i]->value.empty()) {
            list[at++] = copy(ws.args[i]->value);
            ++*count;
        }
    }
    list[at] = nullptr;
    return list;
}

void GetEntireString(char* out, uint32_t size)
{
    if (out == nullptr || size == 0)
        return;
    out[0] = '\0';
    CmdWorkspace& ws = Workspace();
    size_t length = 0;
    for (int32_t i = 0; i < ws.count; ++i) {
        const CmdArg& arg = *ws.args[i];
        std::string text = (i == 0 ? "-" : " -") + arg.name;
        if (!arg.value.empty())
            text += " " + arg.value;
        const size_t needed = length + text.size() + (arg.value.empty() ? 1 : 0);
        // Options are written whole or not at all, and the first that does not fit ends the text,
        // so `out` stays terminated.
        if (needed >= size)
            break;
        std::memcpy(out + length, text.c_str(), text.size() + 1);
        length += text.size();
    }
}

void AddModName(const char* name) { s_modList.emplace_back(name != nullptr ? name : ""); }

std::vector<std::string>& GetModList() { return s_modList; }

}  // namespace CmdLine
