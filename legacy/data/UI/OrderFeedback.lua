-- Order lines: how long a new line takes to reach its target (pingLifetime, seconds) and how long
-- it takes to fade once its hold time is over (fadeTime, seconds); per command type whether it is
-- shown, its colours from the squadron (tail) to the target (head), and the pulse running along
-- it (its length as a fraction of the line, its rate in pulses per second, its colour). "Default"
-- gives every type; a table named after a type overrides the keys it has.
pingScale = 20
fullTime = 3
fadeTime = 3
pingLifetime = 0.4
Default = {
    showFeedback = 1,
    pulseSize = 0.1,
    pulseHertz = 0.5,
    pulseColour = { 1, 1, 1, 0.9 },
    headColour = { 0.2, 0.9, 0.2, 0.8 },
    tailColour = { 0.2, 0.9, 0.2, 0.15 },
}
Attack = {
    pulseHertz = 1,
    pulseColour = { 1, 0.8, 0.6, 1 },
    headColour = { 1, 0.25, 0.2, 0.85 },
    tailColour = { 1, 0.25, 0.2, 0.15 },
}
Guard = {
    headColour = { 0.3, 0.6, 1, 0.85 },
    tailColour = { 0.3, 0.6, 1, 0.15 },
}
Parade = {
    headColour = { 0.9, 0.9, 0.3, 0.85 },
    tailColour = { 0.9, 0.9, 0.3, 0.15 },
}
LayMines = {
    headColour = { 1, 0.6, 0.1, 0.9 },
    tailColour = { 1, 0.6, 0.1, 0.15 },
}
Idle = { showFeedback = 0 }
