// The shared-library interface over the libraries built into the program (SharedLibraryTable.h).
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/SharedLibraryTable.h"
#include "src/Shared/Cross/Debug/Debug.h"

SharedLibraryImpl* SharedLibraryImpl::s_instance = nullptr;
std::vector<std::string> SharedLibraryImpl::s_searchPath;

namespace {

bool ContainsNoCase(const std::string& text, const char* word)
{
    std::string lowerText = text;
    std::string lowerWord = word;
    for (char& c : lowerText)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : lowerWord)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowerText.find(lowerWord) != std::string::npos;
}

bool ContainsARow(const std::string& text)
{
    size_t count = 0;
    const BuiltinLibrary* rows = BuiltinLibraries(count);
    for (size_t row = 0; row < count; ++row)
        if (ContainsNoCase(text, rows[row].name))
            return true;
    return false;
}

// The row of a handle, null for none or one that no row gave.
const BuiltinLibrary* RowOf(void* handle)
{
    size_t count = 0;
    const BuiltinLibrary* rows = BuiltinLibraries(count);
    const uintptr_t number = reinterpret_cast<uintptr_t>(handle);
    return number >= 1 && number <= count ? &rows[number - 1] : nullptr;
}

void* SL_LoadLibrary(const std::string& name)
{
    size_t count = 0;
    const BuiltinLibrary* rows = BuiltinLibraries(count);
    for (size_t row = 0; row < count; ++row) {
        if (ContainsNoCase(name, rows[row].name)) {
            rows[row].load();
            return reinterpret_cast<void*>(static_cast<uintptr_t>(row + 1));
        }
    }
    return nullptr;
}

}  // namespace

SharedLibraryInterface* SharedLibraryInterface::i() { return SharedLibraryImpl::i(); }

bool SharedLibraryImpl::startup()
{
    if (s_instance == nullptr) {
        s_instance = new SharedLibraryImpl;
        if (NamedInterface::i() != nullptr)
            NamedInterface::i()->interfaceRegister("SharedLibrary", static_cast<SharedLibraryInterface*>(s_instance));
    }
    return true;
}

bool SharedLibraryImpl::shutdown()
{
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("SharedLibrary");
    delete s_instance;
    s_instance = nullptr;
    return true;
}

bool SharedLibraryImpl::findSharedLibrary(const char* name)
{
    if (name == nullptr)
        return false;
    char folder[261] = "";
    GetSystemDirectoryA(folder, sizeof(folder));
    std::string path = folder;
    if (path.empty() || path.back() != '\\')
        path += '\\';
    path += name;
    if (path.size() > 260)
        path.resize(260);
    return ContainsARow(path) || ContainsARow(name);
}

void* SharedLibraryImpl::loadSharedLibrary(const char* name)
{
    if (name == nullptr)
        return nullptr;
    void* handle = SL_LoadLibrary(name);
    for (size_t i = 0; handle == nullptr && i < s_searchPath.size(); ++i)
        handle = SL_LoadLibrary(s_searchPath[i] + name);
    return handle;
}

bool SharedLibraryImpl::freeSharedLibrary(void* handle)
{
    if (handle == nullptr)
        return false;
    if (const BuiltinLibrary* row = RowOf(handle))
        row->free();
    return true;
}

void* SharedLibraryImpl::loadAndSetupSharedLibrary(const char* name, void* functionTable, uint32_t libraryId)
{
    void* handle = loadSharedLibrary(name);
    if (handle == nullptr)
        return nullptr;
    if (libraryId != 0) {
        typedef uint32_t (*GetLibraryID)();
        GetLibraryID getId = reinterpret_cast<GetLibraryID>(getSharedLibraryFunctionAddress(handle, "getLibraryID", false));
        const uint32_t id = getId != nullptr ? getId() : 0;
        if (id != libraryId) {
            freeSharedLibrary(handle);
            return nullptr;
        }
    }
    typedef bool (*SetupFunctionTable)(void* table);
    SetupFunctionTable setup =
        reinterpret_cast<SetupFunctionTable>(getSharedLibraryFunctionAddress(handle, "setupFunctionTable", false));
    if (setup == nullptr || !setup(functionTable)) {
        freeSharedLibrary(handle);
        return nullptr;
    }
    return handle;
}

void* SharedLibraryImpl::getSharedLibraryFunctionAddress(void* handle, const char* name, bool)
{
    const BuiltinLibrary* row = RowOf(handle);
    if (row == nullptr || name == nullptr)
        return nullptr;
    return row->getProcAddress(name);
}
