// A controller that the field host runs in place of its scene for a while (a fade-in, a map
// change): it draws the whole frame, scene included, and reports 1 from Update when done.
#pragma once

class TFieldChild {
public:
    virtual ~TFieldChild() = default;
    virtual int Update() { return 1; }
    virtual void Draw() {}
};
