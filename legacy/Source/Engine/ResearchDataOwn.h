// Inside the research item's class: this edition's items need no tag on a ship, and the research
// manager pays for them.
// No include guard: read once, inside the class.
public:
