// What the legacy network layers reach outside themselves, kept per peer in memory, so that
// several peers run in one process: the lock step's world (its own frame count, sync words from a
// rule the test gives, slots of the session ids), the staging screen writing every callback down,
// the content download's disk, slots and clock, and what a hostile joiner sends in each phase.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Task.h"

namespace QvTest {

using Bytes = std::vector<uint8_t>;

// What a network reaches outside itself, kept per peer: its own frame count, sync words from a
// rule the test gives, the slots of the session ids, and what it was asked to do.
class LockStepWorld : public P2PNetwork::World {
public:
    void AdvanceFrame() override { ++frame; }
    bool IsPaused() const override { return paused; }
    uint32_t ComputeSyncWord() override { return word ? word(frame) : 0x1000 + frame; }
    void DumpOutOfSync() override { ++dumps; }
    Task* GameTask() override { return task; }
    bool KillPlayer(uint32_t id) override
    {
        killed.push_back(id);
        killedAt.push_back(frame);
        return true;
    }
    void ShowError(const std::wstring&) override { ++errors; }
    void OnHostMigration() override { ++migrations; }
    int32_t SlotOf(uint32_t id) const override
    {
        const auto found = slots.find(id);
        return found != slots.end() ? found->second : -1;
    }
    uint32_t MaxPlayers() const override { return 6; }
    int32_t SlotKind(uint32_t slot) const override { return IdOf(slot) != 0 ? 0 : 1; }
    int32_t SlotTeam(uint32_t slot) const override { return slot < teams.size() ? teams[slot] : -1; }
    uint32_t SlotNetworkId(uint32_t slot) const override { return IdOf(slot); }
    uint32_t IdOf(uint32_t slot) const
    {
        for (const auto& [id, s] : slots) {
            if (s == static_cast<int32_t>(slot))
                return id;
        }
        return 0;
    }

    uint32_t frame = 0;
    bool paused = false;
    std::function<uint32_t(uint32_t)> word;
    std::map<uint32_t, int32_t> slots;
    std::vector<int32_t> teams;
    Task* task = nullptr;
    int dumps = 0;
    int errors = 0;
    int migrations = 0;
    std::vector<uint32_t> killed;
    // The frame count when each was killed.
    std::vector<uint32_t> killedAt;
};

// Every callback, written down as a line.
class StagingScreen : public StagingArea::ICallbacks {
public:
    void OnNetCreateHost(StagingArea::HostSettings& host) override
    {
        host.levelPlayers = 4;
        calls.push_back("host");
    }
    bool OnNetCreatePlayer(StagingArea::PlayerSettings& player) override
    {
        calls.push_back("create");
        if (!admit)
            return false;
        player.index = nextSlot++;
        return true;
    }
    void OnNetDestroyPlayer(int slot) override { calls.push_back("destroy " + std::to_string(slot)); }
    void OnNetPlayerSettings(const StagingArea::PlayerSettings& player, const wchar_t*, bool local, bool host) override
    {
        calls.push_back("slot " + std::to_string(player.index) + (local ? " local" : "") + (host ? " host" : ""));
    }
    void OnNetHostSettings(const StagingArea::HostSettings&) override { calls.push_back("settings"); }
    void OnNetStartGame() override { calls.push_back("start"); }
    void OnNetChat(int slot, const wchar_t* text) override
    {
        calls.push_back("chat " + std::to_string(slot));
        chats.push_back(text);
    }
    void OnNetHostMigration() override { calls.push_back("migration"); }

    bool admit = true;
    uint32_t nextSlot = 0;
    std::vector<std::string> calls;
    std::vector<std::wstring> chats;
};

// Bytes that compress poorly, so that sizes are predictable enough to chunk.
inline Bytes Noise(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// What a hostile joiner sends in each phase and every other peer must refuse. Staging: records
// only the host may send, a slot record for the host's slot, a chat line without its closing
// zero.
inline std::vector<Bytes> HostileStagingJunk(const StagingArea& staging)
{
    StagingArea::PlayerSettings hostsSlot = staging.slot(0);
    hostsSlot.team = 3;
    std::array<StagingArea::PlayerSettings, StagingArea::kSlots> slots;
    return {StagingArea::HostMessage(staging.hostSettings()), StagingArea::StartMessage(staging.hostSettings(), slots),
            StagingArea::SlotMessage(hostsSlot), Bytes{0x5E, 0x04, 'x', 0, 0, 0}};
}

// The download: a header of a huge size with a path for a name, a chunk of a file nobody sends,
// a request cut short.
inline std::vector<Bytes> HostileContentJunk()
{
    const uint8_t digest[16] = {};
    return {ContentDownloadFSM::HeaderMessage(0x7FFFFFFF, -1, "..\\..\\x", true, digest),
            ContentDownloadFSM::ChunkMessage(5, digest, 16), Bytes{0x60, 0x01, 0, 0}};
}

// The lock step: packets under 4 bytes, a drop-player order of the sender's slot (not the host's)
// for the host, an unreadable chat order.
inline std::vector<Bytes> HostileLockStepJunk(uint32_t slot, uint32_t hostId)
{
    std::ostringstream drop;
    DropPlayerOrder(slot, hostId).Serialize(drop);
    const std::string dropBytes = drop.str();
    return {Bytes{0x80, 0x00}, Bytes{0x81, 0x00, 0x00}, Bytes(dropBytes.begin(), dropBytes.end()), Bytes{0x5C, 0xFF}};
}

inline MD5Hash DigestOf(const Bytes& bytes)
{
    MD5Hash hash;
    hash.Update(bytes.data(), static_cast<unsigned>(bytes.size()));
    hash.Finish();
    return hash;
}

// A peer's files, slots and level in memory; the clock moves when the test says.
class ContentDisk : public ContentDownloadFSM::World {
public:
    bool HasLevel() const override { return !levelName.empty(); }
    bool Level(std::string& name, std::string& path, MD5Hash& hash) const override
    {
        if (levelName.empty())
            return false;
        name = levelName;
        path = "data:levels\\" + levelName + ".level";
        const auto file = files.find(path);
        hash = file != files.end() ? DigestOf(file->second) : MD5Hash();
        return true;
    }
    uint32_t SlotPlayer(uint32_t slot) const override { return slot < players.size() ? players[slot] : 0; }
    std::string SlotBadge(uint32_t slot) const override { return slot < badges.size() ? badges[slot] : ""; }
    void ResetSlot(uint32_t slot) override { resets.push_back(slot); }
    bool FileExists(const std::string& path) const override { return files.count(path) != 0; }
    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) const override
    {
        const auto file = files.find(path);
        if (file == files.end())
            return false;
        bytes = file->second;
        return true;
    }
    bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) override
    {
        files[path] = bytes;
        return true;
    }
    bool SaveLevelFile(const MD5Hash& hash, const std::string& name, const std::vector<uint8_t>& bytes,
                       const std::string&) override
    {
        savedLevels[name] = bytes;
        savedHash = hash;
        return true;
    }
    uint32_t NowMs() const override { return now; }
    void ShowProgress(uint32_t done, uint32_t total, const std::wstring&) override { shown.push_back({done, total}); }

    std::string levelName;
    std::vector<uint32_t> players;
    std::vector<std::string> badges;
    std::map<std::string, Bytes> files;
    std::map<std::string, Bytes> savedLevels;
    MD5Hash savedHash;
    std::vector<uint32_t> resets;
    uint32_t now = 1000;
    std::vector<std::pair<uint32_t, uint32_t>> shown;
};

}  // namespace QvTest
