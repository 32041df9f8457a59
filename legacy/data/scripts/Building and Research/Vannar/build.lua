-- What the Vannar build: one entry per ship type, in the order the build list shows them.
build = {
    { type = "Ship", name = "Lancer" },
    { type = "Ship", name = "Bastion" },
}
