// The legacy program's start-up entry "Data path" and the archive operations it and the sound
// start-up mount with: the data folder, the aliases of the documents and program folders, the
// loose data files (99, 1000 with -overrideBigFile), the main archive (100), the locale folder
// (101), the locale archive (50), mods from 102 and a campaign pack.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/App/AppInit.h"

namespace AppInitNS {

// Mounts `name` from the real folder of "Data:" ("workshop:" with `workshop`), else as the name
// stands, and maps its tables of contents at `priority` with only the locale's language table;
// its id, or ArchiveManager::InvalidArchiveID (traced "Failed to Load Archive '<path>'").
uint32_t AddArchive(const char* name, int priority, bool workshop);

// The data folder the entry chose (empty before it ran) and the locale it took ("English" unless
// -locale names another); both kept until the entry runs again.
const std::string& DataFolder();
const std::string& DataLocale();

// The archive names of a run: with -prevel this edition's own ("Quorvane2Prevel.big",
// "<locale>QV2Prevel.big", "<locale>SpeechQV2Prevel.big", "MusicQV2Prevel.big"), otherwise
// "Quorvane2.big", "<locale>.big", "<locale>Speech.big", "Music.big".
std::string MainArchiveName();
std::string LocaleArchiveName(const char* locale);
std::string SpeechArchiveName(const char* locale);
std::string MusicArchiveName();

}  // namespace AppInitNS
