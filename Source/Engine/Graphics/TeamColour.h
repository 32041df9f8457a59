// Team colours: the livery of a player or of a group of ships (base colour, stripe colour, badge
// texture) and the registry that holds every colour in use by index. Players and objects store
// only the index and fetch the colour when they draw.
//
// The registry owns its colours; an entry lives until the registry is cleared or shut down, so
// the reference GetTeamColour returns must not be kept past that. Presentation only: nothing here
// feeds the simulation. Game thread only.
//
// Built so far: colours, badge names, the checksum that tells a changed colour and the trail
// colour's lightness adjustment; the trail colour texture, the defaults file, saving and the
// persistent fleet data come with the game-world rendering issue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector4.h"

class ImageTGA;
class Texture;

class TeamColour {
public:
    // One default livery: base, stripe and trail colours, badge and trail texture names.
    struct Defaults {
        vector4 base = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 stripe = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 trail = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        std::string badge;
        std::string trailTexture;
    };
    static constexpr int kDefaultRecords = 9;

    // Index -1: every value is set by the caller (white colours, no badge). Indices 0 to 7 take
    // that player's default livery, every other index the ninth; the defaults file
    // "Data:scripts/teamcolour.lua" is read on the first such construction.
    explicit TeamColour(int index = -1);

    // The default record of an index (the ninth for indices outside 0 to 7), reading the defaults
    // file when it has not been read.
    static const Defaults& defaultsFor(int index);
    // Reads the defaults from a file afresh: table `teamcolours`, keys 0 to 8 (others ignored with a
    // warning), each an array {base {r, g, b}, stripe {r, g, b}, badge, trail {r, g, b}, trail
    // texture}; a trail colour of other than three values is the base colour. A missing file is
    // reported and leaves white records. False when the file is missing.
    static bool loadDefaults(const char* path);
    // Forgets the defaults read, so the next construction by index reads the file again.
    static void resetDefaults();

    void setTeamColours(const vector4& base, const vector4& stripe);
    // The engine-trail colour: too dark a colour gains lightness (a grey darker than the black
    // limit becomes the black-trail colour) after the engine trail tuning.
    void setTrailColour(const vector4& colour);
    const vector4& getTeamTrailColour() const { return m_teamTrailColour; }
    // The trail colour as the trail texture shows it (burns take their colour from it).
    const vector4& getColourisedTrailColour() const { return m_colourisedTrailColour; }
    // The trail colour texture the trails draw with; none until one is made or named.
    Texture* getTrailColourTexture() const { return m_trailColourTexture; }

    // The pixels of a trail colour texture for colour `c` (32-bit RGBA, width W of the reference
    // image, W / 8 rows, the first row copied down): the reference image's lightness and saturation
    // per column scaled by c's, the hue from c, shifted per column along the hue image's column of
    // c's hue by the hue-shift image's red (none without it). `colourised` receives the colour the
    // texture shows. Tuning: RefTextureColour and TrailSaturationLimit (defaults without tuning).
    static std::vector<uint8_t> trailTexturePixels(const vector4& c, const ImageTGA& reference, const ImageTGA& hue,
                                                   const ImageTGA* hueShift, int& width, int& rows,
                                                   vector4& colourised);
    // Makes the trail colour texture from the images under "data:effect/trails/"; missing or
    // unreadable images are reported and leave no texture.
    void colourizeTrailFromTexture(const vector4& c);

    TeamColour(const TeamColour& other);
    TeamColour& operator=(const TeamColour& other);
    ~TeamColour();

    // The tuning values the trail colour's adjustment reads.
    struct TrailTuning {
        float luminanceMin = 0.1f;
        float blackLimit = 0.1f;
        float blackHue = 0.0f;
        float blackSat = 1.0f;
        float blackLum = 0.5f;
    };
    // The trail colour shown for a colour under that tuning (alpha kept).
    static vector4 adjustTrailColour(const vector4& colour, const TrailTuning& tuning);

    // The badge texture of that name; an empty name means none.
    void setBadgeTexture(const char* name);

    const vector4& getTeamBaseColour() const { return m_teamBaseColour; }
    const vector4& getTeamStripeColour() const { return m_teamStripeColour; }
    const std::string& getBadgeTextureName() const { return m_badgeTextureName; }
    const std::string& getTrailColourTextureName() const { return m_trailColourTextureName; }
    bool hasBadgeTexture() const { return !m_badgeTextureName.empty(); }
    // CRC-32 (zlib) over the base colour, the stripe colour and the badge's identifier: changes
    // whenever the colour looks different, so drawers resend it only then.
    uint32_t getChecksum() const { return m_checksum; }

private:
    void computeCRC();

    vector4 m_teamBaseColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 m_teamStripeColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 m_teamTrailColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 m_colourisedTrailColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Texture* m_trailColourTexture = nullptr;
    uint32_t m_checksum = 0;
    std::string m_badgeTextureName;
    std::string m_trailColourTextureName;
};

class TeamColourRegistry {
public:
    // The handle of no colour.
    static constexpr uint32_t INVALID_HANDLE = 0xFFFFFFFFu;

    // Creates the registry; false when it exists.
    static bool Startup();
    // Deletes it with every colour; false when there is none.
    static bool Shutdown();
    static bool SaveSingleton(SaveGameData* data, SaveType type);
    static bool RestoreSingleton(SaveGameData* data);
    // The registry, or null before Startup.
    static TeamColourRegistry* Instance() { return s_instance; }

    // Appends a copy; its handle.
    uint32_t AddTeamColour(const TeamColour& colour);
    // The colour of a handle. A handle the registry does not hold (INVALID_HANDLE among them)
    // gives a neutral white colour without a badge instead of reading past the list.
    const TeamColour& GetTeamColour(uint32_t handle) const;
    // Replaces the colour of a handle; false for a handle the registry does not hold.
    bool ModifyTeamColour(uint32_t handle, const TeamColour& colour);
    void clear();
    uint32_t count() const { return static_cast<uint32_t>(m_teamColours.size()); }

    // The white colour given for unknown handles (also without a registry).
    static const TeamColour& neutral();

private:
    TeamColourRegistry() = default;
    ~TeamColourRegistry();

    std::vector<TeamColour*> m_teamColours;
    static TeamColourRegistry* s_instance;
};
