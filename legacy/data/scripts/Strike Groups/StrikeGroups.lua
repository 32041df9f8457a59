-- The strike-group formations a player can choose, in the order of their ids: an order carries the
-- position of the name here. Each name is the file <name>.lua beside this one.
Groups = {
    { name = "Wedge" },
    { name = "Screen" },
    { name = "Column" },
}
