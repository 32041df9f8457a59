-- The sky's lens flares: the sun's, at infinity in the sun's direction.
lensflares = {
    { name = "sun", position = { 0.7572, -0.0100, -0.6531 }, infinite = 1 },
}
