#include "tests/VRK3/Public/Emu/MSVC/IntrosortModel.h"

#include <algorithm>
#include <utility>

namespace IntrosortTest {

namespace {

class ModelSort {
public:
    ModelSort(std::vector<Item> items, ItemLess less, bool logEvents = true)
        : a(std::move(items)), mLess(std::move(less)), mLog(logEvents)
    {
    }

    void Sort(int first, int last, int ideal)
    {
        int count = last - first;
        while (count > 32 && ideal > 0) {
            const auto [pfirst, plast] = Partition(first, last);
            ideal = ideal / 2 + ideal / 4;
            if (pfirst - first < last - plast) {
                Sort(first, pfirst, ideal);
                first = plast;
            } else {
                Sort(plast, last, ideal);
                last = pfirst;
            }
            count = last - first;
        }
        if (count > 32) {
            MakeHeap(first, last);
            SortHeap(first, last);
        } else if (count > 1) {
            InsertionSort(first, last);
        }
    }

    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const Item& item : a)
            ids.push_back(item.id);
        return ids;
    }

    std::vector<Item> a;
    Item temp;
    std::vector<Event> events;
    size_t calls = 0;

private:
    Item& At(int p) { return p == kTemp ? temp : a[p]; }
    void Log(char kind, int x, int y)
    {
        if (mLog)
            events.push_back({kind, x, y});
    }
    bool Less(int x, int y)
    {
        ++calls;
        Log('L', x, y);
        return mLess(At(x), At(y));
    }
    void ToTemp(int src)
    {
        Log('C', kTemp, src);
        temp = a[src];
    }
    void Move(int dst, int src)
    {
        Log('A', dst, src);
        At(dst) = At(src);
    }
    void DropTemp() { Log('D', kTemp, kTemp); }
    void Swap(int p, int q)
    {
        ToTemp(p);
        Move(p, q);
        Move(q, kTemp);
        DropTemp();
    }

    std::pair<int, int> Partition(int first, int last)
    {
        const int mid = first + (last - first) / 2;
        Median(first, mid, last - 1);
        int pfirst = mid;
        int plast = mid + 1;
        while (first < pfirst) {
            if (Less(pfirst - 1, pfirst) || Less(pfirst, pfirst - 1))
                break;
            --pfirst;
        }
        while (plast < last) {
            if (Less(plast, pfirst) || Less(pfirst, plast))
                break;
            ++plast;
        }
        int gfirst = plast;
        int glast = pfirst;
        for (;;) {
            while (gfirst < last) {
                if (Less(pfirst, gfirst)) {
                } else if (Less(gfirst, pfirst)) {
                    break;
                } else {
                    if (plast != gfirst)
                        Swap(plast, gfirst);
                    ++plast;
                }
                ++gfirst;
            }
            while (first < glast) {
                if (Less(glast - 1, pfirst)) {
                } else if (Less(pfirst, glast - 1)) {
                    break;
                } else {
                    --pfirst;
                    if (pfirst != glast - 1)
                        Swap(pfirst, glast - 1);
                }
                --glast;
            }
            if (glast == first && gfirst == last)
                return {pfirst, plast};
            if (glast == first) {
                if (plast != gfirst)
                    Swap(pfirst, plast);
                ++plast;
                Swap(pfirst, gfirst);
                ++pfirst;
                ++gfirst;
            } else if (gfirst == last) {
                --glast;
                --pfirst;
                if (glast != pfirst)
                    Swap(glast, pfirst);
                --plast;
                Swap(pfirst, plast);
            } else {
                --glast;
                Swap(gfirst, glast);
                ++gfirst;
            }
        }
    }

    void Median(int first, int mid, int last)
    {
        if (last - first > 40) {
            const int step = (last - first + 1) / 8;
            Med3(first, first + step, first + 2 * step);
            Med3(mid - step, mid, mid + step);
            Med3(last - 2 * step, last - step, last);
            Med3(first + step, mid, last - step);
        } else {
            Med3(first, mid, last);
        }
    }

    void Med3(int first, int mid, int last)
    {
        if (Less(mid, first))
            Swap(mid, first);
        if (Less(last, mid)) {
            Swap(last, mid);
            if (Less(mid, first))
                Swap(mid, first);
        }
    }

    void InsertionSort(int first, int last)
    {
        for (int next = first + 1; next < last; ++next) {
            ToTemp(next);
            if (Less(kTemp, first)) {
                for (int p = next; p > first; --p)
                    Move(p, p - 1);
                Move(first, kTemp);
            } else {
                int hole = next;
                while (Less(kTemp, hole - 1)) {
                    Move(hole, hole - 1);
                    --hole;
                }
                Move(hole, kTemp);
            }
            DropTemp();
        }
    }

    // Heap indices count from first; the log shows positions in the whole range.
    void MakeHeap(int first, int last)
    {
        const int bottom = last - first;
        for (int hole = bottom / 2 - 1; hole >= 0; --hole) {
            ToTemp(first + hole);
            Adjust(first, hole, bottom);
            DropTemp();
        }
    }

    void SortHeap(int first, int last)
    {
        for (; last - first > 1; --last) {
            ToTemp(last - 1);
            Move(last - 1, first);
            Adjust(first, 0, last - 1 - first);
            DropTemp();
        }
    }

    void Adjust(int first, int hole, int bottom)
    {
        const int top = hole;
        int idx = 2 * hole + 2;
        while (idx < bottom) {
            if (Less(first + idx, first + idx - 1))
                --idx;
            Move(first + hole, first + idx);
            hole = idx;
            idx = 2 * idx + 2;
        }
        if (idx == bottom) {
            Move(first + hole, first + bottom - 1);
            hole = bottom - 1;
        }
        Push(first, hole, top);
    }

    void Push(int first, int hole, int top)
    {
        while (top < hole) {
            const int parent = (hole - 1) / 2;
            if (!Less(first + parent, kTemp))
                break;
            Move(first + hole, first + parent);
            hole = parent;
        }
        Move(first + hole, kTemp);
    }

    ItemLess mLess;
    bool mLog;
};

std::string Pos(int p) { return p == kTemp ? "T" : std::to_string(p); }

}  // namespace

std::string Format(const std::vector<Event>& events)
{
    std::string out;
    for (const Event& e : events) {
        if (!out.empty())
            out += ' ';
        switch (e.kind) {
        case 'L': out += "L(" + Pos(e.a) + "," + Pos(e.b) + ")"; break;
        case 'C': out += "C(" + Pos(e.b) + ")"; break;
        case 'c': out += "c(" + Pos(e.b) + ")"; break;
        case 'A': out += "A(" + Pos(e.a) + "," + Pos(e.b) + ")"; break;
        case 'a': out += "a(" + Pos(e.a) + "," + Pos(e.b) + ")"; break;
        case 'D': out += "D"; break;
        default: out += '?';
        }
    }
    return out;
}

std::vector<Item> Keyed(const std::vector<int>& keys)
{
    std::vector<Item> items;
    for (size_t i = 0; i < keys.size(); ++i)
        items.push_back({static_cast<int>(i), keys[i], 0});
    return items;
}

const ItemLess kByKey = [](const Item& a, const Item& b) { return a.key < b.key; };

std::vector<int> ModelOutcome::Ids() const
{
    std::vector<int> ids;
    for (const Item& item : a)
        ids.push_back(item.id);
    return ids;
}

ModelOutcome RunModel(const std::vector<Item>& input, const ItemLess& less, int budget, bool logEvents)
{
    ModelSort model(input, less, logEvents);
    model.Sort(0, static_cast<int>(input.size()), budget);
    return {std::move(model.a), std::move(model.events), model.calls};
}

std::string Join(const std::vector<int>& ids)
{
    std::string out;
    for (int id : ids)
        out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

}  // namespace IntrosortTest
