// The parade slots round one host ship: per slot type in use, a reservation count per slot
// number. A slot is free while its count is below 1. The host's parade script gives each slot its
// body-space position and heading; a slot type the script lacks shares the "MISC" slots.
//
// Owned by the host ship (one for its parade and one for its rally point) and saved with it.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector3.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class Ship;
class ShipStatic;
class StaticParadeData;

// A slot: the index of its type in the host's formation and its number; -1, -1 for none.
class SlotID : public Saveable {
public:
    SlotID() = default;
    SlotID(int32_t type, int32_t slotNr) : m_type(type), m_slotNr(slotNr) {}

    bool isValid() const { return m_type >= 0 && m_slotNr >= 0; }
    bool operator==(const SlotID& other) const { return m_type == other.m_type && m_slotNr == other.m_slotNr; }

    // "SlotID": the type, the number.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "SlotID"; }
    bool isDeterministic() const override { return true; }

    int32_t m_type = -1;
    int32_t m_slotNr = -1;
};

class ParadeType : public Saveable {
public:
    // The first slot whose count is below 1 gets count 1; none free: a new slot with count 1.
    int32_t findAndReserveFreeSpot();

    // "ParadeType": the counts (element count, element size 4, the counts, a line break).
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "ParadeType"; }
    bool isDeterministic() const override { return true; }

    std::vector<int32_t> m_paradeSlotStati;
};

class ParadeFormation : public SaveObject {
public:
    explicit ParadeFormation(Ship* ship);
    explicit ParadeFormation(SaveGameData* data);

    // Reserves a free slot of the type (or of "MISC" when the host's script lacks the type) and
    // gives its body-space position and heading. (-1, -1) and the outputs untouched when the host
    // is gone; (-1, -1), nothing reserved, when the host's script places neither the type nor
    // "MISC" (a fatal report names the type).
    SlotID reserveSlot(const std::string& typeName, vector3& position, vector3& heading);
    // Lower or raise the slot's count; an id outside the arrays does nothing. There is no lower
    // bound: a slot released twice stays free with a negative count.
    void clearReservation(const SlotID& slot);
    void incReservation(const SlotID& slot);
    // The slot's count; 0 for an id outside the arrays.
    int32_t reservationCount(const SlotID& slot) const;

    // "ParadeFormation": the owner, the types, the name-to-index map.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "ParadeFormation"; }
    bool isDeterministic() const override { return true; }

    EntID m_owner;
    std::vector<ParadeType> m_paradeTypes;
    stdext::MSVC2012::hash_map<std::string, uint32_t> m_typeToIndex;

private:
    // The slot layout of the ship type's parade script (ParadeFormation_layout.cpp); null for none.
    static const StaticParadeData* layoutOf(const ShipStatic* type);
    int32_t* count(const SlotID& slot);
    static bool SaveTypes(void* member, SaveGameData* data, SaveType type);
    static bool LoadTypes(void* member, SaveGameData* data);
    static bool SaveIndex(void* member, SaveGameData* data, SaveType type);
    static bool LoadIndex(void* member, SaveGameData* data);

    static const SaveData s_rows[3];
};
