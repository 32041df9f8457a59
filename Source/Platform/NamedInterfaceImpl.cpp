#include <algorithm>

#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"

NamedInterface* NamedInterface::s_instance = nullptr;

namespace {

template <typename Atom>
typename std::vector<Atom>::iterator FindAtom(std::vector<Atom>& atoms, const char* name)
{
    return std::find_if(atoms.begin(), atoms.end(), [name](const Atom& atom) { return atom.name == name; });
}

// What the debug consoles, which stand below the platform, need of it.
SharedLibraryInterface* SharedLibraryOf(NamedInterface* registry)
{
    return static_cast<SharedLibraryInterface*>(registry->interfaceGet("SharedLibrary"));
}

void* LoadAndSetupLibrary(SharedLibraryInterface* libraries, const char* name, void* functionTable, uint32_t libraryId)
{
    return libraries->loadAndSetupSharedLibrary(name, functionTable, libraryId);
}

}  // namespace

bool NamedInterfaceImpl::startup()
{
    if (s_instance == nullptr)
        s_instance = new NamedInterfaceImpl;
    dbgPlatformHooksSet({SharedLibraryOf, LoadAndSetupLibrary, CmdLine::Exist});
    return true;
}

bool NamedInterfaceImpl::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void* NamedInterfaceImpl::interfaceGet(const char* name)
{
    const auto found = FindAtom(m_interfaces, name);
    if (found == m_interfaces.end()) {
        dbFatalfAux("Cannot find interface '%s'", name);
        return nullptr;
    }
    return found->object;
}

NamedFactory* NamedInterfaceImpl::factoryGet(const char* name)
{
    const auto found = FindAtom(m_factories, name);
    if (found == m_factories.end()) {
        dbFatalfAux("Cannot find factory '%s'", name);
        return nullptr;
    }
    return found->factory;
}

bool NamedInterfaceImpl::interfaceRegister(const char* name, void* object)
{
    if (FindAtom(m_interfaces, name) != m_interfaces.end())
        return false;
    m_interfaces.push_back({name, object});
    return true;
}

bool NamedInterfaceImpl::factoryRegister(const char* name, NamedFactory* factory)
{
    if (FindAtom(m_factories, name) != m_factories.end())
        return false;
    m_factories.push_back({name, factory});
    return true;
}

bool NamedInterfaceImpl::interfaceUnregister(const char* name)
{
    const auto found = FindAtom(m_interfaces, name);
    if (found == m_interfaces.end())
        return false;
    m_interfaces.erase(found);
    return true;
}

bool NamedInterfaceImpl::factoryUnregister(const char* name)
{
    const auto found = FindAtom(m_factories, name);
    if (found == m_factories.end())
        return false;
    m_factories.erase(found);
    return true;
}
