// The sound file headers the engine recognises (WAV, AIFF, AIFC with or without the studio's codec,
// MPEG audio layer III) and the reading of their sample data. All file access goes through the
// callback table, so these read from the game's virtual file system.
//
// Each reader clears its outputs, then fills them; it returns the file offset where the sample
// data begins, or -1 when it refuses the file. A reader never reads past the file's end, and a
// size it reports never exceeds what the file holds past the data offset (for uncompressed data).
#pragma once

#include <cstdint>

class seInterfaceFunc;

// Sample types of iffGetPCMType.
enum {
    IFF_TypeRefused = -1,
    IFF_TypeBadRiff = 0,
    IFF_TypeWAV = 1,
    IFF_TypeAIFF = 2,
    IFF_TypeMPEG = 3,
    IFF_TypeAIFCCodec = 4,
};

// AIFF and AIFC kinds (the format output of the AIFF reader).
enum {
    AIFF_Kind_AIFF = 0,
    AIFF_Kind_AIFCNone = 1,
    AIFF_Kind_AIFCCodec = 2,
    AIFF_Kind_AIFCOther = 3,
    AIFF_Kind_AIFCUnknown = 4,
};

// The version an AIFC file's "FVER" chunk must hold.
constexpr uint32_t kAIFCVersion = 0xA2805140u;
// The compression name that marks the studio's codec.
constexpr const char* kCodecName = "Tessary Codec v1.6";

bool iffIsWav(seInterfaceFunc* functions, uint32_t file);
int32_t iffGetWavHead(seInterfaceFunc* functions, uint32_t file, short* format, short* channels, int32_t* size,
                      int32_t* frames, short* bits, int32_t* rate, int32_t* extra);
int32_t iffGetAiffHead(seInterfaceFunc* functions, uint32_t file, short* kind, short* channels, int32_t* size,
                       int32_t* frames, short* bits, int32_t* rate, int32_t* codecWord, int32_t* marker0,
                       int32_t* marker1, int32_t* marker2);
int32_t iffGetMpgHead(seInterfaceFunc* functions, uint32_t file, short* format, short* channels, int32_t* size,
                      int32_t* frames, short* bits, int32_t* rate, int32_t* extra);
// The marker outputs may be null; they receive the AIFF markers, or 0, -1 and 0.
int iffGetPCMType(seInterfaceFunc* functions, uint32_t file, int32_t* dataOffset, short* format, short* channels,
                  int32_t* size, int32_t* frames, short* bits, int32_t* rate, int32_t* extra, int32_t* marker0,
                  int32_t* marker1, int32_t* marker2);
// Reads `bytes` of sample data into `buffer` (which holds at least that many bytes): AIFF (format
// 0) byte-swapped to little-endian 16-bit words, formats 1 and 2 as stored, others not at all.
// Returns the number of bytes read.
int32_t iffReadPCMData(seInterfaceFunc* functions, uint32_t file, int32_t dataOffset, short format, int32_t bytes,
                       short* buffer);
// Four bytes, the first most significant (0 for the bytes that could not be read).
int32_t RBMLong(seInterfaceFunc* functions, uint32_t file);
// An 80-bit IEEE 754 extended value as AIFF stores sample rates.
double ConvertFromIeeeExtended(const char* tenBytes);
