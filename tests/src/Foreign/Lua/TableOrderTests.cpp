// The order in which tables are walked. A small model of the table layout, written from the
// layout rules (string hash, number hash, main positions, the free pointer, rehash sizes,
// constructor batches), predicts the order; the library must walk in exactly that order.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace LuaTest {
namespace {

struct Key {
    bool isString = false;
    double number = 0;
    std::string text;

    bool operator==(const Key& o) const
    {
        return isString == o.isString && (isString ? text == o.text : number == o.number);
    }
    // The key as Lua source.
    std::string Source() const
    {
        if (isString) return "\"" + text + "\"";
        char buff[64];
        std::snprintf(buff, sizeof(buff), "%.17g", number);
        return buff;
    }
    // The key as tostring prints it.
    std::string Text() const
    {
        if (isString) return text;
        char buff[64];
        std::snprintf(buff, sizeof(buff), "%.16g", number);
        return buff;
    }
};

Key Num(double n) { return Key{false, n, {}}; }
Key Str(const std::string& s) { return Key{true, 0, s}; }

uint32_t StringHash(const std::string& s)
{
    uint32_t l = static_cast<uint32_t>(s.size());
    uint32_t h = l;
    const uint32_t step = (l >> 5) | 1;
    size_t k = 0;
    while (l >= step) {
        h = h ^ ((h << 5) + (h >> 2) + static_cast<unsigned char>(s[k]));
        k++;
        l -= step;
    }
    return h;
}

uint32_t Hash(const Key& k)
{
    if (k.isString) return StringHash(k.text);
    const double t = std::trunc(k.number);
    if (t < -2147483648.0 || t > 2147483647.0) return 0x80000000u;  // out of range of the 32-bit integer
    return static_cast<uint32_t>(static_cast<int32_t>(t));
}

class ModelTable {
public:
    explicit ModelTable(int hint)
    {
        size_t size = 4;
        while (size <= static_cast<size_t>(hint)) size *= 2;
        Reset(size);
    }

    void Set(const Key& key, std::optional<int> value)
    {
        int at = Find(key);
        if (at < 0) at = Insert(key);
        nodes_[at].value = value;
    }

    std::vector<std::pair<Key, int>> Walk() const
    {
        std::vector<std::pair<Key, int>> out;
        for (const Node& n : nodes_) {
            if (n.value) out.emplace_back(n.key, *n.value);
        }
        return out;
    }

private:
    struct Node {
        bool hasKey = false;
        Key key;
        std::optional<int> value;
        int next = -1;
    };
    std::vector<Node> nodes_;
    int free_ = 0;

    void Reset(size_t size)
    {
        nodes_.assign(size, Node());
        free_ = static_cast<int>(size) - 1;
    }

    int MainPosition(const Key& k) const { return static_cast<int>(Hash(k) & (nodes_.size() - 1)); }

    int Find(const Key& key) const
    {
        for (int i = MainPosition(key); i >= 0; i = nodes_[i].next) {
            if (nodes_[i].hasKey && nodes_[i].key == key) return i;
        }
        return -1;
    }

    int Insert(const Key& key)
    {
        int mp = MainPosition(key);
        if (nodes_[mp].hasKey) {
            const int other = MainPosition(nodes_[mp].key);
            const int freeNode = free_;
            if (other != mp) {
                // The occupant moves to the free node; its value stays behind in mp until the
                // new key's value is stored.
                int prev = other;
                while (nodes_[prev].next != mp) prev = nodes_[prev].next;
                nodes_[prev].next = freeNode;
                nodes_[freeNode] = nodes_[mp];
                nodes_[mp].next = -1;
            } else {
                nodes_[freeNode].next = nodes_[mp].next;
                nodes_[mp].next = freeNode;
                mp = freeNode;
            }
        }
        nodes_[mp].hasKey = true;
        nodes_[mp].key = key;
        for (;;) {
            if (!nodes_[free_].hasKey) return mp;
            if (free_ == 0) break;
            free_--;
        }
        // Full: the rebuilt table holds the new key if it had a (left-over) value.
        Rehash();
        const int carried = Find(key);
        return carried >= 0 ? carried : Insert(key);
    }

    void Rehash()
    {
        const std::vector<Node> old = nodes_;
        const size_t oldsize = old.size();
        size_t used = 0;
        for (const Node& n : old) {
            if (n.value) used++;
        }
        size_t size = oldsize;
        if (used >= oldsize - oldsize / 4) size = oldsize * 2;
        else if (used <= oldsize / 4 && oldsize > 4) size = oldsize / 2;
        Reset(size);
        for (const Node& n : old) {
            if (n.value) nodes_[Insert(n.key)].value = n.value;
        }
    }
};

std::string WalkText(const std::vector<std::pair<Key, int>>& walk)
{
    std::string s;
    for (const auto& [k, v] : walk) s += k.Text() + "=" + std::to_string(v) + ";";
    return s;
}

const char* kWalk = "s = '' for k, v in t do s = s .. k .. '=' .. v .. ';' end print(s)";

class TableOrderTest : public LuaStateTest {
protected:
    std::string LuaWalk(const std::string& build)
    {
        std::string out = Eval(build + " " + kWalk);
        if (!out.empty()) out.pop_back();
        return out;
    }
};

// A deterministic generator, so that a failing sequence can be replayed.
struct Random {
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

std::vector<Key> KeyPool()
{
    std::vector<Key> keys;
    for (int i = -3; i <= 40; i++) keys.push_back(Num(i));
    for (double d : {0.5, 2.5, -7.25, 1e6, 123456789.0, 4294967296.0 + 5, 2147483647.0, -2147483648.0}) keys.push_back(Num(d));
    for (const char* s : {"a", "b", "n", "x", "name", "position", "ab", "ba", "key1", "key2", "Key1", "health"})
        keys.push_back(Str(s));
    keys.push_back(Str("a rather long string key that has more than thirty-one bytes"));
    keys.push_back(Str("a rather long string key that has more than thirty-one bytez"));
    keys.push_back(Str(std::string(100, 'q')));
    return keys;
}

TEST_F(TableOrderTest, RandomAssignmentsWalkAsTheLayoutRulesSay)
{
    const std::vector<Key> pool = KeyPool();
    Random rnd{12345};
    for (int round = 0; round < 60; round++) {
        ModelTable model(0);
        std::string code = "t = {} ";
        const int ops = 5 + rnd.Below(120);
        for (int i = 0; i < ops; i++) {
            const Key& k = pool[rnd.Below(static_cast<int>(pool.size()))];
            if (rnd.Below(4) == 0) {
                model.Set(k, std::nullopt);
                code += "t[" + k.Source() + "] = nil ";
            } else {
                const int v = rnd.Below(1000);
                model.Set(k, v);
                code += "t[" + k.Source() + "] = " + std::to_string(v) + " ";
            }
        }
        SCOPED_TRACE(code);
        EXPECT_EQ(LuaWalk(code), WalkText(model.Walk()));
    }
}

TEST_F(TableOrderTest, HandWorkedCollisions)
{
    struct HandCase {
        const char* build;
        const char* walk;
    };
    const HandCase cases[] = {
        // 4 nodes: 1 takes node 1; 5 collides and goes to the free node 3; 3 finds 5 out of
        // place in node 3, so 5 moves to the next free node (2) and 3 takes node 3.
        {"t = {} t[1] = 'a' t[5] = 'b' t[3] = 'c'", "1=a;5=b;3=c;"},
        // 1, 2, 3 fill nodes 1-3; 4 (node 0) finds no free node left: the rebuilt table has 8 nodes.
        {"t = {} t[1] = 1 t[2] = 2 t[3] = 3 t[4] = 4", "1=1;2=2;3=3;4=4;"},
        // -1 hashes as 0xFFFFFFFF: node 3 of 4; 1.5 truncates to 1.
        {"t = {} t[-1] = 'm' t[1.5] = 'h' t[0] = 'z'", "0=z;1.5=h;-1=m;"},
        // A nil assignment leaves its key in place: 9 goes to the free node 2, behind the dead 5.
        {"t = {} t[1] = 'a' t[5] = 'b' t[5] = nil t[9] = 'c'", "1=a;9=c;"},
        // Rehashes where a moved occupant's value is left behind in the new key's node.
        // 14 stays a dead entry in node 2; 10 goes to the free node 3; "a0" (hash 5147, node 3)
        // moves 10 to node 0, the last free one, and keeps 10's value 3 while the table fills
        // up: with -3 that makes 3 values, so the table grows to 8 and "a0" is carried over
        // (10 to node 2, "a0" to node 3, -3 to node 5).
        {"t = {} t[14] = nil t[-3] = 2 t[10] = 3 t['a0'] = 4", "10=3;a0=4;-3=2;"},
        // 8 nodes holding dead 1 and 2 and live 3 and 4; 9 (node 1) goes to the free node 7;
        // 15 moves it to node 6; 13 takes node 5 (the free pointer goes down to 0); 14 (node 6)
        // moves 9 to node 0 and keeps its value: 6 values of 8 make 16 nodes, and the walk is
        // in the order of the keys.
        {"t = {} t[1] = 1 t[2] = 2 t[3] = 3 t[4] = 4 t[1] = nil t[2] = nil "
         "t[9] = 9 t[15] = 15 t[13] = 13 t[14] = 14",
         "3=3;4=4;9=9;13=13;14=14;15=15;"},
        // The same with every one of 1-4 dead: 10 (node 2) goes to node 7, 7 moves it to node 6,
        // 5 comes and goes, 6 moves 10 to node 0 and keeps its value. 3 values of 8 keep 8 nodes
        // (2 would have halved the table, putting 6 in front of 10).
        {"t = {} t[1] = 1 t[2] = 2 t[3] = 3 t[4] = 4 t[1] = nil t[2] = nil t[3] = nil t[4] = nil "
         "t[10] = 10 t[7] = 7 t[5] = 5 t[5] = nil t[6] = 6",
         "10=10;6=6;7=7;"},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.build);
        EXPECT_EQ(LuaWalk(c.build), c.walk);
    }
}

TEST_F(TableOrderTest, SequentialGrowthAndShrinking)
{
    ModelTable model(0);
    std::string code = "t = {} for i = 1, 300 do t[i] = i end for i = 1, 290 do t[i] = nil end t.after = 1 t[1000] = 2";
    for (int i = 1; i <= 300; i++) model.Set(Num(i), i);
    for (int i = 1; i <= 290; i++) model.Set(Num(i), std::nullopt);
    model.Set(Str("after"), 1);
    model.Set(Num(1000), 2);
    EXPECT_EQ(LuaWalk(code), WalkText(model.Walk()));
}

// Constructor items go in batches (62 list items, 31 keyed items), each batch last item first.
void ModelConstructor(ModelTable& model, int nlist, int nkeyed, bool keyedFirst)
{
    auto list = [&] {
        for (int start = 0; start < nlist; start += 62) {
            const int end = std::min(nlist, start + 62);
            for (int i = end; i > start; i--) model.Set(Num(i), i);
        }
    };
    auto keyed = [&] {
        for (int start = 0; start < nkeyed; start += 31) {
            const int end = std::min(nkeyed, start + 31);
            for (int i = end; i > start; i--) model.Set(Str("k" + std::to_string(i)), 1000 + i);
        }
    };
    if (keyedFirst) {
        keyed();
        list();
    } else {
        list();
        keyed();
    }
}

std::string ConstructorSource(int nlist, int nkeyed, bool keyedFirst)
{
    std::string list;
    for (int i = 1; i <= nlist; i++) list += std::to_string(i) + ", ";
    std::string keyed;
    for (int i = 1; i <= nkeyed; i++) keyed += "k" + std::to_string(i) + " = " + std::to_string(1000 + i) + ", ";
    return "t = {" + (keyedFirst ? keyed + "; " + list : list + "; " + keyed) + "}";
}

TEST_F(TableOrderTest, ConstructorsOfManyItems)
{
    struct Shape {
        int nlist;
        int nkeyed;
        bool keyedFirst;
    };
    const Shape shapes[] = {{3, 0, false},  {0, 3, false},   {62, 0, false}, {63, 0, false},  {130, 0, false},
                            {0, 31, false}, {0, 32, false},  {0, 70, false}, {70, 40, false}, {70, 40, true},
                            {5, 5, true},   {124, 62, false}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.nlist) + " list items, " + std::to_string(s.nkeyed) + " keyed");
        ModelTable model(s.nlist + s.nkeyed);
        ModelConstructor(model, s.nlist, s.nkeyed, s.keyedFirst);
        EXPECT_EQ(LuaWalk(ConstructorSource(s.nlist, s.nkeyed, s.keyedFirst)), WalkText(model.Walk()));
    }
}

TEST_F(TableOrderTest, VarargTableAndTableLibrary)
{
    {
        ModelTable model(0);
        for (int i = 1; i <= 12; i++) model.Set(Num(i), i * 10);
        model.Set(Str("n"), 12);
        EXPECT_EQ(LuaWalk("function f(...) return arg end t = f(10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120)"),
                  WalkText(model.Walk()));
    }
    {
        // tinsert stores n first, then moves the elements up, then stores the value.
        ModelTable model(0);
        std::string code = "t = {} ";
        for (int i = 1; i <= 9; i++) {
            code += "tinsert(t, 1, " + std::to_string(i) + ") ";
            model.Set(Str("n"), i);
            for (int j = i - 1; j >= 1; j--) model.Set(Num(j + 1), 0);  // values fixed below
            model.Set(Num(1), i);
        }
        // Values after the inserts: t[j] = 10 - j.
        for (int j = 1; j <= 9; j++) model.Set(Num(j), 10 - j);
        model.Set(Str("n"), 9);
        EXPECT_EQ(LuaWalk(code), WalkText(model.Walk()));
    }
}

TEST_F(TableOrderTest, ConstantsOfAFunctionDoNotAffectTables)
{
    // The same table built in two chunks of different text walks the same.
    const std::string a = LuaWalk("t = {} t.alpha = 1 t.beta = 2 t[3] = 3 t.gamma = 4");
    const std::string b = LuaWalk("local unused = {'gamma', 'beta', 99, 'zzz'} t = {} t.alpha = 1 t.beta = 2 t[3] = 3 t.gamma = 4");
    EXPECT_EQ(a, b);
}

TEST_F(TableOrderTest, CollectionsDoNotChangeTheOrder)
{
    // Dead entries keep their nodes whether or not a collection ran in between.
    const char* build = R"lua(
        t = {}
        keys = {}
        for i = 1, 40 do keys[i] = {} t[keys[i]] = i t["s" .. i] = i end
        for i = 1, 40, 3 do t[keys[i]] = nil t["s" .. i] = nil end
        for i = 1, 40, 3 do keys[i] = nil end
        %s
        for i = 41, 60 do t["s" .. i] = i end
        t.s1 = "back"
        s = "" for k, v in t do if type(k) == "string" then s = s .. k .. "=" .. v .. ";" else s = s .. "T=" .. v .. ";" end end
        print(s)
    )lua";
    char withGc[2048];
    char without[2048];
    std::snprintf(withGc, sizeof(withGc), build, "collectgarbage()");
    std::snprintf(without, sizeof(without), build, "");
    const std::string first = Eval(without);
    lua_close(L);
    L = lua_open(0);
    OpenAll(L);
    EXPECT_EQ(Eval(withGc), first);
}

TEST_F(TableOrderTest, ObjectKeysHashByCreationSerial)
{
    // Two runs of the same script walk tables keyed by tables and functions in one order,
    // whatever addresses the objects get.
    const char* code = R"lua(
        t = {}
        for i = 1, 30 do t[{}] = i t[function() end] = -i end
        s = "" for k, v in t do s = s .. v .. " " end print(s)
    )lua";
    const std::string first = Eval(code);
    for (int run = 0; run < 3; run++) {
        lua_close(L);
        L = lua_open(0);
        OpenAll(L);
        void* noise = std::malloc(1000 * (run + 1));  // other addresses this time
        EXPECT_EQ(Eval(code), first);
        std::free(noise);
    }
}

}  // namespace
}  // namespace LuaTest
