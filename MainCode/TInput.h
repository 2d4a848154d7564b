// Keyboard and game pad read into the button word, once per tick.
#pragma once

// Temporary: a stand-in with no buttons until the input reader is built.
class TInput {
public:
    virtual ~TInput() = default;
    virtual void Poll() {}
};
