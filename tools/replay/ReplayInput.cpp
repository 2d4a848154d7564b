/*
 * Turns replay text into a tick-to-word map and a list of tick-and-key pairs, and writes sessions
 * back as the same lines. Parse strips comments and splits fields on whitespace, and it stores its
 * results only once the whole text has passed. WordAt and KeysBefore then answer per tick.
 * ReplayRecorder keeps lines with their ticks and sorts them only in Text.
 */
#include "tools/replay/ReplayInput.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/keys.h"

namespace kvreplay {

namespace {

bool ParseTick(const std::string& text, unsigned& tick) {
    // Nine digits at most keep the value under 1,000,000,000, so it fits in 32 bits. No sign is
    // taken, and leading zeros are, so "007" gives 7.
    if (text.empty() || text.size() > 9) return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    tick = value;
    return true;
}

bool ParseWord(std::string text, std::uint16_t& word) {
    // The prefix is cut only when something follows it, so "0x" alone fails on 'x'. Four digits at
    // most keep the value within 16 bits, and "0x1F" gives 31.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
    if (text.empty() || text.size() > 4) return false;
    unsigned value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    word = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

bool ReplayInput::Parse(const std::string& text, std::string& error) {
    std::map<unsigned, std::uint16_t> words;
    std::vector<std::pair<unsigned, int>> keys;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so an error names the line as it stands in the
    // file.
    unsigned number = 0;
    unsigned lastTick = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string s; fields >> s;) f.push_back(s);
        if (f.empty()) continue;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        unsigned tick = 0;
        if (!ParseTick(f[0], tick)) return fail("a tick is a decimal number, not \"" + f[0] + "\"");
        // Equal ticks pass, and a second word line on one tick replaces the first word in the map.
        if (tick < lastTick) return fail("tick " + f[0] + " comes after tick " + std::to_string(lastTick));
        lastTick = tick;
        if (f.size() == 2) {
            std::uint16_t word = 0;
            if (!ParseWord(f[1], word)) return fail("a button word is 1 to 4 hexadecimal digits, not \"" + f[1] + "\"");
            words[tick] = word;
        } else if (f.size() >= 3 && f[1] == "key") {
            // Some host names have spaces in them ("Left Shift").
            std::string name = f[2];
            for (std::size_t i = 3; i < f.size(); ++i) name += " " + f[i];
            const int key = platform::VirtualKeyFromName(name);
            if (key == 0) return fail("no key is named \"" + name + "\"");
            keys.emplace_back(tick, key);
        } else {
            return fail("expected \"TICK WORD\" or \"TICK key NAME\"");
        }
    }
    // Results are stored only here, so a failed parse leaves the earlier words and keys untouched.
    words_ = std::move(words);
    keys_ = std::move(keys);
    return true;
}

bool ReplayInput::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::uint16_t ReplayInput::WordAt(unsigned tick) const {
    // The entry before upper_bound is the last one at or before tick. With words at 0 and 5, tick
    // 4 gets tick 0's word and tick 5 its own.
    auto it = words_.upper_bound(tick);
    if (it == words_.begin()) return 0;
    return std::prev(it)->second;
}

std::vector<int> ReplayInput::KeysBefore(unsigned tick) const {
    std::vector<int> out;
    for (const auto& [t, key] : keys_)
        if (t == tick || (tick == 1 && t == 0)) out.push_back(key);
    return out;
}

void ReplayRecorder::Word(unsigned tick, std::uint16_t word) {
    // word_ starts at 0, so an opening word of 0 writes no line, and WordAt reads that as 0
    // anyway.
    if (word == word_) return;
    word_ = word;
    char line[32];
    std::snprintf(line, sizeof line, "%u %04X\n", tick, static_cast<unsigned>(word));
    lines_.emplace_back(tick, line);
}

void ReplayRecorder::Key(unsigned tick, int key) {
    const std::string name = platform::NameOfVirtualKey(key);
    // Parse would cut a name at '#', so such a key is not written rather than written in a form
    // that reads back differently.
    if (name.empty() || name.find('#') != std::string::npos) return;
    lines_.emplace_back(tick, std::to_string(tick) + " key " + name + "\n");
}

std::string ReplayRecorder::Text() const {
    auto lines = lines_;
    // Sorts a copy so Text stays const, and the stable sort keeps lines of one tick in the order
    // they were noted.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = header_;
    for (const auto& line : lines) text += line.second;
    return text;
}

bool ParseTickArgument(const std::string& arg, unsigned& tick, std::string& value) {
    const auto colon = arg.find(':');
    // The first colon splits, so "120:a:b" gives tick 120 and value "a:b". An empty value fails.
    if (colon == std::string::npos || colon + 1 >= arg.size()) return false;
    if (!ParseTick(arg.substr(0, colon), tick)) return false;
    value = arg.substr(colon + 1);
    return true;
}

}  // namespace kvreplay
