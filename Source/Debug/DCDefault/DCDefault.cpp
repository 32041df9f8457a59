/*
 * A debug console that only prints: text goes to OutputDebugStringA and input callbacks are
 * ignored. Clients ask DCDefault_GetProcAddress for a function by name, and setupFunctionTable
 * then fills their table with the functions here. The one shutdown callback is kept between
 * DCDefault_LoadLibrary and DCDefault_FreeLibrary, so it must be registered after loading.
 */
#include "Source/Debug/DCDefault/DCDefault.h"

#include <cstdio>
#include <cstring>

#include "VRK3/Public/Emu/Win/windows.h"

namespace {

bool gbLoaded = false;
dbgConsoleShutdownCB dcdShutdownCB = nullptr;
uint32_t dcdShutdownID = 0;

void Print(const char* prefix, const char* text)
{
    if (text == nullptr)
        return;
    char line[1024];
    // A leading line break is moved in front of the prefix, so that the prefix starts the new
    // line. The prefix is cut at 1000 characters to fit the buffer; the text is sent on its own
    // and has no such limit.
    if (text[0] == '\n') {
        std::snprintf(line, sizeof(line), "\n%.1000s ", prefix != nullptr ? prefix : "");
        OutputDebugStringA(line);
        OutputDebugStringA(text + 1);
        return;
    }
    OutputDebugStringA(prefix != nullptr ? prefix : "");
    OutputDebugStringA("  ");
    OutputDebugStringA(text);
}

void LineFeed() { OutputDebugStringA("\n"); }

void Clear() { OutputDebugStringA("\n\n ------ Clear ---------\n\n\n"); }

int SetInputCallback(dbgConsoleLineCB, uint32_t) { return 0; }

int SetCharInputCallback(dbgConsoleCharCB, uint32_t) { return 0; }

int SetShutdownCallback(dbgConsoleShutdownCB callback, uint32_t index)
{
    // There is room for one callback; a later one replaces it.
    dcdShutdownCB = callback;
    dcdShutdownID = index;
    return 1;
}

int Activate(uint32_t) { return 0; }

void Validate() {}

uint32_t GetLibraryID() { return kDCDefaultLibraryID; }

bool SetupFunctionTable(dbgConsoleInterface* table)
{
    if (table == nullptr)
        return false;
    table->print = Print;
    table->lineFeed = LineFeed;
    table->clear = Clear;
    table->setInputCallback = SetInputCallback;
    table->setCharInputCallback = SetCharInputCallback;
    table->setShutdownCallback = SetShutdownCallback;
    table->activate = Activate;
    table->validate = Validate;
    return true;
}

}  // namespace

void* DCDefault_GetProcAddress(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The address comes back untyped, so the caller must cast it to the exact signature before
    // calling.
    if (std::strcmp(name, "getLibraryID") == 0)
        return reinterpret_cast<void*>(&GetLibraryID);
    if (std::strcmp(name, "setupFunctionTable") == 0)
        return reinterpret_cast<void*>(&SetupFunctionTable);
    return nullptr;
}

void DCDefault_LoadLibrary()
{
    if (gbLoaded)
        return;
    dcdShutdownCB = nullptr;
    dcdShutdownID = 0;
    gbLoaded = true;
}

void DCDefault_FreeLibrary()
{
    // A second call does nothing, so the callback runs once per load.
    if (!gbLoaded)
        return;
    if (dcdShutdownCB != nullptr)
        dcdShutdownCB(dcdShutdownID);
    gbLoaded = false;
}
