// Inside the table row's class: this edition's rows take their height from the layout, with no
// sizing operation of their own.
// No include guard: read once, inside the class.
public:
