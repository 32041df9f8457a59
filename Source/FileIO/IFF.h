// Chunked files: four-character ids, big-endian chunk headers, little-endian payloads, no
// alignment between chunks, groups ("FORM") that nest and versioned chunks ("NRML").
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class ByteStream;
class IFF;

// A chunk id from its four characters in reading order.
constexpr uint32_t IFF_ID(const char (&id)[5])
{
    return (uint32_t(uint8_t(id[0])) << 24) | (uint32_t(uint8_t(id[1])) << 16) |
           (uint32_t(uint8_t(id[2])) << 8) | uint32_t(uint8_t(id[3]));
}

enum IFFType : uint32_t {
    IFF_CHUNK = 0,
    IFF_FORM = 0x464F524D,  // FORM
    IFF_NRML = 0x4E524D4C,  // NRML
};

class IFFChunk {
public:
    IFFChunk(IFF* owner, bool streamBacked) : owner(owner), streamBacked(streamBacked) {}
    virtual ~IFFChunk() = default;

    // One byte: 0xFF for true, 0 for false; read as true when non-zero.
    virtual bool write(bool value);
    virtual bool read(bool& value);
    // A 32-bit length, then the characters without terminator.
    virtual bool write(std::string value);
    virtual bool read(std::string& value);
    // A new terminated array the caller releases with delete[]; null when the string cannot be read.
    virtual bool read(char** value);
    // Into the caller's buffer of `capacity` characters, terminated.
    virtual bool read(int capacity, char* buffer);
    // Memory chunks: at the cursor, overwriting and appending.
    virtual bool _write(const void* data, unsigned int count, unsigned int size);
    // Memory chunks: from the cursor; false (nothing read) when the data ends first.
    virtual bool _read(void* data, unsigned int count, unsigned int size);

    // From or to the owner's stream without byte swapping, or the data held in memory.
    bool read(void* data, unsigned int count, unsigned int size);
    bool write(const void* data, unsigned int count, unsigned int size);

    uint32_t start = 0;
    uint32_t size = 0;
    uint32_t id = 0;
    IFFType type = IFF_CHUNK;
    uint32_t version = 0;
    std::vector<uint8_t> data;
    uint32_t cursor = 0;
    IFF* owner;
    bool streamBacked;

private:
    // Bytes that a read can still deliver.
    uint64_t Available() const;
};

typedef int (*IFFCallback)(IFF* iff, IFFChunk* chunk, void* user1, void* user2);

class IFF {
public:
    struct HandlerNode {
        IFFCallback callback = nullptr;
        IFFType type = IFF_CHUNK;
        uint32_t id = 0;
        void* user1 = nullptr;
        void* user2 = nullptr;
        int minCount = 0;
        int count = 0;
    };

    struct HandlerList {
        explicit HandlerList(IFF* owner) : owner(owner) {}
        ~HandlerList();
        HandlerList(const HandlerList&) = delete;
        HandlerList& operator=(const HandlerList&) = delete;

        std::vector<HandlerNode*> nodes;  // in registration order
        IFF* owner;
    };

    class ChunkList {
    public:
        virtual ~ChunkList();
        std::list<IFFChunk*> chunks;  // owned
    };

    IFF();
    virtual ~IFF();
    IFF(const IFF&) = delete;
    IFF& operator=(const IFF&) = delete;

    virtual bool attach(ByteStream* stream);
    virtual void skip(unsigned int count);
    virtual void addHandler(unsigned int id, IFFType type, IFFCallback callback, void* user1, void* user2,
                            int minCount);
    virtual void setDefaultHandler(IFFCallback callback, void* user1, void* user2);
    // Walks the chunks of the current level; the result of the last handler called, 0 when none.
    virtual int parse();
    // The whole file as a flat list of memory chunks (the list of the last FORM); null when the
    // file does not begin with a FORM. The caller owns the list.
    virtual ChunkList* load();
    virtual int save(ChunkList* list);
    virtual IFFChunk* push(IFFType type, unsigned int id, uint32_t version);
    virtual IFFChunk* push(IFFType type, unsigned int id);
    virtual IFFChunk* push(unsigned int id);
    virtual bool pop();
    virtual uint32_t getPosition();
    virtual int chunkRemain();
    virtual void swap(void* data, unsigned int count, unsigned int size);
    virtual bool write(void* data, unsigned int count, unsigned int size, bool swapBytes);
    virtual bool read(void* data, unsigned int count, unsigned int size, bool swapBytes);

    void addHandler(unsigned int id, IFFCallback callback, void* user1, void* user2, int minCount);

    ByteStream* stream() const { return m_stream; }
    // The name of the attached stream, for the chunk handlers' messages; "" when none is attached.
    const char* getName() const;
    IFFChunk* currentChunk() const { return m_currentChunk; }

protected:
    virtual IFFChunk* _push(IFFType type, unsigned int id, uint32_t version);
    virtual void _pop();

private:
    bool readBE(uint32_t& value);
    bool writeBE(uint32_t value);

    ChunkList m_openChunks;               // front: the innermost chunk
    std::list<HandlerList*> m_handlers;  // front: the innermost level
    ByteStream* m_stream = nullptr;
    IFFChunk* m_currentChunk = nullptr;
    HandlerList* m_currentHandlers = nullptr;
    HandlerNode* m_defaultHandler = nullptr;
    bool m_parsing = false;
    int m_depth = 0;
};
