// A build item's saved rows of this edition's own, after its families: none (the thing's
// identifier is found again by its name).
// No include guard: read once, inside the row table it belongs to.
