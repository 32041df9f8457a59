// PENDING: see PendingDiagnostics.h.
#include "Source/Platform/PendingDiagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Source/Platform/PortingPending.h"

namespace {

dbOutputHandler sHandlers[10];
bool sSilent = false;

void Format(char (&text)[1024], const char* format, va_list args)
{
    std::vsnprintf(text, sizeof(text), format, args);
    size_t length = std::strlen(text);
    while (length > 1 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
        text[--length] = '\0';
}

void Dispatch(const char** pieces, uint32_t count)
{
    for (dbOutputHandler handler : sHandlers) {
        if (handler != nullptr)
            handler(pieces, count, 0);
    }
}

}  // namespace

void dbTracefAux(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    const char* pieces[] = {text};
    Dispatch(pieces, 1);
}

void dbWarningfAux(uint32_t, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    if (!sSilent)
        MessageBoxA(GetActiveWindow(), text, nullptr, 0x30);
    const char* pieces[] = {text};
    Dispatch(pieces, 1);
}

void dbFatalfAux(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    const char* pieces[] = {text, "-- FATAL EXIT --", "", "--stack trace--"};
    Dispatch(pieces, 4);
    if (!sSilent)
        MessageBoxA(GetActiveWindow(), text, nullptr, 0x30);
}

void dbOutputHandlerAdd(dbOutputHandler handler)
{
    for (dbOutputHandler& slot : sHandlers) {
        if (slot == nullptr) {
            slot = handler;
            return;
        }
    }
}

void dbOutputHandlerRmv(dbOutputHandler handler)
{
    for (dbOutputHandler& slot : sHandlers) {
        if (slot == handler && handler != nullptr) {
            slot = nullptr;
            return;
        }
    }
}

void dbSilentErrors(bool silent) { sSilent = silent; }

bool dbIsDebuggerPresent() { return IsDebuggerPresent() != FALSE; }

namespace {

uint32_t DCDefaultLibraryID() { return 0xf00dba11u; }
bool DCDefaultSetupFunctionTable(void* table) { return table != nullptr; }

}  // namespace

void* DCDefault_GetProcAddress(const char* name)
{
    if (std::strcmp(name, "getLibraryID") == 0)
        return reinterpret_cast<void*>(&DCDefaultLibraryID);
    if (std::strcmp(name, "setupFunctionTable") == 0)
        return reinterpret_cast<void*>(&DCDefaultSetupFunctionTable);
    return nullptr;
}

void DCDefault_LoadLibrary() {}
void DCDefault_FreeLibrary() {}
