// COM start-up and CoCreateInstance: a short list of known classes, none of which can be made.
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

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

}  // namespace

HRESULT CoInitialize(LPVOID) { return S_OK; }

void CoUninitialize() {}

HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD, REFIID interfaceId, LPVOID* out)
{
    for (const ClassEntry& entry : kClasses) {
        if (IsEqualGUID(classId, *entry.classId))
            return entry.create(classId, outer, interfaceId, out);
    }
    return REGDB_E_CLASSNOTREG;
}
