/*
 * Keeps a game's orders in memory as serialized bytes and gives them back frame by frame.
 * savePacket appends to the packets, endRecording fixes the frame where playback stops, and
 * startPlayback rewinds the cursor that playRecordedGame moves on. The cursor does not go back
 * between rewinds, so frames must be asked for in rising order. Playing removes no packets, so a
 * recording can be started again until clearRecording.
 */
#include "Source/Engine/LegacyRecorder.h"

#include <sstream>
#include <string>

#include "Source/Engine/Order.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

Recorder* Recorder::i()
{
    static Recorder recorder;
    return &recorder;
}

bool Recorder::shutdown()
{
    // The instance is a function static that outlives this call, so its state is reset by hand.
    Recorder* recorder = i();
    recorder->clearRecording();
    recorder->m_mode = Mode_Off;
    recorder->m_localPlayerID = 0;
    return true;
}

void Recorder::saveGameSettings() { StandIn::record("Recorder::saveGameSettings"); }

void Recorder::updateSwitchPlayer() { StandIn::record("Recorder::updateSwitchPlayer"); }

void Recorder::setLocalPlayerID(uint32_t index)
{
    StandIn::record("Recorder::setLocalPlayerID", index);
    m_localPlayerID = index;
}

// stand-in: qv_savegame_prevel
void Recorder::savePacket(const Order* order)
{
    if (order == nullptr)
        return;
    std::ostringstream out;
    order->Serialize(out);
    const std::string bytes = out.str();
    // Without a universe the order is kept under frame 0.
    m_packets.push_back({universe != nullptr ? universe->m_frameCount : 0u, std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

// stand-in: qv_savegame_prevel
void Recorder::endRecording()
{
    m_closed = true;
    m_endFrame = universe != nullptr ? universe->m_frameCount : 0u;
}

// stand-in: qv_savegame_prevel
void Recorder::startPlayback()
{
    // The closing frame is left alone, so a replay ends where the first one did.
    m_mode = Mode_Playback;
    m_cursor = 0;
}

// stand-in: qv_savegame_prevel
int32_t Recorder::playRecordedGame(uint32_t frame)
{
    // A closed recording without orders still plays: it answers 0 for each frame before its end.
    if (!m_closed && m_packets.empty())
        return Play_Failed;
    if (m_closed && frame >= m_endFrame)
        return Play_Ended;
    const auto sendOrder = SimHooks::session().sendOrder;
    int32_t count = 0;
    // Packets at frames 3, 5, 5 and 8, asked for frame 5 from the start: 3 is passed over, both 5s
    // are sent, 8 waits for a later call, and the answer is 2.
    while (m_cursor < m_packets.size() && m_packets[m_cursor].frame <= frame) {
        const Packet& packet = m_packets[m_cursor++];
        // A frame that has run already cannot take its orders any more.
        if (packet.frame < frame)
            continue;
        std::istringstream in(std::string(packet.bytes.begin(), packet.bytes.end()));
        std::unique_ptr<Order> order = ExtractOrder(in);
        if (order == nullptr) {
            dbTracefAux("Recorded game: the order kept for frame %u does not read back; it is skipped", frame);
            // The cursor has already moved past this packet, so it is not tried again.
            continue;
        }
        if (sendOrder != nullptr)
            sendOrder(std::move(order), true);
        ++count;
    }
    return count;
}

// stand-in: qv_savegame_prevel
void Recorder::clearRecording()
{
    m_packets.clear();
    m_cursor = 0;
    m_closed = false;
    m_endFrame = 0;
}

int32_t Recorder::loadRecordedGame(const char* name, bool checked)
{
    StandIn::record("Recorder::loadRecordedGame", checked ? 1u : 0u);
    const std::string path = std::string("player:playback\\") + (name != nullptr ? name : "");
    return FilePath::FileExists(path.c_str()) ? -4 : -3;
}

bool Recorder::saveRecordedGameAs(const char* path) const
{
    StandIn::record("Recorder::saveRecordedGameAs");
    dbTracefAux("Recorder: no recording on disk to copy to %s", path != nullptr ? path : "");
    return false;
}
