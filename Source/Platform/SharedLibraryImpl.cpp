#include <cctype>
#include <cstring>
#include <string>

#include "Source/Debug/DCDefault/DCDefault.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Platform/PlatImpl.h"

SharedLibraryImpl* SharedLibraryImpl::s_instance = nullptr;
std::vector<std::string> SharedLibraryImpl::s_searchPath;

namespace {

// Libraries are built into the program; a handle is the row index (0: none).
struct BuiltinLibrary {
    const char* name;
    void* (*getProcAddress)(const char* name);
    void (*load)();
    void (*free)();
};

const BuiltinLibrary kLibraries[] = {
    {"<null>", nullptr, nullptr, nullptr},
    {"DCDefault", DCDefault_GetProcAddress, DCDefault_LoadLibrary, DCDefault_FreeLibrary},
};

void* const kDCDefaultHandle = reinterpret_cast<void*>(static_cast<uintptr_t>(1));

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

void* SL_LoadLibrary(const char* name)
{
    if (name == nullptr || !ContainsNoCase(name, kLibraries[1].name))
        return nullptr;
    kLibraries[1].load();
    return kDCDefaultHandle;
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
    return ContainsNoCase(path, kLibraries[1].name) || ContainsNoCase(name, kLibraries[1].name);
}

void* SharedLibraryImpl::loadSharedLibrary(const char* name)
{
    void* handle = SL_LoadLibrary(name);
    for (size_t i = 0; handle == nullptr && name != nullptr && i < s_searchPath.size(); ++i)
        handle = SL_LoadLibrary((s_searchPath[i] + name).c_str());
    return handle;
}

bool SharedLibraryImpl::freeSharedLibrary(void* handle)
{
    if (handle == nullptr)
        return false;
    if (handle == kDCDefaultHandle)
        kLibraries[1].free();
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
    if (handle != kDCDefaultHandle || name == nullptr)
        return nullptr;
    return kLibraries[1].getProcAddress(name);
}
