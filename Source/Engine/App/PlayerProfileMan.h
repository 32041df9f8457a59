// The player profiles on disk and the one open profile.
//
// The documents folder's "Profiles" holds one folder per profile, "Profile1", "Profile2", ..., each
// with its name in name.dat (FF FE, then the name as UTF-16 code units without a terminator). The
// whole tree is reachable as "profiles:" and the open profile's folder as "player:". Folder names
// are made by the manager from numbers alone: a profile's name only ever reaches name.dat, so no
// name can steer a path out of the Profiles folder. Folders added on disk while the program runs
// are not seen.
//
// Exactly one profile is open at a time; switching saves the old one first. Shutdown and
// ProfileDelete close without saving (the application saves through ProfileSave). Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"

class PlayerProfileMan {
public:
    struct ProfileEntry {
        std::wstring name;   // at most 16 characters
        std::string folder;  // the folder's name (not a path), at most 349 characters
    };

    // Where the profiles live (a disk path in the engine's Windows form).
    static constexpr const char* kDefaultProfilesFolder = "{kDocumentsFolderType}\\Profiles";
    // The folder Init uses; a program that keeps its profiles elsewhere (a test's own documents
    // folder) sets it before Init.
    static std::string s_profilesFolder;

    static PlayerProfileMan* Instance();
    // The start-up entry "PlayerProfile": Init; true.
    static bool Initialize();
    // Closes the current profile without saving it and forgets every entry; true.
    static bool Shutdown();

    // Creates the Profiles folder when missing, sets "profiles:" and reads the entries. No
    // profile is opened. False when the folder cannot be made or reached.
    bool Init();

    uint32_t ProfileGetCount() const { return static_cast<uint32_t>(m_entries.size()); }
    // Throws std::out_of_range at or beyond the count.
    std::wstring ProfileGetAt(unsigned long index) const;
    const std::vector<ProfileEntry>& GetEntries() const { return m_entries; }

    PlayerProfile* GetCurrentProfile() const { return m_current; }
    bool ProfileIsValid() const { return m_current != nullptr; }
    bool ProfileExists(const std::wstring& name) const;
    // At least one character that is not white space.
    static bool ProfileNameValid(const std::wstring& name);

    // Saves and closes the current profile and opens the entry of that name (without regard to
    // case). False for an unknown name.
    bool SetCurrentProfile(const std::wstring& name);
    // Makes a profile the caller keeps current, without folders or files (tools and tests that
    // run no profile folders); the manager never deletes it. Null closes the current profile.
    void SetCurrentProfile(PlayerProfile* profile);

    bool ProfileCreate(const std::wstring& name);
    // The number the next new profile folder takes ("Profile" and the number).
    int GetNextDirNumber() const;
    bool ProfileDelete(const std::wstring& name);
    void CurrentProfileSave();
    void CurrentProfileClose();
    bool CurrentProfileOpen(const ProfileEntry& entry);
    // Saves the current profile when an entry has its name; that entry's folder, else null.
    const char* ProfileSave();
    // Saves and closes the current profile, then opens the entry of that folder (without regard
    // to case) when there is one.
    void ProfileLoad(const char* folder);

    // Forgets every entry and closes the current profile without saving (the files stay).
    void ClearProfiles();

    // Before a save into the open profile's folder (an alias path of "player:" or "campaign:"):
    // a folder or name file gone since the profile was opened is made again under the folder's
    // own name, with the name file and the profile's options. False, with the reason, when that
    // cannot be done; true for every other path, and without an open profile folder. Init
    // installs it as the session hook the saves ask first, Shutdown removes it.
    bool MakeSaveFolderWhole(const char* path, std::string& reason);

private:
    // The disk path of the profile folder (Windows form, ending with a backslash).
    std::string FolderPath(const std::string& folder) const;
    bool WriteNameFile(const std::string& folder, const std::wstring& name) const;
    void CopyDefaultProfile(const std::string& folder, const std::string& subPath) const;
    int FindEntry(const std::wstring& name) const;
    // The entry of a new profile: its name and the next folder. False when a profile of that name
    // (without regard to case) is known, or the profiles folder cannot be reached.
    bool NewEntry(const std::wstring& name, ProfileEntry& entry);

    std::vector<ProfileEntry> m_entries;
    PlayerProfile* m_current = nullptr;
    std::unique_ptr<PlayerProfile> m_owned;
    std::string m_currentFolder;  // the open profile's folder name; empty for a profile the caller keeps
    std::string m_root;  // the Profiles folder, ending with a backslash
};

// Reads a name file's bytes: FF FE, then at most 17 UTF-16 code units (a trailing odd byte is
// dropped), converted and cut to 16 characters. False without the mark.
bool PlayerProfileReadName(const unsigned char* bytes, size_t size, std::wstring& name);
