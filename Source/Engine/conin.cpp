/*
 * Hooks a handler into the debug console that rewrites each line into Lua source in a heap buffer,
 * runs it in the global Lua state and frees the buffer before returning. A null line, or no Lua
 * state, runs nothing and still returns true.
 */
#include "Source/Engine/conin.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Source/Platform/NamedInterface.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

bool IsBareName(const char* text)
{
    // The cast matters: isalnum is undefined for negative values, which a plain char above 127 may
    // be. An empty string passes the loop and counts as a bare name.
    for (const char* c = text; *c != '\0'; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            return false;
    return true;
}

}  // namespace

int coninStartup()
{
    dbgConsoleInputSet(&coninInputCB);
    return 1;
}

int coninShutdown()
{
    dbgConsoleInputSet(nullptr);
    if (NamedInterface* registry = NamedInterface::i())
        registry->interfaceUnregister("conin");
    return 1;
}

char* coninPreprocess(char* line)
{
    size_t length = std::strlen(line);
    while (length > 0 && std::strchr(" \t\n\r", line[length - 1]) != nullptr)
        line[--length] = '\0';
    const char* text = line;
    while (*text == ' ' || *text == '\t')
        ++text;
    // The longest form adds eight characters: help("") around the rest.
    const size_t size = length + 8 + 1;
    char* out = new char[size];
    // For an empty line this points past the terminator, but only the sign cases read it, and they
    // need a first character.
    const char* rest = text + 1;
    switch (text[0]) {
    case '+': std::snprintf(out, size, "%s(1)", rest); break;
    case '-': std::snprintf(out, size, "%s(0)", rest); break;
    case '=': std::snprintf(out, size, "print(%s)", rest); break;
    case '?': std::snprintf(out, size, "help(\"%s\")", rest); break;
    default:
        if (IsBareName(text))
            std::snprintf(out, size, "%s()", text);
        else
            std::snprintf(out, size, "%s", text);
        break;
    }
    return out;
}

bool coninInputCB(char* line)
{
    if (line == nullptr)
        return true;
    char* source = coninPreprocess(line);
    if (LuaConfig* lua = UI::GetGlobalLuaState())
        lua->RunString(source, false);
    delete[] source;
    return true;
}
