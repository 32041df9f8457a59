// The catalogue of playable levels: the multiplayer and custom maps of the level lists on disk
// (DATA:\LevelData\Multiplayer\, BIN:\LevelData\, PROFILES:\LevelData\), the missions of the current
// campaign and the levels received from other players. A level is identified by the MD5 of its
// upper-cased path; its description (players, races, text) is parsed lazily, again whenever the
// filter stamp changed. LoadLevel runs a level script's chunks: NonDetermChunk always,
// DetermChunk for a new game only.
//
// Received levels are a peer's code: they are parsed and run without the I/O library and with
// dofilepath off. Over-long names (63) and paths (349) and more than 8 players are traced and cut.
// Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"

class LuaConfig;
class TagSet;

// A playable level.
struct LevelDesc {
    enum Source : int32_t { Received = 0, Campaign = 1, Multiplayer = 2, Custom = 3 };
    static constexpr uint32_t kNameMax = 63;
    static constexpr uint32_t kPathMax = 349;
    static constexpr uint32_t kMaxPlayers = 8;
    static constexpr uint32_t kTextMax = 63;

    struct Player {
        std::wstring name;  // at most 63 characters
        uint32_t raceId = 0;
        int32_t id = 0;
        float resources = 0.0f;
    };

    LevelDesc() = default;
    LevelDesc(const LevelDesc& other);
    LevelDesc& operator=(const LevelDesc& other);
    ~LevelDesc();

    Source source = Received;
    uint32_t nameId = 0;
    std::string name;
    // The level file (also the loading screen's picture).
    std::string path;
    std::string thumbnail;
    // Owned; null for none.
    TagSet* tags = nullptr;
    MD5Hash hash;
    int32_t maxPlayers = 2;
    Player players[kMaxPlayers];
    std::wstring description;
    std::string descriptionText;
    // The received file's bytes (not owned: the catalogue's record holds them), null otherwise.
    const std::vector<char>* cachedBytes = nullptr;
    // The filter stamp of the last parse; none yet.
    uint32_t parseStamp = 0xFFFFFFFFu;
};

class LevelManager {
public:
    // The catalogue, made (and scanned) on first use.
    static LevelManager* instance();
    // The "LevelManager" shut-down entry. 1.
    static int Shutdown();

    void ScanForLevels(const char* folder, LevelDesc::Source source);
    LevelDesc::Source SetMode(LevelDesc::Source mode);
    uint32_t GetLevelCount() const;
    // Null past the end; with `parse` the description is parsed first.
    LevelDesc* GetLevel(uint32_t index, bool parse);
    LevelDesc* GetLevel(const MD5Hash& hash, bool parse);
    // The index in the selected list, or the count when no level has the name.
    uint32_t FindLevel(const char* name) const;
    int ReFilter(const char* name, TagSet* pass, TagSet* fail);
    void PrepCampaignLevels(const char* campaignFolder, LuaConfig& config);
    // False when a received level with the hash is already cached.
    bool CacheLevelFile(const MD5Hash& hash, const char* name, const std::vector<char>& bytes);

    // Runs a level's script: NonDetermChunk, then DetermChunk when `deterministic`. False when the
    // level file does not load.
    static bool LoadLevel(LevelDesc* level, bool deterministic);

    // Parses the level's description unless it was parsed for this stamp.
    static void HELP_ParseLevel(LevelDesc* level, uint32_t stamp);

    // The MD5 of the upper-cased path text.
    static MD5Hash HashOfPath(const std::string& path);

private:
    struct ReceivedLevel {
        std::vector<char> bytes;
        LevelDesc level;
    };

    LevelManager();
    std::vector<LevelDesc*>& selected();
    const std::vector<LevelDesc*>& selected() const;

    LevelDesc::Source m_mode = LevelDesc::Multiplayer;
    uint32_t m_stamp = 0;
    std::vector<std::unique_ptr<LevelDesc>> m_scanned;
    std::vector<std::unique_ptr<ReceivedLevel>> m_received;
    std::vector<std::unique_ptr<LevelDesc>> m_campaign;
    std::vector<LevelDesc*> m_campaignView;
    std::string m_campaignName;
    std::vector<LevelDesc*> m_filtered;

    static LevelManager* s_instance;
};
