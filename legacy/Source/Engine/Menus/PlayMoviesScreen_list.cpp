// This edition's members of the movie list: the play button's handler connected, and a text item
// made from the template (the path as the item's name), a double click playing it.
#include "Source/Engine/Menus/MovieScreen.h"

#include <algorithm>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/ListBox.h"

namespace UI {

void PlayMoviesScreen::ConnectPlayButton()
{
    if (auto* button = dynamic_cast<NewButton*>(m_btnPlayMovie)) {
        std::vector<NewButton::ClickedCallback>& handlers = button->m_buttonClickedCallbacks;
        if (std::find(handlers.begin(), handlers.end(), &OnPlayMovieClicked) == handlers.end())
            handlers.push_back(&OnPlayMovieClicked);
    }
}

ListBoxItem* PlayMoviesScreen::MakeItem(const ListedMovie& movie)
{
    auto* item = m_listBoxItemToClone != nullptr ? dynamic_cast<TextListBoxItem*>(m_listBoxItemToClone->clone())
                                                 : nullptr;
    if (item == nullptr)
        item = new TextListBoxItem(movie.path.c_str(), movie.title.c_str());
    item->SetName(movie.path.c_str());
    item->SetText(movie.title.c_str(), false);
    if (!movie.tip.empty())
        item->SetHelpTip(movie.tip.c_str());
    item->m_mouseDoubleClickedCallbacks.push_back(&OnMovieItemDoubleClicked);
    return item;
}

}  // namespace UI
