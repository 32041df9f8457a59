// The key block a keyed archive ends with: its key descrambles everything read from the file.
#include "Source/FileIO/ArchiveData.h"

bool Archive::LoadKeyBlock(FILE* file, uint32_t fileSize, uint64_t& dataEnd)
{
    ArchiveFormat::KeyBlock block;
    if (!ArchiveFormat::FindKeyBlock(file, fileSize, block))
        return false;
    Data& d = *m_data;
    const uint32_t keyLen = static_cast<uint32_t>(block.material.size());
    d.key = new uint8_t[keyLen];
    d.keyLen = keyLen;
    ArchiveFormat::DeriveKey(block.material.data(), keyLen, block.start, d.key);
    d.repeatedKey.resize((4096 + keyLen - 1) / keyLen * keyLen);
    for (size_t i = 0; i < d.repeatedKey.size(); ++i)
        d.repeatedKey[i] = d.key[i % keyLen];
    dataEnd = block.start;
    return true;
}
