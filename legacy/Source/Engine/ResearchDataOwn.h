// Inside the research item's class: this edition's items need no tag on a ship.
// No include guard: read once, inside the class.
public:
