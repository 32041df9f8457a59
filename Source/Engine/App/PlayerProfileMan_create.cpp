// Numbering and creating profile folders: a new profile takes one more than the highest number
// of the "Profile..." folders, known or on disk, and starts with the settings in use.
#include "Source/Engine/App/PlayerProfileMan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfileMan_folders.h"
#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePathHDRaw.h"
#include "VRK3/Private/VRK.File.h"
#include "src/Shared/Cross/Debug/Debug.h"

// One more than the highest number of the folders: of every "Profile..." folder there, also one
// left out for its name file, whose options and saves a new profile must not take.
int PlayerProfileMan::GetNextDirNumber() const
{
    long highest = 0;
    for (const ProfileEntry& entry : m_entries)
        highest = std::max(highest, PlayerProfileFolders::FolderNumber(entry.folder));
    std::string native;
    std::vector<std::string> present;
    if (VRK::DOSPathToNative(m_root.c_str(), native) && VRK::ListFolder(native, present)) {
        for (const std::string& folder : present)
            if (folder.size() >= 7 && PlayerProfileFolders::ProfileNamesEqual(folder.substr(0, 7), std::string("Profile")))
                highest = std::max(highest, PlayerProfileFolders::FolderNumber(folder));
    }
    return static_cast<int>(highest + 1);
}

bool PlayerProfileMan::ProfileCreate(const std::wstring& name)
{
    // 1 and 2.
    ProfileEntry entry;
    if (!NewEntry(name, entry))
        return false;

    // 3. The folder and its name file.
    if (!FilePathHDRaw::UnaliasedDirCreate(FolderPath(entry.folder).c_str()) || !WriteNameFile(entry.folder, name)) {
        dbWarningfAux(0, "GAME -- cannot write the name file of the new profile in %s", FolderPath(entry.folder).c_str());
        return false;
    }

    // 4.
    dbTracefAux("Creating new profile name:%ls folder:%s", name.c_str(), entry.folder.c_str());
    CopyDefaultProfile(entry.folder, "");
    m_entries.push_back(entry);

    if (m_entries.size() >= 2) {
        // 5. The new profile starts with the display, layout and effect settings in use.
        if (m_current == nullptr)
            CurrentProfileOpen(m_entries[m_entries.size() - 2]);
        PlayerProfileGameOptions& options = m_current->GetGameOptions();
        const ProfileVideoOptions video = options.GetVideoOptions();
        ProfileUIOptions ui;
        options.GetUIOptions(ui);
        ProfileFXOptions fx;
        options.GetFXOptions(fx);
        const std::wstring previous = m_current->GetPlayerName();
        // Saved first: closing alone would lose what changed since the last save.
        CurrentProfileSave();
        CurrentProfileClose();
        CurrentProfileOpen(entry);
        m_current->GetGameOptions().SetVideoOptions(video);
        m_current->GetGameOptions().SetUIOptions(ui);
        m_current->GetGameOptions().SetFXOptions(fx);
        m_current->Save();
        CurrentProfileClose();
        const int index = FindEntry(previous);
        CurrentProfileOpen(m_entries[index >= 0 ? static_cast<size_t>(index) : 0]);
    } else {
        // 6. The first profile ever: the defaults at the window's size, and it stays current.
        CurrentProfileOpen(entry);
        m_current->RestoreDefaultGameOptions(false);
        ProfileVideoOptions video = m_current->GetGameOptions().GetVideoOptions();
        video.screenResolutionW = static_cast<int32_t>(g_windowWidth);
        video.screenResolutionH = static_cast<int32_t>(g_windowHeight);
        video.screenFullscreen = g_fullscreen;
        m_current->GetGameOptions().SetVideoOptions(video);
        m_current->Save();
    }
    return true;
}
