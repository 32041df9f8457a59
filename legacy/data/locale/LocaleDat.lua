-- The string tables of the chosen language, relative to its locale folder: this data's texts are
-- written out where they are used, so it names none.
Dictionaries =
{
}
