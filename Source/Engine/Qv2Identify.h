// Name-hash identifiers of ship types, subsystem types and research items.
//
// An identifier is a hash of the upper-cased name, so the same name gives the same identifier on
// every machine and in every run and identifiers can travel in orders and saved games. The
// registry remembers the name (and, for types, the loaded static data) behind each identifier and
// refuses a second type name that hashes to the value of another. Identifier 0 names nothing.
//
// Created by the application start-up entry "Qv2Identify", emptied at every game start and load
// (the new game's static data registers its types again while it loads). Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntStatic;

class Qv2Identify {
public:
    static bool Initialize();
    static bool Shutdown();
    // Whether the registry exists (between Initialize and Shutdown).
    static bool Started() { return s_registry != nullptr; }
    static void Clear();

    // h = h * 31 + c over the upper-cased bytes taken as signed 8-bit values, wrapping at 32
    // bits; a hash of 0 becomes 1, so no name (the empty one included) gives 0.
    static uint32_t GetHash(const char* name);

    // Registers a type with its static data, replacing static data registered earlier under the
    // same name; a different name with the same hash is reported and keeps the first.
    static uint32_t CreateEntEntry(const char* name, EntStatic* data);
    // The identifier of a type or research name, registering the name on first use; 0 for "".
    static uint32_t GetEntStaticId(const std::string& name);
    static uint32_t GetResearchId(const std::string& name);

    // The registered upper-case name; "" (after a fatal report) for an unknown identifier.
    static const char* GetEntStaticName(uint32_t id);
    static const char* GetResearchName(uint32_t id);
    // Null when the type is known by name only, or unknown (reported).
    static EntStatic* GetStatic(uint32_t id);

    // Appends every identifier in ascending order.
    static void GetEntStaticIds(std::vector<uint32_t>& out);
    static void GetResearchIds(std::vector<uint32_t>& out);

private:
    struct Registry;
    static Registry* s_registry;
};
