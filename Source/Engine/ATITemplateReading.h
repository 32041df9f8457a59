// How the overlay templates read their tables: the template and item being read, named in every
// report together with the file, and the readers that keep a default on a missing or mistyped key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class LuaConfig;

namespace ATIReading {

// "friendly.healthBar" while those tables are read.
std::string& ReadingContext();

// Adds one name to the context for its lifetime.
class ContextScope {
public:
    explicit ContextScope(const char* part);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    size_t m_length;
};

// A warning naming the file, the context and the key.
void Report(LuaConfig& config, const char* key, const char* problem);
bool Present(LuaConfig& config, const char* key);
void ReadFloat(LuaConfig& config, const char* key, float& out);
// A list of at most `count` numbers into the first components of `out`.
void ReadFloats(LuaConfig& config, const char* key, float* out, uint32_t count);
void ReadVector3(LuaConfig& config, const char* key, vector3& out);
void ReadColour(LuaConfig& config, const char* key, vector4& out);

}  // namespace ATIReading
