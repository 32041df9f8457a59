// The legacy program's libraries are built in: row 1 "GL" (the legacy renderer's, registered by
// it) and row 2 "DCDefault" (the default debug console). A handle is the row number, 0 none; a
// name loads the first row it contains, without regard to case.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "Source/Debug/DCDefault/DCDefault.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/SharedLibraryGL.h"
#include "src/Shared/Cross/Debug/Debug.h"

SharedLibraryImpl* SharedLibraryImpl::s_instance = nullptr;
std::vector<std::string> SharedLibraryImpl::s_searchPath;

namespace {

// Holds whatever was last registered. The wrappers below test these pointers at each call, so the
// table can point at the wrappers from the start and registration may come later or be replaced.
SharedLibraryGLFunctions sGL;

void* GLGetProcAddress(const char* name) { return sGL.getProcAddress != nullptr ? sGL.getProcAddress(name) : nullptr; }
void GLLoad()
{
    if (sGL.load != nullptr)
        sGL.load();
}
void GLFree()
{
    if (sGL.free != nullptr)
        sGL.free();
}

// One row of the table. Load and freeSharedLibrary call load and free without a null test, so a
// row must supply both.
struct BuiltinLibrary {
    const char* name;
    void* (*getProcAddress)(const char* name);
    void (*load)();
    void (*free)();
};

// Row r is handle r + 1.
const BuiltinLibrary kLibraries[] = {
    {"GL", GLGetProcAddress, GLLoad, GLFree},
    {"DCDefault", DCDefault_GetProcAddress, DCDefault_LoadLibrary, DCDefault_FreeLibrary},
};
constexpr uintptr_t kRows = sizeof(kLibraries) / sizeof(kLibraries[0]);

// Compares lowered copies, so the caller's text is unchanged. An empty word would be found in
// every text, so a row's name must not be empty.
bool ContainsNoCase(const std::string& text, const char* word)
{
    std::string lowerText = text;
    std::string lowerWord = word;
    // The cast to unsigned char matters: std::tolower is undefined for a negative value, which a
    // plain char above 127 can be.
    for (char& c : lowerText)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : lowerWord)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowerText.find(lowerWord) != std::string::npos;
}

bool ContainsARow(const std::string& text)
{
    for (const BuiltinLibrary& row : kLibraries)
        if (ContainsNoCase(text, row.name))
            return true;
    return false;
}

uintptr_t Row(void* handle) { return reinterpret_cast<uintptr_t>(handle); }

// The first matching row wins: "opengl32.dll" contains "gl", so row 0 is loaded and handle 1
// returned. The row's load runs on every call, as no count of earlier loads is kept here.
void* Load(const std::string& name)
{
    for (uintptr_t row = 0; row < kRows; ++row) {
        if (ContainsNoCase(name, kLibraries[row].name)) {
            kLibraries[row].load();
            return reinterpret_cast<void*>(row + 1);
        }
    }
    return nullptr;
}

}  // namespace

void SharedLibraryRegisterGL(const SharedLibraryGLFunctions& functions) { sGL = functions; }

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
    // The name is withdrawn before the object is deleted, so it cannot be looked up while it
    // points at freed memory.
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("SharedLibrary");
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// Nothing is looked for on disk: the answer depends only on whether the text contains a row's
// name.
bool SharedLibraryImpl::findSharedLibrary(const char* name)
{
    if (name == nullptr)
        return false;
    char folder[261] = "";
    GetSystemDirectoryA(folder, 260);
    std::string path = folder;
    if (path.empty() || path.back() != '\\')
        path += '\\';
    path += name;
    return ContainsARow(path) || ContainsARow(name);
}

void* SharedLibraryImpl::loadSharedLibrary(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The bare name comes first, then each search path entry in order until one matches. Entry and
    // name are joined as they are, without a separator.
    void* handle = Load(name);
    for (size_t i = 0; handle == nullptr && i < s_searchPath.size(); ++i)
        handle = Load(s_searchPath[i] + name);
    return handle;
}

bool SharedLibraryImpl::freeSharedLibrary(void* handle)
{
    if (handle == nullptr)
        return false;
    // Handle 2 frees index 1. A larger number belongs to no row, so nothing is freed for it.
    if (Row(handle) <= kRows)
        kLibraries[Row(handle) - 1].free();
    return true;
}

void* SharedLibraryImpl::loadAndSetupSharedLibrary(const char* name, void* functionTable, uint32_t libraryId)
{
    void* handle = loadSharedLibrary(name);
    if (handle == nullptr)
        return nullptr;
    // An id of 0 skips the check. Otherwise the library must export getLibraryID and return the
    // same number.
    if (libraryId != 0) {
        typedef uint32_t (*GetLibraryID)();
        GetLibraryID getId = reinterpret_cast<GetLibraryID>(getSharedLibraryFunctionAddress(handle, "getLibraryID", false));
        if (getId == nullptr || getId() != libraryId) {
            freeSharedLibrary(handle);
            return nullptr;
        }
    }
    typedef bool (*SetupFunctionTable)(void* table);
    SetupFunctionTable setup =
        reinterpret_cast<SetupFunctionTable>(getSharedLibraryFunctionAddress(handle, "setupFunctionTable", false));
    // The library fills the caller's table itself. If it refuses, the load is undone, so a
    // non-null result means that setup succeeded.
    if (setup == nullptr || !setup(functionTable)) {
        freeSharedLibrary(handle);
        return nullptr;
    }
    return handle;
}

void* SharedLibraryImpl::getSharedLibraryFunctionAddress(void* handle, const char* name, bool)
{
    // The null test must come before the subtraction below: row 0 minus 1 would wrap to a huge
    // unsigned index.
    if (handle == nullptr || Row(handle) > kRows || name == nullptr)
        return nullptr;
    return kLibraries[Row(handle) - 1].getProcAddress(name);
}
