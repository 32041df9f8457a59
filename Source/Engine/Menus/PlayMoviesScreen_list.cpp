// This edition's members of the movie list: the play button's handler connected, and an item made
// from the template (the path as the item's name and custom text, the title as its text).
#include "Source/Engine/Menus/MovieScreen.h"

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/ListBox.h"

namespace UI {

void PlayMoviesScreen::ConnectPlayButton()
{
    if (auto* button = dynamic_cast<NewButton*>(m_btnPlayMovie))
        if (!button->m_clickSignal.Contains(&OnPlayMovieClicked))
            button->m_clickSignal.Connect(&OnPlayMovieClicked);
}

ListBoxItem* PlayMoviesScreen::MakeItem(const ListedMovie& movie)
{
    const std::string& path = movie.path;
    const std::wstring& title = movie.title;
    const std::wstring& tip = movie.tip;
    ListBoxItem* item = m_listBoxItemToClone != nullptr ? dynamic_cast<ListBoxItem*>(m_listBoxItemToClone->clone())
                                                        : nullptr;
    if (item == nullptr)
        item = new TextListBoxItem(path.c_str(), title.c_str());
    item->SetName(path.c_str());
    item->m_customDataString = path;
    MenuSupport::SetElementText(item, title.c_str());
    if (!tip.empty())
        item->SetHelpTip(tip.c_str());
    item->MouseSignalOf(MS_DoubleClicked).Connect(&OnMovieItemDoubleClicked);
    item->m_clickSignal.Connect(&OnMovieItemClicked);
    return item;
}

}  // namespace UI
