// The script trace channel and its filter (process-wide, game thread only).
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Saga/Saga.h"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr size_t kTraceBuffer = 1024;
// A channel is compared on this many characters; longer names in the filter are cut to it.
constexpr size_t kChannelChars = 8;

bool gBlocked = false;
std::vector<uint64_t> gSilenced;
const char* gFile = "";
int gLine = 0;

bool Silenced(uint64_t key)
{
    for (const uint64_t silenced : gSilenced)
        if (silenced == key)
            return true;
    return false;
}

// The source file's stem as the trace shows it: after the last separator, lower case, up to the
// first '.'. Both separators count: a compiler given relative '/' paths ("../Source/...") would
// otherwise leave nothing before the first '.'.
std::string FileStem(const char* file)
{
    if (file == nullptr)
        return std::string();
    const char* back = sagastrrchr(file, '\\');
    const char* forward = sagastrrchr(file, '/');
    const char* slash = back != nullptr && (forward == nullptr || back > forward) ? back : forward;
    std::string stem = slash != nullptr ? slash + 1 : file;
    for (char& c : stem)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t dot = stem.find('.');
    return dot == std::string::npos ? stem : stem.substr(0, dot);
}

// The script call in progress, through the state's alert output: its first parameter, then the
// stack of the running script.
void ReportScriptPlace(LuaConfig& config)
{
    lua_State* L = config.GetState();
    lua_Debug ar;
    if (lua_getstack(L, 0, &ar) == 0)
        return;
    std::string report = "parameter: ";
    const int top = lua_gettop(L);
    const char* local = lua_getlocal(L, &ar, 1);
    if (local != nullptr) {
        const char* value = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
        report += value != nullptr ? value : lua_typename(L, lua_type(L, -1));
    } else {
        report += "(none)";
    }
    lua_settop(L, top);
    report += "\nstack traceback:\n";
    for (int level = 0; lua_getstack(L, level, &ar) != 0; ++level) {
        if (lua_getinfo(L, "Snl", &ar) == 0)
            break;
        char line[256];
        std::snprintf(line, sizeof line, "   %d:  %s %s at line %d [%s]\n", level, ar.namewhat != nullptr ? ar.namewhat : "",
                      ar.name != nullptr ? ar.name : "?", ar.currentline, ar.short_src);
        report += line;
    }
    LuaBinding::Call<void> alert;
    alert.Execute(&config, "_ALERT", report.c_str());
}

}  // namespace

const char* sagastrrchr(const char* text, char c)
{
    return text != nullptr ? std::strrchr(text, c) : nullptr;
}

uint64_t sagaChannelKey(const char* channel)
{
    uint64_t key = 0;
    if (channel == nullptr)
        return key;
    for (size_t i = 0; i < kChannelChars && channel[i] != '\0'; ++i)
        key = (key >> 8) | (static_cast<uint64_t>(static_cast<unsigned char>(channel[i])) << 56);
    return key;
}

void sagaTraceFrom(const char* file, int line)
{
    gFile = file != nullptr ? file : "";
    gLine = line;
}

void sagaTracefAux(const char* channel, const char* format, ...)
{
    if (gBlocked || Silenced(sagaChannelKey(channel)))
        return;
    char text[kTraceBuffer];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
        text[--length] = '\0';
    dbTracefAux("%s %d:  %s", FileStem(gFile).c_str(), gLine, text);
    if (Saga* host = Saga::i(); host != nullptr && host->getLuaConfig() != nullptr)
        ReportScriptPlace(*host->getLuaConfig());
}

void sagaTracesEnable(const char* channels)
{
    gBlocked = false;
    gSilenced.clear();
    if (channels == nullptr)
        return;
    const std::string text = channels;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t,;", at);
        if (start == std::string::npos)
            break;
        const size_t end = text.find_first_of(" \t,;", start);
        const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        gSilenced.push_back(sagaChannelKey(word.substr(0, kChannelChars).c_str()));
        at = end == std::string::npos ? text.size() : end;
    }
}

void sagaTracesEnableAll()
{
    gBlocked = false;
    gSilenced.clear();
}

void sagaTracesDisableAll() { gBlocked = true; }
