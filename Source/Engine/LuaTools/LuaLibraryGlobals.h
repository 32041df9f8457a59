// The globals a script library's registration adds beside its bound functions (its constants, and
// the names it has other modules set, such as the key names), remembered per state so that its
// de-registration takes away exactly those and leaves the state's globals as they were. A name
// that was there before the registration is left alone. Game thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class LuaConfig;

class LuaLibraryGlobals {
public:
    // Runs `set` with the state's current table and remembers the names it added there.
    void Add(LuaConfig& state, const std::function<void()>& set);
    // Clears every name remembered for the state and forgets them.
    void Clear(LuaConfig& state);
    // The names remembered for the state, in the order they were found.
    std::vector<std::string> Names(LuaConfig& state) const;

    // The string keys of the state's current table, sorted (empty when the current is no table).
    static std::vector<std::string> TableNames(LuaConfig& state);

private:
    std::vector<std::pair<LuaConfig*, std::vector<std::string>>> m_records;
};

// Globals that several libraries set in the same state (the key-binding event numbers and key
// names): the first library to ask sets them, the last to let go clears what the first added.
class SharedLuaGlobals {
public:
    explicit SharedLuaGlobals(std::function<void(LuaConfig&)> set) : m_set(std::move(set)) {}
    void Acquire(LuaConfig& state);
    void Release(LuaConfig& state);
    int Users(LuaConfig& state) const;

private:
    std::function<void(LuaConfig&)> m_set;
    LuaLibraryGlobals m_globals;
    std::vector<std::pair<LuaConfig*, int>> m_users;
};
