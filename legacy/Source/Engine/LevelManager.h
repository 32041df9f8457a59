// The legacy level catalogue: the `.level` files of the game data's multiplayer folder and of the
// profile's level folder, the running campaign's levels and the levels received from other
// players, each identified by the MD5 digest of its file's contents. A received level lies alone in
// a folder of the profile named after its digest. LoadLevel runs a level file's two chunks when a
// game starts or a saved one is restored. Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/MD5Hash.h"

class LuaConfig;

// One level, a plain record copied by value.
struct LevelDesc {
    enum Source : int32_t { None = 0, Campaign = 1, GameData = 2, Profile = 3 };
    static constexpr int kNameSize = 64;
    static constexpr int kPathSize = 350;
    static constexpr int kPlayers = 6;
    static constexpr int kTextSize = 64;

    struct PlayerEntry {
        wchar_t name[kTextSize];
        int32_t raceID;
        int32_t id;
        float resources;
    };

    LevelDesc();

    Source source;
    // The file name up to its first dot, lower-cased.
    char name[kNameSize];
    // Directory and file name, cut to 349 characters.
    char path[kPathSize];
    MD5Hash hash;
    int32_t maxPlayers;
    PlayerEntry players[kPlayers];
    wchar_t description[kTextSize];
};

class LevelManager {
public:
    typedef std::map<int32_t, LevelDesc> Catalogue;
    typedef std::vector<std::pair<std::string, int32_t>> NameList;

    // [source of the entry][source asked for]: whether a lookup by name may return the entry.
    static const bool s_compatibleSources[4][4];

    // Null before the first Restart.
    static LevelManager* instance();
    // A new catalogue of the two folders in place of the old one. 1.
    static int Restart(const char* levelsDir, const char* profileLevelsDir);
    // The start-up list's shut-down of "LevelManager": frees the catalogue. True.
    static bool Shutdown();

    // Adds every level file of `dir` in the order the listing gives them.
    void FindMultiplayerLevels(const char* dir, LevelDesc::Source source);
    // Adds the running campaign's levels (source 1) to the catalogue; false without one.
    static bool FindCampaignlevels();
    // The folder of a source (the campaign's from the session's hook, followed by "\\"); for
    // source 0 `out` is left as it was.
    void GetDirectory(LevelDesc::Source source, std::string& out) const;
    bool LoadDescription(LevelDesc::Source source, const char* fileName, LevelDesc& desc) const;
    static bool LoadDescriptionExact(const std::string& directory, LevelDesc::Source source, const char* fileName,
                                     LevelDesc& desc);

    LevelDesc* GetLevel(int32_t id);
    // The first compatible entry of that name (any case); else the file of that name in the
    // source's folder, added on success.
    LevelDesc* GetLevel(LevelDesc::Source source, const char* name);
    // The first entry with that digest; else the level of its digest folder.
    LevelDesc* GetLevel(const MD5Hash& hash);
    // The same for the callers both editions share; every level here is read whole.
    LevelDesc* GetLevel(const MD5Hash& hash, bool /*parse*/) { return GetLevel(hash); }
    // The one level file of the digest folder, added on success; null for none or several.
    LevelDesc* LoadProfileLevel(const MD5Hash& hash);
    // (name, id) of every entry, by name bytewise and then id. True when not empty.
    bool GetMultiplayerLevels(NameList& list) const;
    // Stores a level file a peer sent as <digest folder><name>.level. The name comes from the peer:
    // anything but a plain file name is refused with a report naming `peer`. Leaves no partial
    // file. The folder is not created here.
    bool SaveLevelFile(const MD5Hash& hash, const char* name, const char* begin, const char* end,
                       const char* peer = "") const;

    // Runs a level file: NonDetermChunk, then DetermChunk when `deterministic` (a new game; a
    // restored one has its saved objects). False when the file does not load. With `beforeChunks`,
    // the level's player count and player tables, as the file's own state gives them, go to it
    // before either chunk runs (a new game makes its players from them); a level without a count,
    // or the callback's false, ends the load there.
    static bool LoadLevel(const char* path, bool deterministic,
                          const std::function<bool(const LevelDesc&)>& beforeChunks = nullptr);
    // The libraries a level's state gets, in order.
    static const char* const kLevelLibraries[5];

    // "profiles:levels\<32 lower-case hex digits>\".
    static std::string DigestFolder(const MD5Hash& hash);
    // Whether a peer's level name may become a file name of the digest folder.
    static bool IsPlainFileName(const char* name);

    const Catalogue& catalogue() const { return m_levels; }
    int32_t count() const { return m_count; }

private:
    LevelManager() = default;
    LevelDesc* Add(const LevelDesc& desc);

    Catalogue m_levels;
    int32_t m_count = 0;
    std::string m_multiplayerDir;
    std::string m_profileDir;

    static LevelManager* s_instance;
};
