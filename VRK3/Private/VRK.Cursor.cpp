/*
 * Turns Windows cursor ids and cursor files into SDL cursors, and steps through those of several
 * steps with an SDL timer. The constructor enters each cursor in one list, which creation by type
 * searches first, so system cursors and file cursors share a cache keyed by the type number. File
 * data goes from stream to surface to SDL cursor, the surface's clip rectangle carrying the
 * hotspot. Activate chooses what the timer animates, Show starts or stops the timer, and the
 * callback sets the frames under the animation mutex.
 */
#include "VRK3/Private/VRK.Cursor.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <mutex>

#include "VRK3/Private/VRK.SDL.h"

namespace VRK {

namespace {

// Every cursor ever made; cursors live until the process ends.
std::mutex sCursorsMutex;
std::vector<Cursor*> sCursors;

// No cursor image comes near this; a larger "icon" chunk is not read.
constexpr uint32_t kMaxIconBytes = 16u << 20;

// Guards the two variables below: SDL runs the timer callback on a thread of its own, while
// Activate and Show come from the program's threads.
std::mutex sAnimMutex;
// Null while the active cursor has a single step; a tick that finds it null ends its timer.
Cursor* spAnimData = nullptr;
SDL_TimerID sAnimTimer = 0;

// Shapes that SDL lacks (up arrow, icon, help) fall back to the arrow. For an unknown number `id`
// stays unset, so the result must be checked before it is used.
bool SystemCursorOf(int type, SDL_SystemCursor& id)
{
    switch (type) {
    case 32512: id = SDL_SYSTEM_CURSOR_ARROW; return true;      // IDC_ARROW
    case 32513: id = SDL_SYSTEM_CURSOR_IBEAM; return true;      // IDC_IBEAM
    case 32514: id = SDL_SYSTEM_CURSOR_WAIT; return true;       // IDC_WAIT
    case 32515: id = SDL_SYSTEM_CURSOR_CROSSHAIR; return true;  // IDC_CROSS
    case 32516: id = SDL_SYSTEM_CURSOR_ARROW; return true;      // IDC_UPARROW
    case 32640: id = SDL_SYSTEM_CURSOR_SIZEALL; return true;    // IDC_SIZE
    case 32641: id = SDL_SYSTEM_CURSOR_ARROW; return true;      // IDC_ICON
    case 32642: id = SDL_SYSTEM_CURSOR_SIZENWSE; return true;   // IDC_SIZENWSE
    case 32643: id = SDL_SYSTEM_CURSOR_SIZENESW; return true;   // IDC_SIZENESW
    case 32644: id = SDL_SYSTEM_CURSOR_SIZEWE; return true;     // IDC_SIZEWE
    case 32645: id = SDL_SYSTEM_CURSOR_SIZENS; return true;     // IDC_SIZENS
    case 32646: id = SDL_SYSTEM_CURSOR_SIZEALL; return true;    // IDC_SIZEALL
    case 32648: id = SDL_SYSTEM_CURSOR_NO; return true;         // IDC_NO
    case 32649: id = SDL_SYSTEM_CURSOR_HAND; return true;       // IDC_HAND
    case 32650: id = SDL_SYSTEM_CURSOR_WAITARROW; return true;  // IDC_APPSTARTING
    case 32651: id = SDL_SYSTEM_CURSOR_ARROW; return true;      // IDC_HELP
    default: return false;
    }
}

bool ReadU16(SDL_RWops* src, uint16_t& value)
{
    uint8_t b[2];
    if (SDL_RWread(src, b, 1, 2) != 2)
        return false;
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

// Little-endian whatever the host: the bytes "RIFF" give 0x46464952, the value of
// SDL_FOURCC('R','I','F','F'). The casts come before the shifts because a byte of 0x80 or more
// shifted by 24 does not fit a signed int. On a short read `value` is left alone.
bool ReadU32(SDL_RWops* src, uint32_t& value)
{
    uint8_t b[4];
    if (SDL_RWread(src, b, 1, 4) != 4)
        return false;
    value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
            (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

// One 16-byte directory record, less its data size and offset, which are read only to reach the
// next record.
struct DirEntry {
    int width;
    int height;
    int colours;
    int hotX;
    int hotY;
};

// The directory of a cursor resource at the current position (the position is kept).
std::vector<DirEntry> ReadCursorDirectory(SDL_RWops* src)
{
    std::vector<DirEntry> entries;
    const Sint64 start = SDL_RWtell(src);
    uint16_t reserved = 0;
    uint16_t type = 0;
    uint16_t count = 0;
    // Type 2 marks a cursor directory; icons have type 1, and their records hold other values
    // where the hotspot stands here.
    if (ReadU16(src, reserved) && ReadU16(src, type) && ReadU16(src, count) && reserved == 0 && type == 2) {
        for (uint16_t i = 0; i < count; ++i) {
            uint8_t head[4];
            uint16_t hotX = 0;
            uint16_t hotY = 0;
            uint32_t bytes = 0;
            uint32_t offset = 0;
            // A directory cut short keeps the entries read so far.
            if (SDL_RWread(src, head, 1, 4) != 4 || !ReadU16(src, hotX) || !ReadU16(src, hotY) ||
                !ReadU32(src, bytes) || !ReadU32(src, offset))
                break;
            // Each size is one byte, so 256 is stored as 0.
            entries.push_back({head[0] != 0 ? head[0] : 256, head[1] != 0 ? head[1] : 256,
                               head[2] != 0 ? head[2] : 256, hotX, hotY});
        }
    }
    SDL_RWseek(src, start, RW_SEEK_SET);
    return entries;
}

// The entry a decoder takes: the most colours (0 counting as 256), the first on ties.
const DirEntry* ChosenEntry(const std::vector<DirEntry>& entries, const SDL_Surface* image)
{
    const DirEntry* chosen = nullptr;
    for (const DirEntry& entry : entries) {
        if (chosen == nullptr || entry.colours > chosen->colours)
            chosen = &entry;
    }
    // The hotspot must be that of the image decoded: when sizes disagree, the first entry of the
    // image's size is the one.
    if (chosen != nullptr && (chosen->width != image->w || chosen->height != image->h)) {
        // Example: the directory lists 32x32 with 256 colours, then 48x48 with 16, and the decoder
        // returned a 48x48 image. The first pass chose 32x32; this one takes 48x48. With no entry
        // of the image's size the result is null and DecodeCur keeps the hotspot 0,0.
        chosen = nullptr;
        for (const DirEntry& entry : entries) {
            if (entry.width == image->w && entry.height == image->h) {
                chosen = &entry;
                break;
            }
        }
    }
    return chosen;
}

}  // namespace

Cursor::Cursor(Data&& data)
    : type(data.type),
      step(data.step),
      frames(std::move(data.frames)),
      sequence(std::move(data.sequence)),
      delays(std::move(data.delays))
{
    // This mutex is not recursive, so no caller may hold it while constructing a cursor.
    std::lock_guard<std::mutex> lock(sCursorsMutex);
    sCursors.push_back(this);
}

Cursor* Cursor::Create(int type)
{
    // File cursors made with type 0 are in the list too; returning here keeps one from being
    // handed out for another.
    if (type == 0)
        return nullptr;
    {
        // The block ends the lock before the constructor below takes it again.
        std::lock_guard<std::mutex> lock(sCursorsMutex);
        for (Cursor* cursor : sCursors) {
            if (cursor->type == type)
                return cursor;
        }
    }
    SDL_SystemCursor id;
    if (!SystemCursorOf(type, id))
        return nullptr;
    SDL_Cursor* sdlCursor = SDL::Internal::CreateSystemCursor(id);
    if (sdlCursor == nullptr)
        return nullptr;
    Data data;
    data.type = type;
    data.frames.push_back(sdlCursor);
    // One step, showing frame 0: Activate then sets the cursor without a timer.
    data.sequence.push_back(0);
    return new Cursor(std::move(data));
}

// The file is read only when `type` is neither cached nor a system cursor's. For a non-zero type
// that loaded once, later calls return the same object, whatever path they give.
Cursor* Cursor::Create(const char* path, int type)
{
    if (Cursor* existing = Create(type))
        return existing;
    if (path == nullptr)
        return nullptr;
    SDL_RWops* src = SDL_RWFromFile(path, "r");
    if (src == nullptr)
        return nullptr;
    Data data;
    data.type = type;
    const bool loaded = LoadCursorData(data, src, path);
    SDL_RWclose(src);
    return loaded ? new Cursor(std::move(data)) : nullptr;
}

// On failure the stream is back where it started, so DecodeCursorFile can read the same bytes as
// RIFF chunks.
SDL_Surface* Cursor::DecodeCur(SDL_RWops* src)
{
    const Sint64 start = SDL_RWtell(src);
    const std::vector<DirEntry> entries = ReadCursorDirectory(src);
    SDL_Surface* image = IMG_LoadCUR_RW(src);
    if (image == nullptr) {
        SDL_RWseek(src, start, RW_SEEK_SET);
        return nullptr;
    }
    // This decoder does not report the hotspot: it comes from the directory entry of the image.
    int hotX = 0;
    int hotY = 0;
    if (const DirEntry* entry = ChosenEntry(entries, image)) {
        hotX = entry->hotX;
        hotY = entry->hotY;
    }
    // The field is written directly because SDL_SetClipRect would cut the rectangle to the
    // surface: hotspot 5,7 in a 32x32 image would leave 27x25.
    const SDL_Rect clip{hotX, hotY, image->w, image->h};
    image->clip_rect = clip;
    return image;
}

// Tries a plain cursor first, then walks the RIFF chunks. Pass `images` empty: an "icon" chunk is
// decoded only while it is.
bool Cursor::DecodeCursorFile(SDL_RWops* src, std::vector<SDL_Surface*>& images, std::string* error)
{
    const Sint64 start = SDL_RWtell(src);
    if (SDL_Surface* image = DecodeCur(src)) {
        images.push_back(image);
        return true;
    }
    SDL_RWseek(src, start, RW_SEEK_SET);
    bool sawRiff = false;
    // Chunk by chunk; each step moves forward, and reading past the end gives id 0.
    for (;;) {
        uint32_t id = 0;
        uint32_t size = 0;
        if (!ReadU32(src, id) || id == 0)
            break;
        if (!ReadU32(src, size) || size == 0)
            break;
        // Start of the chunk's payload. The skip at the loop's end counts from here, however much
        // a branch has read.
        const Sint64 p = SDL_RWtell(src);
        if (id == SDL_FOURCC('R', 'I', 'F', 'F') || id == SDL_FOURCC('L', 'I', 'S', 'T')) {
            uint32_t form = 0;
            if (!ReadU32(src, form))
                break;
            if (id == SDL_FOURCC('R', 'I', 'F', 'F'))
                sawRiff = true;
            // The position is now just after the form code, at the first child chunk, which the
            // next round reads. Any other list is skipped whole.
            if ((id == SDL_FOURCC('R', 'I', 'F', 'F') && form == SDL_FOURCC('A', 'C', 'O', 'N')) ||
                (id == SDL_FOURCC('L', 'I', 'S', 'T') && form == SDL_FOURCC('f', 'r', 'a', 'm')))
                continue;  // descend into the form
        } else if (id == SDL_FOURCC('i', 'c', 'o', 'n') && images.empty()) {
            // The decoder reads offsets from the start of its stream: give it the chunk alone.
            const Sint64 total = SDL_RWsize(src);
            // Checked before the buffer is allocated, so a size beyond the stream's end reserves
            // no memory. A stream of unknown size reports a negative total, and its icon is
            // skipped.
            if (total >= 0 && size <= total - p && size <= kMaxIconBytes) {
                std::vector<uint8_t> icon(size);
                if (SDL_RWread(src, icon.data(), 1, size) == size) {
                    if (SDL_RWops* chunk = SDL_RWFromConstMem(icon.data(), static_cast<int>(size))) {
                        if (SDL_Surface* image = DecodeCur(chunk))
                            images.push_back(image);
                        // The stream reads straight from `icon`, so it is closed while that buffer
                        // still exists.
                        SDL_RWclose(chunk);
                    }
                }
            }
        }
        // Skip the chunk, with its pad byte when the size is odd.
        const Sint64 next = p + static_cast<Sint64>(size) + (size & 1);
        // Payload at 20, size 5: the next chunk starts at 26. The 64-bit sum keeps a size near 4
        // GB from wrapping backwards.
        if (SDL_RWseek(src, next, RW_SEEK_SET) < 0)
            break;
    }
    if (images.empty() && error != nullptr)
        *error = sawRiff ? "no decodable \"icon\" chunk in the animated cursor" : "not a cursor file";
    return !images.empty();
}

bool Cursor::LoadCursorData(Data& data, SDL_RWops* src, const char* path)
{
    std::vector<SDL_Surface*> images;
    std::string error;
    if (!DecodeCursorFile(src, images, &error)) {
        std::fprintf(stderr, "%s: cannot load the cursor: %s\n", path, error.c_str());
        return false;
    }
    bool made = true;
    for (SDL_Surface* image : images) {
        SDL_Cursor* cursor = made ? CreateCursor(image) : nullptr;
        if (cursor == nullptr) {
            if (made)
                std::fprintf(stderr, "%s: cannot make a cursor of its image: %s\n", path, SDL_GetError());
            made = false;
        } else {
            data.frames.push_back(cursor);
        }
    }
    if (!made)
        return false;
    // Only frame 0 is ever a step, so a cursor read from an animated file stands still.
    data.sequence.push_back(0);
    return true;
}

// Consumes the surface: it is freed whether or not SDL makes the cursor. The hotspot is copied out
// before the clip is reset to the full surface.
SDL_Cursor* Cursor::CreateCursor(SDL_Surface* surface)
{
    SDL_Rect clip;
    SDL_GetClipRect(surface, &clip);
    SDL_SetClipRect(surface, nullptr);
    SDL_Cursor* cursor = SDL::Internal::CreateColorCursor(surface, clip.x, clip.y);
    SDL_FreeSurface(surface);
    return cursor;
}

void Cursor::Activate()
{
    if (sequence.size() <= 1) {
        {
            std::lock_guard<std::mutex> lock(sAnimMutex);
            // Cleared before the new cursor is set: the callback sets its frame under this mutex,
            // so no late tick can replace the cursor set below.
            spAnimData = nullptr;
        }
        if (!sequence.empty() && static_cast<size_t>(sequence[0]) < frames.size())
            SDL::Internal::SetCursor(frames[static_cast<size_t>(sequence[0])]);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(sAnimMutex);
        spAnimData = this;
    }
    // Called after the lock is released, since Animate takes it again. While the pointer is hidden
    // no timer starts; Show(true) starts it later.
    Animate(SDL::Internal::ShowCursor(SDL_QUERY) != 0);
}

bool Cursor::Visible() { return SDL::Internal::ShowCursor(SDL_QUERY) != 0; }

// Hiding also stops the timer. The step stays in the cursor, so showing it again goes on from
// there.
int Cursor::Show(bool show)
{
    Animate(show);
    return SDL::Internal::ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Cursor::Animate(bool show)
{
    std::lock_guard<std::mutex> lock(sAnimMutex);
    if (spAnimData == nullptr)
        return;
    // The old timer goes first, so that repeated calls do not leave two timers advancing the same
    // step.
    if (sAnimTimer != 0) {
        SDL_RemoveTimer(sAnimTimer);
        sAnimTimer = 0;
    }
    // With interval 0 the first frame is due at once; after that the callback's return value sets
    // the pace.
    if (show)
        sAnimTimer = SDL_AddTimer(0, AnimTimerCB, nullptr);
}

// SDL takes the result as the next interval in milliseconds, and 0 ends the timer. Delays go by
// frame, not by step: sequence {0, 1, 0} with delays {100, 200} shows frame 0 for 100, frame 1 for
// 200 and frame 0 for 100, then step 2 wraps to 0.
uint32_t Cursor::AnimTimerCB(uint32_t, void*)
{
    std::lock_guard<std::mutex> lock(sAnimMutex);
    Cursor* cursor = spAnimData;
    if (cursor == nullptr || cursor->sequence.empty()) {
        // Forgets the ending timer, so Animate does not try to remove it.
        sAnimTimer = 0;
        return 0;
    }
    const size_t frame = static_cast<size_t>(cursor->sequence[static_cast<size_t>(cursor->step)]);
    if (frame < cursor->frames.size())
        SDL::Internal::SetCursor(cursor->frames[frame]);
    const uint32_t next = frame < cursor->delays.size() ? static_cast<uint32_t>(cursor->delays[frame]) : 0;
    cursor->step = (cursor->step + 1) % static_cast<int32_t>(cursor->sequence.size());
    return next;
}

}  // namespace VRK
