// Inside the destination input's class: this edition's own members, none. The legacy text input has
// no type name of its own and no text entry apart from its keys, so the destination input adds
// neither.
// No include guard: read once, inside the class.
