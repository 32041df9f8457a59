/*
 * Reads and writes nested chunks, each headed by a big-endian id and size, over an attached
 * ByteStream that must outlive its use here. There are two ways to read: parse walks the stream
 * and calls handlers, which call parse again to descend into a FORM, while load copies chunks into
 * a flat list that save can write back. Writing in place uses push and pop, which keep the open
 * chunks in a stack and fill in each size once it is known. Chunk objects work either on the
 * stream or on their own data and cursor, as streamBacked says.
 */
#include "Source/FileIO/IFF.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Source/FileIO/ByteStream.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Stands in the size field from push until pop knows the real size.
constexpr uint32_t kOpenSize = 0xFFFFFFFF;

// The ids of a damaged file may hold any byte; unprintable ones show as '?' in messages.
char IdChar(uint32_t id, int shift)
{
    const char c = static_cast<char>((id >> shift) & 0xFF);
    return c >= 0x20 && c < 0x7F ? c : '?';
}

}  // namespace

// --- IFFChunk -----------------------------------------------------------------------------------

uint64_t IFFChunk::Available() const
{
    if (!streamBacked)
        return cursor < data.size() ? data.size() - cursor : 0;
    // A stream-backed chunk counts what is left of the whole stream, not of the chunk.
    ByteStream* stream = owner != nullptr ? owner->stream() : nullptr;
    if (stream == nullptr)
        return 0;
    const uint32_t len = stream->GetLen(), pos = stream->GetPos();
    return len > pos ? len - pos : 0;
}

bool IFFChunk::read(void* out, unsigned int count, unsigned int elemSize)
{
    // The product is formed in 64 bits, so a large count cannot wrap into a small size; the
    // streams take 32-bit lengths.
    const uint64_t bytes = uint64_t(count) * elemSize;
    if (bytes > 0xFFFFFFFFu)
        return false;
    if (!streamBacked)
        return _read(out, count, elemSize);
    ByteStream* stream = owner != nullptr ? owner->stream() : nullptr;
    if (stream == nullptr)
        return false;
    return bytes == 0 || stream->Read(out, static_cast<uint32_t>(bytes)) == bytes;
}

bool IFFChunk::write(const void* in, unsigned int count, unsigned int elemSize)
{
    const uint64_t bytes = uint64_t(count) * elemSize;
    if (bytes > 0xFFFFFFFFu)
        return false;
    if (!streamBacked)
        return _write(in, count, elemSize);
    ByteStream* stream = owner != nullptr ? owner->stream() : nullptr;
    if (stream == nullptr)
        return false;
    return bytes == 0 || stream->Write(in, static_cast<uint32_t>(bytes)) == bytes;
}

bool IFFChunk::_read(void* out, unsigned int count, unsigned int elemSize)
{
    const uint64_t bytes = uint64_t(count) * elemSize;
    if (bytes > Available())
        return false;
    if (bytes != 0)
        std::memcpy(out, data.data() + cursor, bytes);
    cursor += static_cast<uint32_t>(bytes);
    return true;
}

bool IFFChunk::_write(const void* in, unsigned int count, unsigned int elemSize)
{
    const uint64_t bytes = uint64_t(count) * elemSize;
    if (uint64_t(cursor) + bytes > 0xFFFFFFFFu)
        return false;
    if (cursor + bytes > data.size())
        data.resize(cursor + bytes);
    if (bytes != 0)
        std::memcpy(data.data() + cursor, in, bytes);
    cursor += static_cast<uint32_t>(bytes);
    return true;
}

bool IFFChunk::write(bool value)
{
    const uint8_t byte = value ? 0xFF : 0;
    return write(&byte, 1, 1);
}

bool IFFChunk::read(bool& value)
{
    uint8_t byte = 0;
    if (!read(&byte, 1, 1))
        return false;
    value = byte != 0;
    return true;
}

bool IFFChunk::write(std::string value)
{
    if (value.size() > 0xFFFFFFFFu)
        return false;
    const uint32_t len = static_cast<uint32_t>(value.size());
    // Lengths inside chunk contents are little-endian, unlike the headers, and are built by shifts
    // so that the host's order does not matter: `abc` is stored as 03 00 00 00 61 62 63, with no
    // terminator.
    const uint8_t lenBytes[4] = {uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24)};
    return write(lenBytes, 1, 4) && write(value.data(), 1, len);
}

namespace {

bool ReadLength(IFFChunk& chunk, uint32_t& len)
{
    uint8_t bytes[4];
    if (!chunk.read(bytes, 1, 4))
        return false;
    len = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    return true;
}

}  // namespace

bool IFFChunk::read(std::string& value)
{
    uint32_t len = 0;
    // The length is checked against the available data before it sizes a buffer. On failure
    // `value` keeps its old text.
    if (!ReadLength(*this, len) || len > Available())
        return false;
    char small[1016];
    std::unique_ptr<char[]> large;
    char* buffer = small;
    // The terminator needs a place too, so 1015 characters still fit the local buffer and 1016 go
    // to the heap.
    if (len >= sizeof small) {
        large.reset(new char[len + 1]);
        buffer = large.get();
    }
    if (!read(buffer, 1, len))
        return false;
    buffer[len] = '\0';
    value.assign(buffer, len);
    return true;
}

bool IFFChunk::read(char** value)
{
    *value = nullptr;
    uint32_t len = 0;
    if (!ReadLength(*this, len)) {
        dbFatalfAux("Can't read length of string.  Bad IFF format");
        return false;
    }
    // A length beyond the data is refused before anything is allocated for it.
    if (len > Available()) {
        dbFatalfAux("Can't read string of length %d.  Bad IFF format", static_cast<int>(len));
        return false;
    }
    // The caller receives this array and must release it with delete[]; on every failure it gets
    // null.
    char* text = new char[len + 1];
    if (!read(text, 1, len)) {
        delete[] text;
        dbFatalfAux("Can't read string of length %d.  Bad IFF format", static_cast<int>(len));
        return false;
    }
    text[len] = '\0';
    *value = text;
    return true;
}

bool IFFChunk::read(int capacity, char* buffer)
{
    if (buffer != nullptr && capacity > 0)
        buffer[0] = '\0';
    uint32_t len = 0;
    if (!ReadLength(*this, len)) {
        dbFatalfAux("Can't read length of string.  Bad IFF format");
        return false;
    }
    // An equal length is already too long because of the terminator: a buffer of 8 takes 7
    // characters. A refusal leaves the read position behind the length, at the first character.
    if (buffer == nullptr || capacity <= 0 || len >= static_cast<uint32_t>(capacity)) {
        dbFatalfAux("Trying to read string of length %d into buffer of length %d", static_cast<int>(len), capacity);
        return false;
    }
    if (!read(buffer, 1, len)) {
        buffer[0] = '\0';
        dbFatalfAux("Can't read string of length %d.  Bad IFF format", static_cast<int>(len));
        return false;
    }
    buffer[len] = '\0';
    return true;
}

// --- IFF ----------------------------------------------------------------------------------------

IFF::HandlerList::~HandlerList()
{
    for (HandlerNode* node : nodes)
        delete node;
}

IFF::ChunkList::~ChunkList()
{
    for (IFFChunk* chunk : chunks)
        delete chunk;
}

IFF::IFF() = default;

IFF::~IFF()
{
    // The attached stream is not deleted; it stays with whoever attached it.
    delete m_defaultHandler;
    for (HandlerList* list : m_handlers)
        delete list;
}

bool IFF::attach(ByteStream* stream)
{
    if (stream == nullptr)
        return false;
    m_stream = stream;
    return true;
}

uint32_t IFF::getPosition() { return m_stream != nullptr ? m_stream->GetPos() : 0xFFFFFFFF; }

int IFF::chunkRemain()
{
    if (m_stream == nullptr)
        return 0;
    int64_t remain;
    if (m_depth == 0) {
        remain = int64_t(m_stream->GetLen()) - m_stream->GetPos();
    } else {
        if (m_currentChunk == nullptr || m_currentChunk->size == kOpenSize)
            return 0;
        // Signed 64-bit arithmetic lets an overrun come out negative, which parse relies on. With
        // start 8, size 22 and position 12, 18 bytes remain.
        remain = int64_t(m_currentChunk->start) + m_currentChunk->size - m_stream->GetPos();
    }
    return static_cast<int>(std::clamp<int64_t>(remain, INT32_MIN, INT32_MAX));
}

void IFF::skip(unsigned int count)
{
    if (m_stream == nullptr || !m_stream->CanRead() || m_currentChunk == nullptr)
        return;
    const int remain = chunkRemain();
    const unsigned int step = std::min<unsigned int>(count, remain > 0 ? static_cast<unsigned int>(remain) : 0);
    m_stream->SetPos(m_stream->GetPos() + step);
}

// Handlers go to the current list: the outermost one before parsing, or the FORM's own one inside
// a FORM's handler. Registering the same id and type again replaces the callback and restarts its
// count instead of adding a second entry.
void IFF::addHandler(unsigned int id, IFFType type, IFFCallback callback, void* user1, void* user2, int minCount)
{
    if (m_currentHandlers == nullptr) {
        m_currentHandlers = new HandlerList(this);
        m_handlers.push_front(m_currentHandlers);
    }
    HandlerNode* node = nullptr;
    for (HandlerNode* existing : m_currentHandlers->nodes) {
        if (existing->id == id && existing->type == type) {
            node = existing;
            break;
        }
    }
    if (node == nullptr) {
        node = new HandlerNode;
        node->id = id;
        node->type = type;
        m_currentHandlers->nodes.push_back(node);
    }
    node->callback = callback;
    node->user1 = user1;
    node->user2 = user2;
    node->minCount = minCount;
    node->count = 0;
}

void IFF::addHandler(unsigned int id, IFFCallback callback, void* user1, void* user2, int minCount)
{
    addHandler(id, IFF_CHUNK, callback, user1, user2, minCount);
}

void IFF::setDefaultHandler(IFFCallback callback, void* user1, void* user2)
{
    // One default handler exists at a time, and a null callback removes it. parse deletes it when
    // the outermost level ends, so it must be set again for another parse.
    delete m_defaultHandler;
    m_defaultHandler = nullptr;
    if (callback == nullptr)
        return;
    m_defaultHandler = new HandlerNode;
    m_defaultHandler->callback = callback;
    m_defaultHandler->user1 = user1;
    m_defaultHandler->user2 = user2;
}

// The swap is unconditional and turns big-endian file order into that of a little-endian host:
// bytes 00 00 00 16 become 22.
bool IFF::readBE(uint32_t& value) { return read(&value, 1, 4, true); }

bool IFF::writeBE(uint32_t value) { return write(&value, 1, 4, true); }

// Handles the chunks of one level. The handler of a FORM registers handlers for the contents and
// calls parse again; the stream then stands after the FORM's id, and the current chunk bounds the
// nested loop. A nonzero handler result ends the level and is returned; the calling handler must
// pass it on to stop the levels above.
int IFF::parse()
{
    m_currentHandlers = m_handlers.empty() ? nullptr : m_handlers.front();
    int result = 0;
    if (m_stream != nullptr) {
        for (;;) {
            // The outermost call skips the remainder test for its first chunk, so an empty stream
            // reaches the header read, consumes nothing and ends without a message.
            if (m_parsing) {
                // A level ends when nothing of it remains, or too little to hold a chunk header
                // (a damaged file).
                const int remain = chunkRemain();
                if (result != 0 || remain == 0)
                    break;
                if (remain < 0) {
                    dbFatalfAux("IFF -- a chunk runs %d bytes past the end of its group in '%s'.", -remain,
                                m_stream->GetStreamName());
                    break;
                }
                if (remain < 8) {
                    dbFatalfAux("IFF -- %d stray bytes at offset %u of '%s'.", remain, m_stream->GetPos(),
                                m_stream->GetStreamName());
                    break;
                }
            }
            m_parsing = true;

            IFFChunk chunk(this, true);
            const uint32_t headerPos = m_stream->GetPos();
            uint32_t id = 0;
            bool complete = readBE(id) && readBE(chunk.size);
            if (complete && id == IFF_NRML) {
                complete = readBE(chunk.id) && readBE(chunk.version);
                chunk.type = IFF_NRML;
            } else if (complete && id == IFF_FORM) {
                complete = readBE(chunk.id);
                chunk.type = IFF_FORM;
            } else {
                chunk.id = id;
            }
            if (!complete) {
                // Nothing more can be read: the file ends inside a chunk header.
                if (m_stream->GetPos() != headerPos)
                    dbFatalfAux("IFF -- truncated chunk header at offset %u of '%s'.", headerPos,
                                m_stream->GetStreamName());
                break;
            }
            // The size counts from here for every chunk type, so it includes a FORM's id and an
            // NRML's id and version.
            chunk.start = headerPos + 8;

            // This chunk lives on the stack of this call, so it must be taken off the list again
            // before the iteration ends.
            m_openChunks.chunks.push_front(&chunk);
            m_currentChunk = &chunk;
            ++m_depth;

            HandlerNode* handler = nullptr;
            if (m_currentHandlers != nullptr) {
                for (HandlerNode* node : m_currentHandlers->nodes) {
                    if (node->id == chunk.id && node->type == chunk.type) {
                        handler = node;
                        break;
                    }
                }
            }
            if (handler == nullptr)
                handler = m_defaultHandler;
            if (handler != nullptr) {
                HandlerList* formHandlers = nullptr;
                if (chunk.type == IFF_FORM) {
                    // A fresh list keeps the handlers of this FORM's contents apart from those of
                    // the level outside; it is gone after the callback.
                    formHandlers = new HandlerList(this);
                    m_handlers.push_front(formHandlers);
                    m_currentHandlers = formHandlers;
                }
                ++handler->count;
                result = handler->callback(this, &chunk, handler->user1, handler->user2);
                if (formHandlers != nullptr) {
                    m_handlers.remove(formHandlers);
                    delete formHandlers;
                    m_currentHandlers = m_handlers.empty() ? nullptr : m_handlers.front();
                }
            }

            --m_depth;
            m_openChunks.chunks.remove(&chunk);
            m_currentChunk = m_openChunks.chunks.empty() ? nullptr : m_openChunks.chunks.front();

            // The next chunk begins right after this one, whatever the handler read.
            const uint64_t end = uint64_t(chunk.start) + chunk.size;
            const uint32_t streamLen = m_stream->GetLen();
            if (end > streamLen) {
                dbFatalfAux("IFF -- chunk '%c%c%c%c' of %u bytes at offset %u runs past the end of '%s'.",
                            IdChar(chunk.id, 24), IdChar(chunk.id, 16), IdChar(chunk.id, 8), IdChar(chunk.id, 0),
                            chunk.size, headerPos, m_stream->GetStreamName());
                m_stream->SetPos(streamLen);
                break;
            }
            m_stream->SetPos(static_cast<uint32_t>(end));
        }
    }

    // Each level checks its own list when it ends; too few chunks are reported but do not change
    // the result.
    if (m_currentHandlers != nullptr) {
        for (HandlerNode* node : m_currentHandlers->nodes) {
            if (node->count < node->minCount)
                dbFatalfAux("Found %d < %d '%c%c%c%c' chunks in '%s'.", node->count, node->minCount,
                            static_cast<char>(node->id >> 24), static_cast<char>(node->id >> 16),
                            static_cast<char>(node->id >> 8), static_cast<char>(node->id),
                            m_stream != nullptr ? m_stream->GetStreamName() : "");
        }
    }
    // Only the outermost level gets here with depth 0; nested calls must leave the shared state
    // standing.
    if (m_depth == 0) {
        delete m_defaultHandler;
        m_defaultHandler = nullptr;
        m_parsing = false;
    }
    return result;
}

void IFF::swap(void* data, unsigned int count, unsigned int size)
{
    auto* bytes = static_cast<uint8_t*>(data);
    if (size != 2 && size != 4 && size != 8)
        return;
    for (unsigned int i = 0; i < count; ++i, bytes += size)
        std::reverse(bytes, bytes + size);
}

bool IFF::read(void* data, unsigned int count, unsigned int size, bool swapBytes)
{
    const uint64_t bytes = uint64_t(count) * size;
    if (m_stream == nullptr || bytes > 0xFFFFFFFFu)
        return false;
    if (bytes != 0 && m_stream->Read(data, static_cast<uint32_t>(bytes)) != bytes)
        return false;
    if (swapBytes)
        swap(data, count, size);
    return true;
}

bool IFF::write(void* data, unsigned int count, unsigned int size, bool swapBytes)
{
    const uint64_t bytes = uint64_t(count) * size;
    if (m_stream == nullptr || bytes > 0xFFFFFFFFu)
        return false;
    // The swap happens in the caller's buffer and is undone after writing, so the data must be
    // writable, though it ends as it began.
    if (swapBytes)
        swap(data, count, size);
    const bool written = bytes == 0 || m_stream->Write(data, static_cast<uint32_t>(bytes)) == bytes;
    if (swapBytes)
        swap(data, count, size);
    return written;
}

IFFChunk* IFF::push(IFFType type, unsigned int id, uint32_t version)
{
    if (m_stream == nullptr || !m_stream->CanWrite())
        return nullptr;
    // The outermost chunk must be a FORM; other types need an open chunk around them.
    if (type != IFF_FORM && m_openChunks.chunks.empty())
        return nullptr;
    return _push(type, id, version);
}

IFFChunk* IFF::push(IFFType type, unsigned int id) { return push(type, id, 0); }

IFFChunk* IFF::push(unsigned int id) { return push(IFF_CHUNK, id, 0); }

bool IFF::pop()
{
    if (m_stream == nullptr || !m_stream->CanWrite() || m_openChunks.chunks.empty())
        return false;
    _pop();
    return true;
}

// The returned chunk belongs to this object and is deleted by its pop, so the pointer must not be
// used afterwards. A FORM or NRML writes its type as the tag, and its id follows the size.
IFFChunk* IFF::_push(IFFType type, unsigned int id, uint32_t version)
{
    auto* chunk = new IFFChunk(this, true);
    chunk->start = m_stream->GetPos() + 8;
    chunk->size = kOpenSize;
    chunk->id = id;
    chunk->type = type;
    chunk->version = version;
    m_openChunks.chunks.push_front(chunk);
    m_currentChunk = chunk;
    if (type == IFF_FORM || type == IFF_NRML) {
        writeBE(type);
        writeBE(kOpenSize);
        writeBE(id);
        if (type == IFF_NRML)
            writeBE(version);
    } else {
        writeBE(id);
        writeBE(kOpenSize);
    }
    return chunk;
}

// The innermost chunk closes first, with the stream at its end. Take a FORM at 0 holding one chunk
// of 10 bytes: the chunk starts at 20 and ends at 30, so 10 goes to offset 16; the FORM starts at
// 8, so 22 goes to offset 4.
void IFF::_pop()
{
    IFFChunk* chunk = m_openChunks.chunks.front();
    const uint32_t pos = m_stream->GetPos();
    const uint32_t size = pos - chunk->start;
    m_stream->SetPos(chunk->start - 4);
    writeBE(size);
    m_stream->SetPos(pos);
    m_openChunks.chunks.pop_front();
    delete chunk;
    m_currentChunk = m_openChunks.chunks.empty() ? nullptr : m_openChunks.chunks.front();
}

// Running out of headers is the normal way out, so the loop has no separate end test. A damaged
// chunk ends it too, and what was read before is returned. The list belongs to the caller; null
// means no stream or no FORM.
IFF::ChunkList* IFF::load()
{
    if (m_stream == nullptr)
        return nullptr;
    ChunkList* current = nullptr;
    for (;;) {
        auto chunk = std::make_unique<IFFChunk>(this, false);
        uint32_t id = 0, size = 0;
        if (!readBE(id) || !readBE(size))
            break;
        uint32_t payload = size;
        if (id == IFF_FORM) {
            if (!readBE(chunk->id))
                break;
            chunk->type = IFF_FORM;
            delete current;  // only the last FORM's list is returned
            current = new ChunkList;
            // The FORM's size is not used; its contents follow as further entries of the same flat
            // list.
            current->chunks.push_back(chunk.release());
            continue;
        }
        if (id == IFF_NRML) {
            if (size < 8 || !readBE(chunk->id) || !readBE(chunk->version))
                break;
            chunk->type = IFF_NRML;
            payload = size - 8;
        } else {
            chunk->id = id;
        }
        const uint32_t len = m_stream->GetLen(), pos = m_stream->GetPos();
        if (payload > (len > pos ? len - pos : 0))
            break;
        chunk->data.resize(payload);
        if (payload != 0 && m_stream->Read(chunk->data.data(), payload) != payload)
            break;
        // The cursor is left at the end: a later write appends, and a read needs it set back
        // first.
        chunk->cursor = payload;
        chunk->size = size;
        if (current == nullptr)
            continue;  // the file must begin with a FORM
        current->chunks.push_back(chunk.release());
    }
    return current;
}

int IFF::save(ChunkList* list)
{
    if (list == nullptr || list->chunks.empty() || m_stream == nullptr)
        return 0;
    uint64_t total = 0;
    // The FORM adds 8 here, though its header takes 12 bytes. With one chunk of 10 data bytes the
    // total is 8 + 18 = 26, and 26 - 4 = 22 counts the FORM's id and that chunk. This fits a list
    // with one FORM at its head, as load returns it.
    for (IFFChunk* chunk : list->chunks)
        total += chunk->data.size() + 8 + (chunk->type == IFF_NRML ? 8 : 0);
    for (IFFChunk* chunk : list->chunks) {
        const uint32_t len = static_cast<uint32_t>(chunk->data.size());
        if (chunk->type == IFF_FORM) {
            writeBE(IFF_FORM);
            writeBE(static_cast<uint32_t>(total - 4));
            writeBE(chunk->id);
            continue;
        }
        if (chunk->type == IFF_NRML) {
            writeBE(IFF_NRML);
            writeBE(len + 8);
            writeBE(chunk->id);
            writeBE(chunk->version);
        } else {
            writeBE(chunk->id);
            writeBE(len);
        }
        if (len != 0)
            m_stream->Write(chunk->data.data(), len);
    }
    return 0;
}
