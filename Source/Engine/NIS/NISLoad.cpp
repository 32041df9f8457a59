/*
 * Turns a motion file and an event file into the contents of a NIS. Motion bytes, from disk or
 * memory, go through parseMotion, which checks the outer size, has the IFF reader call handle_nis,
 * and settles the answer from the parse result and the NISLoadContext. Event text goes through
 * parseScript, whose helpers pass the current time and follower along in g_script. The motion has
 * to be loaded first, because the script takes followers, frame rate and length from the NIS. The
 * parse state, last refusal and curve counts are file-level, so loads must not overlap.
 */
#include "Source/Engine/NIS/NISLoad.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Source/Engine/NIS/NIS.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/Parser.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The event file's parse state.
struct ScriptState {
    float time = 0.0f;
    NISFollower* follower = nullptr;
    std::string name;
};
ScriptState g_script;
NISLoad::CurveStats g_curveStats;
std::string g_lastRefusal;

// A file of the cinematic that cannot be opened: named, and the load's refusal.
bool refuseUnopened(const char* path, const char* what)
{
    g_lastRefusal = NISRefusalLine("NIS '%s': the %s cannot be opened; the cinematic is not loaded.", path, what);
    return false;
}

// Matches whole words: after the loop both strings must have ended, so "AT" equals "at" but "atom"
// does not. The unsigned char casts are needed because tolower is undefined for negative values.
bool isWord(const char* token, const char* word)
{
    if (!token) return false;
    for (; *token && *word; ++token, ++word) {
        if (std::tolower(static_cast<unsigned char>(*token)) != std::tolower(static_cast<unsigned char>(*word))) {
            return false;
        }
    }
    return *token == *word;
}

}  // namespace

bool NISLoad::parseMotion(NIS* nis, const char* path, ByteStream* stream)
{
    NISLoadContext context;
    context.nis = nis;
    context.path = path;
    // A file cut short ends inside its form: refused here, before the chunk reader, which would
    // report the file as a fatal fault.
    const uint32_t start = stream->GetPos();
    const uint32_t length = stream->GetLen();
    uint8_t head[8];
    // Testing length against start first keeps the unsigned subtractions from wrapping, here and
    // in the size check below.
    if (length >= start && length - start >= 8 && stream->Read(head, 8) == 8) {
        stream->SetPos(start);
        // The size is big-endian and leaves out the 8 header bytes: 00 00 01 00 means 256, so at
        // least 264 bytes must follow from start.
        const uint32_t size = uint32_t(head[4]) << 24 | uint32_t(head[5]) << 16 | uint32_t(head[6]) << 8 | head[7];
        if (std::memcmp(head, "FORM", 4) == 0 && size > length - start - 8) {
            g_lastRefusal =
                NISRefusalLine("NIS '%s': chunk 'FORM' runs past the end of the file; the cinematic is not loaded.", path);
            return false;
        }
    } else {
        stream->SetPos(start);
    }
    IFF iff;
    iff.attach(stream);
    iff.addHandler(IFF_ID("NIS "), IFF_FORM, &NISLoad::handle_nis, nis, &context, 0);
    const int result = iff.parse();
    // The parse result does not tell whether handle_nis ever ran; formSeen does.
    if (!context.formSeen && !context.refused) {
        context.why = NISRefusalLine("NIS '%s': no FORM 'NIS ' chunk; the cinematic is not loaded.", path);
        context.refused = true;
    }
    // The curves no node took go with the table.
    g_curveStats.read = context.curves.size();
    // Counted before clear() empties the table. Clearing drops only the table's own reference, so
    // curves that nodes share live on.
    g_curveStats.destroyedUnused = context.curves.unusedCount();
    context.curves.clear();
    const bool loaded = result == 0 && !context.refused;
    if (!loaded)
        g_lastRefusal = !context.why.empty() ? context.why
                                             : std::string("NIS '") + path + "': its chunks cannot be read; the cinematic is not loaded.";
    return loaded;
}

std::string NISRefusalLine(const char* format, ...)
{
    // A longer line is cut to 599 characters. The finished line is traced through "%s" so that a
    // percent sign in a path is not read as a format.
    char line[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    dbTracefAux("%s", line);
    return line;
}

NISLoad::CurveStats NISLoad::lastCurveStats() { return g_curveStats; }

const std::string& NISLoad::lastRefusal() { return g_lastRefusal; }

bool NISLoad::loadMotion(NIS* nis, const char* path)
{
    ByteStream* stream = FilePath::OpenStream(path, SM_Read);
    if (!stream) return refuseUnopened(path, "motion file");
    const bool ok = parseMotion(nis, path, stream);
    delete stream;
    return ok;
}

bool NISLoad::loadMotionFromMemory(NIS* nis, const char* path, const void* data, uint32_t size)
{
    RamStream stream;
    stream.Open(size);
    if (size > 0) stream.Write(data, size);
    // parseMotion starts at the stream's current position, so it must be back at the first byte
    // after the write.
    stream.SetPos(0);
    stream.SetStreamName(path);
    return parseMotion(nis, path, &stream);
}

namespace {
void parseScript(NIS* nis, const char* path, Parser& parser)
{
    g_script = ScriptState();
    for (;;) {
        const char* token = parser.returnLookahead();
        if (!token || !*token) break;
        if (isWord(token, "at")) {
            NISLoad::parseAt(nis, path, parser);
        } else if (isWord(token, "with")) {
            NISLoad::parseWith(nis, path, parser);
        } else {
            NISLoad::parseEvent(nis, path, parser);
        }
    }
    // The follower is a borrowed pointer into this NIS, so it is dropped here rather than left to
    // outlive it.
    g_script = ScriptState();
}
}  // namespace

bool NISLoad::loadScript(NIS* nis, const char* path)
{
    Parser parser;
    if (!parser.loadFile(path)) return refuseUnopened(path, "event file");
    parseScript(nis, path, parser);
    return true;
}

bool NISLoad::loadScriptFromText(NIS* nis, const char* path, const char* text, int length)
{
    Parser parser;
    if (!parser.loadText(text, length)) return false;
    parseScript(nis, path, parser);
    return true;
}

// Sets the time that later events get. "at frame 45" at 30 frames per second gives 1.5, "at 2.5"
// is taken as seconds, and a missing operand leaves the time as it was.
void NISLoad::parseAt(NIS* nis, const char*, Parser& parser)
{
    parser.matchAny();  // "at"
    const char* token = parser.returnLookahead();
    if (!token || !*token) return;
    float time = g_script.time;
    if (isWord(token, "frame")) {
        parser.matchAny();
        token = parser.returnLookahead();
        if (!token || !*token) return;
        int frame = 0;
        parser.matchInt(&frame);
        const float fps = nis->getFramesPerSecond();
        time = fps > 0.0f ? float(frame) / fps : 0.0f;
    } else {
        float seconds = 0.0f;
        parser.matchFloat(&seconds);
        time = seconds;
    }
    const float length = nis->getLength();
    // Written as a negation so that a NaN also becomes 0. With a length of 10, "at 12" ends up at
    // 10.
    if (!(time > 0.0f)) time = 0.0f;
    if (time > length) time = length;
    g_script.time = time;
}

void NISLoad::parseWith(NIS* nis, const char* path, Parser& parser)
{
    parser.matchAny();  // "with"
    const char* token = parser.returnLookahead();
    if (!token || !*token) return;
    const std::string name = token;
    parser.matchAny();
    g_script.name = name;
    if (NISFollower* follower = nis->findMotionFollowerNoCase(name)) g_script.follower = follower;
    token = parser.returnLookahead();
    if (!token || std::strcmp(token, "{") != 0) {
        // No block: the follower found stays current until the next block ends.
        return;
    }
    parser.matchAny();  // "{"
    for (;;) {
        token = parser.returnLookahead();
        if (!token || !*token) break;
        if (std::strcmp(token, "}") == 0) {
            parser.matchAny();
            break;
        }
        if (isWord(token, "at")) {
            // This sets the same shared time, so it stays in force after the closing brace; only
            // the name and follower are reset there.
            parseAt(nis, path, parser);
        } else if (isWord(token, "with")) {
            parser.matchLine();
        } else {
            parseEvent(nis, path, parser);
        }
    }
    g_script.name.clear();
    g_script.follower = nullptr;
}

void NISLoad::parseEvent(NIS* nis, const char*, Parser& parser)
{
    char line[1024];
    parser.returnLine(line, sizeof line);
    parser.matchLine();
    // A line holding nothing but a brace is consumed without becoming an event.
    if (std::strcmp(line, "{") == 0 || std::strcmp(line, "}") == 0) return;
    nis->addEvent(g_script.time, g_script.follower, line);
}

// Each code is ASCII, first character in the high byte, padded with a space: 0x59585A20 is "YXZ "
// and gives 5.
uint32_t NISLoad::decodeRotateOrder(uint32_t code)
{
    switch (code) {
    case 0x58595A20: return 1;
    case 0x595A5820: return 2;
    case 0x5A585920: return 3;
    case 0x585A5920: return 4;
    case 0x59585A20: return 5;
    case 0x5A595820: return 6;
    default: return 0;
    }
}

// Several words share a type: "volume", "effect", "camera" and "camera_target" all give 2. A null
// or unlisted word falls through to NUMBER_EntTypes, which callers test for.
EntType NISLoad::decodeEntType(const char* word)
{
    static const struct {
        const char* word;
        int32_t type;
    } kTypes[] = {
        {"ship", 0},   {"weaponfire", 1}, {"volume", 2},  {"asteroid", 3},     {"salvage", 4},
        {"dustcloud", 5}, {"pebble", 13}, {"cloud", 14},  {"missile", 7},      {"effect", 2},
        {"nebula", 10}, {"defensefield", 11}, {"camera", 2}, {"camera_target", 2},
    };
    for (const auto& entry : kTypes) {
        if (isWord(word, entry.word)) return static_cast<EntType>(entry.type);
    }
    return static_cast<EntType>(NUMBER_EntTypes);
}
