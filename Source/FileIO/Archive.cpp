/*
 * Loads a packed archive and answers lookups in it by path. NewArchive reads the header and the
 * table of contents, descrambles both, checks the table's digest and has Validate check its
 * structure; the table then stays in memory as one block. Proxies and iterators are pointers into
 * that block, so they must not outlive the archive. A lookup starts at an entry's root folder,
 * walks down the folder tree, then searches the folder's sorted file list. Opened entries read
 * through file handles that NewHandle lends and FreeHandle takes back, under a lock.
 */
#include "Source/FileIO/Archive.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "Source/FileIO/ArchiveData.h"
#include "Source/FileIO/ArchiveFormat.h"
#include "Source/FileIO/ArchiveStream.h"
#include "Source/FileIO/CriticalSection.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "Source/FileIO/FilePathHDRaw.h"
#include "Source/FileIO/MD5.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Util/WildcardMatcher.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"

using ArchiveFormat::Read16;
using ArchiveFormat::Read32;
using ArchiveFormat::kDisplayNameUnits;
using ArchiveFormat::kFileDataOffset;
using ArchiveFormat::kFileEntrySize;
using ArchiveFormat::kFileFlags;
using ArchiveFormat::kFileName;
using ArchiveFormat::kFileRealSize;
using ArchiveFormat::kFileStoredSize;
using ArchiveFormat::kFolderEndFile;
using ArchiveFormat::kFolderEndSub;
using ArchiveFormat::kFolderEntrySize;
using ArchiveFormat::kFolderFirstFile;
using ArchiveFormat::kFolderFirstSub;
using ArchiveFormat::kFolderName;
using ArchiveFormat::kHeaderArchiveDigest;
using ArchiveFormat::kHeaderDataStart;
using ArchiveFormat::kHeaderDisplayName;
using ArchiveFormat::kHeaderSize;
using ArchiveFormat::kHeaderTOCDigest;
using ArchiveFormat::kHeaderTOCSize;
using ArchiveFormat::kHeaderVersion;
using ArchiveFormat::kMagic;
using ArchiveFormat::kSectionFileCount;
using ArchiveFormat::kSectionFileOffset;
using ArchiveFormat::kSectionFolderCount;
using ArchiveFormat::kSectionFolderOffset;
using ArchiveFormat::kSectionHeaderSize;
using ArchiveFormat::kSectionNameOffset;
using ArchiveFormat::kSectionTOCCount;
using ArchiveFormat::kSectionTOCOffset;
using ArchiveFormat::kStored;
using ArchiveFormat::kStreamCompressed;
using ArchiveFormat::kTOCAlias;
using ArchiveFormat::kTOCEndFolder;
using ArchiveFormat::kTOCEntrySize;
using ArchiveFormat::kTOCFirstFolder;
using ArchiveFormat::kTOCName;
using ArchiveFormat::kTOCRootFolder;
using ArchiveFormat::kTOCSalt;
using ArchiveFormat::kTOCTextSize;
using ArchiveFormat::kVersion;

namespace {

// NewArchive takes each table block from this pool, and the destructor must give it back to the
// same one.
MemoryPoolObj s_ArchiveTOCPool("ArchiveTOC", 0);

// A folder that is nobody's sub-folder.
constexpr uint32_t kNoParent = 0xFFFFFFFF;

// zlib cannot expand data by more than this factor.
constexpr uint64_t kMaxExpansion = 1032;

// Backslashes for slashes, runs collapsed (a leading pair stays), one leading and one trailing
// backslash dropped, lower case.
std::string PrepareArchivePath(const char* path)
{
    // A null path is treated as an empty one, which comes out empty.
    std::string in = path != nullptr ? path : "";
    // Slashes are converted before runs are collapsed, so a mixed run such as "/\" counts as one
    // separator too.
    for (char& c : in)
        if (c == '/')
            c = '\\';
    // With "//Data//Maps/" the leading pair is kept, the inner pair becomes one, then one
    // backslash is dropped at each end, giving "\data\maps". A path with a single leading slash
    // loses it entirely.
    const size_t keep = in.compare(0, 2, "\\\\") == 0 ? 2 : 0;
    std::string out = in.substr(0, keep);
    for (size_t i = keep; i < in.size(); ++i) {
        if (in[i] == '\\' && out.size() > keep && out.back() == '\\')
            continue;
        out += in[i];
    }
    if (!out.empty() && out[0] == '\\')
        out.erase(0, 1);
    if (!out.empty() && out.back() == '\\')
        out.pop_back();
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits at the last backslash: "data\maps\a.txt" gives "data\maps" and "a.txt". Without a
// backslash the folder is empty, which FindFolderRecurse matches against a root whose name is
// empty.
void SplitFolder(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.rfind('\\');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
    } else {
        folder = path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// Adds the name in upper case unless it is among the first `before` names, those the list held
// when the listing began. Names added since are not compared, so two equal names within one
// listing both go in.
void AppendUpper(FilePath::NameList& names, size_t before, const char* text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const fstring<350> name(upper.c_str());
    for (size_t i = 0; i < before; ++i)
        if (names[i] == name)
            return;
    names.push_back(name);
}

// Looks for the terminator within the fixed field only, so it may be called on text that has not
// been checked yet.
bool Terminated(const uint8_t* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace


// --- proxies -------------------------------------------------------------------------------------

const char* Archive::TOCProxy::GetTOCName() const { return reinterpret_cast<const char*>(m_entry + kTOCName); }

const char* Archive::TOCProxy::GetTOCAlias() const { return reinterpret_cast<const char*>(m_entry + kTOCAlias); }

// The folders of an entry are a half-open index range. The end index may equal the folder count,
// which makes an end pointer just past the list: it may be compared but not read.
ArchiveIterator<Archive::FolderProxy> Archive::TOCProxy::Folder_begin() const
{
    return ArchiveIterator<FolderProxy>(m_archive, m_archive->FolderEntry(Read16(m_entry + kTOCFirstFolder)));
}

ArchiveIterator<Archive::FolderProxy> Archive::TOCProxy::Folder_end() const
{
    return ArchiveIterator<FolderProxy>(m_archive, m_archive->FolderEntry(Read16(m_entry + kTOCEndFolder)));
}

// Folder names hold the whole path from the root, not just the last part; FindFolderRecurse
// depends on this. The text lies in the table block and lives as long as the archive.
const char* Archive::FolderProxy::GetFolderName() const { return m_archive->Name(Read32(m_entry + kFolderName)); }

ArchiveIterator<Archive::FileProxy> Archive::FolderProxy::File_begin() const
{
    return ArchiveIterator<FileProxy>(m_archive, m_archive->FileEntry(Read16(m_entry + kFolderFirstFile)));
}

ArchiveIterator<Archive::FileProxy> Archive::FolderProxy::File_end() const
{
    return ArchiveIterator<FileProxy>(m_archive, m_archive->FileEntry(Read16(m_entry + kFolderEndFile)));
}

// Unlike a folder's name, this is the bare file name with its extension and no path.
const char* Archive::FileProxy::GetFileName() const { return m_archive->Name(Read32(m_entry + kFileName)); }

// The size after expansion; for a stored entry Validate has made sure that it equals the raw size.
uint32_t Archive::FileProxy::GetFileSize() const { return Read32(m_entry + kFileRealSize); }

uint32_t Archive::FileProxy::GetRawFileSize() const { return Read32(m_entry + kFileStoredSize); }

// The kind is the upper four bits of the flags byte: 0x2F gives 2.
uint8_t Archive::FileProxy::GetStorageKind() const { return m_entry[kFileFlags] >> 4; }

uint32_t Archive::FileProxy::GetDataOffset() const { return Read32(m_entry + kFileDataOffset); }

// Gives a handle placed at the entry's first stored byte, or null when the archive file cannot be
// opened. The seek is needed because a reused handle still stands where its last user left it.
// Each handle must go back through CloseHandle before the archive is destroyed.
FILE* Archive::FileProxy::OpenHandle() const
{
    FILE* handle = GetArchive()->NewHandle();
    if (handle != nullptr)
        std::fseek(handle, static_cast<long>(CalcArchiveSeekPos(0)), SEEK_SET);
    return handle;
}

void Archive::FileProxy::CloseHandle(FILE* handle) const { GetArchive()->FreeHandle(handle); }

// `pos` counts stored bytes, not expanded ones. Data offsets are relative to the data area:
// position 10 of an entry at offset 200, in an archive whose data starts at 4096, is file position
// 4306.
uint32_t Archive::FileProxy::CalcArchiveSeekPos(uint32_t pos) const
{
    return pos + GetDataOffset() + m_archive->m_data->DataStart();
}

// --- loading -------------------------------------------------------------------------------------

Archive::Archive() : m_data(new Data) {}

// Streams must have returned their handles by now: one still lent out is a fatal report. The loop
// closes the returned ones, which the free list has kept open for reuse.
Archive::~Archive()
{
    Data& d = *m_data;
    if (d.tocBlock != nullptr)
        MemPoolFree(s_ArchiveTOCPool.Handle(), d.tocBlock);
    if (!d.m_AllocHandles.empty())
        dbFatalfAux("Archive -- Can't free archive with File Handles still allocated.");
    for (FILE* handle : d.freeHandles)
        std::fclose(handle);
    delete[] d.key;
    delete m_data;
}

namespace {

// Lets a unique_ptr own the file, so that each early return of NewArchive closes it.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// A short read counts as a failure. On success the file stands just past the bytes read, which
// NewArchive uses to go on from the header to the table without another seek.
bool ReadAt(FILE* file, uint64_t offset, void* out, size_t len)
{
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, len, file) == len;
}

}  // namespace

// Returns an archive the caller owns, or null after tracing the reason. The order of steps is
// fixed: the key is needed to descramble the header, the header gives the table's size, and the
// table must be descrambled before its digest can be compared. Until the final release the
// unique_ptr destroys a half-loaded archive on any refusal.
Archive* Archive::NewArchive(const char* path)
{
    if (path == nullptr)
        return nullptr;
    std::unique_ptr<Archive> archive(new Archive);
    Data& d = *archive->m_data;
    auto refuse = [path](const char* reason) -> Archive* {
        dbTracefAux("Archive -- '%s' not loaded: %s", path, reason);
        return nullptr;
    };

    if (!FilePathHDRaw::UnaliasedFileExists(path))
        return refuse("no such file");
    std::unique_ptr<FILE, FileCloser> file(VRK::FsApi::fopen(path, "rb"));
    if (!file)
        return refuse("cannot be opened");
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return refuse("cannot be read");
    const long size = std::ftell(file.get());
    // Sizes and offsets in the format are 32 bits wide. A negative size is ftell's error value and
    // is refused here as well.
    if (size < 0 || static_cast<uint64_t>(size) > 0xFFFFFFFFu)
        return refuse("too large");
    const uint32_t fileSize = static_cast<uint32_t>(size);

    // The key block, when the file ends with one.
    uint64_t dataEnd = fileSize;
    // Must come before the first DecodeCypher, which leaves the data as it is while there is no
    // key. That way plain and scrambled archives take the same path from here on.
    archive->LoadKeyBlock(file.get(), fileSize, dataEnd);

    if (!ReadAt(file.get(), 0, d.header, kHeaderSize))
        return refuse("shorter than an archive header");
    archive->DecodeCypher(d.header, kHeaderSize, 0);
    if (std::memcmp(d.header, kMagic, sizeof kMagic) != 0)
        return refuse("not an archive");
    if (static_cast<int32_t>(Read32(d.header + kHeaderVersion)) != kVersion)
        return refuse("unknown archive version");

    // The size comes from the file, so it is checked before memory is taken for it. The sum is
    // made in 64 bits: in 32 bits a size near 0xFFFFFFFF would wrap to a small number and pass.
    d.tocSize = Read32(d.header + kHeaderTOCSize);
    if (d.tocSize == 0 || kHeaderSize + uint64_t(d.tocSize) > dataEnd)
        return refuse("its table of contents runs past the end of the file");
    d.tocBlock = static_cast<uint8_t*>(MemPoolAlloc(s_ArchiveTOCPool.Handle(), d.tocSize));
    if (d.tocBlock == nullptr)
        return refuse("no memory for its table of contents");
    // Reads on from where ReadAt left the file, directly behind the header; a seek added in
    // between would break this.
    if (std::fread(d.tocBlock, 1, d.tocSize, file.get()) != d.tocSize)
        return refuse("its table of contents is truncated");
    // The key runs on by file position, so the table's first byte takes the key byte for offset
    // kHeaderSize, not the key's first.
    archive->DecodeCypher(d.tocBlock, d.tocSize, kHeaderSize);

    // The digest covers the salt followed by the descrambled table, so a table descrambled with
    // the wrong key is refused here too.
    MD5 md5;
    md5.AddValues(kTOCSalt, 36);
    md5.AddValues(d.tocBlock, d.tocSize);
    unsigned char digest[16];
    md5.GetMD5Hash(digest);
    if (std::memcmp(digest, d.header + kHeaderTOCDigest, 16) != 0)
        return refuse("its table of contents does not match its digest");

    // Set before Validate, whose trace names the file. NewHandle later opens the archive again
    // under this name.
    std::snprintf(d.fileName, sizeof d.fileName, "%s", path);
    // Validate has already traced its own reason, so `refuse` is not used here.
    if (!archive->Validate(dataEnd))
        return nullptr;
    return archive.release();
}

// Checks the table against its own size and the end of the data. The first failure is kept in
// `reason`; the later loops run only while it is empty, and a single trace at the end reports it.
// The order matters: the sections are located first, then entries, folders and files are checked
// through the pointers found.
bool Archive::Validate(uint64_t dataEnd)
{
    // The digest only proves that the writer knew the salt; the structure is checked before any
    // lookup trusts it.
    Data& d = *m_data;
    const uint8_t* block = d.tocBlock;
    const uint32_t size = d.tocSize;
    std::string reason;
    // Passes `ok` through so that checks can be chained. With && or || a later check is not
    // evaluated after a failure, and so does not read through what the earlier one rejected.
    auto check = [&reason](bool ok, const std::string& why) {
        if (!ok && reason.empty())
            reason = why;
        return ok;
    };

    // The empty branch is the failure case: the check has recorded its reason, and the section
    // header is not read.
    if (!check(size >= kSectionHeaderSize, "its table of contents is too short")) {
    } else {
        d.sectionHeader = block;
        const uint32_t tocOffset = Read32(block + kSectionTOCOffset);
        const uint32_t folderOffset = Read32(block + kSectionFolderOffset);
        const uint32_t fileOffset = Read32(block + kSectionFileOffset);
        const uint32_t nameOffset = Read32(block + kSectionNameOffset);
        d.tocCount = Read16(block + kSectionTOCCount);
        d.folderCount = Read16(block + kSectionFolderCount);
        d.fileCount = Read16(block + kSectionFileCount);
        // Offset plus count times entry size is computed in 64 bits, so a large offset cannot wrap
        // past the test. The pointers are set only when all four sections fit. A name area that
        // starts exactly at the end is allowed and is empty.
        if (check(tocOffset + uint64_t(d.tocCount) * kTOCEntrySize <= size, "its entry list runs past its table") &&
            check(folderOffset + uint64_t(d.folderCount) * kFolderEntrySize <= size,
                  "its folder list runs past its table") &&
            check(fileOffset + uint64_t(d.fileCount) * kFileEntrySize <= size, "its file list runs past its table") &&
            check(nameOffset <= size, "its name area lies past its table")) {
            d.tocList = block + tocOffset;
            d.folderList = block + folderOffset;
            d.fileList = block + fileOffset;
            d.nameArea = block + nameOffset;
            d.nameAreaSize = size - nameOffset;
            // Every name ends inside the area when the area ends with a terminator.
            check(d.nameAreaSize == 0 || d.nameArea[d.nameAreaSize - 1] == 0, "its last name is not terminated");
        }
    }

    // The end of a folder range may equal the folder count, as it is one past the last. The root
    // is itself an index, so it must be strictly below the count.
    for (uint32_t i = 0; reason.empty() && i < d.tocCount; ++i) {
        const uint8_t* e = d.tocList + i * kTOCEntrySize;
        const std::string at = " (table of contents entry " + std::to_string(i) + ")";
        check(Terminated(e + kTOCAlias, kTOCTextSize) && Terminated(e + kTOCName, kTOCTextSize),
              "an entry name is not terminated" + at) &&
            check(Read16(e + kTOCFirstFolder) <= Read16(e + kTOCEndFolder) &&
                      Read16(e + kTOCEndFolder) <= d.folderCount && Read16(e + kTOCRootFolder) < d.folderCount,
                  "an entry names folders that do not exist" + at);
    }

    // The folders must form a tree, so that every lookup ends: a folder has one parent at most
    // and no folder lies below itself. Their order in the list is free (a writer may list
    // sub-folders before their parent).
    std::vector<uint32_t> parent(d.folderCount, kNoParent);
    // Checks each folder's ranges and records its parent. The ranges must pass before the inner
    // loop, which uses them to index `parent`.
    for (uint32_t i = 0; reason.empty() && i < d.folderCount; ++i) {
        const uint8_t* f = d.folderList + i * kFolderEntrySize;
        const uint32_t firstSub = Read16(f + kFolderFirstSub), endSub = Read16(f + kFolderEndSub);
        const uint32_t firstFile = Read16(f + kFolderFirstFile), endFile = Read16(f + kFolderEndFile);
        const std::string at = " (folder " + std::to_string(i) + ")";
        if (!check(Read32(f + kFolderName) < d.nameAreaSize, "a folder name lies outside the name area" + at) ||
            !check(firstSub <= endSub && endSub <= d.folderCount, "a folder's sub-folders do not exist" + at) ||
            !check(firstFile <= endFile && endFile <= d.fileCount, "a folder's files do not exist" + at))
            break;
        // A folder claimed a second time ends the check. This also keeps the work small:
        // overlapping ranges cannot make the loops visit the same folders over and over.
        for (uint32_t sub = firstSub; sub < endSub; ++sub) {
            if (!check(parent[sub] == kNoParent, "a folder has two parents" + at))
                break;
            parent[sub] = i;
        }
    }
    // With one parent at most, a folder lies below itself exactly when the walk up from it never
    // reaches a folder without a parent. Each folder is walked from once: a walk stops at a folder
    // already known to reach the top.
    std::vector<uint8_t> state(reason.empty() ? d.folderCount : 0, 0);  // 0 unknown, 1 on this walk, 2 reaches the top
    // If folder 1 is the parent of 2 and 2 the parent of 1, the walk from 1 marks 1, then 2, and
    // comes back to 1 in state 1: a loop. Coming to state 2 or to no parent means the top is
    // reached.
    for (uint32_t i = 0; reason.empty() && i < state.size(); ++i) {
        uint32_t at = i;
        while (at != kNoParent && state[at] == 0) {
            state[at] = 1;
            at = parent[at];
        }
        if (!check(at == kNoParent || state[at] == 2,
                   "a folder lies below itself (folder " + std::to_string(at) + ")"))
            break;
        // Goes over the same walk again and marks its folders as reaching the top, so that later
        // walks stop at them.
        for (at = i; at != kNoParent && state[at] == 1; at = parent[at])
            state[at] = 2;
    }

    // The name is checked first because the messages below quote it.
    for (uint32_t i = 0; reason.empty() && i < d.fileCount; ++i) {
        const uint8_t* e = d.fileList + i * kFileEntrySize;
        if (!check(Read32(e + kFileName) < d.nameAreaSize,
                   "a file name lies outside the name area (file " + std::to_string(i) + ")"))
            break;
        const FileProxy file(this, e);
        const std::string at = std::string(" ('") + file.GetFileName() + "')";
        // The three 32-bit values are added in 64 bits, so an entry cannot wrap round to an end
        // inside the file.
        const uint64_t end = uint64_t(d.DataStart()) + file.GetDataOffset() + file.GetRawFileSize();
        // A stored entry must have equal sizes. Other kinds may expand by zlib's limit plus a
        // small allowance: 10 stored bytes may claim at most 10 * 1032 + 256 = 10576. This bounds
        // the size a reader is told to expect.
        check(end <= dataEnd, "an entry's data runs past the end of the file" + at) &&
            check(file.GetStorageKind() == kStored ? file.GetFileSize() == file.GetRawFileSize()
                                                   : file.GetFileSize() <= uint64_t(file.GetRawFileSize()) * kMaxExpansion + 256,
                  "an entry's sizes cannot both be true" + at);
    }

    if (!reason.empty()) {
        dbTracefAux("Archive -- '%s' not loaded: %s", m_data->fileName, reason.c_str());
        return false;
    }
    return true;
}

// --- lookups -------------------------------------------------------------------------------------

const uint8_t* Archive::FolderEntry(uint32_t index) const { return m_data->folderList + index * kFolderEntrySize; }

// The index is not checked here. Callers take it from ranges Validate has passed; the file count
// itself is valid only as an end pointer.
const uint8_t* Archive::FileEntry(uint32_t index) const { return m_data->fileList + index * kFileEntrySize; }

// An offset outside the name area gives an empty string, not null, so callers can compare the
// result directly.
const char* Archive::Name(uint32_t offset) const
{
    return offset < m_data->nameAreaSize ? reinterpret_cast<const char*>(m_data->nameArea + offset) : "";
}

const char* Archive::GetFilename() const { return m_data->fileName; }

// Converts the header's UTF-16 name to one wchar_t per character. The buffer is shared by all
// archives: the next call overwrites the text, so copy it if it must last.
const wchar_t* Archive::GetUIName() const
{
    static wchar_t s_uiName[kDisplayNameUnits + 1];
    const uint8_t* units = m_data->header + kHeaderDisplayName;
    uint32_t out = 0;
    for (uint32_t i = 0; i < kDisplayNameUnits; ++i) {
        const uint32_t unit = Read16(units + i * 2);
        if (unit == 0)
            break;
        uint32_t code = unit;
        // A high surrogate followed by a low one makes a single character, and the low one is
        // skipped: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Each pass writes one
        // character at most, so the buffer holds the longest name and its terminator.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < kDisplayNameUnits) {
            const uint32_t low = Read16(units + (i + 1) * 2);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;  // a lone surrogate
        s_uiName[out++] = static_cast<wchar_t>(code);
    }
    s_uiName[out] = L'\0';
    return s_uiName;
}

// Copies the digest stored in the header; nothing is computed or compared here.
void Archive::GetMD5Hash(unsigned char out[16]) const
{
    std::memcpy(out, m_data->header + kHeaderArchiveDigest, 16);
}

Archive::TOCIterator Archive::TOC_begin() const { return TOCIterator(this, m_data->tocList); }

Archive::TOCIterator Archive::TOC_end() const
{
    return TOCIterator(this, m_data->tocList + m_data->tocCount * kTOCEntrySize);
}

int Archive::TOC_size() const { return static_cast<int>(m_data->tocCount); }

// Ignores case and returns the first match. A null or unknown name gives TOC_end, which must be
// tested for before it is passed to the lookups below: they read the entry at once.
Archive::TOCIterator Archive::FindTOCEntry(const char* name) const
{
    for (TOCIterator it = TOC_begin(); it != TOC_end(); ++it)
        if (name != nullptr && strcasecmp((*it).GetTOCName(), name) == 0)
            return it;
    return TOC_end();
}

// Finds the folder whose full path equals `path`, or -1. For "textures\stone" the empty root name
// matches as a prefix, then "textures" does, and below it the equal name is returned. The
// comparison is case-sensitive, so `path` must come from PrepareArchivePath.
int Archive::FindFolderRecurse(uint32_t folder, const char* path, int depth) const
{
    // A path of at most 349 characters cannot lie deeper than this.
    if (depth > static_cast<int>(kPathMax) + 1)
        return -1;
    const uint8_t* entry = FolderEntry(folder);
    const char* name = Name(Read32(entry + kFolderName));
    const size_t len = std::strlen(name);
    // A folder whose name is not a prefix of the path cannot contain it, so its whole branch is
    // skipped. The prefix need not end at a backslash: "tex" passes for "textures", and the search
    // then goes on below it.
    if (std::strncmp(name, path, len) != 0)
        return -1;
    if (std::strlen(path) == len)
        return static_cast<int>(folder);
    const uint32_t endSub = Read16(entry + kFolderEndSub);
    for (uint32_t sub = Read16(entry + kFolderFirstSub); sub < endSub; ++sub) {
        const int found = FindFolderRecurse(sub, path, depth + 1);
        if (found >= 0)
            return found;
    }
    return -1;
}

// A binary search for the first name not less than `name`; the folder's files must be sorted in
// strcmp order or present files are missed. With a, c, e at 10 to 12 and "c" wanted, length 3
// tests 11 and shrinks to 1, then 10 is less, so `first` ends at 11.
const uint8_t* Archive::FindFile(uint32_t folder, const char* name) const
{
    const uint8_t* entry = FolderEntry(folder);
    uint32_t first = Read16(entry + kFolderFirstFile);
    uint32_t len = Read16(entry + kFolderEndFile) - first;
    while (len > 0) {
        const uint32_t half = len / 2;
        if (std::strcmp(Name(Read32(FileEntry(first + half) + kFileName)), name) < 0) {
            first += half + 1;
            len -= half + 1;
        } else {
            len = half;
        }
    }
    // When all names are less, `first` is the end index, which belongs to no file of this folder,
    // so the range is tested before the name is read.
    if (first < Read16(entry + kFolderEndFile) && std::strcmp(Name(Read32(FileEntry(first) + kFileName)), name) == 0)
        return FileEntry(first);
    return nullptr;
}

// Returns null when the folder or the file is missing. Both parts go through PrepareArchivePath,
// so the caller may use either slash and any case.
ByteStream* Archive::FileOpen(TOCIterator toc, const char* path)
{
    char dir[kPathMax + 1], name[kPathMax + 1], ext[kPathMax + 1];
    FilePath::SplitPath(path, nullptr, dir, name, ext);
    const std::string folderPath = PrepareArchivePath(dir);
    // The table keeps names with their extension, so the two parts are joined again.
    const std::string fileName = PrepareArchivePath((std::string(name) + ext).c_str());
    const int folder = FindFolderRecurse(Read16(toc.Entry() + kTOCRootFolder), folderPath.c_str(), 0);
    if (folder < 0)
        return nullptr;
    const uint8_t* file = FindFile(static_cast<uint32_t>(folder), fileName.c_str());
    if (file == nullptr)
        return nullptr;
    return FileOpenPrivate(FileProxy(this, file));
}

// Gives 2 for a folder, 1 for a file and 0 for neither. Folders are tried first, so a path that
// names both counts as a folder.
int Archive::GetFileType(TOCIterator toc, const char* path) const
{
    const uint32_t root = Read16(toc.Entry() + kTOCRootFolder);
    const std::string prepared = PrepareArchivePath(path);
    if (FindFolderRecurse(root, prepared.c_str(), 0) >= 0)
        return 2;
    std::string folderPath, fileName;
    SplitFolder(prepared, folderPath, fileName);
    const int folder = FindFolderRecurse(root, folderPath.c_str(), 0);
    if (folder < 0)
        return 0;
    return FindFile(static_cast<uint32_t>(folder), fileName.c_str()) != nullptr ? 1 : 0;
}

// Appends the matching sub-folders and then the matching files of one folder; it does not go
// further down. An unknown folder leaves the list unchanged.
void Archive::FileList(TOCIterator toc, const char* pattern, FilePath::NameList& names) const
{
    char dir[kPathMax + 1], name[kPathMax + 1], ext[kPathMax + 1];
    FilePath::SplitPath(pattern, nullptr, dir, name, ext);
    const std::string folderPath = PrepareArchivePath(dir);
    const std::string filePattern = PrepareArchivePath((std::string(name) + ext).c_str());
    const int folder = FindFolderRecurse(Read16(toc.Entry() + kTOCRootFolder), folderPath.c_str(), 0);
    if (folder < 0)
        return;
    const WildcardMatcher matcher(filePattern.c_str());
    // Taken before anything is added, so AppendUpper compares with earlier results only, such as
    // those of another source listed into the same list.
    const size_t before = names.size();
    const uint8_t* entry = FolderEntry(static_cast<uint32_t>(folder));
    const uint32_t endSub = Read16(entry + kFolderEndSub);
    for (uint32_t sub = Read16(entry + kFolderFirstSub); sub < endSub; ++sub) {
        const char* subName = Name(Read32(FolderEntry(sub) + kFolderName));
        if (!matcher.FileMatch(subName))
            continue;
        // Lists the last part of the full folder path: "textures\stone" is added as "STONE".
        const char* slash = std::strrchr(subName, '\\');
        AppendUpper(names, before, slash != nullptr ? slash + 1 : subName);
    }
    const uint32_t endFile = Read16(entry + kFolderEndFile);
    for (uint32_t file = Read16(entry + kFolderFirstFile); file < endFile; ++file) {
        const char* fileName = Name(Read32(FileEntry(file) + kFileName));
        if (matcher.FileMatch(fileName))
            AppendUpper(names, before, fileName);
    }
}

// Kinds other than the two named fall through to CreateRamStream, so a new kind that needs its own
// stream must get a case here.
ByteStream* Archive::FileOpenPrivate(const FileProxy& file)
{
    switch (file.GetStorageKind()) {
    case kStored:
        return new ArchiveStoreStream(file);
    case kStreamCompressed:
        return new ArchiveCompressStream(file);
    default:
        return CreateRamStream(file);
    }
}

// --- handles and descrambling --------------------------------------------------------------------

FILE* Archive::NewHandle()
{
    // A handle is in one of two lists, lent or free, and moves between them under the lock.
    // Reusing a free one saves opening the file again; its position is left as it was, so the
    // caller must seek.
    Data& d = *m_data;
    d.lock.Enter();
    FILE* handle = nullptr;
    if (!d.freeHandles.empty()) {
        handle = d.freeHandles.back();
        d.freeHandles.erase(d.freeHandles.end() - 1, d.freeHandles.end());
    } else {
        // The buffer has to be set before the first read, so this is done once at opening and
        // stays with the handle when it is reused.
        handle = VRK::FsApi::fopen(d.fileName, "rb");
        // Compressed entries are read 4 KiB at a time: a larger buffer saves most system calls.
        if (handle != nullptr)
            std::setvbuf(handle, nullptr, _IOFBF, 1 << 16);
    }
    if (handle == nullptr) {
        dbTracefAux("size of m_AllocHandles: %d", static_cast<int>(d.m_AllocHandles.size()));
        dbTracefAux("unable to open file: %s", d.fileName);
    } else {
        d.m_AllocHandles.insert(d.m_AllocHandles.end(), handle);
    }
    d.lock.Leave();
    return handle;
}

// Puts a lent handle back on the free list without closing it. One that is not on the lent list,
// such as a handle returned twice, is a fatal report, made after the lock is released.
void Archive::FreeHandle(FILE* handle)
{
    Data& d = *m_data;
    d.lock.Enter();
    bool found = false;
    for (auto it = d.m_AllocHandles.begin(); it != d.m_AllocHandles.end(); ++it) {
        if (*it == handle) {
            d.m_AllocHandles.erase(it, it + 1);
            d.freeHandles.insert(d.freeHandles.end(), handle);
            found = true;
            break;
        }
    }
    d.lock.Leave();
    if (!found)
        dbFatalfAux("Archive -- Can't free non existent file handle.");
}

// Adds the key to the data in place, each byte modulo 256. The key byte depends on the file offset
// alone, so a range may be decoded in pieces as long as each call passes its true offset. Decoding
// the same bytes twice would add the key twice.
void Archive::DecodeCypher(unsigned char* data, uint32_t len, uint32_t fileOffset) const
{
    const uint32_t keyLen = m_data->keyLen;
    if (keyLen == 0)
        return;
    // The key repeated to a whole multiple of its length of at least 4 KiB, so that long runs need
    // no wrap test; eight bytes are added at a time without carries between them.
    const uint8_t* key = m_data->repeatedKey.data();
    const uint32_t period = static_cast<uint32_t>(m_data->repeatedKey.size());
    // The starting place in the key: with a 5-byte key, offset 12 starts at byte 2. It is below
    // the key length and so inside the repeated key, which makes the first run at least one byte
    // long.
    uint32_t k = fileOffset % keyLen;
    while (len != 0) {
        const uint32_t run = len < period - k ? len : period - k;
        uint32_t i = 0;
        for (; i + 8 <= run; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, data + i, 8);
            std::memcpy(&b, key + k + i, 8);
            // The low seven bits are added where no carry can leave the byte, then the top bits
            // are put in by exclusive or. For 0xFF + 0x02: 0x7F + 0x02 = 0x81, and 0x81 ^ 0x80 =
            // 0x01, the sum modulo 256.
            const uint64_t sum = ((a & 0x7F7F7F7F7F7F7F7Full) + (b & 0x7F7F7F7F7F7F7F7Full)) ^ ((a ^ b) & 0x8080808080808080ull);
            std::memcpy(data + i, &sum, 8);
        }
        // The last one to seven bytes of a run, added singly with the same result.
        for (; i < run; ++i)
            data[i] = static_cast<unsigned char>(data[i] + key[k + i]);
        data += run;
        len -= run;
        // The repeated key is a whole number of keys long, so going back to its start continues
        // the sequence without a jump.
        k = 0;
    }
}
