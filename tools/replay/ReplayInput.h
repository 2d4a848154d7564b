// What a replay plays: the button word of every tick and the keys delivered to the window.
// The file has one event a line:
//     TICK WORD       the button word (hexadecimal, bit 0 UP ... bit 15 L) from TICK on
//     TICK key NAME   a key press sent to the window before TICK (NAME as the host names it:
//                     Escape, F4, Return, Left Shift, ...)
// Ticks count the passes of the game's loop from 1; a line for tick 0 counts from the first.
// "#" starts a comment; ticks never go back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvreplay {

class ReplayInput {
public:
    // False with the line and the reason in error; nothing is kept then.
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    // The word held during a tick: that of the last line at or before it, 0 before any.
    std::uint16_t WordAt(unsigned tick) const;
    // The virtual-key codes to press before a tick, in file order.
    std::vector<int> KeysBefore(unsigned tick) const;

private:
    std::map<unsigned, std::uint16_t> words_;
    std::vector<std::pair<unsigned, int>> keys_;
};

// Writes a played session in the same form: a word line whenever the word changes, a key
// line for each key press.
// Lines come out in tick order, whatever order they were noted in.
class ReplayRecorder {
public:
    explicit ReplayRecorder(std::string header) : header_(std::move(header)) {}
    void Word(unsigned tick, std::uint16_t word);
    void Key(unsigned tick, int key);
    std::string Text() const;

private:
    std::string header_;
    std::vector<std::pair<unsigned, std::string>> lines_;
    std::uint16_t word_ = 0;
};

// "TICK:VALUE" of the command line, e.g. "120:title.png"; false when it is not one.
bool ParseTickArgument(const std::string& arg, unsigned& tick, std::string& value);

}  // namespace kvreplay
