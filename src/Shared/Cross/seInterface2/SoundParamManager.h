// The sound parameter scripts along the sound folder tree: the root folder's root.lua gives the
// defaults, each folder's "<folder>/<last component>.lua" overrides keys for everything below it,
// and each sound's "<file without extension>.lua" overrides keys for that sound alone. The result
// for one path is computed once and cached.
//
// One instance between Initialize and Shutdown; game thread only, no locks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "src/Shared/Cross/seInterface2/SoundParams.h"

class LuaConfig;

class SoundParamManager {
public:
    static constexpr int kParamCount = 30;

    struct SoundInfo {
        SoundParams params;
        // Bit i: key i of the key table was given by the sound's own level of script.
        uint32_t givenKeys = 0;
        bool randSampContainer = false;
        bool hasOwnScript = true;
        // An entry carrying it is read again at every request.
        uint8_t noCache = 0;

        bool Given(int key) const { return (givenKeys >> key) & 1u; }
    };

    struct Data {
        // Letter by letter without regard to case, "\" equal to "/"; a prefix sorts first.
        static int pathCmp(const char* a, const char* b);
        struct PathLess {
            bool operator()(const std::string& a, const std::string& b) const
            {
                return pathCmp(a.c_str(), b.c_str()) < 0;
            }
        };
    };

    static void Initialize();
    static void Shutdown();
    static SoundParamManager* Instance();

    // True when the folder exists and its root.lua was read; the cache then holds only the root.
    bool SetRootPath(const char* folder);
    const std::string& RootPath() const { return m_root; }
    // The parameters of a sound file (folder false) or of a folder; `info` holds the defaults.
    // False for a path that is not under the root.
    bool GetInfo(const char* path, bool folder, SoundInfo& info);
    bool GetParams(const char* path, bool folder, SoundParams& params);
    // Forgets every cached entry except the root's.
    void Refresh();

    // Reads one script over `info`; false when it is missing or does not run.
    bool loadParams(const char* script, SoundInfo& info, bool* converted) const;
    std::string getParamsFilename(const char* path, bool folder) const;
    void luaSetup(LuaConfig& config) const;

    size_t CacheSize() const { return m_cache.size(); }

private:
    SoundParamManager() = default;

    std::string m_root;
    std::map<std::string, SoundInfo, Data::PathLess> m_cache;
};
