#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#include <cstdio>
#include <cstring>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr size_t kNameSize = 24;

struct Entry {
    char name[kNameSize];
    LuaLibrary* library;
};

// Created on first use (libraries add themselves from static constructors) and never freed, so
// that libraries destroyed at exit still find it.
std::vector<Entry>& Libs()
{
    static std::vector<Entry>* s_Libs = new std::vector<Entry>;
    return *s_Libs;
}

const bool s_LibsReady = (Libs(), true);

// Both sides are cut to the 23 characters a name keeps, so a longer name still finds its entry.
std::vector<Entry>::iterator FindByName(const char* name)
{
    std::vector<Entry>& libs = Libs();
    if (name == nullptr)
        return libs.end();
    for (auto it = libs.begin(); it != libs.end(); ++it) {
        if (_strnicmp(it->name, name, static_cast<int>(kNameSize - 1)) == 0)
            return it;
    }
    return libs.end();
}

const Entry* FindByLibrary(const LuaLibrary* library)
{
    for (const Entry& entry : Libs()) {
        if (entry.library == library)
            return &entry;
    }
    return nullptr;
}

// The name of the library's registration counter in `state`, and whether the state holds one
// (its value in `count`); false for a library that is not in the registry.
bool Counter(const LuaLibrary* library, LuaConfig& state, char (&name)[64], bool& present, int& count)
{
    const Entry* entry = FindByLibrary(library);
    if (entry == nullptr)
        return false;
    std::snprintf(name, sizeof name, "_LIBReg_%s", entry->name);
    present = state.GetInt(name, count);
    return true;
}

}  // namespace

LuaLibrary::~LuaLibrary() = default;

void LuaLibrary::StoreLuaBindingObj(LuaConfig& state, const LuaBinding::Obj& obj)
{
    for (Record& record : m_records) {
        if (record.state == &state) {
            record.bindings.push_back(obj);
            return;
        }
    }
    m_records.push_back(Record{&state, {obj}});
}

void LuaLibrary::ClearLuaBindingObj(LuaConfig& state)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if (it->state == &state) {
            // Out of the list first: releasing the handles runs the state's clear hook.
            std::vector<LuaBinding::Obj> bindings;
            bindings.swap(it->bindings);
            m_records.erase(it);
            return;
        }
    }
}

void LuaLibMan::AddLibrary(const char* name, LuaLibrary* library)
{
    Entry entry{};
    if (name != nullptr)
        std::strncpy(entry.name, name, kNameSize - 1);
    entry.library = library;
    Libs().push_back(entry);
}

void LuaLibMan::RemLibrary(const char* name, LuaLibrary*)
{
    const auto it = FindByName(name);
    if (it != Libs().end())
        Libs().erase(it);
}

LuaLibrary* LuaLibMan::GetLibrary(const char* name)
{
    const auto it = FindByName(name);
    return it != Libs().end() ? it->library : nullptr;
}

bool LuaLibMan::RegisterLib(LuaLibrary* library, LuaConfig& state)
{
    char counter[64];
    bool present = false;
    int count = 0;
    if (!Counter(library, state, counter, present, count))
        return false;
    if (present) {
        state.SetNumber(counter, count + 1);
        return true;
    }
    if (!library->Register(state))
        return false;
    state.SetNumber(counter, 1);
    return true;
}

bool LuaLibMan::DeRegisterLib(LuaLibrary* library, LuaConfig& state)
{
    char counter[64];
    bool present = false;
    int count = 0;
    if (!Counter(library, state, counter, present, count) || !present)
        return false;
    if (count > 1) {
        state.SetNumber(counter, count - 1);
        return true;
    }
    library->DeRegister(state);
    state.ClearVariable(counter);
    return true;
}
