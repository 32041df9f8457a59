/*
 * Turns pictures and sound samples into a WebM file built wholly in memory. The encoders append
 * timed frames to a shared list, each tagged with its track number, and Mux sorts that list and
 * groups it into clusters. An element's size stands before its body, so nested elements are built
 * from the inside out: each body is filled in its own buffer, then wrapped by PutElement.
 * BuildLogo runs the whole chain with generated pictures and a tone, and WriteFile is a separate
 * last step.
 */
#include "tools/webmtool/WebMWriter.h"

#include <vorbis/vorbisenc.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace WebMWriter {

namespace {

// ---- EBML ---------------------------------------------------------------------------------------

void PutId(Bytes& out, uint32_t id)
{
    // Element ids carry their own length marker; write their significant bytes.
    int bytes = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
    // Highest byte first, so the length marker in the leading byte comes out first: 0x1A45DFA3
    // gives 1A 45 DF A3, and 0xD7 gives the single byte D7.
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(id >> (8 * i)));
}

// Sizes are always written in 8 bytes: simple, and every reader takes them.
void PutSize(Bytes& out, uint64_t size)
{
    // The marker bit in 0x01 announces an 8-byte size, which leaves 56 bits for the value. A size
    // of 300 is written as 01 00 00 00 00 00 01 2C.
    out.push_back(0x01);
    for (int i = 6; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(size >> (8 * i)));
}

// The body must be complete before the call, since its size is written ahead of it and is not
// patched afterwards.
void PutElement(Bytes& out, uint32_t id, const Bytes& body)
{
    PutId(out, id);
    PutSize(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
}

void PutUInt(Bytes& out, uint32_t id, uint64_t value)
{
    Bytes body;
    // Starts at one byte so that zero still gets a payload byte. 1000000 is 0x0F4240 and takes
    // three bytes. The limit of 8 also keeps the shift below 64 bits, where it would be undefined.
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    for (int i = bytes - 1; i >= 0; --i)
        body.push_back(static_cast<uint8_t>(value >> (8 * i)));
    PutElement(out, id, body);
}

void PutFloat(Bytes& out, uint32_t id, double value)
{
    // The bit pattern is copied into an integer so that the shifts below give big-endian order
    // whatever the byte order of the host.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Bytes body;
    for (int i = 7; i >= 0; --i)
        body.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    PutElement(out, id, body);
}

void PutString(Bytes& out, uint32_t id, const std::string& text)
{
    PutElement(out, id, Bytes(text.begin(), text.end()));
}

constexpr uint32_t kEbml = 0x1A45DFA3, kSegment = 0x18538067, kInfo = 0x1549A966, kTracks = 0x1654AE6B,
                   kTrackEntry = 0xAE, kCluster = 0x1F43B675, kTimecode = 0xE7, kSimpleBlock = 0xA3;

// Builds one cluster from frames already in time order. Each block stores its time relative to
// `start` as a signed 16-bit number; Mux closes a cluster before the distance reaches 1000 ms, so
// the value fits.
Bytes Cluster(int64_t start, const std::vector<const Frame*>& frames)
{
    Bytes body;
    PutUInt(body, kTimecode, static_cast<uint64_t>(start));
    for (const Frame* f : frames) {
        Bytes block;
        block.push_back(static_cast<uint8_t>(0x80 | f->track));  // track numbers below 127
        const int16_t relative = static_cast<int16_t>(f->timeMs - start);
        block.push_back(static_cast<uint8_t>(static_cast<uint16_t>(relative) >> 8));
        block.push_back(static_cast<uint8_t>(relative & 0xFF));
        block.push_back(f->key ? 0x80 : 0x00);
        block.insert(block.end(), f->bytes.begin(), f->bytes.end());
        PutElement(body, kSimpleBlock, block);
    }
    Bytes out;
    PutElement(out, kCluster, body);
    return out;
}

}  // namespace

// The last packet's length is left out because a reader gets it from what remains of the data. An
// empty list gives empty output, without a count byte.
Bytes XiphLace(const std::vector<Bytes>& packets)
{
    Bytes out;
    if (packets.empty())
        return out;
    out.push_back(static_cast<uint8_t>(packets.size() - 1));
    for (size_t i = 0; i + 1 < packets.size(); ++i) {
        size_t n = packets[i].size();
        // A length ends with the first byte below 255, so 600 becomes 255 255 90 and exactly 255
        // becomes 255 0. Using > here would drop that closing 0 and run the length into the next
        // one.
        while (n >= 255) {
            out.push_back(255);
            n -= 255;
        }
        out.push_back(static_cast<uint8_t>(n));
    }
    for (const Bytes& p : packets)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Writes the header, then one segment holding the info, the tracks and the clusters in that order.
// The segment is collected in full first because its size precedes it.
Bytes Mux(const Movie& movie)
{
    Bytes out;
    Bytes header;
    PutUInt(header, 0x4286, 1);
    PutUInt(header, 0x42F7, 1);
    PutUInt(header, 0x42F2, 4);
    PutUInt(header, 0x42F3, 8);
    PutString(header, 0x4282, "webm");
    PutUInt(header, 0x4287, 2);
    PutUInt(header, 0x4285, 2);
    PutElement(out, kEbml, header);

    Bytes segment;
    Bytes info;
    PutUInt(info, 0x2AD7B1, 1000000);  // time codes in milliseconds
    PutString(info, 0x4D80, "webmtool");
    PutString(info, 0x5741, "webmtool");
    // A duration of zero or less counts as unknown and the element is left out.
    if (movie.durationMs > 0)
        PutFloat(info, 0x4489, movie.durationMs);
    PutElement(segment, kInfo, info);

    Bytes tracks;
    for (const TrackInfo& t : movie.tracks) {
        Bytes entry;
        PutUInt(entry, 0xD7, t.number);
        PutUInt(entry, 0x73C5, t.number);
        PutUInt(entry, 0x83, static_cast<uint64_t>(t.type));
        PutString(entry, 0x86, t.codecId);
        if (!t.codecPrivate.empty())
            PutElement(entry, 0x63A2, t.codecPrivate);
        if (t.defaultDurationNs != 0)
            PutUInt(entry, 0x23E383, t.defaultDurationNs);
        if (t.type == kTrackVideo) {
            Bytes video;
            PutUInt(video, 0xB0, static_cast<uint64_t>(t.width));
            PutUInt(video, 0xBA, static_cast<uint64_t>(t.height));
            PutElement(entry, 0xE0, video);
        } else if (t.type == kTrackAudio) {
            Bytes audio;
            PutFloat(audio, 0xB5, t.rate);
            PutUInt(audio, 0x9F, static_cast<uint64_t>(t.channels));
            PutElement(entry, 0xE1, audio);
        }
        PutElement(tracks, kTrackEntry, entry);
    }
    PutElement(segment, kTracks, tracks);

    // Sorts pointers rather than frames, so no payload is copied. They point into movie.frames,
    // which stays unchanged during the call.
    std::vector<const Frame*> order;
    for (const Frame& f : movie.frames)
        order.push_back(&f);
    // At equal times the lower track number goes first, which puts video ahead of sound when it
    // has the lower number, as in BuildLogo. The sort has to be stable: times are cut to whole
    // milliseconds, so packets of one track can share a time and must keep their decoding order.
    std::stable_sort(order.begin(), order.end(), [&](const Frame* a, const Frame* b) {
        if (a->timeMs != b->timeMs)
            return a->timeMs < b->timeMs;
        return a->track < b->track;
    });
    // Sound packets are marked as key frames too, so the key flag alone would open a cluster at
    // every one of them. A frame whose track is not listed counts as not video.
    auto isVideo = [&](const Frame* f) {
        for (const TrackInfo& t : movie.tracks)
            if (t.number == f->track)
                return t.type == kTrackVideo;
        return false;
    };
    std::vector<const Frame*> pending;
    int64_t start = 0;
    for (const Frame* f : order) {
        // `start` is only read when frames are pending. With a cluster starting at 0, a sound
        // packet at 999 ms still joins it, and one at 1000 ms opens the next.
        const bool newCluster = pending.empty() || (isVideo(f) && f->key) || f->timeMs - start >= 1000;
        if (newCluster && !pending.empty()) {
            Bytes c = Cluster(start, pending);
            segment.insert(segment.end(), c.begin(), c.end());
            pending.clear();
        }
        if (pending.empty())
            start = f->timeMs;
        pending.push_back(f);
    }
    // The loop writes a cluster only when the next one begins, so the last is still pending here.
    // A movie without frames gets no cluster at all.
    if (!pending.empty()) {
        Bytes c = Cluster(start, pending);
        segment.insert(segment.end(), c.begin(), c.end());
    }
    PutElement(out, kSegment, segment);
    return out;
}

void Picture::Resize(int w, int h)
{
    // The size is set first because ChromaWidth and ChromaHeight are computed from it; 5 x 3 gives
    // chroma planes of 3 x 2. Old contents are overwritten, leaving luma 0 and neutral chroma 128,
    // which is black.
    width = w;
    height = h;
    y.assign(static_cast<size_t>(w) * h, 0);
    u.assign(static_cast<size_t>(ChromaWidth()) * ChromaHeight(), 128);
    v.assign(static_cast<size_t>(ChromaWidth()) * ChromaHeight(), 128);
}

bool EncodeVP8(int width, int height, int fps, int count, const PictureSource& source, uint64_t track,
               std::vector<Frame>& out, std::string& error)
{
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK) {
        error = "VP8 encoder: no default configuration";
        return false;
    }
    cfg.g_w = static_cast<unsigned>(width);
    cfg.g_h = static_cast<unsigned>(height);
    // One tick is one picture, so the picture index serves directly as the time stamp in the
    // encode call.
    cfg.g_timebase.num = 1;
    cfg.g_timebase.den = fps;
    // One thread, no look-ahead and a fixed quality: the same pictures give the same bytes.
    cfg.g_threads = 1;
    cfg.g_lag_in_frames = 0;
    cfg.rc_end_usage = VPX_Q;
    cfg.rc_min_quantizer = 4;
    cfg.rc_max_quantizer = 20;
    cfg.rc_target_bitrate = 4000;
    // The encoder places key frames itself but goes no further than `fps` pictures without one,
    // which is a second of film. Mux opens a cluster at each of them.
    cfg.kf_mode = VPX_KF_AUTO;
    cfg.kf_max_dist = static_cast<unsigned>(fps);
    cfg.g_error_resilient = 0;
    vpx_codec_ctx_t codec;
    if (vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK) {
        error = std::string("VP8 encoder: ") + vpx_codec_error(&codec);
        return false;
    }
    vpx_codec_control(&codec, VP8E_SET_CPUUSED, 4);
    // This quality level lies inside the quantizer range of 4 to 20 set above.
    vpx_codec_control(&codec, VP8E_SET_CQ_LEVEL, 8);
    vpx_codec_control(&codec, VP8E_SET_NOISE_SENSITIVITY, 0);
    vpx_codec_control(&codec, VP8E_SET_STATIC_THRESHOLD, 0);
    vpx_image_t image;
    if (vpx_img_alloc(&image, VPX_IMG_FMT_I420, static_cast<unsigned>(width), static_cast<unsigned>(height), 1) ==
        nullptr) {
        vpx_codec_destroy(&codec);
        error = "VP8 encoder: no picture memory";
        return false;
    }
    Picture picture;
    bool ok = true;
    // Moves every finished packet into `out`. The packet memory belongs to the encoder and lasts
    // only until a later call on it, so the bytes are copied.
    auto drain = [&]() {
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&codec, &iter)) {
            if (pkt->kind != VPX_CODEC_CX_FRAME_PKT)
                continue;
            Frame f;
            f.track = track;
            // Computed from the picture index each time, so rounding does not add up: at 30 fps
            // the pictures lie at 0, 33, 66 and 100 ms.
            f.timeMs = static_cast<int64_t>(pkt->data.frame.pts) * 1000 / fps;
            f.key = (pkt->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
            const uint8_t* p = static_cast<const uint8_t*>(pkt->data.frame.buf);
            f.bytes.assign(p, p + pkt->data.frame.sz);
            out.push_back(std::move(f));
        }
    };
    for (int i = 0; i < count && ok; ++i) {
        // Each picture starts out black again, so a source may draw only part of it. It must keep
        // the size, since the copies below read `height` rows of `width` bytes.
        picture.Resize(width, height);
        source(i, picture);
        // Copied row by row because the encoder's image may have rows longer than the picture is
        // wide.
        for (int r = 0; r < height; ++r)
            std::memcpy(image.planes[0] + static_cast<size_t>(r) * image.stride[0], &picture.y[size_t(r) * width],
                        static_cast<size_t>(width));
        for (int r = 0; r < picture.ChromaHeight(); ++r) {
            std::memcpy(image.planes[1] + static_cast<size_t>(r) * image.stride[1],
                        &picture.u[size_t(r) * picture.ChromaWidth()], static_cast<size_t>(picture.ChromaWidth()));
            std::memcpy(image.planes[2] + static_cast<size_t>(r) * image.stride[2],
                        &picture.v[size_t(r) * picture.ChromaWidth()], static_cast<size_t>(picture.ChromaWidth()));
        }
        if (vpx_codec_encode(&codec, &image, i, 1, 0, VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK) {
            error = std::string("VP8 encoder: ") + vpx_codec_error(&codec);
            ok = false;
        }
        drain();
    }
    if (ok) {
        // A null picture tells the encoder that the input has ended; the drain after it takes
        // whatever it still held.
        vpx_codec_encode(&codec, nullptr, -1, 1, 0, VPX_DL_GOOD_QUALITY);
        drain();
    }
    vpx_img_free(&image);
    vpx_codec_destroy(&codec);
    return ok;
}

bool EncodeVorbis(const std::vector<float>& interleaved, int channels, int rate, uint64_t track, Bytes& codecPrivate,
                  std::vector<Frame>& out, std::string& error)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&vi);
        error = "Vorbis encoder: refuses " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_packet h0, h1, h2;
    // The three header packets are produced before any sound goes in. Their memory belongs to the
    // library, so they are copied before being laced into the track's private data.
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    std::vector<Bytes> headers;
    for (const ogg_packet* h : {&h0, &h1, &h2})
        headers.emplace_back(h->packet, h->packet + h->bytes);
    codecPrivate = XiphLace(headers);

    int64_t lastGranule = 0;
    // Takes finished blocks through analysis and bitrate management. A block need not yield
    // exactly one packet, hence the inner loop.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                Frame f;
                f.track = track;
                // A packet's granule position marks where its sound ends, so a packet starts where
                // the previous one ended. With a previous end of 1024 samples at 44100 Hz, the
                // time is 23 ms.
                f.timeMs = lastGranule * 1000 / rate;
                f.key = true;
                f.bytes.assign(op.packet, op.packet + op.bytes);
                out.push_back(std::move(f));
                if (op.granulepos >= 0)
                    lastGranule = op.granulepos;
            }
        }
    };
    // Counts whole sample frames; left-over values that do not fill every channel are dropped.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    constexpr size_t kChunk = 1024;
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t n = std::min(kChunk, frames - at);
        // The library wants one array per channel, so the samples are separated here. In stereo,
        // frame 1024 of channel 1 comes from index 2049.
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = interleaved[(at + i) * channels + c];
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // A count of 0 marks the end of the sound and releases the last blocks. The loop above never
    // passes 0, because `at` stays below `frames`.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    // Released in the reverse order of their setup, since the block refers to the analysis state
    // and that state to `vi`.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

void LogoPicture(const LogoSettings& s, int index, Picture& p)
{
    p.Resize(s.width, s.height);
    const int frames = std::max(1, static_cast<int>(s.seconds * s.fps));
    // Luma rises from 24 at the top: at a height of 240, row 120 gets 48 and the last row 71.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            p.y[size_t(y) * s.width + x] = static_cast<uint8_t>(24 + 48 * y / std::max(1, s.height));
    for (int y = 0; y < p.ChromaHeight(); ++y)
        for (int x = 0; x < p.ChromaWidth(); ++x) {
            p.u[size_t(y) * p.ChromaWidth() + x] = 150;  // a deep blue
            p.v[size_t(y) * p.ChromaWidth() + x] = 118;
        }
    // Side, left and top are forced even so that halving them below makes the chroma square cover
    // exactly the same pixels as the luma square.
    const int side = std::max(2, s.height / 3) & ~1;
    // The & applies last, to the finished quotient. At 320 x 240 with 50 frames the side is 80, so
    // left is 0 at index 0, 48 at index 10 and 240 at index 49.
    const int left = (s.width - side) * index / std::max(1, frames - 1) & ~1;
    const int top = ((s.height - side) / 2) & ~1;
    for (int y = top; y < top + side; ++y)
        for (int x = left; x < left + side && x < s.width; ++x)
            p.y[size_t(y) * s.width + x] = 200;
    for (int y = top / 2; y < (top + side) / 2; ++y)
        for (int x = left / 2; x < (left + side) / 2 && x < p.ChromaWidth(); ++x) {
            p.u[size_t(y) * p.ChromaWidth() + x] = 64;  // amber
            p.v[size_t(y) * p.ChromaWidth() + x] = 180;
        }
}

bool BuildLogo(const LogoSettings& s, Bytes& out, std::string& error)
{
    Movie movie;
    // Truncated, so 1.99 seconds at 25 fps give 49 pictures.
    const int frames = static_cast<int>(s.seconds * s.fps);
    TrackInfo video;
    video.number = 1;
    video.type = kTrackVideo;
    video.codecId = "V_VP8";
    video.width = s.width;
    video.height = s.height;
    video.defaultDurationNs = static_cast<uint64_t>(1000000000.0 / s.fps);
    movie.tracks.push_back(video);
    // The track number 1 passed here must equal video.number, because Mux matches frames to tracks
    // by number. The same holds for 2 and the sound below.
    if (!EncodeVP8(s.width, s.height, s.fps, frames, [&](int i, Picture& p) { LogoPicture(s, i, p); }, 1,
                   movie.frames, error))
        return false;
    if (s.audio) {
        TrackInfo audio;
        audio.number = 2;
        audio.type = kTrackAudio;
        audio.codecId = "A_VORBIS";
        audio.rate = s.rate;
        audio.channels = s.channels;
        const size_t samples = static_cast<size_t>(s.seconds * s.rate);
        std::vector<float> pcm(samples * static_cast<size_t>(s.channels));
        // The phase advance per sample in radians. Each sample's phase is computed from its index,
        // so no rounding error builds up along the tone.
        const double step = 2.0 * 3.14159265358979323846 * s.toneHz / s.rate;
        for (size_t i = 0; i < samples; ++i)
            for (int c = 0; c < s.channels; ++c)
                pcm[i * s.channels + c] = static_cast<float>(s.amplitude * std::sin(step * static_cast<double>(i)));
        if (!EncodeVorbis(pcm, s.channels, s.rate, 2, audio.codecPrivate, movie.frames, error))
            return false;
        // Added only after encoding, because push_back copies the track and EncodeVorbis has to
        // fill its codecPrivate first.
        movie.tracks.push_back(audio);
    }
    movie.durationMs = s.seconds * 1000.0;
    out = Mux(movie);
    return true;
}

bool WriteFile(const std::string& path, const Bytes& bytes, std::string& error)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        error = path + ": cannot be written";
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so the file is closed even after a short write. It can
    // also report an error itself, when buffered data fails to reach the disk.
    if (std::fclose(f) != 0 || !ok) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace WebMWriter
