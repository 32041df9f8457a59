// Adding one channel's piece in this edition: a source is read at its own rate. Each output frame
// takes the source frame under a position in 1/65536 of a frame that steps by the source rate over
// the output rate, so a 22,050 Hz or 11,025 Hz sound keeps its pitch and its length, and the
// fraction a piece ends on carries into the next. A stream reads around its buffer, so a piece that
// runs past the buffer's end goes on at its start.
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"

namespace DXA {

namespace {

constexpr uint64_t kOutputRate = 44100;
constexpr uint64_t kOne = 1u << 16;

}  // namespace

void AddPiece(Channel* channel, StreamChannel* stream, int frames, float gainLeft, float gainRight)
{
    MixerData& m = s_mixerData;
    const int frameBytes = channel->channels >= 2 ? 4 : 2;
    const uint64_t step = channel->rate > 0 ? (static_cast<uint64_t>(channel->rate) << 16) / kOutputRate : kOne;
    int count = kPieceFrames;
    if (frames < count)
        count = frames;
    const int64_t offset = channel->read - channel->dataStart;
    // Source frames that may be read: an in-memory sound's up to its data end, a stream's the whole
    // buffer from where it reads.
    const int64_t readable =
        stream == nullptr ? (channel->dataEnd - channel->read) / frameBytes : kRingBytes / frameBytes;
    uint64_t at = channel->framePhase;
    for (int i = 0; i < count; ++i, at += step) {
        const int64_t frame = static_cast<int64_t>(at >> 16);
        if (frame >= readable)
            break;
        int64_t byte = offset + frame * frameBytes;
        if (stream != nullptr)
            byte %= kRingBytes;
        const auto* sample = reinterpret_cast<const int16_t*>(channel->dataStart + byte);
        m.left[i] += gainLeft * sample[0];
        m.right[i] += gainRight * sample[frameBytes == 4 ? 1 : 0];
    }
    // The read position moves on by the whole piece, whether or not all of it was mixed.
    const uint64_t end = channel->framePhase + static_cast<uint64_t>(kPieceFrames) * step;
    channel->framePhase = static_cast<uint32_t>(end & (kOne - 1));
    const int32_t advance = static_cast<int32_t>(end >> 16) * frameBytes;
    channel->bytePosition += advance;
    if (channel->length > 0 && channel->bytePosition >= channel->length)
        channel->bytePosition = channel->looping ? channel->bytePosition % channel->length : channel->length;
    if (stream == nullptr) {
        channel->read += advance;
        return;
    }
    const int64_t reached = offset + advance;
    channel->read = stream->ring + reached % kRingBytes;
    if (reached >= static_cast<int64_t>(stream->readSlot + 1) * kSlotBytes) {
        stream->slotFlag[stream->readSlot] = 0;
        stream->readSlot = (stream->readSlot + 1) % kSlots;
    }
}

}  // namespace DXA
