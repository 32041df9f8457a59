/*
 * Writes a config's variables as Lua source and runs such source back in. Saving is a mutual
 * recursion: Save writes one variable and hands a table to SaveTable, which makes that table the
 * current one and calls Save for its keys. Names are therefore looked up in the table being
 * written. The writer keeps the chain of open tables so that it can stop at a cycle, and Save puts
 * the Lua stack back to its height on entry. Loading gathers the stream's content and hands it to
 * the interpreter as a single chunk.
 */
#include "src/Shared/Cross/LuaConfig/LuaConfigSave.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/RamStream.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Keys are walked through a buffer of this size; a longer key ends the table's walk.
constexpr uint32_t kKeyBuffer = 512;
// Sorted keys are cut to this length.
constexpr size_t kSortedKeyMax = 256;
// Strings are read through a buffer of this size; a longer one is written as "".
constexpr uint32_t kStringBuffer = 1024;
// Two spaces a level, so depth 3 gives 6; from depth 127 on the indent stays at 254.
constexpr uint32_t kMaxIndent = 254;
// Chunks up to this size are read into a buffer on the stack.
constexpr uint32_t kLocalChunk = 8192;

// The type has to match as well as the name, so a table called PI is still saved.
struct Skipped {
    const char* name;
    int type;
};
const Skipped kSkipped[] = {
    {"_LuaConfig", LuaConfig::LT_String},    {"_LuaConfigName", LuaConfig::LT_String},
    {"_tagTable", LuaConfig::LT_Table},      {"_VERSION", LuaConfig::LT_String},
    {"PI", LuaConfig::LT_Number},
};

// The _LIBReg_ numbers are LuaLibMan's registration counters. Loaded into another state, they
// would make RegisterLib count up without calling Register, and the library's functions would be
// absent there.
bool IsSkipped(const char* name, int type)
{
    for (const Skipped& skipped : kSkipped) {
        if (type == skipped.type && std::strcmp(name, skipped.name) == 0)
            return true;
    }
    return type == LuaConfig::LT_Number && std::strncmp(name, "_LIBReg_", 8) == 0;
}

bool KeyStartsWithDigit(const char* text) { return text[0] >= '0' && text[0] <= '9'; }

bool IsIdentifier(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        const bool letter = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || *c == '_';
        if (!letter && (c == text || *c < '0' || *c > '9'))
            return false;
    }
    return text[0] != '\0';
}

// The keys of the current table in walk order. A walk by name is bounded by the table's size, so
// keys that do not read back as themselves (a fractional number key) cannot make it go round.
std::vector<std::string> WalkKeys(LuaConfig& config)
{
    std::vector<std::string> keys;
    const int entries = config.CountEntry();
    // The empty key starts the walk, and NextEntry replaces it with the key that follows. The
    // names are copied out before anything is written, because writing a nested table changes the
    // current table that the walk reads.
    char key[kKeyBuffer] = "";
    while (static_cast<int>(keys.size()) < entries && config.NextEntry(key, kKeyBuffer, nullptr))
        keys.emplace_back(key);
    return keys;
}

// A string that a [[ ]] pair cannot hold is written as a quoted string with escapes, so that
// the text always reads back as it was: Lua 4.0 nests the brackets, and a line feed inside them
// would be written as carriage return and line feed and so grow with every save.
std::string StringLiteral(const char* text)
{
    if (std::strpbrk(text, "\\\n\"") == nullptr)
        return std::string("\"") + text + "\"";
    // The search above found a character, so length is at least 1 and text[length - 1] exists.
    const size_t length = std::strlen(text);
    // A final ']' would join the closing pair: a"] would become [[a"]]], which ends one bracket
    // too early. Text such as say "hi" passes and becomes [[say "hi"]].
    const bool bracketsHoldIt = std::strchr(text, '\n') == nullptr && std::strstr(text, "[[") == nullptr &&
                                std::strstr(text, "]]") == nullptr && text[length - 1] != ']';
    if (bracketsHoldIt)
        return std::string("[[") + text + "]]";
    std::string escaped = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
            case '\\': escaped += "\\\\"; break;
            case '"': escaped += "\\\""; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += *p; break;
        }
    }
    return escaped + "\"";
}

class Writer {
public:
    Writer(LuaConfig& config, bool indent, ByteStream& stream) : m_config(config), m_indent(indent), m_stream(stream) {}

    bool Save(const char* name, uint32_t depth, bool sorted, bool indexed);

private:
    void SaveTable(const char* name, uint32_t depth, bool sorted);

    LuaConfig& m_config;
    const bool m_indent;
    ByteStream& m_stream;
    // The tables being written, outermost first.
    std::vector<const void*> m_path;
};

// The empty name stands for the global table, which is written without a name or braces. Both
// refusals come before the first output, so a variable that is left out leaves no trace in the
// text.
bool Writer::Save(const char* name, uint32_t depth, bool sorted, bool indexed)
{
    lua_State* L = m_config.GetState();
    const int top = lua_gettop(L);
    const bool named = name[0] != '\0';
    int type = LuaConfig::LT_Table;
    if (named) {
        type = m_config.GetType(name);
        if ((type != LuaConfig::LT_Number && type != LuaConfig::LT_String && type != LuaConfig::LT_Table) ||
            IsSkipped(name, type)) {
            lua_settop(L, top);
            return false;
        }
    }
    if (type == LuaConfig::LT_Table) {
        if (named)
            m_config.PushTable(name);
        else
            m_config.PushGlobalTable();
        const void* table = lua_topointer(L, -1);
        // Only tables still open count: one held by two siblings is written in full twice, while a
        // reference back to an enclosing table is refused.
        if (std::find(m_path.begin(), m_path.end(), table) != m_path.end()) {
            dbTracefAux("LUA '%s' -- table '%s' contains itself; the inner reference is not saved", m_config.GetName(),
                        name);
            lua_settop(L, top);
            return false;
        }
        lua_pop(L, 1);
    }

    const std::string indentation(m_indent ? std::min(2 * depth, kMaxIndent) : 0, ' ');
    if (named) {
        // Inside a table, the key speed gives "speed = " and Research% gives "["Research%"] = ".
        // The key 3 gives "[3] = " when indexed; otherwise only the value is written, and its
        // place in the constructor supplies the number.
        if (!KeyStartsWithDigit(name) && (depth == 0 || IsIdentifier(name)))
            BSPrintf(m_stream, "%s%s = ", indentation.c_str(), name);
        else if (!KeyStartsWithDigit(name))
            // A key that is no Lua name (such as "Research%") reads back only in brackets.
            BSPrintf(m_stream, "%s[\"%s\"] = ", indentation.c_str(), name);
        else if (indexed)
            BSPrintf(m_stream, "%s[%s] = ", indentation.c_str(), name);
        else
            BSPrintf(m_stream, "%s", indentation.c_str());
    }

    if (type == LuaConfig::LT_Table) {
        if (named)
            BSPrintf(m_stream, "{\n");
        SaveTable(name, depth, sorted);
        if (named)
            BSPrintf(m_stream, "%s}", indentation.c_str());
    } else if (type == LuaConfig::LT_String) {
        char text[kStringBuffer];
        if (!m_config.GetString(name, text, kStringBuffer))
            text[0] = '\0';
        BSWriteText(m_stream, StringLiteral(text).c_str(), false);
    } else {
        double value = 0;
        m_config.GetDouble(name, value);
        // 5 is written as 5 and 0.1234567 as 0.12346, so digits past the fifth decimal are lost.
        if (value == std::floor(value))
            BSPrintf(m_stream, "%0.0f", value);
        else
            BSPrintf(m_stream, "%0.5f", value);
    }
    // Lua accepts a comma after the last field of a constructor, so no entry needs to know whether
    // it is the last.
    BSPrintf(m_stream, "%s\n", depth > 0 ? "," : "");
    lua_settop(L, top);
    return true;
}

void Writer::SaveTable(const char* name, uint32_t depth, bool sorted)
{
    lua_State* L = m_config.GetState();
    const bool named = name[0] != '\0';
    // Save resolves the keys passed to it below in this table, so it has to stay current until
    // PopTable at the end.
    if (named)
        m_config.PushTable(name);
    else
        m_config.PushGlobalTable();
    m_path.push_back(lua_topointer(L, -1));

    const std::vector<std::string> keys = WalkKeys(m_config);
    if (!keys.empty()) {
        if (KeyStartsWithDigit(keys.front().c_str())) {
            std::vector<int> numbers;
            numbers.reserve(keys.size());
            for (const std::string& key : keys)
                numbers.push_back(std::atoi(key.c_str()));
            VRK::StdLib::Sort::sort(numbers.begin(), numbers.end(), std::less<int>());
            // Sorted keys 1, 2, 3 all equal i + 1 and are written as bare values. With 1, 2, 4 the
            // test fails at i = 2, and every entry gets its [k] = form.
            bool positional = true;
            for (size_t i = 0; i < numbers.size() && positional; ++i)
                positional = numbers[i] == static_cast<int>(i + 1);
            for (const int number : numbers)
                Save(std::to_string(number).c_str(), depth + 1, sorted, !positional);
        } else if (sorted) {
            std::vector<std::string> cut;
            cut.reserve(keys.size());
            for (const std::string& key : keys)
                cut.push_back(key.substr(0, kSortedKeyMax));
            // strcmp orders by byte value, so capitals come before small letters whatever the
            // locale.
            VRK::StdLib::Sort::sort(cut.begin(), cut.end(),
                                    [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
            for (const std::string& key : cut)
                Save(key.c_str(), depth + 1, true, true);
        } else {
            // Entries of the global table stay at depth 0 here, which makes each a statement of
            // its own, without indent or comma.
            for (const std::string& key : keys)
                Save(key.c_str(), named ? depth + 1 : 0, false, false);
        }
    }

    // The table is closed again, so a later sibling may refer to it.
    m_path.pop_back();
    m_config.PopTable();
}

}  // namespace

namespace LuaConfigSave {

bool SaveLua(LuaConfig& config, bool indent, bool sorted, ByteStream& stream)
{
    return Writer(config, indent, stream).Save("", 0, sorted, false);
}

// An empty name saves the whole global table, as SaveLua does.
bool SaveLuaVar(LuaConfig& config, const char* name, bool indent, bool sorted, ByteStream& stream)
{
    if (name == nullptr)
        return false;
    return Writer(config, indent, stream).Save(name, 0, sorted, false);
}

bool LoadLua(LuaConfig& config, ByteStream& stream)
{
    const uint32_t length = stream.GetLen();
    // An empty stream counts as loaded, though nothing is run.
    if (length == 0)
        return true;
    const char* chunk = nullptr;
    char local[kLocalChunk];
    // Declared outside the branch because chunk may point into it until lua_dobuffer has run.
    std::vector<char> heap;
    // A RamStream is run from its own memory, without a copy.
    if (RamStream* ram = dynamic_cast<RamStream*>(&stream)) {
        chunk = reinterpret_cast<const char*>(ram->GetBuffer());
    } else {
        char* buffer = local;
        if (length > kLocalChunk) {
            heap.resize(length);
            buffer = heap.data();
        }
        const uint32_t got = stream.Read(buffer, length);
        // After a short read nothing is run, since the front part of a script could still set some
        // of its variables.
        if (got != length) {
            dbTracefAux("LUA '%s' -- could not read '%s' (%u of %u bytes)", config.GetName(), stream.GetStreamName(),
                        got, length);
            return false;
        }
        chunk = buffer;
    }
    if (chunk == nullptr)
        return false;
    // "@name" makes the library's messages say "file `name'" with the line.
    const std::string chunkName = stream.GetStreamName()[0] != '\0' ? std::string("@") + stream.GetStreamName() : "";
    lua_State* L = config.GetState();
    const int top = lua_gettop(L);
    const int status = lua_dobuffer(L, chunk, length, chunkName.c_str());
    // Drops whatever the chunk returned, so the caller finds the stack at its old height.
    lua_settop(L, top);
    return status == 0;
}

}  // namespace LuaConfigSave
