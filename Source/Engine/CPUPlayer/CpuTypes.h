// Look-ups of object types and research items by id that a script may name wrongly: an unknown id
// answers null or "" without a report.
#pragma once

#include <cstdint>

class EntStatic;

namespace CpuTypes {

// The type's static data, null for an unknown id or a type known by name only.
EntStatic* StaticOf(uint32_t id);
// A ship or subsystem record found by its name alone, null when there is none (per edition: the
// records' look-ups differ).
EntStatic* StaticByName(const char* name);
// The same, only for a ship type.
EntStatic* ShipStaticOf(uint32_t id);
// The key the computer player counts a build item under: a subsystem's generic type id, else the
// type id itself.
uint32_t BuildKey(uint32_t id);
// The registered name, "" when unknown.
const char* TypeName(uint32_t id);
const char* ResearchName(uint32_t id);

}  // namespace CpuTypes
