// Reading a cinematic's two files: the chunked motion file (native 0x100 or first-game 0x200)
// into the cinematic's curves, paths and nodes, and the text event file into its ordered events.
//
// Each chunk's body is read whole (never more than the file still holds) and its records are
// decoded within it: a record that runs past its chunk, a count that cannot fit, a NURB record
// without knots, a version other than 0x100 or 0x200 or a truncated file refuse the load with one
// line naming the file and the chunk (the unknown version is also a fatal report); a file that
// cannot be opened is named the same way. A refused load is handled: nothing of it is kept, and the
// caller, told by the answer, goes on without the cinematic. A CURV chunk in a native file is
// passed over with a trace line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Source/Engine/EntType.h"

class AnimCurve;
class IFF;
class IFFChunk;
class NIS;
class Parser;

// The load-time table of animation curves: name to {use count, curve}. A looked-up curve is
// handed out (shared with every slot that names it); at the end of the load the curves nobody took
// are destroyed.
template <class T>
class NISDataMap {
public:
    struct Entry {
        uint32_t useCount = 0;
        std::shared_ptr<T> object;
    };
    // False (and the object destroyed) when the name is taken.
    bool add(const std::string& name, std::unique_ptr<T> object)
    {
        return m_entries.emplace(name, Entry{0, std::shared_ptr<T>(std::move(object))}).second;
    }
    std::shared_ptr<T> get(const std::string& name)
    {
        if (name.empty()) return nullptr;
        auto it = m_entries.find(name);
        if (it == m_entries.end()) return nullptr;
        ++it->second.useCount;
        return it->second.object;
    }
    uint32_t useCount(const std::string& name) const
    {
        auto it = m_entries.find(name);
        return it == m_entries.end() ? 0 : it->second.useCount;
    }
    size_t size() const { return m_entries.size(); }
    // How many curves no slot took.
    size_t unusedCount() const
    {
        size_t n = 0;
        for (const auto& [name, entry] : m_entries) n += entry.useCount == 0 ? 1 : 0;
        return n;
    }
    void clear() { m_entries.clear(); }

private:
    std::map<std::string, Entry> m_entries;
};

// A load's refusal: the line (naming the file) traced, and given back for the load to keep.
std::string NISRefusalLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What the chunk handlers share during one load.
struct NISLoadContext {
    NIS* nis = nullptr;
    NISDataMap<AnimCurve> curves;
    const char* path = "";
    bool refused = false;
    bool formSeen = false;
    // The refusal's line, once there is one.
    std::string why;
};

class NISLoad {
public:
    // What the last motion load did with its animation curves.
    struct CurveStats {
        size_t read = 0;
        size_t destroyedUnused = 0;
    };
    static CurveStats lastCurveStats();
    // Why the last load that failed was refused (its line, naming the file); empty when none has.
    static const std::string& lastRefusal();

    static bool loadMotion(NIS* nis, const char* path);
    static bool loadScript(NIS* nis, const char* path);
    // The same over bytes and text in memory; `path` names them in reports.
    static bool loadMotionFromMemory(NIS* nis, const char* path, const void* data, uint32_t size);
    static bool loadScriptFromText(NIS* nis, const char* path, const char* text, int length);

    // Chunk callbacks: (reader, chunk, cinematic, load context) -> 0 to go on.
    static int handle_nis(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_VERS_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_INFO_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_NURB_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_ANIM_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_PATH_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_LEAD_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_FOLW_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_CMRA_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);
    static int handle_CURV_Chunk(IFF* iff, IFFChunk* chunk, void* nis, void* context);

    static void parseAt(NIS* nis, const char* path, Parser& parser);
    static void parseWith(NIS* nis, const char* path, Parser& parser);
    static void parseEvent(NIS* nis, const char* path, Parser& parser);

    // The four packed characters of a rotate order to its number; 0 when unknown.
    static uint32_t decodeRotateOrder(uint32_t code);
    // A type word of the file to the object type; 15 (no type) when unknown.
    static EntType decodeEntType(const char* word);

private:
    static bool parseMotion(NIS* nis, const char* path, class ByteStream* stream);
};
