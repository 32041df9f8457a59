-- The sky's lens flares: the sun's, at infinity in the sun's direction.
lensflares = {
    { name = "sun", position = { 0.4, 0.6, 0.7 }, infinite = 1 },
}
