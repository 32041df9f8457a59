// The fuzzer's input served as every mesh file (".pmx") of an alias: a read-only memory stream of
// the input; a mesh file's own name lists it (so that it exists); nothing else exists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <cstring>
#include <string>
#include <strings.h>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/RamStream.h"

namespace FuzzInput {

inline const uint8_t* gInput = nullptr;
inline size_t gInputSize = 0;

inline bool IsModelFile(const char* rest)
{
    const size_t length = std::strlen(rest);
    return length >= 4 && strcasecmp(rest + length - 4, ".pmx") == 0;
}

// "data:" as the fuzzer's input: every model file is the input; nothing else exists.
class InputSource : public FilePath::Source {
public:
    bool ConvertFromAlias(char*, const char*, StreamMode) override { return false; }
    bool ConvertToAlias(char*, const char*) override { return false; }
    ByteStream* FileOpen(const char* rest, StreamMode mode) override
    {
        if (mode != SM_Read || !IsModelFile(rest))
            return nullptr;
        auto* stream = new RamStream;
        static uint8_t empty = 0;
        stream->Attach(gInputSize != 0 ? const_cast<uint8_t*>(gInput) : &empty, static_cast<uint32_t>(gInputSize), false,
                       SM_Read);
        return stream;
    }
    bool FileDel(const char*) override { return false; }
    int FileType(const char* rest, StreamMode) override { return IsModelFile(rest) ? 1 : 0; }
    // A model file's own name lists it (so that it exists); no folder lists anything else.
    void FileList(const char* pattern, FilePath::NameList& names) override
    {
        if (!IsModelFile(pattern) || std::strpbrk(pattern, "*?") != nullptr)
            return;
        const char* slash = std::strrchr(pattern, '\\');
        std::string name = slash != nullptr ? slash + 1 : pattern;
        for (char& c : name)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        names.emplace_back(name.c_str());
    }
};

// With QV_FUZZ_VERBOSE set, the diagnostics go to standard error (to see why an input stops).
inline void PrintDiagnostic(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        std::fprintf(stderr, "%s\n", pieces[i]);
}

// The input served from a copy the size of the input, so that reads past it are caught; the
// files are served while the copy lives.
inline std::unique_ptr<uint8_t[]> Serve(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0)
        std::memcpy(copy.get(), data, size);
    gInput = copy.get();
    gInputSize = size;
    return copy;
}

}  // namespace FuzzInput
