// The member tables of saved classes: a row's kind and flags, its typed access and the row
// itself. Both editions' save containers read the same rows.
#pragma once

#include <cstdint>

#include "Source/Engine/Saveable.h"

// Member kinds of a table row.
enum SaveDataType : uint32_t {
    SDT_Plain = 0,            // count elements of element-size bytes, one entry each
    SDT_BinPtr = 1,           // pointer to a block of element-size bytes
    SDT_CharArray = 2,        // count character arrays of element-size bytes
    SDT_String = 3,           // count std::string
    SDT_WString = 4,          // count std::wstring
    SDT_Saveable = 5,         // count embedded saveables
    SDT_SelectionPtr = 6,     // count pointers to owned objects (selections)
    SDT_VectorPtrs = 7,       // vector of object pointers
    SDT_ListPtrs = 8,         // list of object pointers
    SDT_Unsupported = 9,
    SDT_DequePtrs = 10,       // deque of object pointers
    SDT_ObjPtr = 11,          // count object pointers
    SDT_SaveableLater = 12,   // embedded saveables whose postRestore runs later
    SDT_SelectionList = 13,   // the object list of a selection (row of the selection's table)
    SDT_Nothing = 14,         // key only
    SDT_End = 15,             // ends a table early
    SDT_RandomStream = 16,    // generator parameters, one 20-byte entry each
    SDT_VectorVector3 = 17,
    SDT_VectorFlightPath = 18,
    SDT_VectorMatrix3 = 19,
    SDT_ListStrings = 20,
    SDT_VectorFloat = 21,
    SDT_ListVector3 = 22,
    SDT_EntID = 23,
    SDT_Custom = 24,
};

enum SaveDataFlags : uint32_t {
    SDF_None = 0,
    SDF_Determ = 1,     // the member belongs to deterministic saves
    SDF_Absolute = 2,   // the offset is an absolute address (static members)
};

class SaveGameData;

// Typed access for the kinds that hold objects or pointers, so that every pointer is converted
// with its own class's rules; made by the SaveRow helpers below.
struct SaveRowOps {
    Saveable* (*saveable)(void* element) = nullptr;                   // 5, 12, owned 6
    Saveable* (*createOwned)(void* element) = nullptr;                // 6
    SaveObject* (*getPtr)(const void* element) = nullptr;             // 11
    bool (*setPtr)(void* element, SaveObject* object) = nullptr;      // 11: false for a wrong class
    uint32_t (*size)(const void* container) = nullptr;                // 7, 8, 10, 13, 16, 18
    void (*forEach)(const void* container, void* context, void (*fn)(void*, SaveObject*)) = nullptr;
    void (*clear)(void* container) = nullptr;
    bool (*append)(void* container, SaveObject* object) = nullptr;    // false for a wrong class
    // 16, 18: fixed blocks of 32-bit words per element
    void (*getWords)(const void* container, uint32_t index, uint32_t* words) = nullptr;
    void (*appendWords)(void* container, const uint32_t* words) = nullptr;
    void (*setWords)(void* element, const uint32_t* words) = nullptr;
    uint32_t words = 0;
    // The row's values written in one walk of the container by code that knows its type (without
    // them, the walk goes through forEach): 7, 8, 10 its count and each object's id; 13 as
    // SaveGameData::writeSelectionIds writes them.
    void (*writeIds)(const void* container, SaveGameData* data, const char* rowName) = nullptr;
    void (*writeSelection)(const void* container, SaveGameData* data, const char* rowName) = nullptr;
};

typedef bool (*SaveFunction)(void* member, SaveGameData* data, SaveType type);
typedef bool (*LoadFunction)(void* member, SaveGameData* data);

// One row of a class's member table.
struct SaveData {
    const char* name;
    uint32_t count;
    uint32_t size;
    uintptr_t offset;
    uint32_t type;
    uint32_t flags;
    SaveFunction saveFunc;
    LoadFunction loadFunc;
    const SaveRowOps* ops;
};
