// The state of a loaded archive, for the files that load it: the reader itself and the search
// for the key block a file may end with (a file of its own, since an edition may read plain
// archives only).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveFormat.h"
#include "Source/FileIO/CriticalSection.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

struct Archive::Data {
    char fileName[kPathMax + 1] = {};
    uint8_t header[ArchiveFormat::kHeaderSize] = {};

    const uint8_t* sectionHeader = nullptr;
    const uint8_t* tocList = nullptr;
    const uint8_t* folderList = nullptr;
    const uint8_t* fileList = nullptr;
    const uint8_t* nameArea = nullptr;
    uint32_t nameAreaSize = 0;
    uint32_t tocCount = 0;
    uint32_t folderCount = 0;
    uint32_t fileCount = 0;

    uint8_t* tocBlock = nullptr;
    uint32_t tocSize = 0;

    Plat::CriticalSection lock;
    std::smallvector<FILE*, 10> freeHandles;
    std::smallvector<FILE*, 10> m_AllocHandles;

    uint8_t* key = nullptr;
    uint32_t keyLen = 0;
    std::vector<uint8_t> repeatedKey;

    uint32_t DataStart() const { return ArchiveFormat::Read32(header + ArchiveFormat::kHeaderDataStart); }
};
