// Team colours: the livery of a player or of a group of ships (base colour, stripe colour, badge
// texture) and the registry that holds every colour in use by index. Players and objects store
// only the index and fetch the colour when they draw.
//
// The registry owns its colours; an entry lives until the registry is cleared or shut down, so
// the reference GetTeamColour returns must not be kept past that. Presentation only: nothing here
// feeds the simulation. Game thread only.
//
// A team colour is a saved object (token "TeamColour") and the registry a saved singleton (token
// "TeamColourRegistry"); neither belongs to deterministic saves, so a deterministic restore leaves
// the colours as they are. The fleet file carries the registry as the table `TeamColours`.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector4.h"

class ImageTGA;
class LuaConfig;
class Texture;

class TeamColour : public SaveObject {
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
    // A colour (r, g, b, alpha 1) from the current table's entry `item` when it holds three
    // numbers; false, `out` unchanged, otherwise.
    static bool readScriptColour(LuaConfig& config, const char* item, vector4& out);

    void setTeamColours(const vector4& base, const vector4& stripe);
    // The engine-trail colour: too dark a colour gains lightness (a grey darker than the black
    // limit becomes the black-trail colour) after the engine trail tuning.
    void setTrailColour(const vector4& colour);
    const vector4& getTeamTrailColour() const { return m_teamTrailColour; }
    // The trail colour as last set, before that adjustment (kept through copies; after a load, the
    // adjusted colour the save holds).
    const vector4& getTrailColourAsSet() const { return m_trailColourAsSet; }
    // The trail colour as the trail texture shows it (burns take their colour from it).
    const vector4& getColourisedTrailColour() const { return m_colourisedTrailColour; }
    // The trail colour texture the trails draw with; none until one is made or named.
    Texture* getTrailColourTexture() const { return m_trailColourTexture; }

    // The pixels of a trail colour texture for colour `c` (32-bit RGBA, width W of the reference
    // image, W / 8 rows in `rows`, the first row copied down; the first row is there even when
    // `rows` is 0): the reference image's lightness and saturation
    // per column scaled by c's, the hue from c, shifted per column along the hue image's column of
    // c's hue by the hue-shift image's red (none without it). `colourised` receives the colour the
    // texture shows. Tuning: RefTextureColour and TrailSaturationLimit (defaults without tuning).
    static std::vector<uint8_t> trailTexturePixels(const vector4& c, const ImageTGA& reference, const ImageTGA& hue,
                                                   const ImageTGA* hueShift, int& width, int& rows,
                                                   vector4& colourised);
    // Makes the trail colour texture for `c` by this edition's generator (here always the
    // reference images' recolouring).
    void colourizeTrail(const vector4& c);
    // A trail image read as TGA, or null with the fatal report of an unreadable file or, when
    // `required`, a missing one.
    static std::unique_ptr<ImageTGA> readTrailImage(const char* path, bool required);
    // Makes the trail colour texture from the images under "data:effect/trails/"; missing or
    // unreadable images are reported and leave no texture.
    void colourizeTrailFromTexture(const vector4& c);

    TeamColour(const TeamColour& other);
    TeamColour& operator=(const TeamColour& other);
    ~TeamColour() override;

    // An empty colour for a load (no textures, empty names); postRestore completes it.
    explicit TeamColour(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Recomputes the checksum and remakes the trail colour, badge and trail texture from the
    // restored values.
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "TeamColour"; }
    bool isDeterministic() const override { return false; }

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

    // The badge texture of that name. Not found, a name longer than four characters is tried with
    // its last four replaced by ".tga", ".ntx" and ".dds" in turn (skipping its own extension); the
    // first found is kept with the name that worked. Nothing found keeps the previous badge. Where
    // no textures exist (tools, the simulation alone) the name is kept as given.
    void setBadgeTexture(const char* name);
    // The names the badge search tries for `name`, in order (at most 254 characters of it).
    static std::vector<std::string> badgeCandidates(const char* name);
    // The badge search over any lookup: the first candidate `exists` accepts, or "" for none.
    template <class Exists>
    static std::string findBadgeName(const char* name, Exists&& exists)
    {
        for (const std::string& candidate : badgeCandidates(name)) {
            if (exists(candidate))
                return candidate;
        }
        return {};
    }
    // A trail colour texture by name: found, it replaces the generated one (until the next
    // setTrailColour); an empty name does nothing, one not found is a warning and changes nothing.
    void setTrailColourTexture(const char* name);
    Texture* getBadgeTexture() const { return m_badgeTexture; }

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
    // The badge search and what it keeps: the found texture and the name that worked; false
    // where no textures exist (the name then kept as given).
    bool keepBadge(const char* name);
    // A trail colour texture by name kept in place of the one there was; null for an empty name,
    // where no textures exist (the name then kept) and for one not found (a warning).
    Texture* keepTrailColourTexture(const char* name);
    // The saved members.
    static std::span<const SaveData> saveRows();

    vector4 m_teamBaseColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 m_teamStripeColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 m_teamTrailColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 m_trailColourAsSet = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 m_colourisedTrailColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Texture* m_trailColourTexture = nullptr;
    Texture* m_badgeTexture = nullptr;
    uint32_t m_checksum = 0;
    std::string m_badgeTextureName;
    std::string m_trailColourTextureName;
};

// The save-game factory's maker of team colours for a load.
SaveObject* saveGameConstructTeamColour(SaveGameData* data);

// The registry of colours by handle comes with the colour.
#include "Source/Engine/Graphics/TeamColourRegistry.h"
