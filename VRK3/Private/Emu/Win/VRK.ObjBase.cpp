// COM start-up and CoCreateInstance: a short list of known classes, none of which can be made,
// and the classes callers register with their factories.
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

#include <mutex>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.Unknown.h"

namespace {

typedef HRESULT (*CreateFunction)(REFCLSID classId, LPUNKNOWN outer, REFIID interfaceId, LPVOID* out);

HRESULT CoCreate_FilterGraph(REFCLSID, LPUNKNOWN, REFIID, LPVOID*) { return REGDB_E_CLASSNOTREG; }
HRESULT CoCreate_DOMDocument(REFCLSID, LPUNKNOWN, REFIID, LPVOID*) { return REGDB_E_CLASSNOTREG; }
HRESULT CoCreate_XMLSchemaCache(REFCLSID, LPUNKNOWN, REFIID, LPVOID*) { return REGDB_E_CLASSNOTREG; }
HRESULT CoCreate_ShellLink(REFCLSID, LPUNKNOWN, REFIID, LPVOID*) { return REGDB_E_CLASSNOTREG; }
HRESULT CoCreate_GameExplorer(REFCLSID, LPUNKNOWN, REFIID, LPVOID*) { return REGDB_E_CLASSNOTREG; }

struct ClassEntry {
    const CLSID* classId;
    CreateFunction create;
};

const ClassEntry kClasses[] = {
    {&CLSID_FilterGraph, CoCreate_FilterGraph},
    {&CLSID_DOMDocument2, CoCreate_DOMDocument},
    {&CLSID_DOMDocument2, CoCreate_DOMDocument},
    {&CLSID_XMLSchemaCache, CoCreate_XMLSchemaCache},
    {&CLSID_ShellLink, CoCreate_ShellLink},
    {&VRK::VRK_uuidof<GameExplorer>::uuid, CoCreate_GameExplorer},
};

struct Registration {
    CLSID classId;
    IClassFactory* factory;
    DWORD cookie;
};

// Registrations come and go on any thread.
std::mutex s_registrationsLock;
std::vector<Registration> s_registrations;
DWORD s_nextCookie = 1;

bool IsKnownClass(REFCLSID classId)
{
    for (const ClassEntry& entry : kClasses) {
        if (IsEqualGUID(classId, *entry.classId))
            return true;
    }
    return false;
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID classId, LPUNKNOWN factory, DWORD, DWORD, LPDWORD cookie)
{
    if (factory == nullptr || cookie == nullptr)
        return E_POINTER;
    *cookie = 0;
    if (IsKnownClass(classId))
        return E_INVALIDARG;
    IClassFactory* classFactory = nullptr;
    if (FAILED(factory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&classFactory))) || classFactory == nullptr)
        return E_NOINTERFACE;
    std::lock_guard<std::mutex> lock(s_registrationsLock);
    for (const Registration& registration : s_registrations) {
        if (IsEqualGUID(registration.classId, classId)) {
            classFactory->Release();
            return E_INVALIDARG;
        }
    }
    s_registrations.push_back({classId, classFactory, s_nextCookie});
    *cookie = s_nextCookie++;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    IClassFactory* factory = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_registrationsLock);
        for (auto it = s_registrations.begin(); it != s_registrations.end(); ++it) {
            if (it->cookie == cookie) {
                factory = it->factory;
                s_registrations.erase(it);
                break;
            }
        }
    }
    if (factory == nullptr)
        return CO_E_OBJNOTREG;
    factory->Release();
    return S_OK;
}

HRESULT CoInitialize(LPVOID) { return S_OK; }

void CoUninitialize() {}

HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD, REFIID interfaceId, LPVOID* out)
{
    for (const ClassEntry& entry : kClasses) {
        if (IsEqualGUID(classId, *entry.classId))
            return entry.create(classId, outer, interfaceId, out);
    }
    IClassFactory* factory = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_registrationsLock);
        for (const Registration& registration : s_registrations) {
            if (IsEqualGUID(registration.classId, classId)) {
                factory = registration.factory;
                factory->AddRef();
                break;
            }
        }
    }
    if (factory == nullptr)
        return REGDB_E_CLASSNOTREG;
    const HRESULT result = factory->CreateInstance(outer, interfaceId, out);
    factory->Release();
    return result;
}
