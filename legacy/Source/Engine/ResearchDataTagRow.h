// A research item's saved rows of this edition's own, after its upgrade value: none (its items
// need no tag).
// No include guard: read once, inside the row table it belongs to.
