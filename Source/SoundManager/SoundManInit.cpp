// The sound manager's start-up and shut-down, its driver settings and configuration scripts, and
// the engine's callback table.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "Source/Engine/RandomStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "Source/SoundManager/QV2Patch.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"
#include "src/Shared/Cross/seInterface2/SoundParamManager.h"
#include "src/Shared/PC/FDAudio/FDAudio.h"
#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

SoundManager* SoundManager::s_instance = nullptr;

namespace {

Timer gSoundTimer(Timer::Seconds);

// Takes the last dot anywhere in the path: for "a.b/c" it compares ".b/c", which matches no plain
// extension.
bool FileHasExtension(const char* name, const char* ext)
{
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && strcasecmp(dot, ext) == 0;
}

// The game's side of the engine's callback table. File operations come from the game thread and
// from the devices' streamer threads; each holds the critical section for its whole duration.
class SoundManFunctions : public seInterfaceFunc {
public:
    SoundManFunctions() { InitializeCriticalSection(&m_lock); }
    ~SoundManFunctions() override
    {
        // Deletes the streams that were never closed; closed slots hold null, which delete
        // ignores.
        for (ByteStream* stream : m_files)
            delete stream;
        DeleteCriticalSection(&m_lock);
    }

    // Returns null for a missing name, a ".pat" file or a patch that does not open. A returned
    // patch belongs to the engine until it comes back through PatchDestroy.
    PatchBase* PatchCreate(const char* name) override
    {
        if (name == nullptr || FileHasExtension(name, ".pat"))
            return nullptr;
        auto* patch = new QV2Patch();
        if (!patch->Open(name)) {
            dbTracefAux("SOUND -- unable to load patch [ %s ]", name);
            delete patch;
            return nullptr;
        }
        return patch;
    }
    void PatchDestroy(PatchBase* patch) override { delete patch; }
    void PatchSave(const PatchBase* patch, const char* name) override
    {
        if (patch != nullptr)
            patch->Save(name);
    }
    SampleBase* SampleCreate(const char* name) override
    {
        if (name == nullptr || FileHasExtension(name, ".smp"))
            return nullptr;
        auto* sample = new QV2Sample();
        // The result is not passed on: a sample without parameters is still returned and keeps its
        // default settings, whereas PatchCreate gives up on a patch that fails.
        sample->Open(name);
        return sample;
    }
    void SampleDestroy(SampleBase* sample) override { delete sample; }
    void SampleSave(const SampleBase* sample, const char* name) override
    {
        if (sample != nullptr)
            sample->Save(name);
    }

    // File numbers are the slot index plus 1, which leaves 0 free to mean failure. With files 1, 2
    // and 3 open, closing 2 makes the next open return 2 again.
    uint32_t FileOpen(const char* path) override
    {
        if (path == nullptr || path[0] == '\0')
            return 0;
        Lock lock(m_lock);
        ByteStream* stream = FilePath::OpenStream(path, SM_Read);
        if (stream == nullptr)
            return 0;
        size_t slot = 0;
        while (slot < m_files.size() && m_files[slot] != nullptr)
            ++slot;
        // No closed slot was found, so the table grows by one. It never shrinks, because removing
        // a slot would change the numbers of the files after it.
        if (slot == m_files.size())
            m_files.push_back(nullptr);
        m_files[slot] = stream;
        return static_cast<uint32_t>(slot + 1);
    }
    int FileClose(uint32_t file) override
    {
        Lock lock(m_lock);
        ByteStream* stream = Stream(file);
        if (stream == nullptr)
            return -1;
        delete stream;
        // Marks the slot as free for FileOpen and makes later calls with this number fail instead
        // of reaching a deleted stream.
        m_files[file - 1] = nullptr;
        return 0;
    }
    int FileTell(uint32_t file) override
    {
        Lock lock(m_lock);
        ByteStream* stream = Stream(file);
        return stream != nullptr ? static_cast<int>(stream->GetPos()) : -1;
    }
    int FileSeek(uint32_t file, int offset, FileSeekOrigin origin) override
    {
        Lock lock(m_lock);
        ByteStream* stream = Stream(file);
        if (stream == nullptr)
            return -1;
        // Worked out in 64 bits so that a large position plus an offset cannot overflow and a
        // result before the start shows up as negative.
        int64_t target = 0;
        switch (origin) {
        case FSO_Start:
            target = offset;
            break;
        case FSO_Current:
            target = static_cast<int64_t>(stream->GetPos()) + offset;
            break;
        case FSO_End:
            // Seeking from the end goes backwards only: with a length of 1000, an offset of -100
            // leads to 900 and +1 is refused.
            if (offset > 0)
                return -1;
            target = static_cast<int64_t>(stream->GetLen()) + offset;
            break;
        default:
            return -1;
        }
        if (target < 0)
            return -1;
        return stream->SetPos(static_cast<uint32_t>(target)) ? 0 : -1;
    }
    int FileRead(uint32_t file, void* buffer, unsigned int bytes) override
    {
        Lock lock(m_lock);
        ByteStream* stream = Stream(file);
        return stream != nullptr ? static_cast<int>(stream->Read(buffer, bytes)) : 0;
    }
    bool FileEOF(uint32_t file) override
    {
        Lock lock(m_lock);
        ByteStream* stream = Stream(file);
        // An unknown file counts as being at its end, so a loop that reads until the end stops.
        return stream == nullptr || stream->GetPos() == stream->GetLen();
    }

    // The fourth display stream: never one the simulation draws from.
    float Rand() override { return static_cast<float>(Next()) * (1.0f / 4294967296.0f); }
    uint32_t RandRange(uint32_t low, uint32_t high) override
    {
        // A reversed range, and the full 32-bit one, would take a modulo by 0.
        if (high < low)
            return low;
        // The span is 64 bits wide because the full range holds 4294967296 values, which would
        // wrap to 0 in 32 bits. For low 3 and high 7 the span is 5, giving results from 3 to 7
        // with both ends included.
        const uint64_t span = static_cast<uint64_t>(high) - low + 1;
        return static_cast<uint32_t>(low + Next() % span);
    }
    void* MemAlloc(unsigned int bytes) override
    {
        return m_pool.Handle() != nullptr ? MemPoolAlloc(m_pool.Handle(), bytes) : ::operator new(bytes);
    }
    void MemFree(void* block) override
    {
        if (block == nullptr)
            return;
        // Must make the same choice as MemAlloc, since a block has to go back to the allocator it
        // came from.
        if (m_pool.Handle() != nullptr)
            MemPoolFree(m_pool.Handle(), block);
        else
            ::operator delete(block);
    }
    void DbgPrint(const char* format, ...) override
    {
        char text[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    void DbgTrace(const char* format, ...) override
    {
        char text[512];
        va_list args;
        va_start(args, format);
        // Text longer than 511 characters is cut off. It is then passed on through "%s", so a
        // percent sign in the finished text is not taken as a format.
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        dbTracefAux("%s", text);
    }
    float GetTime() override { return SoundManager::Now(); }

private:
    // Holds the critical section for the life of a scope, so every early return in the file
    // functions leaves it too.
    struct Lock {
        explicit Lock(CRITICAL_SECTION& section) : s(section) { EnterCriticalSection(&s); }
        ~Lock() { LeaveCriticalSection(&s); }
        CRITICAL_SECTION& s;
    };
    // Turns a file number into its stream, or null for 0, a number out of range or a closed file.
    // It does not lock: the caller must already hold m_lock, as another thread may be growing the
    // table.
    ByteStream* Stream(uint32_t file) const
    {
        return file >= 1 && file <= m_files.size() ? m_files[file - 1] : nullptr;
    }
    uint32_t Next()
    {
        // The fallback stream serves as long as the shared random streams do not exist.
        if (randomStreams != nullptr)
            return randomStreams->m_diceySound.hashRandom();
        return m_fallback.hashRandom();
    }

    CRITICAL_SECTION m_lock;
    // Indexed by file number minus 1, with null for a closed file; guarded by m_lock.
    std::vector<ByteStream*> m_files;
    MemoryPoolObj m_pool{"SoundMan", 0};
    RandomStream m_fallback{false};
};

// Created by the first Initialize and kept through Shutdown, so a later Initialize uses the same
// table.
SoundManFunctions* gFunctions = nullptr;

}  // namespace

Timer& SoundManager::GetTimer() { return gSoundTimer; }

namespace {
// Replaces the sound timer as the source of SoundManager::Now when set; setting it back to null
// returns to the timer.
float (*gClock)() = nullptr;
}  // namespace

float SoundManager::Now() { return gClock != nullptr ? gClock() : gSoundTimer.getElapsedTimeReal(); }
void SoundManager::SetClock(float (*clock)()) { gClock = clock; }

SoundManager* SoundManager::i() { return s_instance; }

SoundManager::SoundManager() : m(std::make_unique<SoundManagerState>())
{
    gSoundTimer.reset();
    gSoundTimer.start();
    // The parameter manager has to exist before its instance is fetched, and before any patch is
    // opened, since QV2Patch::Open fails without it.
    SoundParamManager::Initialize();
    m->params = SoundParamManager::Instance();
    // The constructor registers the object itself, so i() works from here on, including during the
    // rest of Initialize.
    s_instance = this;
}

SoundManager::~SoundManager()
{
    // Clearing the emitters stops their channels, which needs the engine to be still running. The
    // tracks are let go before the parameter manager shuts down.
    m->emitters.Clear();
    m->speech.clear();
    m->currentTrack = m->battleTrack = m->frontEndTrack = PatchID();
    SoundParamManager::Shutdown();
}

// Reads the driver script and returns true only if every key it asks for is present. On failure
// after the argument check, info holds default values and nothing from the script.
bool SoundManager::InitDriverSettings(seDestModeInfo* info, const char* path)
{
    if (info == nullptr || path == nullptr)
        return false;
    *info = seDestModeInfo();
    LuaConfig config(path);
    if (!config.LoadFile(path))
        return false;
    int bitRate = 0, outputChannels = 0, sampleRate = 0;
    if (!config.GetInt("BitRate", bitRate) || !config.GetInt("OutputChannels", outputChannels) ||
        !config.GetInt("SampleRate", sampleRate))
        return false;
    char text[129];
    int channels = 0, reserve = 0;
    // Each provider's reserve counts as 0 beyond its channel count.
    for (const char* group : {"HW3D", "SW3D", "2D", "STRM"}) {
        const std::string provider = std::string("Provider") + group;
        if (!config.GetString(provider.c_str(), text, sizeof text))
            return false;
        if (!config.GetInt((std::string("Channels") + group).c_str(), channels))
            return false;
        if (!config.GetInt((std::string("ResChan") + group).c_str(), reserve))
            return false;
        if (reserve < 0 || reserve > channels)
            reserve = 0;
    }
    int envType = 0;
    if (!config.GetString("SoundDriver", text, sizeof text) || !config.GetString("DefaultFilter", text, sizeof text) ||
        !config.GetInt("DefaultEnvType", envType))
        return false;
    // Only 0 to 25 are accepted; a value such as 26 or -1 falls back to 0 instead of failing the
    // load.
    if (envType < 0 || envType >= 26)
        envType = 0;
    info->bitRate = bitRate;
    info->outputChannels = outputChannels;
    info->sampleRate = sampleRate;
    info->defaultEnvType = envType;
    return true;
}

// Brings up the manager, then the engine, then the four destinations, in that order, and returns
// false if a manager already exists or the engine fails to start.
bool SoundManager::Initialize(const char* driverFolder, bool readConfig, int* windowHandle)
{
    if (s_instance != nullptr)
        return false;
    if (gFunctions == nullptr)
        gFunctions = new SoundManFunctions();
    SoundManager* manager = new SoundManager();
    SoundManagerState& m = *manager->m;
    if (!manager->SetRootPath("Data:Sound"))
        dbFatalfAux("Unable to set sound root path, missing root.lua in %s", "Data:Sound");
    seDestModeInfo settings;
    // A missing or incomplete script is not an error: m.mode keeps the values it was created with
    // and start-up goes on.
    if (InitDriverSettings(&settings, "Data:Soundscripts\\SoundEngine.lua")) {
        m.mode.bitRate = settings.bitRate;
        m.mode.outputChannels = settings.outputChannels;
        m.mode.sampleRate = settings.sampleRate;
        m.mode.reserved = 1;
        m.mode.soundData = CmdLine::Exist("noSoundData") ? 0 : 1;
        m.mode.reserved2 = 0;
        m.mode.defaultEnvType = settings.defaultEnvType;
    }
    const int32_t window = windowHandle != nullptr ? *windowHandle : 0;
    const char* device = nullptr;
    // With "nosound" the engine still starts, but on the named device, and the cleared active flag
    // makes the positional PlayPatch return -1 at once.
    if (CmdLine::Exist("nosound")) {
        device = "SENULL";
        m.active = false;
    }
    // Both audio back ends are installed before the engine starts and before the destinations
    // below ask for them by name.
    DXA_Install();
    FDA_Install();
    if (seInterface::Initialize(driverFolder != nullptr ? driverFolder : "", window, &m.mode, gFunctions, device) ==
        -1)
        return false;
    seInterface& engine = *seInterface::s_instance;
    // The first argument is the id that QV2Patch::Open stores in a patch's destination, while the
    // array index is only this class's own order: id 4 sits at index 2 and id 5 at index 3.
    m.destinations[2] = engine.CreateDestination(4, "fdaudio", 48, 44, &m.mode, true);
    m.destinations[3] = engine.CreateDestination(5, "fda streamer", 8, 6, &m.mode, true);
    m.destinations[0] = engine.CreateDestination(0, "dxa streamer", 8, 6, &m.mode, true);
    m.destinations[1] = engine.CreateDestination(1, "dxaudio", 48, 44, &m.mode, true);
    if (readConfig)
        manager->InitVars("Data:soundscripts\\SoundConfig.lua");
    return true;
}

bool SoundManager::Shutdown()
{
    if (s_instance != nullptr) {
        // The manager goes first because its destructor still stops channels through the engine,
        // which is shut down only afterwards.
        s_instance->Clear();
        delete s_instance;
        s_instance = nullptr;
    }
    // Runs even when no manager exists, so the engine is shut down in either case.
    seInterface::Shutdown();
    return true;
}
