// The emblem selection, "EmblemSelect": every usable image of the four badge folders, each shown in
// the team colour of the player being set up; the chosen file goes back to the player setup
// screen. The folders are listed on the first activation only; every activation recolours the
// items and preselects the current emblem. Game thread only.
#pragma once

#include <string>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class ListBoxItem;
class NewListBox;

// Emblem images are 64 to 256 pixels wide and high, each side a power of two.
bool HELP_IsLegalSize(int width, int height);

class EmblemSelect : public NewUIScreen {
public:
    static constexpr const char* NAME = "EmblemSelect";
    static const char* const kFolders[4];
    static constexpr size_t kNameMax = 32;

    explicit EmblemSelect(const char* name) : NewUIScreen(name) {}

    void OnPostLoad() override;
    void OnActivate(bool activate) override;
    void CommitValues();

    // Whether an emblem file may be listed at all (".texture" files never are).
    static bool Listed(const std::string& fileName);
    // Whether the image at `path` (file name `fileName`) is usable as an emblem.
    static bool Usable(const std::string& path, const std::string& fileName);

    NewListBox* List() const { return m_list; }
    bool Filled() const { return m_filled; }

    static void OnAccept(InterfaceElement* element);
    static void OnEmblemDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);

private:
    void Fill();

    NewListBox* m_list = nullptr;
    ListBoxItem* m_template = nullptr;
    bool m_filled = false;
};

}  // namespace UI
