// What the material and geometry modifier lists hold: an object the drawing code announces while
// it changes how lit or deformed drawing is done. The lists hold pointers they do not own.
#pragma once

class Modifier {
public:
    virtual ~Modifier() = default;
};
