/*
 * Turns a WebM movie into bottom-up RGB pictures and Vorbis samples. EXTCodec_Open parses the file
 * once into an index of frame positions and picks the tracks; EXTCodec_InitVideo then starts the
 * VP8 decoder, and EXTCodec_GetFrame walks the video entries forward to the one due at the
 * caller's clock. The sound side keeps its own cursor: AT_Step picks an entry, AT_BlockGetFrame
 * remembers one of its frames, AT_FrameRead fetches the bytes, the Vorbis calls turn them into
 * samples and AT_AdvanceBlock commits the step. Frame bytes are read by position when needed, so
 * the reader has to stay open until EXTCodec_ExitVideo, which closes it for both sides.
 */
#include "src/Shared/PC/Video/ExtCodecs.h"

#include <strings.h>
#include <vorbis/codec.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "VRK3/Private/VRK.File.h"

// ---- The reader -----------------------------------------------------------------------------------

namespace {
// Holds the section for a scope, so the early returns in the reader's methods leave it too.
struct Held {
    explicit Held(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~Held() { LeaveCriticalSection(&m_lock); }
    // A copy would leave the section a second time when it is destroyed.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    CRITICAL_SECTION& m_lock;
};
}  // namespace

ThreadSafeMkvReader::ThreadSafeMkvReader() { InitializeCriticalSection(&m_lock); }

ThreadSafeMkvReader::~ThreadSafeMkvReader()
{
    Close();
    // Close enters the section, so the section is deleted after it.
    DeleteCriticalSection(&m_lock);
}

int ThreadSafeMkvReader::Open(const char* path)
{
    Held held(m_lock);
    // The reader can be reopened: the earlier file is closed first, and position and length go to
    // 0 so that a failed open leaves the same state as Close.
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_position = 0;
    m_length = 0;
    // The game names its movies by the data folder's paths, which come out of the aliases in the
    // Windows form (backslashes, any letter case): the file opens under its name on this disk.
    std::string native;
    // The last term assigns m_file, so a failed fopen leaves it null, which is what the other
    // methods test for "not open".
    if (path == nullptr || !VRK::DOSPathToNative(path, native) || (m_file = std::fopen(native.c_str(), "rb")) == nullptr)
        return -1;
    // The length is the offset of the file's end; ftell gives -1 on failure, hence the reset to 0
    // below before giving up.
    if (std::fseek(m_file, 0, SEEK_END) != 0 || (m_length = std::ftell(m_file)) < 0 ||
        std::fseek(m_file, 0, SEEK_SET) != 0) {
        std::fclose(m_file);
        m_file = nullptr;
        m_length = 0;
        return -1;
    }
    return 0;
}

void ThreadSafeMkvReader::Close()
{
    Held held(m_lock);
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    m_length = 0;
    m_position = 0;
}

int ThreadSafeMkvReader::Read(int64_t position, long length, unsigned char* buffer)
{
    Held held(m_lock);
    // The end is checked by subtraction, as position + length could overflow. In a file of 1000
    // bytes, position 990 takes a length of 10 and refuses 11.
    if (m_file == nullptr || position < 0 || length < 0 || position > m_length || length > m_length - position)
        return -1;
    // An empty read inside the file succeeds without touching the buffer.
    if (length == 0)
        return 0;
    // Seeks on each call because the index pass and both playback sides move the same FILE.
    // m_position belongs to the sequential pass and is left alone here.
    if (std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0)
        return -1;
    // A short read counts as a failure, though part of the buffer may have been written by then.
    return std::fread(buffer, 1, static_cast<size_t>(length), m_file) == static_cast<size_t>(length) ? 0 : -1;
}

int ThreadSafeMkvReader::Length(int64_t* total, int64_t* available)
{
    Held held(m_lock);
    if (m_file == nullptr)
        return -1;
    // Either pointer may be null when the caller wants just one value.
    if (total != nullptr)
        *total = m_length;
    if (available != nullptr)
        *available = m_length;
    return 0;
}

// The sequential read for the parser: it continues at m_position and reports a partial result when
// the file ends inside the request. With 10 bytes left, a request for 16 gives 10 and kOkPartial,
// and the next call gives kEndOfFile.
webm::Status ThreadSafeMkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* read)
{
    Held held(m_lock);
    *read = 0;
    if (m_file == nullptr)
        return webm::Status(webm::Status::kEndOfFile);
    // The position is capped at the length so that the unsigned subtraction cannot wrap.
    const uint64_t left = static_cast<uint64_t>(m_length) - std::min<uint64_t>(m_position, m_length);
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, left));
    if (n == 0)
        return webm::Status(webm::Status::kEndOfFile);
    if (std::fseek(m_file, static_cast<long>(m_position), SEEK_SET) != 0)
        return webm::Status(webm::Status::kEndOfFile);
    const size_t got = std::fread(buffer, 1, n, m_file);
    *read = got;
    m_position += got;
    // A disk error that yields no bytes is reported as the end of the file, which stops the parse.
    if (got == 0)
        return webm::Status(webm::Status::kEndOfFile);
    return webm::Status(got == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

// Moves m_position without touching the disk; the sequential Read seeks there itself. This is how
// the index pass gets over frame data cheaply.
webm::Status ThreadSafeMkvReader::Skip(std::uint64_t count, std::uint64_t* skipped)
{
    Held held(m_lock);
    *skipped = 0;
    const uint64_t left = static_cast<uint64_t>(m_length) - std::min<uint64_t>(m_position, m_length);
    const uint64_t n = std::min(count, left);
    if (n == 0)
        return webm::Status(webm::Status::kEndOfFile);
    m_position += n;
    *skipped = n;
    return webm::Status(n == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

// ---- The index ------------------------------------------------------------------------------------

namespace ExtCodec {

namespace {

// Receives the parser's events and fills the index from them. The order matters: a track entry has
// to arrive before its blocks, a cluster sets the base time of the blocks in it, and a block opens
// the entry that the following OnFrame calls fill.
class IndexBuilder : public webm::Callback {
public:
    // Keeps a reference to the index, which has to outlive the builder.
    IndexBuilder(Index& index, uint64_t length) : m_index(index), m_length(length) {}

    // The parser sizes a string or binary element's buffer from the size the file claims before it
    // reads a byte of it: an element that claims more than the file holds is refused here, so a
    // damaged or hostile file cannot make it ask for gigabytes. The segment, its clusters and block
    // groups may run past the end: a cut file keeps the blocks before the cut.
    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        *action = webm::Action::kRead;
        if (metadata.size == webm::kUnknownElementSize || metadata.id == webm::Id::kSegment ||
            metadata.id == webm::Id::kCluster || metadata.id == webm::Id::kBlockGroup)
            return webm::Status(webm::Status::kOkCompleted);
        // The element's body starts after its header. With a file of 1000 bytes and a body at 900,
        // a size of 100 passes and 101 is refused; the error ends the parse, and BuildIndex keeps
        // what was gathered before it.
        const uint64_t start = metadata.position + metadata.header_size;
        if (start > m_length || metadata.size > m_length - start)
            return webm::Status(webm::Status::kElementOverflow);
        return webm::Status(webm::Status::kOkCompleted);
    }

    // Begin uses the scale as blocks arrive, so a new value applies to the blocks parsed after it.
    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        // A scale of 0 would make every time code 0; keep the default then.
        if (info.timecode_scale.value() != 0)
            m_index.timecodeScale = info.timecode_scale.value();
        return webm::Status(webm::Status::kOkCompleted);
    }
    // Copies what the decoders need, as the parser's entry is not kept. Width, height, rate and
    // channels stay 0 when the track has no video or audio part.
    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override
    {
        Track t;
        t.number = entry.track_number.value();
        // The numeric value is kept: EXTCodec_Open compares it with 1 for video and 2 for audio.
        t.type = static_cast<int>(entry.track_type.value());
        t.codecId = entry.codec_id.value();
        t.codecPrivate = entry.codec_private.value();
        t.defaultDurationNs = entry.default_duration.value();
        if (entry.video.is_present()) {
            t.width = entry.video.value().pixel_width.value();
            t.height = entry.video.value().pixel_height.value();
        }
        if (entry.audio.is_present()) {
            t.rate = entry.audio.value().sampling_frequency.value();
            t.channels = entry.audio.value().channels.value();
        }
        m_index.tracks.push_back(std::move(t));
        // One track is enough for BuildIndex to succeed, even if the parse fails later.
        m_index.segmentLoaded = true;
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        // Blocks carry a signed 16-bit offset from this time, so it is kept for Begin.
        m_clusterTimecode = cluster.timecode.value();
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        Begin(block.track_number, block.timecode);
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }
    // A block inside a block group is indexed exactly like a simple block; the group's other
    // fields are not used.
    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override
    {
        Begin(block.track_number, block.timecode);
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }
    // Called for each frame of a block, so a laced block puts several frames into one entry. The
    // size limit of INT32_MAX keeps the later casts to long and unsigned int from cutting a length
    // short. A frame outside the file is counted, and its entry stays without it.
    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader,
                         std::uint64_t* remaining) override
    {
        // Only the frame's place is kept; its bytes are read when they are decoded.
        if (m_entry != nullptr && metadata.position <= m_length && metadata.size <= m_length - metadata.position &&
            metadata.size <= static_cast<uint64_t>(INT32_MAX))
            m_entry->frames.push_back(FrameRef{metadata.position, static_cast<int64_t>(metadata.size)});
        else if (m_entry != nullptr)
            ++m_index.framesOutside;
        // The parser expects the frame's bytes to be consumed before this returns. Skip may cover
        // just a part, hence the loop; a skip of 0 bytes is turned into an end of file, as it
        // would otherwise repeat forever.
        while (*remaining > 0) {
            std::uint64_t skipped = 0;
            const webm::Status status = reader->Skip(*remaining, &skipped);
            *remaining -= skipped;
            if (!status.ok() || skipped == 0)
                return status.ok() ? webm::Status(webm::Status::kEndOfFile) : status;
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

private:
    // Opens a new entry in the block's track. If two tracks had the same number, the first would
    // take the block.
    void Begin(uint64_t trackNumber, int16_t relative)
    {
        // Cleared first, so the frames of a block with an unknown track number are neither stored
        // nor counted.
        m_entry = nullptr;
        for (Track& t : m_index.tracks)
            if (t.number == trackNumber) {
                // The offset may be negative, so the sum is signed. A cluster at 5000 with a block
                // at -20 gives 4980: 4980 ms at the default scale of 1000000, or 2490 ms at a
                // scale of 500000.
                const int64_t code = static_cast<int64_t>(m_clusterTimecode) + relative;
                BlockEntry e;
                // Absolute time codes in milliseconds, whatever the file's scale.
                e.timeMs = static_cast<int64_t>(static_cast<double>(code) *
                                                static_cast<double>(m_index.timecodeScale) / 1000000.0);
                t.entries.push_back(std::move(e));
                // The pointer holds until the next entry is added to this track, and that happens
                // here, where it is set anew.
                m_entry = &t.entries.back();
                return;
            }
    }

    Index& m_index;
    uint64_t m_length;
    uint64_t m_clusterTimecode = 0;
    BlockEntry* m_entry = nullptr;
};

}  // namespace

// Returns true for a damaged file as long as one track was read; index.complete tells the two
// cases apart. Entries without frames are dropped from the end of a track only, so one in the
// middle can remain.
bool BuildIndex(webm::Reader& reader, uint64_t length, Index& index, std::string& error)
{
    // Starts from an empty index, so nothing of an earlier movie is mixed in.
    index = Index{};
    IndexBuilder builder(index, length);
    webm::WebmParser parser;
    const webm::Status status = parser.Feed(&builder, &reader);
    index.complete = status.completed_ok();
    // A file cut short (or with a broken cluster) keeps the blocks read before the fault.
    for (Track& t : index.tracks)
        while (!t.entries.empty() && t.entries.back().frames.empty())
            t.entries.pop_back();
    if (!index.segmentLoaded) {
        error = status.completed_ok() ? "not a WebM file: no tracks" : "not a WebM file (parse status " + std::to_string(status.code) + ")";
        return false;
    }
    return true;
}

// Example: the bytes 2, 30, 255, 10 and then the packets give lengths of 30 and 265. The packets
// start at offset 4, so the offsets are 4, 34 and 299, and the third length is what remains after
// 299.
bool SplitXiphLacing(const std::vector<uint8_t>& data, size_t offsets[3], size_t lengths[3])
{
    if (data.size() < 3 || data[0] != 2)
        return false;
    size_t at = 1;
    lengths[0] = lengths[1] = 0;
    for (int i = 0; i < 2; ++i) {
        // A byte of 255 says that the length goes on and a smaller one ends it, so a length of
        // exactly 255 is written as 255, 0.
        while (at < data.size() && data[at] == 255)
            lengths[i] += data[at++];
        // The data ended inside a length, before its closing byte.
        if (at >= data.size())
            return false;
        lengths[i] += data[at++];
    }
    // The second test runs only when the first length fits, so its subtraction cannot wrap. The
    // third packet may be empty.
    if (lengths[0] > data.size() - at || lengths[1] > data.size() - at - lengths[0])
        return false;
    offsets[0] = at;
    offsets[1] = at + lengths[0];
    offsets[2] = offsets[1] + lengths[1];
    lengths[2] = data.size() - offsets[2];
    return true;
}

// ---- Colour ---------------------------------------------------------------------------------------

namespace {

// R = Y + trunc(1.403 (V - 128)), G = Y - trunc(0.714 (V - 128) + 0.344 (U - 128)),
// B = Y + trunc(1.77 (U - 128)), in double precision, truncated toward zero: tables of the exact
// terms, made once.
struct ColourTables {
    // The red terms run from -179 to 178 and the blue ones from -226 to 224.
    int16_t r[256], b[256];
    // One table over both values, because the sum is truncated, not its parts: V = U = 129 gives
    // 0.714 + 0.344 = 1.058, so 1, while two separate tables would give 0 + 0.
    int16_t g[256 * 256];  // [v * 256 + u]
    // Y + term, clamped to 0..255, for Y + term in -512..767.
    uint8_t clamp[1280];
    ColourTables()
    {
        for (int c = 0; c < 256; ++c) {
            r[c] = static_cast<int16_t>(std::trunc(1.403 * (c - 128)));
            b[c] = static_cast<int16_t>(std::trunc(1.77 * (c - 128)));
        }
        for (int v = 0; v < 256; ++v)
            for (int u = 0; u < 256; ++u)
                g[v * 256 + u] = static_cast<int16_t>(std::trunc(0.714 * (v - 128) + 0.344 * (u - 128)));
        // Entry i stands for the value i - 512: entry 500 holds 0, entry 612 holds 100 and entry
        // 800 holds 255.
        for (int i = 0; i < 1280; ++i)
            clamp[i] = static_cast<uint8_t>(std::clamp(i - 512, 0, 255));
    }
};

const ColourTables& Tables()
{
    // Built at the first colour conversion; the language makes this initialisation happen once
    // even if threads meet here. Grey pictures return before they need it.
    static const ColourTables tables;
    return tables;
}

}  // namespace

// Writes rows without padding, so rgb must hold width * height * 3 bytes. The source strides may
// be wider than the picture.
void ConvertImage(const PlanarImage& image, uint8_t* rgb, bool grey)
{
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0)
        return;
    if (grey) {
        for (int r = 0; r < h; ++r) {
            // The last source row goes out first: with a height of 4, output row 0 reads source
            // row 3.
            const uint8_t* y = image.planes[0] + static_cast<ptrdiff_t>(h - 1 - r) * image.stride[0];
            uint8_t* out = rgb + static_cast<size_t>(r) * w * 3;
            for (int x = 0; x < w; ++x, out += 3)
                out[0] = out[1] = out[2] = y[x];
        }
        return;
    }
    const ColourTables& t = Tables();
    // Points at the entry for 0, so that negative sums index the table directly. Luma plus any
    // term stays between -226 and 479, well within the table.
    const uint8_t* clamp = t.clamp + 512;
    const int xs = image.xChromaShift, ys = image.yChromaShift;
    for (int r = 0; r < h; ++r) {
        const int sy = h - 1 - r;
        const uint8_t* y = image.planes[0] + static_cast<ptrdiff_t>(sy) * image.stride[0];
        // With a shift of 1, luma rows 6 and 7 both read chroma row 3.
        const uint8_t* u = image.planes[1] + static_cast<ptrdiff_t>(sy >> ys) * image.stride[1];
        const uint8_t* v = image.planes[2] + static_cast<ptrdiff_t>(sy >> ys) * image.stride[2];
        uint8_t* out = rgb + static_cast<size_t>(r) * w * 3;
        if (xs == 1) {
            // Two pixels share each chroma sample: its three terms are looked up once.
            int x = 0;
            for (; x + 1 < w; x += 2) {
                const int U = u[x >> 1], V = v[x >> 1];
                // Green is negated here so that all three are plain additions below. For U = 128
                // and V = 228 the terms are 140, -71 and 0, so a luma of 100 becomes 240, 29, 100.
                const int rt = t.r[V], gt = -t.g[V * 256 + U], bt = t.b[U];
                const int y0 = y[x], y1 = y[x + 1];
                out[0] = clamp[y0 + rt];
                out[1] = clamp[y0 + gt];
                out[2] = clamp[y0 + bt];
                out[3] = clamp[y1 + rt];
                out[4] = clamp[y1 + gt];
                out[5] = clamp[y1 + bt];
                out += 6;
            }
            // An odd width leaves one pixel with a chroma sample of its own: for a width of 5,
            // pixel 4 uses sample 2.
            if (x < w) {
                const int U = u[x >> 1], V = v[x >> 1], Y = y[x];
                out[0] = clamp[Y + t.r[V]];
                out[1] = clamp[Y - t.g[V * 256 + U]];
                out[2] = clamp[Y + t.b[U]];
            }
            continue;
        }
        // The path for other shifts; with a shift of 0 each pixel has its own chroma sample.
        for (int x = 0; x < w; ++x) {
            const int Y = y[x], U = u[x >> xs], V = v[x >> xs];
            out[0] = clamp[Y + t.r[V]];
            out[1] = clamp[Y - t.g[V * 256 + U]];
            out[2] = clamp[Y + t.b[U]];
            out += 3;
        }
    }
}

}  // namespace ExtCodec

// ---- The codec state ------------------------------------------------------------------------------

struct ExtCodecStub {
    ThreadSafeMkvReader reader;
    ExtCodec::Index index;
    std::string error;
    // -1 means no usable track, and Video() and Audio() then return null.
    int videoTrack = -1, audioTrack = -1;  // positions in the index
    vpx_codec_ctx_t vpx{};
    // Tells whether vpx holds a live context that has to be destroyed.
    bool decoderReady = false;
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    ogg_packet packet{};
    // Two stages of the Vorbis set-up: vorbisInfo once vi and vc are initialised, vorbisReady once
    // vd and vb are as well. ClearVorbis undoes just the stages that were reached.
    bool vorbisInfo = false, vorbisReady = false;
    // The current video entry: -1 none yet, entries.size() the end of the stream.
    int64_t currentVideo = -1;
    // The number of frames in the video track's entries, counted by EXTCodec_InitVideo.
    int frameCount = 0;
    int decoded = 0;
    // A frame held in memory. Its file position identifies it, as the list can have gaps and so
    // cannot be matched by index.
    struct Preloaded {
        uint64_t position;
        std::vector<uint8_t> data;
    };
    std::vector<Preloaded> preloaded;
    // The next preloaded frame to look at; it moves forward until the video is restarted.
    size_t preloadCursor = 0;
    bool preload = false, grey = false;
    // Sound iteration: current entry (-1 none), the stepped entry, the current block's entry (-1
    // none) and the remembered frame.
    int64_t audioCurrent = -1, audioStepped = -1, audioBlock = -1;
    // Set by EXTCodec_AT_BlockGetFrame and used by EXTCodec_AT_FrameCount and
    // EXTCodec_AT_FrameRead.
    uint64_t framePosition = 0;
    int64_t frameLength = 0;

    // Points into the index, so the pointer must not be kept across another EXTCodec_Open, which
    // rebuilds it.
    ExtCodec::Track* Video() { return videoTrack >= 0 ? &index.tracks[size_t(videoTrack)] : nullptr; }
    ExtCodec::Track* Audio() { return audioTrack >= 0 ? &index.tracks[size_t(audioTrack)] : nullptr; }
    // Clears in the reverse order of the set-up: the block belongs to the synthesis state, and
    // that state refers to vi, so the info goes last. A second call does nothing, as the flags are
    // reset.
    void ClearVorbis()
    {
        if (vorbisReady) {
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
        }
        if (vorbisInfo) {
            vorbis_comment_clear(&vc);
            vorbis_info_clear(&vi);
        }
        vorbisReady = vorbisInfo = false;
    }
};

ExtCodecStub* EXTCodec_Create() { return new ExtCodecStub; }

void EXTCodec_Destroy(ExtCodecStub* codec)
{
    if (codec == nullptr)
        return;
    // Releases the VP8 decoder and closes the file, which delete alone would not do for the
    // decoder.
    EXTCodec_ExitVideo(codec);
    codec->ClearVorbis();
    delete codec;
}

// Refers to the record's own string: it changes with the next EXTCodec_Open and ends with the
// record.
const std::string& EXTCodec_Error(ExtCodecStub* codec) { return codec->error; }

namespace {

// The three Vorbis headers from the track's private data (Xiph lacing) into the decoder.
bool SetUpVorbis(ExtCodecStub* c, const std::vector<uint8_t>& data)
{
    size_t offsets[3] = {}, sizes[3] = {};
    if (!ExtCodec::SplitXiphLacing(data, offsets, sizes))
        return false;
    // From here on a failure leaves initialised structures behind; the flag lets the caller's
    // ClearVorbis free them.
    vorbis_info_init(&c->vi);
    vorbis_comment_init(&c->vc);
    c->vorbisInfo = true;
    for (int i = 0; i < 3; ++i) {
        ogg_packet p{};
        p.packet = const_cast<unsigned char*>(data.data() + offsets[i]);
        p.bytes = static_cast<long>(sizes[i]);
        // libvorbis takes the identification, comment and setup headers in this order and expects
        // the first to be marked as the beginning of the stream.
        p.b_o_s = i == 0 ? 1 : 0;
        p.granulepos = -1;
        p.packetno = i;
        if (vorbis_synthesis_headerin(&c->vi, &c->vc, &p) != 0)
            return false;
    }
    if (vorbis_synthesis_init(&c->vd, &c->vi) != 0)
        return false;
    vorbis_block_init(&c->vd, &c->vb);
    c->vorbisReady = true;
    // The headers were packets 0 to 2, so sound starts at 3.
    c->packet.packetno = 3;
    return true;
}

}  // namespace

int EXTCodec_Open(ExtCodecStub* c, const char* path, bool withAudio)
{
    // The former movie's decoder, preloaded frames, file and Vorbis state go before anything of
    // the new one is set.
    EXTCodec_ExitVideo(c);
    c->ClearVorbis();
    c->videoTrack = c->audioTrack = -1;
    c->error.clear();
    if (c->reader.Open(path) != 0) {
        c->error = std::string(path != nullptr ? path : "(null)") + ": cannot be opened";
        return 1;
    }
    int64_t length = 0;
    c->reader.Length(&length, nullptr);
    std::string why;
    if (!ExtCodec::BuildIndex(c->reader, static_cast<uint64_t>(length), c->index, why)) {
        c->error = std::string(path) + ": " + why;
        c->reader.Close();
        return 1;
    }
    // The first usable track of each kind is taken. The codec id is compared by its leading
    // characters in any letter case, so "v_vp8" matches and "V_VP9" does not.
    for (size_t i = 0; i < c->index.tracks.size(); ++i) {
        const ExtCodec::Track& t = c->index.tracks[i];
        if (t.type == 2 && withAudio && c->audioTrack < 0 && strncasecmp(t.codecId.c_str(), "A_VORBIS", 8) == 0) {
            // If the headers fail, audioTrack stays -1, and a later Vorbis track can still be
            // tried.
            if (SetUpVorbis(c, t.codecPrivate))
                c->audioTrack = static_cast<int>(i);
            else
                c->ClearVorbis();  // a movie with unreadable sound plays silent
        } else if (t.type == 1 && c->videoTrack < 0 && strncasecmp(t.codecId.c_str(), "V_VP8", 5) == 0) {
            c->videoTrack = static_cast<int>(i);
        }
    }
    // A picture size no movie has would only make the player's buffer and texture enormous.
    const ExtCodec::Track* video = c->Video();
    if (video != nullptr && (video->width < 1 || video->height < 1 || video->width > 4096 || video->height > 4096)) {
        c->error = std::string(path) + ": picture size " + std::to_string(video->width) + "x" +
                   std::to_string(video->height) + " out of range";
        c->videoTrack = -1;
    }
    // A file without a usable picture is refused even if its sound was set up, so the sound is
    // undone and the reader closed.
    if (c->videoTrack < 0) {
        // Keeps the more exact message about the picture size when there is one.
        if (c->error.empty())
            c->error = std::string(path) + ": no VP8 track";
        c->ClearVorbis();
        c->audioTrack = -1;
        c->reader.Close();
        return 1;
    }
    return 0;
}

// Needs a file opened by EXTCodec_Open, as preloading reads through the open reader. Without a
// video track it still returns 1, because the decoder did start.
int EXTCodec_InitVideo(ExtCodecStub* c, bool preload, bool grey)
{
    // A repeated call replaces the old decoder instead of leaking it.
    if (c->decoderReady) {
        vpx_codec_destroy(&c->vpx);
        c->decoderReady = false;
    }
    vpx_codec_dec_cfg_t cfg{};
    cfg.threads = 1;
    if (vpx_codec_dec_init(&c->vpx, vpx_codec_vp8_dx(), &cfg, 0) != VPX_CODEC_OK)
        return 0;
    c->decoderReady = true;
    c->frameCount = 0;
    c->decoded = 0;
    c->preload = preload;
    c->grey = grey;
    c->currentVideo = -1;
    c->preloaded.clear();
    c->preloadCursor = 0;
    ExtCodec::Track* video = c->Video();
    if (video == nullptr)
        return 1;
    for (const ExtCodec::BlockEntry& e : video->entries) {
        // Counts frames, not entries, since a laced block holds several.
        c->frameCount += static_cast<int>(e.frames.size());
        if (!preload)
            continue;
        for (const ExtCodec::FrameRef& f : e.frames) {
            // Frames are stored in entry order, which the forward search in EXTCodec_GetFrame
            // relies on. One that cannot be read is left out and does not fail the call.
            ExtCodecStub::Preloaded p{f.position, std::vector<uint8_t>(static_cast<size_t>(f.length))};
            if (c->reader.Read(static_cast<int64_t>(f.position), static_cast<long>(f.length), p.data.data()) == 0)
                c->preloaded.push_back(std::move(p));
        }
    }
    return 1;
}

// Closing the reader also ends the sound side's frame reads, which fail from then on. The index
// and the Vorbis state stay.
void EXTCodec_ExitVideo(ExtCodecStub* c)
{
    c->preloaded.clear();
    c->preloadCursor = 0;
    if (c->decoderReady)
        vpx_codec_destroy(&c->vpx);
    c->decoderReady = false;
    c->currentVideo = -1;
    c->reader.Close();
}

// Only the cursors and the counter go back; the decoder stays open and is next fed from entry 0.
// The preload cursor has to go back too, since it never searches backwards.
void EXTCodec_RestartVideo(ExtCodecStub* c)
{
    c->currentVideo = -1;
    c->decoded = 0;
    c->preloadCursor = 0;
}

// First finds the entry t due at the target time, then decodes everything after the current entry
// up to t, because VP8 frames build on earlier ones; only the picture of t is converted. The
// position never moves back, so an earlier target keeps the current entry. A null rgb decodes
// without converting.
int EXTCodec_GetFrame(ExtCodecStub* c, int64_t target, uint8_t* rgb)
{
    ExtCodec::Track* video = c->Video();
    if (video == nullptr || !c->decoderReady)
        return 1;
    const int64_t n = static_cast<int64_t>(video->entries.size());
    auto time = [&](int64_t i) { return video->entries[size_t(i)].timeMs; };
    // Before the first picture the search starts at entry 0, which still differs from currentVideo
    // (-1), so entry 0 is decoded even if its time lies after the target.
    int64_t t = c->currentVideo < 0 ? 0 : c->currentVideo;
    if (n > 0) {
        if (!(t == n || time(t) >= target)) {
            for (;;) {
                // Takes the last entry whose time is not after the target. With times 0, 40, 80
                // and 120, a target of 50 stops at entry 1, as 80 is too late; 120 stops at entry
                // 3, and 130 runs on to n, the end of the stream.
                const int64_t next = t + 1;
                if (next != n && time(next) > target)
                    break;
                t = next;
                if (t == n || time(t) >= target)
                    break;
            }
        }
        // Nothing new is due: 1 at the end of the stream, 0 while the current picture still
        // stands.
        if (t == c->currentVideo)
            return t == n ? 1 : 0;
    }
    std::vector<uint8_t> bytes;
    for (int64_t e = c->currentVideo + 1;; ++e) {
        // Reached when t is n, or when the track has no entries.
        if (e >= n) {
            c->currentVideo = n;
            break;
        }
        for (const ExtCodec::FrameRef& f : video->entries[size_t(e)].frames) {
            const uint8_t* data = nullptr;
            size_t length = 0;
            if (c->preload) {
                // Frames that could not be read were left out of the preload: find this one's.
                while (c->preloadCursor < c->preloaded.size() && c->preloaded[c->preloadCursor].position < f.position)
                    ++c->preloadCursor;
                // The frame is not in the preload; the cursor stays where it is, so the next frame
                // can still be found.
                if (c->preloadCursor >= c->preloaded.size() || c->preloaded[c->preloadCursor].position != f.position)
                    continue;
                data = c->preloaded[c->preloadCursor].data.data();
                length = c->preloaded[c->preloadCursor].data.size();
                ++c->preloadCursor;
            } else {
                if (f.length <= 0)
                    continue;
                bytes.resize(static_cast<size_t>(f.length));
                if (c->reader.Read(static_cast<int64_t>(f.position), static_cast<long>(f.length), bytes.data()) != 0)
                    continue;
                data = bytes.data();
                length = bytes.size();
            }
            if (length == 0 ||
                vpx_codec_decode(&c->vpx, data, static_cast<unsigned int>(length), nullptr, 0) != VPX_CODEC_OK)
                continue;
            // Past the end the last block's picture is shown, however far the clock jumped.
            if ((e == t || (t == n && e == n - 1)) && rgb != nullptr) {
                // One decode call can yield more than one picture; a later one overwrites an
                // earlier one in rgb.
                vpx_codec_iter_t iter = nullptr;
                int width = 0, height = 0;
                EXTCodec_GetVideoDims(c, width, height);
                while (const vpx_image_t* img = vpx_codec_get_frame(&c->vpx, &iter)) {
                    ExtCodec::PlanarImage p;
                    for (int i = 0; i < 3; ++i) {
                        p.planes[i] = img->planes[i];
                        p.stride[i] = img->stride[i];
                    }
                    p.xChromaShift = static_cast<int>(img->x_chroma_shift);
                    p.yChromaShift = static_cast<int>(img->y_chroma_shift);
                    // The buffer is the track's size; a frame of another size fills what fits.
                    p.width = std::min(static_cast<int>(img->d_w), width);
                    p.height = std::min(static_cast<int>(img->d_h), height);
                    // A frame at least as large as the track is cropped to the track's size. A
                    // smaller one leaves the buffer as it was, since ConvertImage packs rows by
                    // the picture's width and they would not line up with the buffer's.
                    if (p.width == width && p.height == height)
                        ExtCodec::ConvertImage(p, rgb, c->grey);
                }
            }
            // Counts frames passed over on the way to t as well, but not those that failed to read
            // or decode.
            ++c->decoded;
        }
        // The entry counts as reached even if its frames failed, so a broken one is not tried
        // again.
        c->currentVideo = e;
        if (e == t)
            break;
    }
    return c->decoded;
}

bool EXTCodec_HasVideo(ExtCodecStub* c) { return c->videoTrack >= 0; }
bool EXTCodec_HasAudio(ExtCodecStub* c) { return c->audioTrack >= 0; }

// Gives 0 x 0 without a video track. The cap keeps the 64-bit sizes within int.
void EXTCodec_GetVideoDims(ExtCodecStub* c, int& width, int& height)
{
    const ExtCodec::Track* v = c->Video();
    width = v != nullptr ? static_cast<int>(std::min<uint64_t>(v->width, 16384)) : 0;
    height = v != nullptr ? static_cast<int>(std::min<uint64_t>(v->height, 16384)) : 0;
}

// The default duration is in nanoseconds: 40000000 gives 25 frames a second. 0 means that the file
// does not state one.
float EXTCodec_GetVideoFPS(ExtCodecStub* c)
{
    const ExtCodec::Track* v = c->Video();
    if (v == nullptr || v->defaultDurationNs == 0)
        return 0.0f;
    return static_cast<float>(1e9 / static_cast<double>(v->defaultDurationNs));
}

int EXTCodec_GetVideoFrameCount(ExtCodecStub* c) { return c->frameCount; }
int EXTCodec_GetDecodedCount(ExtCodecStub* c) { return c->decoded; }
// The decoder's own value from the Vorbis headers, not the container's; 0 while there is no sound.
int EXTCodec_GetAudioChanCount(ExtCodecStub* c) { return c->vorbisReady ? c->vi.channels : 0; }
int EXTCodec_GetAudioRate(ExtCodecStub* c) { return c->vorbisReady ? static_cast<int>(c->vi.rate) : 0; }

// True once a step has been committed by EXTCodec_AT_AdvanceBlock.
bool EXTCodec_HasAudioBuffer(ExtCodecStub* c) { return c->audioCurrent >= 0; }

// The cursor equals the number of entries once the step past the last one is committed. Without a
// sound track this is false.
bool EXTCodec_HasAudioEOS(ExtCodecStub* c)
{
    const ExtCodec::Track* a = c->Audio();
    return a != nullptr && c->audioCurrent >= static_cast<int64_t>(a->entries.size());
}

// Opening a file or restarting the video leaves the sound cursors alone, so this call comes before
// the first step through a movie.
void EXTCodec_AT_Init(ExtCodecStub* c)
{
    c->audioBlock = -1;
    c->audioStepped = -1;
    c->audioCurrent = -1;
}

// Looks one entry ahead without moving audioCurrent, so two steps without an advance give the same
// block. With 3 entries and the cursor at 2, the step gives 3 and no block; advancing then makes
// EXTCodec_HasAudioEOS true.
void EXTCodec_AT_Step(ExtCodecStub* c)
{
    const ExtCodec::Track* a = c->Audio();
    c->audioBlock = -1;
    if (a == nullptr)
        return;
    const int64_t n = static_cast<int64_t>(a->entries.size());
    c->audioStepped = std::min(c->audioCurrent + 1, n);
    if (c->audioStepped < n)
        c->audioBlock = c->audioStepped;
}

bool EXTCodec_AT_HasBlock(ExtCodecStub* c) { return c->audioBlock >= 0; }
void EXTCodec_AT_AdvanceBlock(ExtCodecStub* c) { c->audioCurrent = c->audioStepped; }

int EXTCodec_AT_BlockFrameCount(ExtCodecStub* c)
{
    const ExtCodec::Track* a = c->Audio();
    return a != nullptr && c->audioBlock >= 0 ? static_cast<int>(a->entries[size_t(c->audioBlock)].frames.size()) : 0;
}

// The remembered frame is cleared first, so a bad index or a missing block leaves a length of 0
// and not the previous frame.
void EXTCodec_AT_BlockGetFrame(ExtCodecStub* c, int i)
{
    const ExtCodec::Track* a = c->Audio();
    c->framePosition = 0;
    c->frameLength = 0;
    if (a == nullptr || c->audioBlock < 0)
        return;
    const auto& frames = a->entries[size_t(c->audioBlock)].frames;
    if (i < 0 || static_cast<size_t>(i) >= frames.size())
        return;
    c->framePosition = frames[size_t(i)].position;
    c->frameLength = frames[size_t(i)].length;
}

long EXTCodec_AT_FrameCount(ExtCodecStub* c) { return static_cast<long>(c->frameLength); }

// The buffer must hold the remembered length. The read goes through the locked reader, so it may
// run while the picture side reads.
int EXTCodec_AT_FrameRead(ExtCodecStub* c, unsigned char* buffer)
{
    return c->reader.Read(static_cast<int64_t>(c->framePosition), static_cast<long>(c->frameLength), buffer);
}

// Decodes one packet into vb and then hands it to vd, from where EXTCodec_VorbisPCMOut takes the
// samples. The first packet after the set-up yields none, as Vorbis overlaps neighbouring blocks.
int EXTCodec_VorbisSyth(ExtCodecStub* c, unsigned char* data, long length)
{
    if (!c->vorbisReady)
        return -1;
    c->packet.packet = data;
    c->packet.bytes = length;
    c->packet.b_o_s = 0;
    c->packet.e_o_s = 0;
    // -1 marks the position as unknown.
    c->packet.granulepos = -1;
    if (vorbis_synthesis(&c->vb, &c->packet) != 0)
        return -1;
    // Numbers only the packets that decoded, so a refused one leaves no gap.
    ++c->packet.packetno;
    return vorbis_synthesis_blockin(&c->vd, &c->vb) == 0 ? 0 : -1;
}

// Does not consume the samples: they are offered again until EXTCodec_VorbisRead takes them.
int EXTCodec_VorbisPCMOut(ExtCodecStub* c, float*** pcm)
{
    return c->vorbisReady ? vorbis_synthesis_pcmout(&c->vd, pcm) : 0;
}

// The count must not exceed what EXTCodec_VorbisPCMOut last returned; a smaller one leaves the
// rest waiting.
void EXTCodec_VorbisRead(ExtCodecStub* c, int frames)
{
    if (c->vorbisReady)
        vorbis_synthesis_read(&c->vd, frames);
}
