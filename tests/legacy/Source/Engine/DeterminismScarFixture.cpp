// The legacy driver's scar fixture (DeterminismScarFixture.h). The scars are the view's: the
// manager, its hooks and its table live in this process beside the fleets, which never read them;
// the run with "noBattleScar" makes none and must print the same lines as the run that makes them.
#include "tests/legacy/Source/Engine/DeterminismScarFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/savestream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Engine/DeterminismWeaponsFixture.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"

#include <unistd.h>

namespace ScarFixture {
namespace {

// What the fleet's fire leaves: its records name no scar kind of their own.
constexpr const char* kScarType = "default";
constexpr const char* kScarToken = "BattleScarManager";

// A full save was taken and the deterministic one of the same game is still to be checked.
bool gFullSaveTaken = false;
// The run's fire leaves trail scars.
bool gTrails = false;

// The dash decals (kind 8) of every scar object.
size_t Dashes(const BattleScarManager& manager)
{
    size_t dashes = 0;
    for (size_t i = 0; i < manager.objectCount(); ++i) {
        const BattleScarManager::Object* object = BattleScarManager::objectGet(manager.objectAt(i));
        if (object == nullptr)
            continue;
        for (const BattleScarManager::Object::Decal* decal : object->getDecalList())
            dashes += decal->kind == 8 ? 1 : 0;
    }
    return dashes;
}

bool Holds(const SaveStream* stream, size_t from, const char* token)
{
    if (stream == nullptr || stream->length() <= from)
        return false;
    const char* begin = reinterpret_cast<const char*>(stream->buffer());
    const char* end = begin + stream->length();
    return std::search(begin + from, end, token, token + std::strlen(token)) != end;
}

// The manager's row of the start-up list in the kit's saves; a full save reports its chunk.
bool SaveScars(SaveGameData* data, SaveType type)
{
    const size_t before = data->getStream() != nullptr ? data->getStream()->length() : 0;
    if (!BattleScarHooks::saveGame(data, type))
        return false;
    if (type == SaveType_Full) {
        const BattleScarManager* manager = BattleScarManager::instance();
        std::fprintf(stderr, "full save: %s with %zu objects\n",
                     Holds(data->getStream(), before, kScarToken) ? "scar chunk" : "no scar chunk",
                     manager != nullptr ? manager->objectCount() : size_t(0));
        if (gTrails && manager != nullptr)
            std::fprintf(stderr, "full save: %zu trail dashes\n", Dashes(*manager));
        gFullSaveTaken = true;
    }
    return true;
}

bool RestoreScars(SaveGameData* data) { return BattleScarHooks::restoreGame(data); }

// The textures' names and uploads over the recording table: nothing is drawn here.
rndTable& ScarTable()
{
    static rndTable table;
    table = RglKit::MakeTextureTable();
    table.getInteger = [](SystemSetting, int& value) { value = 64; };
    return table;
}

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load, bool trails)
        : m_trails(trails)
    {
        gTrails = trails;
        Core::setTable(&ScarTable());
        DecalRefMeshRegistry::Startup();
        BattleScarOption::SetEnable(true);
        BattleScarManager::startup();
        BattleScarHooks::install();
        SimKit::setExtraSaveRows({{}, {{&SaveScars, &RestoreScars}}});
        // The type the hits ask for comes from this folder, above the fleets' own data: the fire
        // types load their scar kind as the fleets' guns are read, and the fixture asks for it
        // again below (the fleets' data alias has gone by then: a plain path must be a disk path
        // for the saves).
        std::string data = LEGACY_DATA_FOLDER;
        if (trails) {
            data = TrailFolder();
            if (data.empty()) {
                m_refusal = "the scar fixture cannot copy legacy/data's trail scars";
                return;
            }
        }
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        if (!FilePath::AddAlias("data", "scar fixture data", 6, FilePathHD::Create(data.c_str(), SM_Read))) {
            m_refusal = "the scar fixture cannot read legacy/data";
            return;
        }
        m_fleets = WeaponsFixture::start(perturbation, load);
        if (!m_fleets->started()) {
            FilePath::RemoveAlias("data", "scar fixture data");
            return;
        }
        BattleScarManager* manager = BattleScarManager::instance();
        const BattleScarManager::Type* type = manager != nullptr ? manager->typeGet(kScarType) : nullptr;
        FilePath::RemoveAlias("data", "scar fixture data");
        if (trails) {
            std::error_code ignored;
            std::filesystem::remove_all(m_trailFolder, ignored);
        }
        // An alias emptied of its sources stays registered, and while any is, plain paths are no
        // disk paths.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
        if (type == nullptr)
            m_refusal = std::string("the scar fixture's type \"") + kScarType + "\" did not load";
        m_started = m_refusal.empty();
    }
    ~Run() override
    {
        CheckDeterministicSave();
        const BattleScarManager* manager = BattleScarManager::instance();
        std::fprintf(stderr, "scar objects: peak %zu, at the end %zu\n", m_peak,
                     manager != nullptr ? manager->objectCount() : size_t(0));
        if (m_trails)
            std::fprintf(stderr, "trail scars: peak %zu dashes\n", m_peakDashes);
        m_fleets.reset();
        SimKit::setExtraSaveRows({});
        BattleScarHooks::uninstall();
        BattleScarManager::shutdown();
        DecalRefMeshRegistry::Shutdown();
        TextureRegistry::release();
        Core::setTable(nullptr);
    }

    bool started() const override { return m_started && m_fleets->started(); }

    uint64_t step(int tick) override
    {
        // A save taken after the last tick left the game as it was saved until now.
        CheckDeterministicSave();
        const uint64_t digest = m_fleets->step(tick);
        if (const BattleScarManager* manager = BattleScarManager::instance()) {
            m_peak = std::max(m_peak, manager->objectCount());
            if (m_trails)
                m_peakDashes = std::max(m_peakDashes, Dashes(*manager));
        }
        return digest;
    }

    void dump(std::FILE* out, int tick) override { m_fleets->dump(out, tick); }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_fleets != nullptr ? m_fleets->diagnostics() : std::vector<std::string>();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    // A folder of this process's own whose "default" scar type is legacy/data's trail type, with
    // the textures it names; empty when it cannot be made.
    std::string TrailFolder()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path from = fs::path(LEGACY_DATA_FOLDER) / "art" / "BattleScar";
        m_trailFolder = fs::temp_directory_path(error) /
                        ("qv_trail_scars_" + std::to_string(static_cast<unsigned long>(::getpid())));
        const fs::path to = m_trailFolder / "art" / "BattleScar";
        fs::create_directories(to, error);
        bool copied = !error;
        for (const char* file : {"trail_dot.tga", "trail_dash.tga", "dashMask.tga"})
            copied = copied && fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing, error);
        copied = copied && fs::copy_file(from / "trail.lua", to / "default.lua", fs::copy_options::overwrite_existing,
                                         error);
        return copied ? m_trailFolder.string() : std::string();
    }

    // After each full save, the same game saved as peers save it for each other: no scar chunk.
    void CheckDeterministicSave() const
    {
        if (!gFullSaveTaken || !m_started)
            return;
        gFullSaveTaken = false;
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        if (!SimKit::saveWorldInto(data, SaveType_Deterministic)) {
            std::fprintf(stderr, "deterministic save: not written\n");
            return;
        }
        std::fprintf(stderr, "deterministic save: %s\n",
                     Holds(data.getStream(), 0, kScarToken) ? "a scar chunk" : "no scar chunk");
    }

    std::unique_ptr<DriverProtocol::Run> m_fleets;
    std::filesystem::path m_trailFolder;
    bool m_trails = false;
    size_t m_peakDashes = 0;
    bool m_started = false;
    std::string m_refusal;
    size_t m_peak = 0;
    mutable std::vector<std::string> m_lines;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load, false);
}

std::unique_ptr<DriverProtocol::Run> startTrails(const DriverProtocol::Perturbation& perturbation,
                                                 const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load, true);
}

const std::string& loadRefusal() { return WeaponsFixture::loadRefusal(); }

}  // namespace ScarFixture
