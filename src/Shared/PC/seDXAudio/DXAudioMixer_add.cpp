// Adding one channel's piece to the mixer's accumulators: one source frame per output frame, so
// sources are expected at the output rate.
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"

namespace DXA {

void AddPiece(Channel* channel, StreamChannel* stream, int frames, float gainLeft, float gainRight)
{
    MixerData& m = s_mixerData;
    const int frameBytes = channel->channels >= 2 ? 4 : 2;
    int count = kPieceFrames;
    if (frames < count)
        count = frames;
    // Limits the reading to what is left: 1000 bytes of stereo give 250 frames, and the rest of
    // the piece gets nothing from this channel.
    if (stream == nullptr) {
        const int64_t remaining = (channel->dataEnd - channel->read) / frameBytes;
        if (remaining < count)
            count = remaining > 0 ? static_cast<int>(remaining) : 0;
    } else {
        const int64_t room = (stream->dataEnd - stream->read) / frameBytes;
        if (room < count)
            count = room > 0 ? static_cast<int>(room) : 0;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(channel->read);
    if (frameBytes == 4) {
        for (int i = 0; i < count; ++i) {
            m.left[i] += gainLeft * samples[2 * i];
            m.right[i] += gainRight * samples[2 * i + 1];
        }
    } else {
        for (int i = 0; i < count; ++i) {
            m.left[i] += gainLeft * samples[i];
            m.right[i] += gainRight * samples[i];
        }
    }
    // The positions move by a whole piece even when fewer frames were added, so after a short last
    // piece read lies beyond dataEnd. That is why the end tests in internalDoMix use >=.
    const int32_t advance = kPieceFrames * frameBytes;
    channel->read += advance;
    channel->bytePosition += advance;
    // With length 10000, position 12288 becomes 2288 when looping and 10000 otherwise.
    if (channel->length > 0 && channel->bytePosition >= channel->length)
        channel->bytePosition = channel->looping ? channel->bytePosition % channel->length : channel->length;
    if (stream != nullptr) {
        const uint8_t* slotEnd = stream->ring + (stream->readSlot + 1) * kSlotBytes;
        // A part lasts 8 stereo or 16 mono pieces. Flag 0 then hands it back to the streamer.
        if (stream->read >= slotEnd) {
            stream->slotFlag[stream->readSlot] = 0;
            stream->readSlot = (stream->readSlot + 1) % kSlots;
        }
    }
}

}  // namespace DXA
