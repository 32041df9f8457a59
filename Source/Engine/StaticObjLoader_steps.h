// The steps both editions' definition loaders share: publishing the record under construction for
// the length of one load, the path of a type's file, the start functions that hand a definition
// its record and the model functions.
#pragma once

#include <cstdint>
#include <cstdint>
#include <string>

#include "Source/Engine/EntType.h"
#include "Source/Engine/ScriptCore.h"
#include "src/Foreign/Lua/lua.h"

class EntStatic;

// Keeps a record-under-construction pointer for one load and gives the previous one back: a nested
// load of the same kind must not leave the outer file writing into its record.
template <typename T>
class SolPublish {
public:
    SolPublish(T*& slot, T* record) : m_slot(slot), m_saved(slot) { slot = record; }
    ~SolPublish() { m_slot = m_saved; }
    SolPublish(const SolPublish&) = delete;
    SolPublish& operator=(const SolPublish&) = delete;

private:
    T*& m_slot;
    T* m_saved;
};

// "data:<type path>\<name>\<name>.<extension>".
std::string solFormPath(EntType kind, const std::string& name, const char* extension);
// Each edition's own: the extension of a kind's definition file, and the time stamp of the file at
// an aliased path (0 when it cannot be told).
const char* solDefinitionExtension(EntType kind);
uint32_t solPathTimeStamp(const std::string& path);

// StartShipConfig and its siblings: the record of the kind being defined as a script object of its
// class, or nil outside a load of that kind.
template <typename T, T*& Slot, int TypeId>
int solStartConfig(lua_State* L)
{
    if (Slot == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    sctPutClass(static_cast<EntStatic*>(Slot), sctGetTypeTag(TypeId));
    return 1;
}

// LoadModel(record), LoadPMXFile(record): the record's own model; LoadSharedModel(record, name):
// the model of the named type, unless the record has one.
int solLoadModel(lua_State* L);
// addShield(record, shieldType, maximum, rechargeTime): the maximum and recharge time of one of a
// ship type's two shield types; another type name ends the run.
int solAddShield(lua_State* L);
int solLoadPMXFile(lua_State* L);
int solLoadSharedModel(lua_State* L);
