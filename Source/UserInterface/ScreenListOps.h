// The screen lists' small operations the screen manager's files share: erase every copy of an
// item, membership, and taking the last item.
#pragma once

#include <algorithm>
#include <vector>

namespace UI {
namespace screenlist {

template <class T>
void Erase(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
bool Contains(const std::vector<T*>& list, T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
T* TakeLast(std::vector<T*>& list)
{
    T* item = list.back();
    list.pop_back();
    return item;
}

}  // namespace screenlist
}  // namespace UI
