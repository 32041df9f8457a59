/*
 * Keeps a list of name and folder pairs read from disk and at most one open profile, and moves the
 * program between them. Init sets up the "profiles:" alias and fills the list that name lookups
 * search. Opening an entry points "player:" at its folder before loading it, and closing undoes
 * that alias, so a save has to come before the close. The open profile is either owned here or
 * lent by the caller; both sit behind the same current pointer, and only the owned one has a
 * folder name. Saves elsewhere reach back in through a session hook that rebuilds a vanished
 * folder.
 */
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/App/PlayerProfileMan_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <stdexcept>

#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/FilePathHDRaw.h"
#include "VRK3/Private/VRK.File.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

using PlayerProfileFolders::ProfileNamesEqual;

constexpr const char* kProfilesAlias = "profiles";
constexpr const char* kProfilesSource = "profiles directory";
constexpr const char* kPlayerAlias = "player";
constexpr const char* kPlayerSource = "current profile";
constexpr size_t kFolderMax = 349;

// Compares character by character, so names whose lower-case forms differ in length do not match.
bool ProfileNamesEqual(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// Characters above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
// bits give 0xD83D and whose low ten bits give 0xDE00. Values beyond 0x10FFFF turn into the
// replacement character 0xFFFD.
std::u16string ToUtf16(const std::wstring& text)
{
    std::u16string out;
    for (wchar_t c : text) {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code <= 0xFFFF ? code : 0xFFFD));
        }
    }
    return out;
}

// The reverse of ToUtf16: 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
std::wstring FromUtf16(const std::u16string& text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            // The low half was used up with the high one; without this step it would be read again
            // as a lone half.
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            // Half of a pair standing alone has no character, so the replacement character takes
            // its place.
            out.push_back(static_cast<wchar_t>(0xFFFD));
        } else {
            out.push_back(static_cast<wchar_t>(unit));
        }
    }
    return out;
}

// Copies a file between two aliased paths in blocks of 1024 bytes, stopping at a short write.
void CopyFile(const std::string& from, const std::string& to)
{
    ByteStream* in = FilePath::OpenStream(from.c_str(), SM_Read);
    if (in == nullptr)
        return;
    ByteStream* out = FilePath::OpenStream(to.c_str(), SM_Write);
    if (out != nullptr) {
        char block[1024];
        for (;;) {
            const uint32_t got = in->Read(block, sizeof(block));
            if (got == 0 || out->Write(block, got) != got)
                break;
        }
        delete out;
    } else {
        dbTracefAux("GAME -- cannot write %s while copying the default profile", to.c_str());
    }
    delete in;
}

// A plain function, because the session hook holds a function pointer and cannot carry the manager
// object; it forwards to the single instance.
bool SaveFolderCheck(const char* path, std::string& reason)
{
    return PlayerProfileMan::Instance()->MakeSaveFolderWhole(path, reason);
}

bool StartsWithNoCase(const char* text, const char* start)
{
    // Walks to the end of the prefix only, so "PLAYER:x" matches "player:". The unsigned char
    // casts matter because tolower is undefined for negative values other than EOF.
    for (; *start != '\0'; ++text, ++start)
        if (*text == '\0' || std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*start)))
            return false;
    return true;
}

}  // namespace

std::string PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;

// Example: FF FE 41 00 gives "A", and the mark alone gives an empty name with true. On false the
// caller's name is left untouched.
bool PlayerProfileReadName(const unsigned char* bytes, size_t size, std::wstring& name)
{
    if (bytes == nullptr || size < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE)
        return false;
    // At most 17 code units; a last odd byte is no whole unit.
    const size_t units = std::min<size_t>((size - 2) / 2, PlayerProfile::kMaxNameLength + 1);
    std::u16string text;
    for (size_t i = 0; i < units; ++i) {
        // The low byte comes first, so 41 00 is 0x0041.
        const char16_t unit = static_cast<char16_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    name = FromUtf16(text);
    if (name.size() > PlayerProfile::kMaxNameLength)
        name.resize(PlayerProfile::kMaxNameLength);
    return true;
}

PlayerProfileMan* PlayerProfileMan::Instance()
{
    // Built on the first call and kept until the program exits; callers must not delete the
    // returned pointer.
    static PlayerProfileMan manager;
    return &manager;
}

bool PlayerProfileMan::Initialize()
{
    Instance()->Init();
    return true;
}

bool PlayerProfileMan::Shutdown()
{
    PlayerProfileMan* manager = Instance();
    // The hook goes first, so no save asks the manager to rebuild a folder once its profile is
    // closed and its entries are gone.
    SimHooks::session().makeSaveFolderWhole = nullptr;
    manager->CurrentProfileClose();
    manager->m_entries.clear();
    FilePath::RemoveAlias(kProfilesAlias, kProfilesSource);
    return true;
}

// Relies on m_root already ending with a backslash, so folder "Profile3" gives the root followed
// by "Profile3\".
std::string PlayerProfileMan::FolderPath(const std::string& folder) const { return m_root + folder + "\\"; }

bool PlayerProfileMan::Init()
{
    m_root = s_profilesFolder;
    // Strips every trailing slash of either kind and then adds one backslash, so the paths built
    // by appending to the root have exactly one separator there.
    while (!m_root.empty() && (m_root.back() == '\\' || m_root.back() == '/'))
        m_root.pop_back();
    m_root += "\\";
    // 1 and 2. The folder and its alias.
    if (FilePathHDRaw::UnaliasedFileType(m_root.c_str()) != 2 && !FilePathHDRaw::UnaliasedDirCreate(m_root.c_str())) {
        dbWarningfAux(0, "GAME -- cannot create the profiles folder %s", m_root.c_str());
        return false;
    }
    dbTracefAux("Uing ..profiles\\ for profiles folder");
    // Dropping the alias first lets Init run again without leaving an earlier source registered.
    FilePath::RemoveAlias(kProfilesAlias, kProfilesSource);
    FilePathHD* source = FilePathHD::Create(m_root.c_str(), SM_ReadWrite);
    if (source == nullptr || !FilePath::AddAlias(kProfilesAlias, kProfilesSource, 100, source, false)) {
        dbWarningfAux(0, "GAME -- cannot reach the profiles folder %s", m_root.c_str());
        return false;
    }
    SimHooks::session().makeSaveFolderWhole = &SaveFolderCheck;

    // 3 and 4. The folders named "Profile..." with a readable name file, in listing order.
    m_entries.clear();
    std::string native;
    std::vector<std::string> names;
    // A folder that cannot be listed still counts as success: the alias and the hook are in place
    // and the entry list is simply empty.
    if (!VRK::DOSPathToNative(m_root.c_str(), native) || !VRK::ListFolder(native, names))
        return true;
    for (const std::string& folder : names) {
        if (folder.size() < 7 || !ProfileNamesEqual(folder.substr(0, 7), std::string("Profile")))
            continue;
        const std::string file = std::string("profiles:") + folder + "\\name.dat";
        ByteStream* stream = FilePath::OpenStream(file.c_str(), SM_Read);
        if (stream == nullptr)
            continue;
        // Room for the mark and 17 units, 36 bytes in all; anything further in the file is not
        // read and so not checked below.
        unsigned char bytes[2 + 2 * (PlayerProfile::kMaxNameLength + 1)];
        const uint32_t got = stream->Read(bytes, sizeof(bytes));
        delete stream;
        ProfileEntry entry;
        if (!PlayerProfileReadName(bytes, got, entry.name)) {
            dbTracefAux("GAME -- %s is no profile name file (too short, or without its FF FE mark); the folder is "
                        "left out and its files stay as they are",
                        file.c_str());
            continue;
        }
        // A name file holds its name's units and nothing else: an odd byte or units after a zero
        // are damage the name read may not show.
        const size_t units = (got - 2) / 2;
        // Starting at units means "no zero found". One closing zero is tolerated: 41 00 00 00 has
        // units 2 and zero 1, so nothing is reported, while a further 42 00 makes units 3 and is
        // logged as damage. The entry is added either way.
        size_t zero = units;
        for (size_t i = 0; i < units && zero == units; ++i)
            if (bytes[2 + 2 * i] == 0 && bytes[3 + 2 * i] == 0)
                zero = i;
        if ((got % 2) != 0 || zero + 1 < units)
            dbTracefAux("GAME -- %s is damaged (%s); the profile is taken as \"%ls\"", file.c_str(),
                        (got % 2) != 0 ? "cut inside a character" : "more after its name", entry.name.c_str());
        entry.folder = folder.substr(0, kFolderMax);
        m_entries.push_back(entry);
    }
    return true;
}

std::wstring PlayerProfileMan::ProfileGetAt(unsigned long index) const
{
    if (index >= m_entries.size())
        throw std::out_of_range("PlayerProfileMan::ProfileGetAt");
    return m_entries[index].name;
}

int PlayerProfileMan::FindEntry(const std::wstring& name) const
{
    // The first match in list order wins; -1 means none.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (ProfileNamesEqual(m_entries[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

bool PlayerProfileMan::ProfileExists(const std::wstring& name) const { return FindEntry(name) >= 0; }

bool PlayerProfileMan::ProfileNameValid(const std::wstring& name)
{
    for (wchar_t c : name) {
        if (!std::iswspace(static_cast<wint_t>(c)))
            return true;
    }
    return false;
}

bool PlayerProfileMan::SetCurrentProfile(const std::wstring& name)
{
    const int index = FindEntry(name);
    if (index < 0)
        return false;
    // A copy, so the entry stays valid whatever the save and close below do. An unknown name has
    // already returned, leaving the current profile open.
    const ProfileEntry entry = m_entries[static_cast<size_t>(index)];
    CurrentProfileSave();
    CurrentProfileClose();
    CurrentProfileOpen(entry);
    dbTracefAux("GAME -- Using player profile %ls", entry.name.c_str());
    return true;
}

void PlayerProfileMan::SetCurrentProfile(PlayerProfile* profile)
{
    // Closing clears the owned profile and the folder name, so the lent profile has neither, and
    // MakeSaveFolderWhole lets its saves pass. The outgoing profile is not saved here.
    CurrentProfileClose();
    m_current = profile;
}

void PlayerProfileMan::CurrentProfileSave()
{
    if (m_current != nullptr)
        m_current->Save();
}

void PlayerProfileMan::CurrentProfileClose()
{
    if (m_current == nullptr)
        return;
    // Only an owned profile has a "player:" alias to remove and an object to destroy; a lent one
    // is merely forgotten.
    if (m_owned != nullptr) {
        FilePath::RemoveAlias(kPlayerAlias, kPlayerSource);
        m_owned.reset();
    }
    m_current = nullptr;
    m_currentFolder.clear();
}

bool PlayerProfileMan::CurrentProfileOpen(const ProfileEntry& entry)
{
    const std::string folder = FolderPath(entry.folder);
    FilePath::RemoveAlias(kPlayerAlias, kPlayerSource);
    FilePathHD* source = FilePathHD::Create(folder.c_str(), SM_ReadWrite);
    if (source == nullptr || !FilePath::AddAlias(kPlayerAlias, kPlayerSource, 100, source, false))
        dbWarningfAux(0, "GAME -- cannot reach the profile folder %s", folder.c_str());
    // The alias and this base path are set before Load, so anything it reads through them comes
    // from the new folder.
    LuaConfig::SetBaseFileIOPath(folder.c_str());
    // Destroys the old profile before the new one is constructed; assigning alone would have both
    // alive for a moment.
    m_owned.reset();
    m_owned = std::make_unique<PlayerProfile>(entry.name.c_str());
    m_current = m_owned.get();
    m_currentFolder = entry.folder;
    m_current->Load();
    return true;
}

bool PlayerProfileMan::MakeSaveFolderWhole(const char* path, std::string& reason)
{
    if (m_current == nullptr || m_currentFolder.empty() || path == nullptr ||
        !(StartsWithNoCase(path, "player:") || StartsWithNoCase(path, "campaign:")))
        return true;
    const std::string folder = FolderPath(m_currentFolder);
    const std::string nameFile = std::string("profiles:") + m_currentFolder + "\\name.dat";
    // The usual case: type 2 is a folder and type 1 a file, and with both present nothing is
    // touched.
    if (FilePathHDRaw::UnaliasedFileType(folder.c_str()) == 2 && FilePath::GetFileType(nameFile.c_str(), SM_Read) == 1)
        return true;
    std::string native;
    if (!VRK::DOSPathToNative(folder.c_str(), native))
        native = folder;
    // Trailing slashes would make the search for the parent below find the folder itself; the size
    // check keeps a bare "/" intact.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    // What the path resolution remembers of the folders may be the folders that went.
    VRK::ForgetCachedFolderOf(native);
    // For "/a/Profiles/Profile3" this forgets "/a/Profiles" too. A parent at position 0 is the
    // root and is skipped.
    const size_t parent = native.rfind('/');
    if (parent != std::string::npos && parent > 0)
        VRK::ForgetCachedFolderOf(native.substr(0, parent));
    // The folders are made from the profiles folder's own path, so each keeps its own spelling.
    if (!FilePathHDRaw::UnaliasedDirCreate(folder.c_str()) || FilePathHDRaw::UnaliasedFileType(folder.c_str()) != 2 ||
        !WriteNameFile(m_currentFolder, m_current->GetPlayerName())) {
        reason = "the profile folder " + native + " is gone and cannot be made again";
        return false;
    }
    dbTracefAux("GAME -- the profile folder %s was gone; it is made again with its name file and options", native.c_str());
    // The rebuilt folder holds only its name file so far, so the options are written from memory.
    // Should this save ask the check again, it returns early because the folder and name file now
    // exist.
    m_current->Save();
    return true;
}

bool PlayerProfileMan::WriteNameFile(const std::string& folder, const std::wstring& name) const
{
    const std::string file = std::string("profiles:") + folder + "\\name.dat";
    ByteStream* stream = FilePath::OpenStream(file.c_str(), SM_Write);
    if (stream == nullptr)
        return false;
    std::u16string text = ToUtf16(name);
    if (text.size() > 499)
        text.resize(499);
    // A string is used as a byte buffer; push_back stores the zero high bytes as well, so "A" is
    // written as FF FE 41 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    // A short write counts as failure, so a caller never takes a partly written name file for a
    // whole one.
    const bool written = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
    delete stream;
    return written;
}

// Copies one level and calls itself for each subfolder. subPath is empty or ends with a backslash:
// "a\" reads from "Data:DefProfile\a\" and writes below the profile's own "a\".
void PlayerProfileMan::CopyDefaultProfile(const std::string& folder, const std::string& subPath) const
{
    const std::string from = "Data:DefProfile\\" + subPath;
    const std::string to = std::string("profiles:") + folder + "\\" + subPath;
    // Subfolders are gathered and visited after the listing ends, so no search stays open during
    // the recursion.
    std::vector<std::string> folders;
    FilePath::FindState state;
    char found[kPathMax + 1];
    const std::string pattern = from + "*.*";
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        // The listing gives upper-case names; the profile's files are named in lower case.
        std::string name = found;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const int type = FilePath::GetFileType((from + name).c_str(), SM_Read);
        if (type == 1)
            CopyFile(from + name, to + name);
        else if (type == 2 && name.size() <= 64)
            folders.push_back(name);
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const std::string sub = to + *it + "\\";
        char real[kPathMax + 1];
        std::snprintf(real, sizeof(real), "%s", sub.c_str());
        // Rewrites the aliased path in the buffer to the disk path, which the unaliased folder
        // call needs.
        if (FilePath::ConvertFromAlias(real, SM_Write, true))
            FilePathHDRaw::UnaliasedDirCreate(real);
        CopyDefaultProfile(folder, subPath + *it + "\\");
    }
}

// Only fills in the entry: no folder is made and nothing joins the list. On false the entry is
// unchanged.
bool PlayerProfileMan::NewEntry(const std::wstring& name, ProfileEntry& entry)
{
    // (A program that never ran Init keeps its profiles where Init would.)
    if (ProfileExists(name) || (m_root.empty() && !Init()))
        return false;
    entry.name = name.substr(0, PlayerProfile::kMaxNameLength);
    entry.folder = "Profile" + std::to_string(GetNextDirNumber());
    return true;
}

bool PlayerProfileMan::ProfileDelete(const std::wstring& name)
{
    const int index = FindEntry(name);
    if (index < 0)
        return false;
    // Copied because the folder name is still needed while the profile is closed and its files are
    // removed.
    const ProfileEntry entry = m_entries[static_cast<size_t>(index)];
    if (m_current != nullptr && m_current->GetPlayerName() == name)
        CurrentProfileClose();
    // Only what lies inside the folder goes: a link is removed as a link, never followed, and
    // another file system mounted inside is never entered.
    std::string native;
    if (VRK::DOSPathToNative(FolderPath(entry.folder).c_str(), native)) {
        while (native.size() > 1 && native.back() == '/')
            native.pop_back();
        struct stat st;
        // lstat describes the link itself, where stat would describe its target and send a linked
        // folder down the delete branch.
        if (lstat(native.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                unlink(native.c_str());
            else if (S_ISDIR(st.st_mode) && !VRK::VRK_DeleteDir(native.c_str()))
                dbWarningfAux(0, "GAME -- the profile folder %s could not be removed completely", native.c_str());
        }
        VRK::ForgetCachedFolderOf(native);
    }
    // The entry goes even if the files could not all be removed; a folder that keeps a readable
    // name file is listed again by the next Init.
    m_entries.erase(m_entries.begin() + index);
    return true;
}

const char* PlayerProfileMan::ProfileSave()
{
    if (m_current == nullptr)
        return nullptr;
    const int index = FindEntry(m_current->GetPlayerName());
    if (index < 0)
        return nullptr;
    m_current->Save();
    // Points into the entry list, so it holds only until that list or this entry changes; callers
    // should copy it to keep it.
    return m_entries[static_cast<size_t>(index)].folder.c_str();
}

void PlayerProfileMan::ProfileLoad(const char* folder)
{
    // Happens before the folder is looked up, so a null or unknown folder leaves no profile open.
    CurrentProfileSave();
    CurrentProfileClose();
    if (folder == nullptr)
        return;
    for (const ProfileEntry& entry : m_entries) {
        if (ProfileNamesEqual(entry.folder, std::string(folder))) {
            SetCurrentProfile(entry.name);
            return;
        }
    }
}

void PlayerProfileMan::ClearProfiles()
{
    // Unlike Shutdown, this leaves the "profiles:" alias, the save hook and the root in place.
    CurrentProfileClose();
    m_entries.clear();
}
