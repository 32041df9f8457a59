// Writes .big archives byte by byte from the format's description, independently of the archive
// tool, so that a mistake shared by the tool and the reader cannot pass unnoticed. Every field is
// given by the test, so it can also write damaged archives.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "Source/FileIO/MD5.h"

namespace Handmade {

// The salt and the key-derivation table as the format fixes them.
constexpr char kSalt[] = "7C1E5B93-A04D-4E62-8F3B-D29A61C0E57F";

inline uint32_t KeyTable(uint8_t index)
{
    // The reflected CRC-32C polynomial's table.
    uint32_t v = index;
    for (int bit = 0; bit < 8; ++bit)
        v = (v >> 1) ^ ((v & 1) ? 0x82F63B78u : 0u);
    return v;
}

inline std::vector<uint8_t> DeriveKey(const std::vector<uint8_t>& material, uint32_t blockStart)
{
    const uint32_t len = static_cast<uint32_t>(material.size());
    std::vector<uint8_t> padded = material;
    padded.resize((len + 3) / 4 * 4, 0);
    std::vector<uint8_t> key(len);
    for (uint32_t i = 0; i < len; i += 4) {
        uint32_t v = padded[i] | (padded[i + 1] << 8) | (padded[i + 2] << 16) | (uint32_t(padded[i + 3]) << 24);
        for (uint32_t j = 0; j < 4; ++j) {
            const uint32_t a = v + blockStart;
            for (uint32_t byte : {a >> 24, a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF})
                v = (v >> 8) ^ KeyTable(static_cast<uint8_t>((v ^ byte) & 0xFF));
            if (i + j < len)
                key[i + j] = static_cast<uint8_t>(v);
        }
    }
    return key;
}

struct File {
    std::string name;
    uint8_t flags = 0;
    uint32_t offset = 0, stored = 0, real = 0;
};
struct Folder {
    std::string name;
    uint16_t firstSub = 0, endSub = 0, firstFile = 0, endFile = 0;
};
struct TOC {
    std::string alias, name;
    uint16_t firstFolder = 0, endFolder = 0, root = 0;
};

inline void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
inline void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(v >> (8 * i));
}

struct Archive {
    std::vector<TOC> tocs;
    std::vector<Folder> folders;
    std::vector<File> files;
    std::vector<uint8_t> data;  // the data area, from the data start
    uint32_t gap = 3;           // bytes between the table of contents and the data start
    std::u16string title = u"Handmade";
    std::string salt = kSalt;
    int32_t version = 2;
    std::vector<uint8_t> keyMaterial;  // empty: no key block

    // Appends `bytes` to the data area as an entry; returns the file's index.
    size_t Add(const std::string& name, const std::vector<uint8_t>& bytes, int kind = 0)
    {
        File file;
        file.name = name;
        file.flags = static_cast<uint8_t>(kind << 4);
        file.offset = static_cast<uint32_t>(data.size());
        file.real = static_cast<uint32_t>(bytes.size());
        std::vector<uint8_t> stored = bytes;
        if (kind != 0) {
            uLongf len = compressBound(static_cast<uLong>(bytes.size()));
            stored.resize(len);
            compress2(stored.data(), &len, bytes.data(), static_cast<uLong>(bytes.size()), 9);
            stored.resize(len);
        }
        file.stored = static_cast<uint32_t>(stored.size());
        data.insert(data.end(), stored.begin(), stored.end());
        files.push_back(file);
        return files.size() - 1;
    }

    uint32_t TOCSize() const { return static_cast<uint32_t>(TOCBlock().size()); }
    uint32_t DataStart() const { return 180 + TOCSize() + gap; }

    std::vector<uint8_t> TOCBlock() const
    {
        std::string names;
        std::vector<uint32_t> folderNames, fileNames;
        for (const Folder& f : folders) {
            folderNames.push_back(static_cast<uint32_t>(names.size()));
            names += f.name + '\0';
        }
        for (const File& f : files) {
            fileNames.push_back(static_cast<uint32_t>(names.size()));
            names += f.name + '\0';
        }
        const uint32_t tocAt = 22, folderAt = tocAt + 138 * uint32_t(tocs.size()),
                       fileAt = folderAt + 12 * uint32_t(folders.size()), nameAt = fileAt + 17 * uint32_t(files.size());
        std::vector<uint8_t> block(nameAt + names.size(), 0);
        Put32(block, 0, tocAt);
        Put16(block, 4, uint32_t(tocs.size()));
        Put32(block, 6, folderAt);
        Put16(block, 10, uint32_t(folders.size()));
        Put32(block, 12, fileAt);
        Put16(block, 16, uint32_t(files.size()));
        Put32(block, 18, nameAt);
        for (size_t i = 0; i < tocs.size(); ++i) {
            const size_t at = tocAt + 138 * i;
            std::memcpy(&block[at], tocs[i].alias.data(), std::min<size_t>(64, tocs[i].alias.size()));
            std::memcpy(&block[at + 64], tocs[i].name.data(), std::min<size_t>(64, tocs[i].name.size()));
            Put16(block, at + 128, tocs[i].firstFolder);
            Put16(block, at + 130, tocs[i].endFolder);
            Put16(block, at + 136, tocs[i].root);
        }
        for (size_t i = 0; i < folders.size(); ++i) {
            const size_t at = folderAt + 12 * i;
            Put32(block, at, folderNames[i]);
            Put16(block, at + 4, folders[i].firstSub);
            Put16(block, at + 6, folders[i].endSub);
            Put16(block, at + 8, folders[i].firstFile);
            Put16(block, at + 10, folders[i].endFile);
        }
        for (size_t i = 0; i < files.size(); ++i) {
            const size_t at = fileAt + 17 * i;
            Put32(block, at, fileNames[i]);
            block[at + 4] = files[i].flags;
            Put32(block, at + 5, files[i].offset);
            Put32(block, at + 9, files[i].stored);
            Put32(block, at + 13, files[i].real);
        }
        std::memcpy(&block[nameAt], names.data(), names.size());
        return block;
    }

    std::vector<uint8_t> Build() const
    {
        const std::vector<uint8_t> block = TOCBlock();
        std::vector<uint8_t> file(180, 0);
        std::memcpy(&file[0], "_ARCHIVE", 8);
        Put32(file, 8, static_cast<uint32_t>(version));
        for (int i = 0; i < 16; ++i)
            file[12 + i] = static_cast<uint8_t>(0xA0 + i);
        for (size_t i = 0; i < title.size() && i < 64; ++i)
            Put16(file, 28 + 2 * i, title[i]);
        MD5 md5;
        md5.AddValues(salt.data(), static_cast<uint32_t>(salt.size()));
        md5.AddValues(block.data(), static_cast<uint32_t>(block.size()));
        md5.GetMD5Hash(&file[156]);
        Put32(file, 172, static_cast<uint32_t>(block.size()));
        Put32(file, 176, DataStart());
        file.insert(file.end(), block.begin(), block.end());
        file.resize(file.size() + gap, 0xEE);
        file.insert(file.end(), data.begin(), data.end());
        if (!keyMaterial.empty()) {
            const uint32_t blockStart = static_cast<uint32_t>(file.size());
            const std::vector<uint8_t> key = DeriveKey(keyMaterial, blockStart);
            for (size_t i = 0; i < file.size(); ++i)
                file[i] = static_cast<uint8_t>(file[i] - key[i % key.size()]);
            const uint32_t len = 4 + 2 + static_cast<uint32_t>(keyMaterial.size()) + 4;
            std::vector<uint8_t> keyBlock(len, 0);
            Put32(keyBlock, 0, 0xDEADBE7A);
            Put16(keyBlock, 4, static_cast<uint32_t>(keyMaterial.size()));
            std::memcpy(&keyBlock[6], keyMaterial.data(), keyMaterial.size());
            Put32(keyBlock, len - 4, len);
            file.insert(file.end(), keyBlock.begin(), keyBlock.end());
        }
        return file;
    }
};

// The small archive most tests start from: one table of contents "TestData" for the alias data,
// the folders "", "ships" and "ships\fighter", a stored, a stream-compressed and a whole-compressed
// entry, with the data stored in an order of its own.
inline Archive Sample()
{
    Archive a;
    a.tocs.push_back({"data", "TestData", 0, 3, 0});
    // Files by folder, each folder's names in byte order: root, ships, ships\fighter.
    a.folders.push_back({"", 1, 2, 0, 1});
    a.folders.push_back({"ships", 2, 3, 1, 2});
    a.folders.push_back({"ships\\fighter", 3, 3, 2, 4});
    std::vector<uint8_t> hull(10000);
    for (size_t i = 0; i < hull.size(); ++i)
        hull[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
    std::vector<uint8_t> big(9000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>("big data "[i % 9]);
    const std::string lua = "print('fighter')\n";
    const std::string readme = "Quorvane test data\n";
    // Data in the order hull, big, fighter, readme; files in index order readme, big, fighter, hull.
    a.Add("hull.bin", hull, 1);
    a.Add("big.dat", big, 2);
    a.Add("fighter.lua", std::vector<uint8_t>(lua.begin(), lua.end()), 0);
    a.Add("readme.txt", std::vector<uint8_t>(readme.begin(), readme.end()), 0);
    a.files = {a.files[3], a.files[1], a.files[2], a.files[0]};
    return a;
}

// The same archive with its folder list in another order: the folder at index i moves to index
// to[i], and sub-folder ranges and roots follow it. Only for archives whose folders have one
// sub-folder at most (a range of several would have to stay consecutive).
inline Archive WithFolderOrder(Archive a, const std::vector<uint16_t>& to)
{
    std::vector<Folder> moved(a.folders.size());
    for (size_t i = 0; i < a.folders.size(); ++i) {
        Folder f = a.folders[i];
        if (f.firstSub != f.endSub) {
            f.firstSub = to[f.firstSub];
            f.endSub = static_cast<uint16_t>(f.firstSub + 1);
        }
        moved[to[i]] = f;
    }
    a.folders = moved;
    for (TOC& toc : a.tocs)
        toc.root = to[toc.root];
    return a;
}

}  // namespace Handmade
