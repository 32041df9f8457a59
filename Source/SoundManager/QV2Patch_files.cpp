// A patch's sample files: the parameters are those of the name with a temporary codec file's name
// translated; a folder gives its .wav files, or its .fda files when it has none; any other name its
// .wav file, itself when it names a .wav file, then its .fda file or itself when it names a codec
// file (.fda, .fdw, .fdi). A .wav sample is uncompressed; a codec sample raises an uncompressed
// compression to the codec's.
#include <cstdio>

#include "Source/SoundManager/QV2Patch.h"

void HELP_ParamName(const char* name, char* out, size_t size) { HELP_UnTempFDA(name, out, size); }

void HELP_GatherSamples(const char* name, bool folder, std::vector<std::string>& files, int32_t& compression)
{
    if (folder)
        HELP_GatherFolder(name, files, compression);
    char pattern[400];
    if (files.empty()) {
        std::snprintf(pattern, sizeof pattern, "%s.wav", name);
        HELP_Gather(pattern, files);
        if (files.empty() && HELP_HasExtension(name, ".wav"))
            files.emplace_back(name);
        if (!files.empty())
            compression = 0;
    }
    if (files.empty()) {
        std::snprintf(pattern, sizeof pattern, "%s.fda", name);
        HELP_Gather(pattern, files);
        if (files.empty() &&
            (HELP_HasExtension(name, ".fda") || HELP_HasExtension(name, ".fdw") || HELP_HasExtension(name, ".fdi")))
            files.emplace_back(name);
        if (!files.empty() && (compression == 0 || compression == 1))
            compression = 2;
    }
}
