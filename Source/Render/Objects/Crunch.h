// The unpacker of the model files' packed data pools: an LZ77-kind stream of 32-bit control words,
// each governing up to 31 items (a literal byte or a back reference into the output), decoded into
// exactly the pool's unpacked size. The packer belongs to the exporting tools (the project's own is
// PMXWrite::PackPool); only the stream format and this reader are the engine's.
//
// Stream (little-endian, read at any alignment): a control word holds item flags from its least
// significant bit up, with one marker bit above the last flag; when the remaining control value is
// 1 its flags are used up and the next 4 bytes are the next control word. Flag 0 copies one byte of
// the stream; flag 1 reads a match code of 1 to 4 bytes whose low 3 bits choose how it packs an
// offset back into the output and a length of 3 to 258. Once a literal is met within the last 8
// bytes of the output, every remaining byte is a literal.
//
// Hostile streams are refused, not followed: nothing is read beyond the stored bytes, copied from
// before the output's start (or from offset 0) or written beyond the unpacked size.
#pragma once

#include <cstdint>

struct Crunch_Hit {
    uint32_t offset = 0;
    uint32_t length = 0;
};

class Crunch_Bite {
public:
    // Unpacks `sourceSize` stored bytes into exactly `unpackedSize` bytes at `destination`. False
    // when the stream is malformed (what was written before the fault stays in the output).
    static bool chew(const void* source, unsigned sourceSize, void* destination, unsigned unpackedSize);
    // Decodes the match code `code` (its low 3 bits choose the row); *size receives how many bytes
    // of the stream the code takes.
    static Crunch_Hit decode(uint32_t code, uint32_t* size);
};
