// The catalogue of the game-rules sets: the single-player options, the multiplayer rules files of
// the game data and those inside the rule archives players put into their documents' GameRules
// folder. Every set is keyed by the MD5 digest of its file's contents, its identity between
// players, in profiles and in saved settings. Game thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/MD5Order.h"

class LuaConfig;

class GameRulesLibrary {
public:
    struct GameRulesDescription {
        std::string name;  // the file's name without folder and extension; "SinglePlayer" for the options
        std::string path;  // the data path the set is loaded from later
        std::wstring displayName;
        std::string archive;  // the rule archive that holds the file; empty for the game data's
        std::wstring description;
    };
    // In the digests' unsigned-byte order.
    typedef std::map<MD5Hash, GameRulesDescription, MD5Less> Map;

    static int Startup();
    static int Shutdown();
    static GameRulesLibrary* Instance();

    // Empties the catalogue and reads every set; 1.
    int ReadAllGameRules();
    // Adds the multiplayer rules files of every rule archive with this extension.
    void ReadGameRulesFromArchives(const char* extension);
    static int ParseGameRulesInfo(GameRulesDescription& description, LuaConfig& config);

    // The set of a digest, a digest of an earlier release of the stock rules files standing for
    // the current one; null when none.
    const GameRulesDescription* GetDescription(const MD5Hash& hash) const;
    // The first set in digest order whose name (display name) equals the argument without regard
    // to case; null when none.
    const MD5Hash* GetGuid(const char* name) const;
    const MD5Hash* GetGuid(const wchar_t* displayName) const;
    // Appends the multiplayer sets in digest order, the default one swapped to the front; returns
    // their number.
    int GetAllGameRuleSets(std::vector<const MD5Hash*>& list) const;
    // The command line's "GameRules" set, else the current profile's last multiplayer set (as
    // stored), else "Deathmatch", else the first set. Nothing is written while the catalogue is
    // empty.
    void GetDefaultRules(MD5Hash& hash) const;

    const Map& rules() const { return m_rules; }

    // The digests of the stock multiplayer and single-player rules files as an earlier data
    // release shipped them; until a release changes those files they are the current ones. A
    // test sets them to see them mapped.
    static void SetRetiredStockDigests(const unsigned char multiplayer[16], const unsigned char singlePlayer[16]);

    static GameRulesLibrary* s_instance;

private:
    void Store(const MD5Hash& hash, const GameRulesDescription& description);

    Map m_rules;
};
