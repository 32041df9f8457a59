// The game's patch and sample classes: a sound name (a virtual path under "Data:Sound") becomes a
// patch with the parameters of the sound's scripts, the device and destination that play it, and
// the sample files of its variations (a folder of files or a file with a known extension), of
// which only those of the first loaded sample's format are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/Shared/Cross/seInterface2/PatchBase.h"

class QV2Patch : public PatchBase {
public:
    bool Save(const char* name) const override;
    bool Open(const char* name) override;
    // The first sample is valid, loaded and loops.
    bool IsLooping();
};

class QV2Sample : public SampleBase {
public:
    bool Save(const char* name) const override;
    bool Open(const char* name) override;
};

// The parameter name of a temporary codec file: "x~.fdw" -> "x.wav", "x~.fdi" -> "x.aif".
void HELP_UnTempFDA(const char* name, char* out, size_t size);
// Appends every file matching the wildcard pattern, as the pattern's folder + "/" + the name.
void HELP_Gather(const char* pattern, std::vector<std::string>& files);
// A folder's samples: its .wav files (uncompressed), or its .fda files when it has none.
void HELP_GatherFolder(const char* name, std::vector<std::string>& files, int32_t& compression);
// Whether the name's extension (after its last dot, in its last path part) is `ext`, in any case.
bool HELP_HasExtension(const char* name, const char* ext);
// Each edition's own part of opening a patch (QV2Patch_files.cpp): the name the sound's parameters
// are looked up by, and the sample files of a sound name (`folder`: the name is a folder) with the
// compression they imply, `compression` coming in as the parameters give it.
void HELP_ParamName(const char* name, char* out, size_t size);
void HELP_GatherSamples(const char* name, bool folder, std::vector<std::string>& files, int32_t& compression);
