/*
 * Collects files into a folder tree per table of contents and writes them out as one archive,
 * compressed and scrambled with a key as asked. AddTOC comes first, since the index it returns
 * tells the other Add calls which tree to use; they go through Place, which checks and normalises
 * the entry path. Write numbers the folders and files, reserves room for the header and tables,
 * appends the data, and then goes back to fill that room in, because offsets, sizes and digests
 * are known only by then. It empties the data that was added from memory, so a writer is good for
 * one Write. Failures return false and put a message in the caller's string if there is one.
 */
#include "tools/bigtool/BigWriter.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <zlib.h>

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveFormat.h"
#include "Source/FileIO/MD5.h"

namespace BigTool {

// Opened in the tool's namespace, not at file scope: the files grouped after this one do not see
// the format's names.
using namespace ArchiveFormat;

namespace {

// The content comes from data or, if diskPath is set, from disk. The fields from nameOffset down
// are filled in by Write: offset counts from the start of the data area, not of the file, stored
// is the size inside the archive and real the size once unpacked.
struct FileItem {
    std::vector<uint8_t> data;
    std::string diskPath;  // read when written, when not empty
    Storage storage = Storage::Auto;
    uint32_t nameOffset = 0;
    uint32_t offset = 0;
    uint32_t stored = 0;
    uint32_t real = 0;
    uint8_t kind = kStored;
};

// Write keeps plain pointers to folders and file items while it lays out the archive. They hold
// because a std::map does not move its elements and the folders sit behind unique_ptr.
struct Folder {
    std::string fullName;  // below the root, '\' separators; empty for the root
    std::map<std::string, std::unique_ptr<Folder>> subs;
    std::map<std::string, FileItem> files;  // by lower-case name, in byte order
    // Each first/end pair is a half-open range in the archive-wide folder or file list, so equal
    // values mean none.
    uint32_t index = 0, nameOffset = 0, firstSub = 0, endSub = 0, firstFile = 0, endFile = 0;
};

struct TOC {
    std::string alias, name;
    Folder root;
    uint32_t firstFolder = 0, endFolder = 0;
};

// Returns false so that callers can report and leave in one statement. A null error drops the
// message.
bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

std::string Lower(std::string text)
{
    // The cast to unsigned char matters for bytes from 0x80 up: tolower has undefined behaviour
    // for negative values other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& data, std::string* error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return Fail(error, "cannot open '" + path + "': " + std::strerror(errno));
    data.clear();
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) != 0) {
        data.insert(data.end(), buffer, buffer + got);
        // Checked after each block, so an oversized file is given up as soon as it passes the
        // 32-bit limit instead of being read to its end.
        if (data.size() > 0xFFFFFFFFu) {
            std::fclose(file);
            return Fail(error, "'" + path + "' is larger than an archive entry can be");
        }
    }
    // The error flag has to be taken before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? Fail(error, "cannot read '" + path + "'") : true;
}

bool Compress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out)
{
    // compressBound gives the worst case, so compress2 cannot run out of room; it then sets len to
    // the real size and the buffer is cut to it. Empty input still yields a few bytes of zlib
    // stream.
    uLongf len = compressBound(static_cast<uLong>(in.size()));
    out.resize(len);
    if (compress2(out.data(), &len, in.data(), static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    out.resize(len);
    return true;
}

// UTF-8 to at most 64 UTF-16 units, never splitting a surrogate pair.
std::vector<uint16_t> DisplayUnits(const std::string& text)
{
    std::vector<uint16_t> units;
    for (size_t i = 0; i < text.size();) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        // A byte that starts no sequence, or a sequence cut off by the end of the text, becomes
        // the replacement character U+FFFD, and decoding resumes at the next byte.
        uint32_t code = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            code = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
            code = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < text.size()) {
            code = ((c & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) |
                   (text[i + 3] & 0x3F);
            len = 4;
        }
        i += len;
        if (code >= 0x10000) {
            // A pair needs two free units. With one left the name ends here, rather than with half
            // a character.
            if (units.size() + 2 > kDisplayNameUnits)
                break;
            // U+1F600, for example, leaves 0xF600, which splits into 0xD83D and 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            if (units.size() + 1 > kDisplayNameUnits)
                break;
            units.push_back(static_cast<uint16_t>(code));
        }
    }
    return units;
}

// Subtracts the repeating key modulo 256, so a byte of 5 under a key byte of 10 becomes 251, and
// adding the key back restores it. The key position follows from the offset in the file: with a
// 3-byte key, offset 4 starts at key[1]. A file can therefore be scrambled in pieces of any size.
// An empty key leaves the data alone and must return before the modulo.
void Scramble(uint8_t* data, size_t len, uint64_t fileOffset, const std::vector<uint8_t>& key)
{
    if (key.empty())
        return;
    size_t k = fileOffset % key.size();
    for (size_t i = 0; i < len; ++i) {
        data[i] = static_cast<uint8_t>(data[i] - key[k]);
        if (++k == key.size())
            k = 0;
    }
}

}  // namespace

// The match is exact and case-sensitive. For an unknown name the caller's storage keeps its value.
bool ParseStorage(const std::string& text, Storage& storage)
{
    static const std::pair<const char*, Storage> kNames[] = {
        {"stored", Storage::Stored}, {"stream", Storage::Stream}, {"whole", Storage::Whole}, {"auto", Storage::Auto}};
    for (const auto& entry : kNames) {
        if (text == entry.first) {
            storage = entry.second;
            return true;
        }
    }
    return false;
}

struct BigWriter::Impl {
    // Adding to the end of a deque leaves the tables already in it where they are, so pointers
    // into their folder trees stay valid.
    std::deque<TOC> tocs;

    // The folder that holds `path`, made as needed; `name` receives the file name.
    bool Place(int toc, const std::string& path, Folder*& folder, std::string& name, std::string* error)
    {
        if (toc < 0 || static_cast<size_t>(toc) >= tocs.size())
            return Fail(error, "no such table of contents");
        std::vector<std::string> parts;
        std::string part;
        // The separator added at the end flushes the last part. Empty parts are skipped, so
        // leading, doubled and trailing separators make no difference: "Art//Icons/a.tga" gives
        // art, icons and a.tga.
        for (char c : path + "\\") {
            if (c == '\\' || c == '/') {
                if (!part.empty())
                    parts.push_back(Lower(part));
                part.clear();
            } else {
                part += c;
            }
        }
        if (parts.empty())
            return Fail(error, "empty entry path '" + path + "'");
        for (const std::string& p : parts)
            if (p == "." || p == ".." || p.find(':') != std::string::npos)
                return Fail(error, "entry path '" + path + "' may not hold '.', '..' or ':'");
        // The limit applies to the path as the caller gave it, including any separators that were
        // skipped above.
        if (path.size() > 349)
            return Fail(error, "entry path '" + path + "' is longer than 349 characters");
        folder = &tocs[static_cast<size_t>(toc)].root;
        // Walks every part but the last, which is the file name. A name may be a file or a folder
        // within one parent but not both, so this is checked on the way down and again for the
        // last part.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            if (folder->files.count(parts[i]) != 0)
                return Fail(error, "'" + path + "': a file and a folder share the name '" + parts[i] + "'");
            // The index operator inserts a null pointer for a new name, which is then filled in.
            // The full name is built from the parent's, giving "art" and then "art\icons".
            std::unique_ptr<Folder>& sub = folder->subs[parts[i]];
            if (!sub) {
                sub = std::make_unique<Folder>();
                sub->fullName = folder->fullName.empty() ? parts[i] : folder->fullName + "\\" + parts[i];
            }
            folder = sub.get();
        }
        name = parts.back();
        if (folder->files.count(name) != 0)
            return Fail(error, "'" + path + "' is added twice (names are compared in lower case)");
        if (folder->subs.count(name) != 0)
            return Fail(error, "'" + path + "': a file and a folder share the name '" + name + "'");
        return true;
    }
};

BigWriter::BigWriter() : m_impl(new Impl) {}

BigWriter::~BigWriter() = default;

// The alias and name are not checked here; Write refuses bad ones.
int BigWriter::AddTOC(const std::string& alias, const std::string& name)
{
    TOC toc;
    toc.alias = alias;
    toc.name = name;
    m_impl->tocs.push_back(std::move(toc));
    return static_cast<int>(m_impl->tocs.size()) - 1;
}

bool BigWriter::AddFile(int toc, const std::string& path, std::vector<uint8_t> data, Storage storage,
                        std::string* error)
{
    Folder* folder = nullptr;
    std::string name;
    if (!m_impl->Place(toc, path, folder, name, error))
        return false;
    if (data.size() > 0xFFFFFFFFu)
        return Fail(error, "'" + path + "' is larger than an archive entry can be");
    // Place has made sure that the name is new, so this creates the item instead of replacing one.
    FileItem& item = folder->files[name];
    item.data = std::move(data);
    item.storage = storage;
    return true;
}

// Only the path is kept. The file is opened during Write, so it must still exist then, and one
// that cannot be read is reported by Write.
bool BigWriter::AddDiskFile(int toc, const std::string& path, const std::string& diskPath, Storage storage,
                            std::string* error)
{
    Folder* folder = nullptr;
    std::string name;
    if (!m_impl->Place(toc, path, folder, name, error))
        return false;
    FileItem& item = folder->files[name];
    item.diskPath = diskPath;
    item.storage = storage;
    return true;
}

bool BigWriter::AddFolder(int toc, const std::string& folder, Storage storage, std::string* error)
{
    // Depth first, each folder in sorted order, so that the archive does not depend on readdir.
    std::vector<std::pair<std::string, std::string>> pending = {{folder, ""}};
    while (!pending.empty()) {
        // The pair is copied out because pop_back destroys the element.
        const auto [disk, inside] = pending.back();
        pending.pop_back();
        DIR* dir = opendir(disk.c_str());
        if (dir == nullptr)
            return Fail(error, "cannot read the folder '" + disk + "': " + std::strerror(errno));
        // A sorted map takes the place of readdir's order, which differs between file systems.
        // Empty folders leave no trace in the archive, since only files are added.
        std::map<std::string, bool> entries;  // name → is a folder
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st;
            // stat follows symbolic links, so a link counts as what it points to. Entries that
            // cannot be examined are skipped, as are those that are neither folders nor regular
            // files.
            if (stat((disk + "/" + name).c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                entries[name] = true;
            else if (S_ISREG(st.st_mode))
                entries[name] = false;
        }
        closedir(dir);
        // Goes backwards because pending is a stack: pushing b before a makes a come off first.
        // The files' order does not matter here, as each Folder sorts its own.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            const std::string diskPath = disk + "/" + it->first;
            const std::string path = inside.empty() ? it->first : inside + "\\" + it->first;
            if (it->second)
                pending.emplace_back(diskPath, path);
            else if (!AddDiskFile(toc, path, diskPath, storage, error))
                return false;
        }
    }
    return true;
}

bool BigWriter::Write(const std::string& outPath, const WriteOptions& options, std::string* error)
{
    if (options.keyLength > kKeyMaxLength)
        return Fail(error, "a key is at most 1024 bytes long");
    // A text has to be shorter than its field, which leaves at least one zero byte to end it.
    for (const TOC& toc : m_impl->tocs)
        if (toc.alias.size() >= kTOCTextSize || toc.name.size() >= kTOCTextSize || toc.alias.size() < 2 ||
            toc.alias.find(':') != std::string::npos)
            return Fail(error, "table of contents '" + toc.name + "': its alias must have 2 to 63 characters and no "
                                                                  "colon, its name at most 63");

    // Folders breadth first, so that the sub-folders of each folder are consecutive and come after it.
    std::vector<Folder*> folders;
    for (TOC& toc : m_impl->tocs) {
        toc.firstFolder = static_cast<uint32_t>(folders.size());
        folders.push_back(&toc.root);
        // The list grows while it is walked, so it is indexed; push_back would invalidate an
        // iterator. If the root holds a and b, and a holds c, the order is root, a, b, c: the
        // root's sub-folders are 1 to 3, a's are 3 to 4 and b's are the empty range 4 to 4.
        for (size_t i = toc.firstFolder; i < folders.size(); ++i) {
            Folder* folder = folders[i];
            folder->firstSub = static_cast<uint32_t>(folders.size());
            for (auto& sub : folder->subs)
                folders.push_back(sub.second.get());
            folder->endSub = static_cast<uint32_t>(folders.size());
        }
        toc.endFolder = static_cast<uint32_t>(folders.size());
    }
    // Files are collected in folder order, so the files of each folder are consecutive and one
    // range describes them. The same order decides where their data goes.
    std::vector<FileItem*> files;
    for (size_t i = 0; i < folders.size(); ++i) {
        Folder* folder = folders[i];
        folder->index = static_cast<uint32_t>(i);
        folder->firstFile = static_cast<uint32_t>(files.size());
        for (auto& file : folder->files)
            files.push_back(&file.second);
        folder->endFile = static_cast<uint32_t>(files.size());
    }
    // Counts and indexes are stored in 16 bits, and an end index can equal the count, so the count
    // itself must fit.
    if (m_impl->tocs.size() > 0xFFFF || folders.size() > 0xFFFF || files.size() > 0xFFFF)
        return Fail(error, "an archive holds at most 65535 tables of contents, folders and files");

    std::string names;
    // Returns where the name begins, counted from the start of the names block; each name ends in
    // a zero byte.
    auto addName = [&names](const std::string& name) {
        const uint32_t offset = static_cast<uint32_t>(names.size());
        names += name;
        names += '\0';
        return offset;
    };
    for (Folder* folder : folders) {
        folder->nameOffset = addName(folder->fullName);
        for (auto& file : folder->files)
            file.second.nameOffset = addName(file.first);
    }

    // These offsets count from the start of the table of contents, which itself follows the file
    // header. The tables come in the order contents, folders, files, names, and the entries' data
    // begins right after them.
    const uint32_t tocOffset = kSectionHeaderSize;
    const uint32_t folderOffset = tocOffset + static_cast<uint32_t>(m_impl->tocs.size()) * kTOCEntrySize;
    const uint32_t fileOffset = folderOffset + static_cast<uint32_t>(folders.size()) * kFolderEntrySize;
    const uint32_t nameOffset = fileOffset + static_cast<uint32_t>(files.size()) * kFileEntrySize;
    const uint64_t tocSize64 = uint64_t(nameOffset) + names.size();
    if (tocSize64 > 0x7FFFFFFF)
        return Fail(error, "the table of contents is too large");
    const uint32_t tocSize = static_cast<uint32_t>(tocSize64);
    const uint32_t dataStart = kHeaderSize + tocSize;

    // Opened for reading as well, because the key pass and the check for a false key block read
    // the file back.
    FILE* out = std::fopen(outPath.c_str(), "wb+");
    if (out == nullptr)
        return Fail(error, "cannot create '" + outPath + "': " + std::strerror(errno));
    // Closes the file on every early return. It refers to the variable out itself, so setting that
    // to null after the regular close prevents a second one.
    struct Closer {
        FILE*& file;
        ~Closer()
        {
            if (file != nullptr)
                std::fclose(file);
        }
    } closer{out};
    auto writeFailed = [&]() { return Fail(error, "cannot write '" + outPath + "': " + std::strerror(errno)); };

    // Reserves the space of the header and tables with zeros, so that the data lands at its final
    // position.
    std::vector<uint8_t> zeros(dataStart, 0);
    if (std::fwrite(zeros.data(), 1, zeros.size(), out) != zeros.size())
        return writeFailed();

    // The entries' data, in file order.
    MD5 archiveDigest;
    uint64_t position = dataStart;
    for (FileItem* item : files) {
        std::vector<uint8_t> raw;
        if (!item->diskPath.empty()) {
            if (!ReadWhole(item->diskPath, raw, error))
                return false;
        } else {
            // Moves the data out of the item, so its memory is freed at the end of this round
            // instead of being held for the whole write.
            raw.swap(item->data);
        }
        std::vector<uint8_t> packed;
        item->kind = kStored;
        if (item->storage != Storage::Stored) {
            if (!Compress(raw, packed))
                return Fail(error, "cannot compress an entry of '" + outPath + "'");
            // Auto keeps the compressed form only if it is really smaller; at equal size the entry
            // is stored as it is, and so is an empty file. Stream and Whole are compressed even
            // when that makes them larger.
            if (item->storage == Storage::Auto && packed.size() >= raw.size())
                packed.clear();
            else
                item->kind = item->storage == Storage::Whole ? kWholeCompressed : kStreamCompressed;
        }
        const std::vector<uint8_t>& bytes = item->kind == kStored ? raw : packed;
        if (position - dataStart + bytes.size() > 0xFFFFFFFFu || position + bytes.size() > 0xFFFFFFFFu)
            return Fail(error, "'" + outPath + "' would be larger than 4 GiB");
        item->offset = static_cast<uint32_t>(position - dataStart);
        item->stored = static_cast<uint32_t>(bytes.size());
        item->real = static_cast<uint32_t>(raw.size());
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            return writeFailed();
        // The digest takes the bytes as stored but before scrambling, first the data of all
        // entries and then the tables, further down. A reader has to follow the same order.
        archiveDigest.AddValues(bytes.data(), static_cast<uint32_t>(bytes.size()));
        position += bytes.size();
    }

    // The table of contents.
    std::vector<uint8_t> toc(tocSize, 0);
    Write32(&toc[kSectionTOCOffset], tocOffset);
    Write16(&toc[kSectionTOCCount], static_cast<uint16_t>(m_impl->tocs.size()));
    Write32(&toc[kSectionFolderOffset], folderOffset);
    Write16(&toc[kSectionFolderCount], static_cast<uint16_t>(folders.size()));
    Write32(&toc[kSectionFileOffset], fileOffset);
    Write16(&toc[kSectionFileCount], static_cast<uint16_t>(files.size()));
    Write32(&toc[kSectionNameOffset], nameOffset);
    uint8_t* entry = &toc[tocOffset];
    for (const TOC& t : m_impl->tocs) {
        // The block was zeroed and the lengths were checked at the top, so the copied texts end in
        // a zero byte.
        std::memcpy(entry + kTOCAlias, t.alias.data(), t.alias.size());
        std::memcpy(entry + kTOCName, t.name.data(), t.name.size());
        Write16(entry + kTOCFirstFolder, static_cast<uint16_t>(t.firstFolder));
        Write16(entry + kTOCEndFolder, static_cast<uint16_t>(t.endFolder));
        Write16(entry + kTOCRootFolder, static_cast<uint16_t>(t.firstFolder));
        entry += kTOCEntrySize;
    }
    for (const Folder* folder : folders) {
        uint8_t* f = &toc[folderOffset + folder->index * kFolderEntrySize];
        Write32(f + kFolderName, folder->nameOffset);
        Write16(f + kFolderFirstSub, static_cast<uint16_t>(folder->firstSub));
        Write16(f + kFolderEndSub, static_cast<uint16_t>(folder->endSub));
        Write16(f + kFolderFirstFile, static_cast<uint16_t>(folder->firstFile));
        Write16(f + kFolderEndFile, static_cast<uint16_t>(folder->endFile));
    }
    for (size_t i = 0; i < files.size(); ++i) {
        uint8_t* f = &toc[fileOffset + i * kFileEntrySize];
        Write32(f + kFileName, files[i]->nameOffset);
        // The storage kind goes into the upper four bits of the flags byte.
        f[kFileFlags] = static_cast<uint8_t>(files[i]->kind << 4);
        Write32(f + kFileDataOffset, files[i]->offset);
        Write32(f + kFileStoredSize, files[i]->stored);
        Write32(f + kFileRealSize, files[i]->real);
    }
    std::memcpy(&toc[nameOffset], names.data(), names.size());

    // The header.
    std::vector<uint8_t> header(kHeaderSize, 0);
    std::memcpy(&header[0], kMagic, sizeof kMagic);
    Write32(&header[kHeaderVersion], static_cast<uint32_t>(kVersion));
    // Both digests must be taken before the tables are scrambled below. This one closes the digest
    // over data and tables; the second covers the salt and the tables alone, so it does not depend
    // on the entries' data.
    archiveDigest.AddValues(toc.data(), tocSize);
    archiveDigest.GetMD5Hash(&header[kHeaderArchiveDigest]);
    const std::vector<uint16_t> units = DisplayUnits(options.displayName);
    for (size_t i = 0; i < units.size(); ++i)
        Write16(&header[kHeaderDisplayName + i * 2], units[i]);
    MD5 tocDigest;
    tocDigest.AddValues(kTOCSalt, 36);
    tocDigest.AddValues(toc.data(), tocSize);
    tocDigest.GetMD5Hash(&header[kHeaderTOCDigest]);
    Write32(&header[kHeaderTOCSize], tocSize);
    Write32(&header[kHeaderDataStart], dataStart);

    // The key block: everything before it is stored minus the key byte of its offset.
    if (options.keyLength != 0) {
        const uint32_t blockStart = static_cast<uint32_t>(position);
        // The block holds a 4-byte magic, a 2-byte key length, the key material and, at the very
        // end, its own total length in 4 bytes. A 16-byte key makes a block of 26 bytes.
        const uint32_t blockLen = 4 + 2 + options.keyLength + 4;
        if (uint64_t(blockStart) + blockLen > 0xFFFFFFFFu)
            return Fail(error, "'" + outPath + "' would be larger than 4 GiB");
        // A seed other than 0 gives the same key material on every run, so the same input can
        // produce the same archive; 0 takes a random seed.
        std::mt19937_64 random(options.keySeed != 0 ? options.keySeed : std::random_device{}());
        std::vector<uint8_t> material(options.keyLength);
        for (uint8_t& byte : material)
            byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> key(options.keyLength);
        // The key is derived from the material and from where the block starts. The block stores
        // the material, not the key, so a reader must find the same start to derive the same key.
        DeriveKey(material.data(), options.keyLength, blockStart, key.data());

        std::vector<uint8_t> chunk(1 << 20);
        // The data is scrambled in place, 1 MiB at a time, and the last piece may be shorter. The
        // seek before writing returns to the start of the piece, and C also requires one when a
        // stream switches from reading to writing.
        for (uint64_t at = dataStart; at < blockStart; at += chunk.size()) {
            const size_t len = static_cast<size_t>(std::min<uint64_t>(chunk.size(), blockStart - at));
            if (std::fseek(out, static_cast<long>(at), SEEK_SET) != 0 || std::fread(chunk.data(), 1, len, out) != len)
                return Fail(error, "cannot read back '" + outPath + "'");
            Scramble(chunk.data(), len, at, key);
            if (std::fseek(out, static_cast<long>(at), SEEK_SET) != 0 || std::fwrite(chunk.data(), 1, len, out) != len)
                return writeFailed();
        }
        // The header and tables are still in memory and are scrambled there, each with its own
        // offset in the file, before they replace the zeros.
        Scramble(header.data(), header.size(), 0, key);
        Scramble(toc.data(), toc.size(), kHeaderSize, key);

        std::vector<uint8_t> block(blockLen, 0);
        Write32(&block[0], kKeyMagic);
        Write16(&block[4], static_cast<uint16_t>(options.keyLength));
        std::memcpy(&block[6], material.data(), material.size());
        Write32(&block[blockLen - 4], blockLen);
        if (std::fseek(out, static_cast<long>(blockStart), SEEK_SET) != 0 ||
            std::fwrite(block.data(), 1, block.size(), out) != block.size())
            return writeFailed();
    }

    if (std::fseek(out, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), out) != header.size() ||
        std::fwrite(toc.data(), 1, toc.size(), out) != toc.size())
        return writeFailed();
    // Without a key, the file must not end in bytes that read as a key block (the last entry's
    // data may end that way: a keyed archive packed as a file, for one); four zero bytes at the
    // end say "no key".
    if (options.keyLength == 0) {
        KeyBlock lookalike;
        if (FindKeyBlock(out, static_cast<uint32_t>(position), lookalike)) {
            const uint8_t noKey[4] = {0, 0, 0, 0};
            if (position + sizeof noKey > 0xFFFFFFFFu)
                return Fail(error, "'" + outPath + "' would be larger than 4 GiB");
            if (std::fseek(out, static_cast<long>(position), SEEK_SET) != 0 ||
                std::fwrite(noKey, 1, sizeof noKey, out) != sizeof noKey)
                return writeFailed();
        }
    }
    // fclose writes out what is still buffered, so a full disk may show only here. The pointer is
    // cleared before any return, as the file is closed even when fclose fails.
    const int closed = std::fclose(out);
    out = nullptr;
    if (closed != 0)
        return writeFailed();

    // Success is only reported for an archive that the engine's reader loads.
    if (std::unique_ptr<Archive>(Archive::NewArchive(outPath.c_str())) == nullptr) {
        std::remove(outPath.c_str());
        return Fail(error, "'" + outPath + "' was written but does not read back as an archive");
    }
    return true;
}

}  // namespace BigTool
