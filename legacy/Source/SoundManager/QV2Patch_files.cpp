// A patch's sample files in this edition: the parameters are those of the name as given; a folder
// gives its .wav files, or its .fda files when it has none; any other name its .wav file together
// with every variation "name.*.wav", else itself when it names a .wav file, else its .fda file with
// every variation "name.*.fda", else itself when it names a .fda file. No other extension names a
// sample. A name that finds nothing is traced once, naming it.
#include <cstdio>

#include "Source/SoundManager/QV2Patch.h"
#include "src/Shared/Cross/Debug/Debug.h"

void HELP_ParamName(const char* name, char* out, size_t size)
{
    if (size > 0)
        std::snprintf(out, size, "%s", name);
}

namespace {

// The file "name.ext" and the variations "name.*.ext", gathered together. Only files with the
// extension count: the folder listing's wildcard also takes a name that ends where the pattern
// still has one (the bare "name" for "name.*.ext").
void GatherWithVariations(const char* name, const char* ext, std::vector<std::string>& files)
{
    char pattern[400];
    char dotted[8];
    std::snprintf(dotted, sizeof dotted, ".%s", ext);
    std::vector<std::string> found;
    std::snprintf(pattern, sizeof pattern, "%s.%s", name, ext);
    HELP_Gather(pattern, found);
    std::snprintf(pattern, sizeof pattern, "%s.*.%s", name, ext);
    HELP_Gather(pattern, found);
    for (std::string& file : found)
        if (HELP_HasExtension(file.c_str(), dotted))
            files.push_back(std::move(file));
}

}  // namespace

void HELP_GatherSamples(const char* name, bool folder, std::vector<std::string>& files, int32_t& compression)
{
    if (folder) {
        HELP_GatherFolder(name, files, compression);
    } else {
        GatherWithVariations(name, "wav", files);
        if (files.empty() && HELP_HasExtension(name, ".wav"))
            files.emplace_back(name);
        if (!files.empty()) {
            compression = 0;
        } else {
            GatherWithVariations(name, "fda", files);
            if (files.empty() && HELP_HasExtension(name, ".fda"))
                files.emplace_back(name);
            if (!files.empty() && (compression == 0 || compression == 1))
                compression = 2;
        }
    }
    if (files.empty())
        dbTracefAux("QV2Patch: no sample file for '%s'", name);
}
