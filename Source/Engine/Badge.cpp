/*
 * Keeps a badge as a folder index and a fixed-size file name, and serves badge images from memory
 * to the file system. Badge converts between a path and that pair, falling back to the default for
 * what it cannot store. BuiltinSource and DownloadSource both match names through SamePath and
 * hand the bytes to OpenImage, which wraps them in a read-only stream. The built-in images are
 * generated at first use. Downloaded ones live in the BadgeDownload singleton, which AddBadge
 * fills between Startup and Shutdown and DownloadSource looks up anew at each call.
 */
#include "Source/Engine/Badge.h"

#include <strings.h>

#include <array>
#include <cstring>
#include <memory>

#include "Source/FileIO/RamStream.h"

const char* const Badge::kFolders[Badge::kFolderCount] = {
    "data:badges", "profiles:badges", "builtin:badges", "download:badges", "bin:badges", "badges:",
};

namespace {

constexpr uint8_t kDefaultLocation = 2;
constexpr char kDefaultName[] = "default.tga";
// Longest name a downloaded badge keeps, and the longest listed.
constexpr size_t kDownloadNameMax = 349;
constexpr size_t kListNameMax = 350;

// Path texts compare without regard to case, and either slash separates folders.
bool SamePath(const char* a, const char* b)
{
    // Both characters are folded before they are compared, and the walk ends at the first
    // difference or the shared terminator: "Badges/0.TGA" equals "badges\0.tga", while a mere
    // prefix differs where one text ends. Only A to Z are folded, so the locale plays no part.
    for (;; ++a, ++b) {
        char ca = *a == '/' ? '\\' : *a;
        char cb = *b == '/' ? '\\' : *b;
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
        if (ca == '\0')
            return true;
    }
}

ByteStream* OpenImage(const uint8_t* bytes, uint32_t size, StreamMode mode)
{
    // The images are read-only, so a mode without the read bit gives no stream.
    if ((mode & SM_Read) == 0)
        return nullptr;
    auto stream = std::make_unique<RamStream>();
    // The cast only satisfies the parameter's type: the stream is attached with SM_Read alone, so
    // the constant bytes are not opened for writing.
    if (!stream->Attach(const_cast<uint8_t*>(bytes), size, false, SM_Read))
        return nullptr;
    // Ownership passes to the caller; on a failed Attach the unique_ptr has already deleted the
    // stream.
    return stream.release();
}

void ListName(const char* pattern, const char* name, FilePath::NameList& names)
{
    // A wildcard pattern lists nothing, so these images turn up only when asked for by their exact
    // name.
    if (pattern == nullptr || std::strchr(pattern, '*') != nullptr)
        return;
    if (SamePath(pattern, name))
        names.emplace_back(std::string(name, strnlen(name, kListNameMax)).c_str());
}

// One built-in image: a 64 x 64 emblem whose rings and colours tell the ten apart.
std::array<uint8_t, BuiltinSource::kImageSize> MakeImage(uint32_t index)
{
    // Zeroed first, so header fields not set below stay 0. The size is 18 header bytes + 64 * 64 *
    // 4 pixel bytes + 26 footer bytes = 16428.
    std::array<uint8_t, BuiltinSource::kImageSize> image{};
    uint8_t* header = image.data();
    header[2] = 2;            // uncompressed true colour
    header[12] = 64;          // width
    header[14] = 64;          // height
    header[16] = 32;          // bits per pixel
    header[17] = 0x08 | 0x20; // 8 alpha bits, top-left origin
    uint8_t* pixels = header + 18;
    // The factors keep the colours within a byte for the ten indices: at index 9 red is 229 and
    // green 47, and blue peaks at 142.
    const uint8_t red = static_cast<uint8_t>(40 + 21 * index);
    const uint8_t green = static_cast<uint8_t>(200 - 17 * index);
    const uint8_t blue = static_cast<uint8_t>(90 + 13 * (index % 5));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Coordinates are doubled so that the centre falls between pixels 31 and 32 and the
            // emblem is symmetric: dx runs over the odd numbers from -63 to 63.
            const int dx = 2 * x - 63, dy = 2 * y - 63;
            const int r2 = dx * dx + dy * dy;
            uint8_t* p = pixels + 4 * (64 * y + x);
            const bool inside = r2 < 62 * 62;
            // Bands are equal steps of the squared radius, so rings thin out towards the rim.
            // Index 0 changes band every 128, index 9 every 704, which gives higher indices fewer
            // rings.
            const bool ring = inside && ((r2 / (64 * static_cast<int>(index + 2))) & 1) != 0;
            // Pixels are stored blue, green, red, alpha; outside a ring the colour drops to a
            // third.
            p[0] = ring ? blue : static_cast<uint8_t>(blue / 3);
            p[1] = ring ? green : static_cast<uint8_t>(green / 3);
            p[2] = ring ? red : static_cast<uint8_t>(red / 3);
            p[3] = inside ? 255 : 0;
        }
    }
    // The TGA 2.0 footer: no extension area, no developer area, the signature.
    std::memcpy(image.data() + image.size() - 18, "TRUEVISION-XFILE.", 18);
    return image;
}

const std::array<std::array<uint8_t, BuiltinSource::kImageSize>, BuiltinSource::kImageCount>& Images()
{
    // Built once, on the first call, and kept until the program ends, so pointers from
    // BuiltinSource::Image stay valid.
    static const auto images = [] {
        std::array<std::array<uint8_t, BuiltinSource::kImageSize>, BuiltinSource::kImageCount> all;
        for (uint32_t i = 0; i < BuiltinSource::kImageCount; ++i)
            all[i] = MakeImage(i);
        return all;
    }();
    return images;
}

// The alias owns this forwarder; the singleton lives apart, so removing every alias (the data
// path's clean-up) never leaves the singleton pointing at freed memory.
class DownloadSource : public FilePath::Source {
public:
    bool ConvertFromAlias(char* out, const char* in, StreamMode) override
    {
        std::strcpy(out, in);
        return true;
    }
    bool ConvertToAlias(char* out, const char* in) override
    {
        std::strcpy(out, in);
        return true;
    }
    ByteStream* FileOpen(const char* name, StreamMode mode) override
    {
        // The singleton may be absent, before Startup or after Shutdown; the lookup then finds
        // nothing and no stream is opened.
        const BadgeDownload* download = BadgeDownload::Instance();
        const BadgeDownload::Entry* entry = download != nullptr ? download->Find(name) : nullptr;
        if (entry == nullptr)
            return nullptr;
        return OpenImage(entry->data.data(), static_cast<uint32_t>(entry->data.size()), mode);
    }
    bool FileDel(const char*) override { return false; }
    int FileType(const char*, StreamMode) override { return 1; }
    void FileList(const char* pattern, FilePath::NameList& names) override
    {
        if (const BadgeDownload* download = BadgeDownload::Instance())
            for (const BadgeDownload::Entry& entry : download->entries())
                ListName(pattern, entry.name.c_str(), names);
    }
};

std::unique_ptr<BadgeDownload> gBadgeDownload;

}  // namespace

// Badge ---------------------------------------------------------------------------------------------

Badge::Badge() { SetDefault(); }

void Badge::SetDefault()
{
    m_location = kDefaultLocation;
    std::memset(m_name, 0, sizeof(m_name));
    // The terminator is not copied; the memset has already put zeros behind the 11 characters.
    std::memcpy(m_name, kDefaultName, sizeof(kDefaultName) - 1);
}

// A name of 32 characters fills the array with no terminator, so the length search must be
// bounded.
std::string Badge::GetName() const { return std::string(m_name, strnlen(m_name, kNameMax)); }

std::string Badge::GetPath() const
{
    // m_location is public and can hold a value beyond the table, so it is checked before it is
    // used as an index.
    if (m_location >= kFolderCount)
        return std::string();
    return std::string(kFolders[m_location]) + "\\" + GetName();
}

void Badge::SetFromPath(const char* path)
{
    // Set first, so that each early return below leaves a complete default badge.
    SetDefault();
    if (path == nullptr || path[0] == '\0')
        return;
    char alias[kStreamNameMax + 1], dir[kStreamNameMax + 1], name[kStreamNameMax + 1], ext[kStreamNameMax + 1];
    if (!FilePath::SplitPath(path, alias, dir, name, ext))
        return;
    std::string folder = std::string(alias) + dir;
    // The entries of kFolders carry no trailing backslash, so one is dropped before comparing.
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    const std::string file = std::string(name) + ext;
    // Exactly 32 characters still fit, unterminated; a longer name is refused rather than cut,
    // since a cut name would point to another file.
    if (file.size() > kNameMax)
        return;
    for (uint32_t i = 0; i < kFolderCount; ++i) {
        if (strcasecmp(folder.c_str(), kFolders[i]) == 0) {
            m_location = static_cast<uint8_t>(i);
            std::memset(m_name, 0, sizeof(m_name));
            std::memcpy(m_name, file.data(), file.size());
            return;
        }
    }
}

// BuiltinSource ---------------------------------------------------------------------------------------

const char* const BuiltinSource::kNames[BuiltinSource::kImageCount] = {
    "badges\\default.tga", "badges\\0.tga", "badges\\1.tga", "badges\\2.tga", "badges\\3.tga",
    "badges\\4.tga",       "badges\\5.tga", "badges\\6.tga", "badges\\7.tga", "badges\\8.tga",
};

const uint8_t* BuiltinSource::Image(uint32_t index) { return index < kImageCount ? Images()[index].data() : nullptr; }

bool BuiltinSource::ConvertFromAlias(char* out, const char* in, StreamMode)
{
    std::strcpy(out, in);
    return true;
}

bool BuiltinSource::ConvertToAlias(char* out, const char* in)
{
    std::strcpy(out, in);
    return true;
}

ByteStream* BuiltinSource::FileOpen(const char* name, StreamMode mode)
{
    for (uint32_t i = 0; i < kImageCount; ++i)
        if (SamePath(name, kNames[i]))
            return OpenImage(Image(i), kImageSize, mode);
    return nullptr;
}

void BuiltinSource::FileList(const char* pattern, FilePath::NameList& names)
{
    for (const char* name : kNames)
        ListName(pattern, name, names);
}

// BadgeDownload ---------------------------------------------------------------------------------------

bool BadgeDownload::Startup()
{
    gBadgeDownload = std::make_unique<BadgeDownload>();
    FilePath::AddAlias("download", "download", 0, new DownloadSource, false);
    return true;
}

bool BadgeDownload::Shutdown()
{
    // The alias goes first, so the file system stops routing to the source before the list behind
    // it is destroyed.
    FilePath::RemoveAlias("download", "download");
    gBadgeDownload.reset();
    return true;
}

BadgeDownload* BadgeDownload::Instance() { return gBadgeDownload.get(); }

const BadgeDownload::Entry* BadgeDownload::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // The result points into m_entries: a later AddBadge may move the entries, so it must not be
    // kept across one.
    for (const Entry& entry : m_entries)
        if (SamePath(entry.name.c_str(), name))
            return &entry;
    return nullptr;
}

void BadgeDownload::AddBadge(const char* path, const void* bytes, uint32_t size)
{
    // Null bytes are accepted only with size 0, which stores an empty image.
    if (path == nullptr || (bytes == nullptr && size != 0))
        return;
    char dir[kStreamNameMax + 1], name[kStreamNameMax + 1], ext[kStreamNameMax + 1];
    if (!FilePath::SplitPath(path, nullptr, dir, name, ext))
        return;
    std::string full = std::string(dir) + name + ext;
    if (Find(full.c_str()) != nullptr)
        return;
    if (full.size() > kDownloadNameMax)
        full.resize(kDownloadNameMax);
    const auto* begin = static_cast<const uint8_t*>(bytes);
    m_entries.push_back(Entry{full, std::vector<uint8_t>(begin, begin + size)});
}
