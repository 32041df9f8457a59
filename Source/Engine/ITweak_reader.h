// The table-driven reader of the tuning file that both editions' tuning records are filled with.
// An edition lists its tables (name, keys in reading order, where each key is stored and its
// default, what is made of the values once read); the reader walks them in that order. What a
// record holds and how it is laid out is the edition's own (ITweak.h, ITweak.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace ITweakReader {

// How a key of the tuning file is read and stored.
enum class TuningKind : uint8_t {
    Real,     // a float; missing: `value`
    Clipped,  // a float clipped into [value, maximum]; missing: `value`, the minimum
    Whole,    // a uint32_t; missing: `value`
    Flag,     // a bool, any number but 0; missing: `value` other than 0
    Vector,   // `count` floats from a table; missing: `values`
    Text,     // a char[256], cut to 255 characters; missing: `text`; cut: `tooLong` reported
};

// One key of a table of the tuning file: its name, how it is read, where its table's values hold it
// (offsetof) and its default.
struct TuningKey {
    const char* key;
    TuningKind kind;
    size_t offset;
    float value = 0.0f;
    float maximum = 0.0f;
    const float* values = nullptr;
    uint32_t count = 0;
    const char* text = nullptr;
    // What a text of more than 255 characters reports (null: nothing); a fatal report unless
    // `tooLongTraced`, then a trace line.
    const char* tooLong = nullptr;
    bool tooLongTraced = false;
};

constexpr TuningKey Real(const char* key, size_t offset, float def) { return {key, TuningKind::Real, offset, def}; }
constexpr TuningKey Clipped(const char* key, size_t offset, float minimum, float maximum)
{
    return {key, TuningKind::Clipped, offset, minimum, maximum};
}
constexpr TuningKey Whole(const char* key, size_t offset, uint32_t def)
{
    return {key, TuningKind::Whole, offset, static_cast<float>(def)};
}
constexpr TuningKey Flag(const char* key, size_t offset, bool def)
{
    return {key, TuningKind::Flag, offset, def ? 1.0f : 0.0f};
}
constexpr TuningKey Vector(const char* key, size_t offset, uint32_t count, const float* def)
{
    return {key, TuningKind::Vector, offset, 0.0f, 0.0f, def, count};
}
constexpr TuningKey Text(const char* key, size_t offset, const char* def, const char* tooLong = nullptr)
{
    return {key, TuningKind::Text, offset, 0.0f, 0.0f, nullptr, 0, def, tooLong};
}
// A text whose cut is only traced (the loading goes on as if nothing were wrong).
constexpr TuningKey TracedText(const char* key, size_t offset, const char* def, const char* tooLong)
{
    return {key, TuningKind::Text, offset, 0.0f, 0.0f, nullptr, 0, def, tooLong, true};
}

// Reads one key of the current table into the values at `base`: a present key of the right type is
// stored, a missing one traces and takes its default.
void ReadKey(LuaConfig& config, const char* table, char* base, const TuningKey& k);

// Runs the tuning file in `config`; false, with the fatal report naming the file, when it does not
// load (every table then reads as empty).
bool OpenTuningFile(LuaConfig& config, const char* path);

// One table of the tuning file: its name and the name its traces give (null: the same), its values
// put back to their first state (returning the address the keys' offsets count from), its keys in
// reading order, and what is made of them once read (the stored forms: squares, reciprocals,
// cosines, unit vectors; the lists read entry by entry), with the table still the current one.
// `Record` is what the edition's tables write into.
template <class Record>
struct TuningTable {
    const char* name;
    const char* reported;
    void* (*reset)(Record& record);
    std::span<const TuningKey> keys;
    void (*finish)(Record& record, LuaConfig& config);
};

// Reads each table in turn: its values put back to their first state, its keys, then what is made of
// them, with the table current. False when the file does not load (the defaults are stored).
template <class Record>
bool LoadTables(Record& record, const char* path, std::type_identity_t<std::span<const TuningTable<Record>>> tables)
{
    LuaConfig config("tuning");
    const bool loaded = OpenTuningFile(config, path);
    for (const TuningTable<Record>& table : tables) {
        char* base = static_cast<char*>(table.reset(record));
        config.PushTableEx(table.name);
        const char* name = table.reported != nullptr ? table.reported : table.name;
        for (const TuningKey& key : table.keys)
            ReadKey(config, name, base, key);
        if (table.finish != nullptr)
            table.finish(record, config);
        config.PopTable();
    }
    return loaded;
}

}  // namespace ITweakReader
