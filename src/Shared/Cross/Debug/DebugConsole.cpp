/*
 * Loads text consoles from shared libraries into a small table, sends the program's debug output
 * to them and passes typed lines back to one input callback. Platform hooks have to be set before
 * the named interface, because the library interface is obtained through them, and without it no
 * console can be added. Adding a console fills the next slot and gives it callbacks carrying that
 * slot's index. Shutdown closes the gap again, so the used slots always run from 0 up to the
 * count.
 */
#include "src/Shared/Cross/Debug/DebugConsole.h"

#include <cstring>
#include <string>

#include "src/Shared/Cross/Debug/Debug.h"

uint32_t dbgNumberInterfaces = 0;
dbgConsoleInterface dbgConsoleInterfaces[kDebugMaxConsoles];
// Parallel to the interface table: the same index means the same console, so both move together on
// shutdown.
void* dbgConsoleHandles[kDebugMaxConsoles];
NamedInterface* dbgNamedInterfaceInterface = nullptr;
SharedLibraryInterface* dbgSharedLibraryInterface = nullptr;
dbgConsoleInputCallback dbgConsoleInputCB = nullptr;
bool dbgConsoleActivated = false;

namespace {

std::string s_defaultConsoleName;
dbgPlatformHooks s_platform{};

// Tells the console in `index` where it lives, so that its calls back name that slot.
void ConnectCallbacks(uint32_t index)
{
    const dbgConsoleInterface& console = dbgConsoleInterfaces[index];
    if (console.setInputCallback != nullptr)
        console.setInputCallback(dbgInputCallback, index);
    if (console.setCharInputCallback != nullptr)
        console.setCharInputCallback(dbgCharInputCallback, index);
    if (console.setShutdownCallback != nullptr)
        console.setShutdownCallback(dbgShutdownCallback, index);
}

}  // namespace

void dbgPlatformHooksSet(const dbgPlatformHooks& hooks) { s_platform = hooks; }

void dbgSetupNamedInterface(NamedInterface* registry)
{
    dbgNamedInterfaceInterface = registry;
    // With no registry or no hook this becomes null, which makes dbgAddConsole return false.
    dbgSharedLibraryInterface = registry != nullptr && s_platform.sharedLibraryGet != nullptr
                                    ? s_platform.sharedLibraryGet(registry)
                                    : nullptr;
}

bool dbgAddConsole(const char* name)
{
    if (dbgNumberInterfaces >= kDebugMaxConsoles || dbgSharedLibraryInterface == nullptr ||
        s_platform.loadAndSetupLibrary == nullptr)
        return false;
    const uint32_t index = dbgNumberInterfaces;
    // Entries the library leaves out must read as missing, not as a former console's.
    dbgConsoleInterfaces[index] = dbgConsoleInterface{};
    void* handle = s_platform.loadAndSetupLibrary(dbgSharedLibraryInterface, name, &dbgConsoleInterfaces[index],
                                                  kDebugConsoleLibraryID);
    // The count has not been raised yet, so a failed load leaves the slot free for the next
    // attempt.
    if (handle == nullptr)
        return false;
    dbgConsoleHandles[index] = handle;
    ConnectCallbacks(index);
    if (index == 0 && s_platform.optionExists != nullptr && s_platform.optionExists("debug")) {
        // The writer is registered once: a console added after all others have gone finds it there.
        if (!dbgConsoleActivated) {
            // dbOutputHandlerAdd breaks into the debugger when given a handler it already holds,
            // hence the flag, which shutdown leaves set.
            dbgConsoleActivated = true;
            dbOutputHandlerAdd(consoleWriteArray);
        }
        if (dbgConsoleInterfaces[0].validate != nullptr)
            dbgConsoleInterfaces[0].validate();
    }
    // Counted last: output dispatched during the steps above does not reach this console yet.
    ++dbgNumberInterfaces;
    return true;
}

bool dbgConsoleEnable(const char* name)
{
    // Remembered even when adding the console then fails. A std::string cannot be built from null,
    // so null is kept as empty text.
    s_defaultConsoleName = name != nullptr ? name : "";
    return dbgAddConsole(name);
}

const char* dbgDefaultConsoleName() { return s_defaultConsoleName.c_str(); }

void dbgConsoleInputSet(dbgConsoleInputCallback callback) { dbgConsoleInputCB = callback; }

void dbgKeywordAdd(const char* keyword)
{
    if (dbgNumberInterfaces > 0 && dbgConsoleInterfaces[0].keywordAdd != nullptr)
        dbgConsoleInterfaces[0].keywordAdd(keyword);
}

void dbgKeywordRmv(const char* keyword)
{
    if (dbgNumberInterfaces > 0 && dbgConsoleInterfaces[0].keywordRemove != nullptr)
        dbgConsoleInterfaces[0].keywordRemove(keyword);
}

void dbgInputCallback(uint32_t, char* line)
{
    if (dbgConsoleInputCB != nullptr)
        dbgConsoleInputCB(line);
}

void dbgCharInputCallback(uint32_t, int) {}

// Fills the gap with the last console: with three consoles, closing slot 0 moves slot 2 into 0 and
// leaves a count of 2. Keywords go to slot 0, so the moved console receives them from then on.
void dbgShutdownCallback(uint32_t index)
{
    // A slot that holds no console (a console that was told its old slot): nothing to remove.
    if (index >= dbgNumberInterfaces)
        return;
    const uint32_t last = dbgNumberInterfaces - 1;
    if (index != last) {
        dbgConsoleInterfaces[index] = dbgConsoleInterfaces[last];
        dbgConsoleHandles[index] = dbgConsoleHandles[last];
    }
    dbgConsoleInterfaces[last] = dbgConsoleInterface{};
    dbgConsoleHandles[last] = nullptr;
    --dbgNumberInterfaces;
    // The moved console learns its new slot, so that its own shutdown removes it and no other.
    if (index != last)
        ConnectCallbacks(index);
}

void consoleWriteArray(const char** pieces, uint32_t count, uint32_t)
{
    if (pieces == nullptr || count == 0)
        return;
    const char* first = pieces[0] != nullptr ? pieces[0] : "";
    char copy[1025];
    // strncpy writes no terminator when the text fills the buffer, so the next line sets one.
    std::strncpy(copy, first, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    const char* prefix = "";
    // Splits off a prefix: "net:!up" gives prefix "net" and text "up". Without a mark, first still
    // points at the caller's full text, not at the copy.
    if (char* mark = std::strstr(copy, ":!")) {
        *mark = '\0';
        prefix = copy;
        first = mark + 2;
    }
    const char* last = count == 1 ? first : (pieces[count - 1] != nullptr ? pieces[count - 1] : "");
    const size_t lastLength = std::strlen(last);
    const bool endsInNewline = lastLength > 0 && last[lastLength - 1] == '\n';
    for (uint32_t c = 0; c < dbgNumberInterfaces; ++c) {
        void (*print)(const char*, const char*) = dbgConsoleInterfaces[c].print;
        if (print == nullptr)
            continue;
        for (uint32_t i = 0; i < count; ++i)
            print(prefix, i == 0 ? first : (pieces[i] != nullptr ? pieces[i] : ""));
        // Only the last piece decides this: "net:!up" alone is printed as "up" and then "\n", both
        // with prefix "net".
        if (!endsInNewline)
            print(prefix, "\n");
    }
}
