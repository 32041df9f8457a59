// The part of a script trace every edition writes alike: where it comes from, its line, and the
// report of the script call in progress.
#include "Source/Saga/SagaTraceWrite.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Saga/Saga.h"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char* gFile = "";
int gLine = 0;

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
void ReportScriptPlace(LuaConfig& config, SagaTrace::Parameter parameter)
{
    lua_State* L = config.GetState();
    lua_Debug ar;
    if (lua_getstack(L, 0, &ar) == 0)
        return;
    std::string report = "parameter: " + parameter(L);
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

void sagaTraceFrom(const char* file, int line)
{
    gFile = file != nullptr ? file : "";
    gLine = line;
}

namespace SagaTrace {

std::string FirstLocal(lua_State* L)
{
    lua_Debug ar;
    if (lua_getstack(L, 0, &ar) == 0)
        return "(none)";
    std::string text;
    const int top = lua_gettop(L);
    if (lua_getlocal(L, &ar, 1) != nullptr) {
        const char* value = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
        text = value != nullptr ? value : lua_typename(L, lua_type(L, -1));
    } else {
        text = "(none)";
    }
    lua_settop(L, top);
    return text;
}

void Compose(char* text, const char* format, va_list args, size_t keep)
{
    std::vsnprintf(text, kTraceBuffer, format, args);
    size_t length = std::strlen(text);
    while (length > keep && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
        text[--length] = '\0';
}

void Write(const char* message, Parameter parameter)
{
    dbTracefAux("%s %d:  %s", FileStem(gFile).c_str(), gLine, message);
    if (Saga* host = Saga::i(); host != nullptr && host->getLuaConfig() != nullptr)
        ReportScriptPlace(*host->getLuaConfig(), parameter);
}

}  // namespace SagaTrace
