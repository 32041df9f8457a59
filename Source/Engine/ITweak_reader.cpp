/*
 * Stores single tuning values at byte offsets inside a caller's record, and loads the Lua file
 * they come from. OpenTuningFile has to run before ReadKey, and ReadKey looks k.key up in
 * whichever table the caller has made current; its table argument only labels the trace lines.
 * Each kind ends in a write to the record, from the file or from the key's default, so a failed
 * load still fills the keys that are read.
 */
#include "Source/Engine/ITweak_reader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "src/Shared/Cross/Debug/Debug.h"

namespace ITweakReader {

namespace {

void __LCMsgTrace(const char* format, const char* table, const char* key) { dbTracefAux(format, table, key); }

}  // namespace

void ReadKey(LuaConfig& config, const char* table, char* base, const TuningKey& k)
{
    // The offset counts bytes, hence the char base. The casts below are unchecked, so k.kind must
    // match the type of the field at that offset.
    void* at = base + k.offset;
    const bool number = config.GetType(k.key) == LuaConfig::LT_Number;
    double value = 0.0;
    switch (k.kind) {
    case TuningKind::Real:
    case TuningKind::Whole:
    case TuningKind::Flag:
        if (number && config.GetNumber(k.key, value)) {
            // A whole number loses its fraction, so 7.9 is stored as 7. The step through int64_t
            // gives -1 a defined result, 4294967295, where a direct cast to uint32_t would be
            // undefined.
            if (k.kind == TuningKind::Real)
                *static_cast<float*>(at) = static_cast<float>(value);
            else if (k.kind == TuningKind::Whole)
                *static_cast<uint32_t*>(at) = static_cast<uint32_t>(static_cast<int64_t>(value));
            else
                *static_cast<bool*>(at) = value != 0.0;
            return;
        }
        __LCMsgTrace("%s field '%s' is missing, setting to default", table, k.key);
        if (k.kind == TuningKind::Real)
            *static_cast<float*>(at) = k.value;
        else if (k.kind == TuningKind::Whole)
            *static_cast<uint32_t*>(at) = static_cast<uint32_t>(k.value);
        else
            *static_cast<bool*>(at) = k.value != 0.0f;
        return;
    case TuningKind::Clipped: {
        if (!number || !config.GetNumber(k.key, value)) {
            __LCMsgTrace("%s field '%s' is missing, setting to min", table, k.key);
            *static_cast<float*>(at) = k.value;
            return;
        }
        float stored = static_cast<float>(value);
        // With bounds 0 and 1, a value of 1.5 traces and is stored as 1, while 0 and 1 themselves
        // pass without a trace.
        if (stored < k.value || stored > k.maximum) {
            __LCMsgTrace("%s field '%s' is out of bounds, clipping to valid range", table, k.key);
            stored = stored < k.value ? k.value : k.maximum;
        }
        *static_cast<float*>(at) = stored;
        return;
    }
    case TuningKind::Vector: {
        float read[4] = {};
        // Reading into a local first means a table of the wrong length never leaves the field half
        // written. The local holds four floats, so k.count may not exceed 4.
        if (config.GetType(k.key) == LuaConfig::LT_Table && config.GetFloatArray(k.key, read, k.count) == k.count) {
            std::memcpy(at, read, sizeof(float) * k.count);
            return;
        }
        __LCMsgTrace("%s field '%s' is missing, setting to default", table, k.key);
        std::memcpy(at, k.values, sizeof(float) * k.count);
        return;
    }
    case TuningKind::Text: {
        std::string text;
        if (config.GetType(k.key) != LuaConfig::LT_String || !config.GetString(k.key, text)) {
            __LCMsgTrace("%s field '%s' is missing, setting to default", table, k.key);
            text = k.text;
        }
        char* out = static_cast<char*>(at);
        // The size includes the terminator: 255 characters fit whole, and 256 lose the last one,
        // which is why the test below starts at 256.
        std::snprintf(out, 256, "%s", text.c_str());
        if (text.size() >= 256 && k.tooLong != nullptr) {
            if (k.tooLongTraced)
                dbTracefAux("%s", k.tooLong);
            else
                dbFatalfAux("%s", k.tooLong);
        }
        return;
    }
    }
}

bool OpenTuningFile(LuaConfig& config, const char* path)
{
    const bool loaded = config.LoadFile(path);
    if (!loaded)
        dbFatalfAux("MOD -- Failed to load tuning file %s", path);
    return loaded;
}

}  // namespace ITweakReader
