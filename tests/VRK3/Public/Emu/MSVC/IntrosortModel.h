// The introsort tests' model: the algorithm as described, worked on indices of plain items, with
// a log of its predicate calls and element moves in the notation of the tests.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace IntrosortTest {

constexpr int kTemp = -1;  // the one element outside the range (insertion value, heap value, swap)

struct Item {
    int id = 0;  // the element's identity, which moves with it
    int key = 0;
    int key2 = 0;
};
using ItemLess = std::function<bool(const Item&, const Item&)>;

// L(a,b): predicate call with the elements at a and b; C(b): temporary built from b; A(a,b): the
// element at b assigned to a; D: temporary destroyed. T is the temporary. Lower case: a copy where a
// move was due.
struct Event {
    char kind;
    int a;
    int b;
};

std::string Format(const std::vector<Event>& events);

std::vector<Item> Keyed(const std::vector<int>& keys);

extern const ItemLess kByKey;

// What the model did: the items in their final order, the log and the number of predicate calls.
struct ModelOutcome {
    std::vector<Item> a;
    std::vector<Event> events;
    size_t calls = 0;
    std::vector<int> Ids() const;
};

// Sorts the items with the model, from an ideal of `budget`.
ModelOutcome RunModel(const std::vector<Item>& input, const ItemLess& less, int budget, bool logEvents = true);

std::string Join(const std::vector<int>& ids);

}  // namespace IntrosortTest
