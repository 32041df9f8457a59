// sort: the same comparisons in the same order as the original's quicksort, so that equal
// elements end in the same places and order functions with side effects see the same calls.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace LuaTest {
namespace {

struct Item {
    int id;
    int key;
};

// A C++ model of the sort under test. It logs each comparison as a pair of ids, in the form the
// Lua order functions use, so a test can compare the calls as well as the result. Elements start
// at index 1, as in a Lua table.
class ModelSort {
public:
    std::vector<Item> a;  // a[0] unused
    std::string log;

    // Sorts a[l] to a[u], both ends included; an empty or single range does nothing. Three items
    // with equal keys log 3<1, 2<1, 3<2 and stay where they are.
    void Sort(int l, int u)
    {
        while (l < u) {
            if (Less(a[u], a[l])) std::swap(a[l], a[u]);
            if (u - l == 1) break;
            int i = (l + u) / 2;
            if (Less(a[i], a[l])) std::swap(a[i], a[l]);
            else if (Less(a[u], a[i])) std::swap(a[i], a[u]);
            if (u - l == 2) break;
            // The first, middle and last items are now in order. The middle one becomes the pivot
            // and is parked at u - 1, so only l + 1 to u - 2 is left to partition.
            const Item pivot = a[i];
            std::swap(a[i], a[u - 1]);
            i = l;
            int j = u - 1;
            for (;;) {
                // No bounds check is needed: the pivot at u - 1 stops i, and a[l], which isn't
                // greater than the pivot, stops j. Both scans also stop at equal keys, which
                // decides where equal items end up.
                while (Less(a[++i], pivot)) {
                }
                while (Less(pivot, a[--j])) {
                }
                if (j < i) break;
                std::swap(a[i], a[j]);
            }
            // Puts the pivot at its final place; neither part includes it again.
            std::swap(a[u - 1], a[i]);
            // Recurses into the smaller part and loops on the larger, so the depth grows only with
            // the logarithm of the size. The choice also fixes the order of the logged
            // comparisons.
            if (i - l < u - i) {
                Sort(l, i - 1);
                l = i + 1;
            } else {
                Sort(i + 1, u);
                u = i - 1;
            }
        }
    }

private:
    bool Less(const Item& x, const Item& y)
    {
        log += std::to_string(x.id) + "<" + std::to_string(y.id) + " ";
        return x.key < y.key;
    }
};

class SortTest : public LuaStateTest {};

std::string Ids(const std::vector<Item>& items)
{
    std::string s;
    // Skips the unused a[0]. The space after the last id matches what the Lua loop builds.
    for (size_t i = 1; i < items.size(); i++) s += std::to_string(items[i].id) + " ";
    return s;
}

TEST_F(SortTest, EqualElementsAndComparisonsFollowTheAlgorithm)
{
    // Sizes 2 and 3 end at the early exits; 4 is the smallest that reaches the partition loop.
    for (int n : {2, 3, 4, 7, 20, 64, 150}) {
        for (int distinct : {1, 2, 5, 1000}) {
            SCOPED_TRACE(std::to_string(n) + " items, " + std::to_string(distinct) + " keys");
            ModelSort model;
            model.a.push_back({0, 0});
            std::string build = "t = {";
            for (int i = 1; i <= n; i++) {
                // Scatters the keys in a repeatable way: 1 makes them all equal, 2 alternates 1
                // and 0, and 1000 gives each of up to 150 items its own key.
                const int key = (i * 7919) % distinct;
                model.a.push_back({i, key});
                build += "{id = " + std::to_string(i) + ", k = " + std::to_string(key) + "}, ";
            }
            build += "}";
            model.Sort(1, n);
            const std::string code = build + R"lua(
                log = ""
                sort(t, function(x, y) log = log .. x.id .. "<" .. y.id .. " " return x.k < y.k end)
                ids = "" for i = 1, getn(t) do ids = ids .. t[i].id .. " " end
                print(ids) print(log)
            )lua";
            EXPECT_EQ(Eval(code), Ids(model.a) + "\n" + model.log + "\n");
        }
    }
}

TEST_F(SortTest, WithoutAnOrderFunctionTheLtEventDecides)
{
    ModelSort model;
    model.a.push_back({0, 0});
    // Tables have no order of their own, so each comparison goes to the lt method of their tag T,
    // which logs it. The log is a global that the chunk has to set before it calls sort.
    std::string build = "T = newtag() settagmethod(T, 'lt', function(x, y) log = log .. x.id .. '<' .. y.id .. ' ' return x.k < y.k end) t = {";
    for (int i = 1; i <= 30; i++) {
        model.a.push_back({i, i % 3});
        build += "settag({id = " + std::to_string(i) + ", k = " + std::to_string(i % 3) + "}, T), ";
    }
    build += "}";
    model.Sort(1, 30);
    const std::string code = build + R"lua(
        log = ""
        sort(t)
        ids = "" for i = 1, getn(t) do ids = ids .. t[i].id .. " " end
        print(ids) print(log)
    )lua";
    EXPECT_EQ(Eval(code), Ids(model.a) + "\n" + model.log + "\n");
}

TEST_F(SortTest, PlainValuesAndLimits)
{
    EXPECT_EQ(Eval("t = {5, 3, 9, 1, 3} sort(t) print(t[1], t[2], t[3], t[4], t[5])"), "1\t3\t3\t5\t9\n");
    EXPECT_EQ(Eval("t = {'b', 'a', 'c'} sort(t, function(x, y) return x > y end) print(t[1], t[2], t[3])"),
              "c\tb\ta\n");
    // n = 2 limits the sort to the first two elements, so the 1 stays at index 3.
    EXPECT_EQ(Eval("t = {3, 2, 1; n = 2} sort(t) print(t[1], t[2], t[3])"), "2\t3\t1\n");
    EXPECT_EQ(Eval("t = {} sort(t) t = {1} sort(t) print(t[1])"), "1\n");
    Alerts().clear();
    // A function that always answers true never stops the scans, which has to be reported once
    // they leave the range. It takes more than three elements to get to the scans at all.
    EXPECT_EQ(Run("sort({3, 1, 2, 5, 4}, function(a, b) return 1 end)"), LUA_ERRRUN);
    EXPECT_NE(Alerts().find("invalid order function for sorting"), std::string::npos) << Alerts();
    // An explicit nil isn't the same as leaving the function out.
    EXPECT_EQ(Run("sort({2, 1}, nil)"), LUA_ERRRUN);
    EXPECT_EQ(Run("sort({2, 'a', 1})"), LUA_ERRRUN);
}

}  // namespace
}  // namespace LuaTest
