-- The sky's lens flares: the sun's, at infinity in the sun's direction.
lensflares = {
    { name = "sun", position = { 0.8071, 0.2018, -0.5549 }, infinite = 1 },
}
