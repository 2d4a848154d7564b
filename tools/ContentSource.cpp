/*
 * Reads JSON source files that may hold several top-level values and comments, and keeps the line
 * of every value so that errors can name the file, line and field. SourceFile::Parse records the
 * line starts and skips blanks and comments between values. It runs the library's SAX parser once
 * per value through LineSax, which rebuilds the value and records the line of each JSON pointer in
 * the SourceText. SourceValue pairs a node with its pointer and dotted field path, and its
 * accessors check type and range, throwing SourceError with those details. Every SourceValue of a
 * file refers to the SourceText that Parse created.
 */
#include "tools/ContentSource.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/text.h"

namespace kvtools {

// One parsed file: its text, the offset of each line start, the top-level values in order, and the
// line of each value keyed by JSON pointer.
struct SourceText {
    std::string name;
    std::string text;
    // The first element is 0, and each later one is the offset just past a newline, in ascending
    // order.
    std::vector<std::size_t> lineStarts;
    std::vector<Json> values;
    std::map<std::string, int> lines;  // value pointer ("/0/materials/1") to its line

    int LineAt(std::size_t offset) const {
        return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin());
    }
};

// Builds "file:line: field name: message", leaving out the line part when line is 0 or less and
// the field part when field is empty; ("a.json", 3, "x.y", "missing") gives "a.json:3: field x.y:
// missing".
SourceError::SourceError(const std::string& file, int line, const std::string& field, const std::string& message)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + (field.empty() ? "" : "field " + field + ": ") +
                         message),
      file_(file),
      line_(line),
      field_(field) {}

// Pure ASCII is copied unchanged; otherwise the text is converted and converted back, and only an
// exact round trip counts, so a character Shift-JIS lacks gives false even though sjis is filled.
bool Utf8ToSjisExact(const std::string& utf8, std::string& sjis) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        sjis = utf8;
        return true;
    }
    sjis = platform::Utf8ToSjis(utf8);
    return platform::SjisToUtf8(sjis) == utf8;
}

namespace {

// A character iterator that tells where the parser has read up to, so that every value
// parsed can be given its line.
struct TrackedChar {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The character under the iterator; reached points at a variable Parse owns, which every
    // increment updates so it holds how far the parser has consumed.
    const char* at;
    const char** reached;

    reference operator*() const { return *at; }
    // Publishes the new position before returning, so Parse sees where the parser stopped.
    TrackedChar& operator++() {
        *reached = ++at;
        return *this;
    }
    TrackedChar operator++(int) {
        TrackedChar before = *this;
        ++*this;
        return before;
    }
    // Only positions are compared; the end iterator is the text's end.
    bool operator==(const TrackedChar& other) const { return at == other.at; }
    bool operator!=(const TrackedChar& other) const { return at != other.at; }
};

// Builds the values as the library's own parser would, noting the line of each.
class LineSax {
public:
    // root receives the top-level value, rootPointer is its pointer ("/0", "/1", ...), and reached
    // is the position TrackedChar updates.
    LineSax(SourceText& source, Json& root, std::string rootPointer, const char** reached)
        : source_(source), root_(root), rootPointer_(std::move(rootPointer)), reached_(reached) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
    bool string(std::string& v) { return Put(v); }
    // JSON text holds no binary values; one would be placed as null.
    bool binary(Json::binary_t&) { return Put(nullptr); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    // A key already present in the open object stops the parse and is kept, so Parse reports it as
    // given more than once; a new key gets the object's pointer plus the key as its pointer, with
    // the line where the key was read.
    bool key(std::string& k) {
        if (stack_.back().node->contains(k)) {
            duplicate_ = k;
            return false;
        }
        key_ = k;
        source_.lines[stack_.back().pointer + "/" + k] = Line();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ...": the
        // position is counted from the value's start; the line is given separately.
        const std::string what = e.what();
        // Keeps the text after the first ": " that follows "column ", dropping the library's
        // position prefix; without such a pair the whole message is kept.
        const std::size_t column = what.find("column ");
        const std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
        error_ = colon == std::string::npos ? what : what.substr(colon + 2);
        return false;
    }

    const std::string& Error() const { return error_; }
    const std::string& Duplicate() const { return duplicate_; }

private:
    struct Open_ {
        Json* node;
        std::string pointer;
    };

    // Gives the line of the last character consumed; reached points one past it, hence the minus
    // one.
    int Line() const { return source_.LineAt(static_cast<std::size_t>(*reached_ - source_.text.data()) - 1); }

    // Places a value in the container being read (or as the root); its pointer.
    std::pair<Json*, std::string> Place(Json value) {
        // With no container open the value becomes the root, whose line Parse has already
        // recorded.
        if (stack_.empty()) {
            root_ = std::move(value);
            return {&root_, rootPointer_};
        }
        Open_& parent = stack_.back();
        // An array element's pointer ends in its index, the new size less one, and its line is
        // recorded here; object members had theirs recorded in key().
        if (parent.node->is_array()) {
            parent.node->push_back(std::move(value));
            std::string pointer = parent.pointer + "/" + std::to_string(parent.node->size() - 1);
            source_.lines[pointer] = Line();
            return {&parent.node->back(), pointer};
        }
        // operator[] creates the member under the last key read, which key() has checked to be
        // new.
        Json& slot = (*parent.node)[key_];
        slot = std::move(value);
        return {&slot, parent.pointer + "/" + key_};
    }
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    // A container is placed like any value, then stays the parent of what follows until its
    // matching end pops it.
    bool Open(Json container) {
        auto [node, pointer] = Place(std::move(container));
        stack_.push_back({node, pointer});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    SourceText& source_;
    Json& root_;
    std::string rootPointer_;
    const char** reached_;
    std::vector<Open_> stack_;
    std::string key_;
    std::string error_;
    std::string duplicate_;
};

// Skips white space and comments; false at an unclosed comment.
bool SkipBlank(const std::string& text, std::size_t& at) {
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else if (text.compare(at, 2, "//") == 0) {
            at = text.find('\n', at);
            if (at == std::string::npos) at = text.size();
        } else if (text.compare(at, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", at + 2);
            if (end == std::string::npos) return false;
            at = end + 2;
        } else {
            break;
        }
    }
    return true;
}

// Names a value's type in words for the "expected ..., found ..." messages; integer kinds fall to
// "a number".
std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number with a fraction";
        default: return "a number";
    }
}

}  // namespace

SourceFile SourceFile::Read(const std::string& path, const std::string& shownName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(shownName, 0, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), shownName);
}

// Values follow one another with only blanks and comments between them, and each is parsed on its
// own.
SourceFile SourceFile::Parse(const std::string& text, const std::string& shownName) {
    auto source = std::make_shared<SourceText>();
    source->name = shownName;
    source->text = text;
    // Line starts are collected once up front, so every later line lookup is a binary search.
    source->lineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') source->lineStarts.push_back(i + 1);
    const std::string& t = source->text;
    std::size_t at = 0;
    while (true) {
        if (!SkipBlank(t, at)) throw SourceError(shownName, source->LineAt(at), "", "a comment is not closed");
        if (at >= t.size()) break;
        // The nth top-level value gets pointer "/n" and the line of its first character.
        const std::string pointer = "/" + std::to_string(source->values.size());
        source->lines[pointer] = source->LineAt(at);
        const char* reached = t.data() + at;
        Json value;
        LineSax sax(*source, value, pointer, &reached);
        // With strict false the parser stops after one value and leaves the rest of the text for
        // the next pass; the last argument makes the parser skip comments inside the value.
        const bool ok = Json::sax_parse(TrackedChar{t.data() + at, &reached}, TrackedChar{t.data() + t.size(), &reached},
                                        &sax, nlohmann::detail::input_format_t::json, false, true);
        // The error line is that of the last character read; the guard keeps the offset from going
        // below zero when nothing was read.
        const int line = source->LineAt(static_cast<std::size_t>(reached - t.data()) - (reached > t.data() ? 1 : 0));
        // The duplicate is checked first: key() returning false also makes ok false, and the
        // duplicate's message is the more precise.
        if (!sax.Duplicate().empty())
            throw SourceError(shownName, line, sax.Duplicate(), "given more than once");
        if (!ok) throw SourceError(shownName, line, "", sax.Error().empty() ? "not JSON" : sax.Error());
        source->values.push_back(std::move(value));
        // The next value starts where this one's parse stopped.
        at = static_cast<std::size_t>(reached - t.data());
    }
    return SourceFile(std::move(source));
}

std::size_t SourceFile::Size() const { return text_->values.size(); }

// at throws std::out_of_range past the end; a top-level value has an empty field path.
SourceValue SourceFile::At(std::size_t index) const {
    return SourceValue(text_, &text_->values.at(index), "/" + std::to_string(index), "");
}

std::vector<SourceValue> SourceFile::Values() const {
    std::vector<SourceValue> out;
    for (std::size_t i = 0; i < Size(); ++i) out.push_back(At(i));
    return out;
}

const std::string& SourceFile::Name() const { return text_->name; }

const std::string& SourceValue::File() const { return text_->name; }

int SourceValue::Line() const {
    const auto it = text_->lines.find(pointer_);
    return it == text_->lines.end() ? 0 : it->second;
}

void SourceValue::Fail(const std::string& message) const { throw SourceError(File(), Line(), field_, message); }

// Throws when ok is false, naming what was expected and what was found; otherwise returns the
// node, so callers can check and read in one step.
const Json& SourceValue::Expect(bool ok, const char* what) const {
    if (!ok) Fail(std::string("expected ") + what + ", found " + Describe(*node_));
    return *node_;
}

// Gives false for a non-object instead of throwing, unlike operator[].
bool SourceValue::Has(const char* key) const { return node_->is_object() && node_->contains(key); }

// A missing key fails at the object's own line, since the key has none, with the field path
// extended by the key; a found key extends both the pointer and the path, so field "a" with key
// "b" gives "a.b".
SourceValue SourceValue::operator[](const char* key) const {
    const Json& object = Expect(node_->is_object(), "an object");
    const auto it = object.find(key);
    if (it == object.end()) {
        SourceValue missing = *this;
        missing.field_ = field_.empty() ? key : field_ + "." + key;
        missing.Fail("missing");
    }
    return SourceValue(text_, &*it, pointer_ + "/" + key, field_.empty() ? key : field_ + "." + key);
}

// Objects are counted too, though the message asks for a list.
std::size_t SourceValue::Size() const { return Expect(node_->is_array() || node_->is_object(), "a list").size(); }

SourceValue SourceValue::At(std::size_t index) const {
    // Object members are indexed in Keys() order and named by their key's path.
    if (node_->is_object()) return (*this)[Keys().at(index).c_str()];
    // Array elements are named with the index in brackets, as in "list[2]"; at throws past the
    // end.
    const Json& list = Expect(node_->is_array(), "a list");
    return SourceValue(text_, &list.at(index), pointer_ + "/" + std::to_string(index),
                       field_ + "[" + std::to_string(index) + "]");
}

std::vector<std::string> SourceValue::Keys() const {
    std::vector<std::string> keys;
    for (const auto& item : Expect(node_->is_object(), "an object").items()) keys.push_back(item.key());
    return keys;
}

// Unsigned values above max are refused before the cast, which could wrap them negative. Whole
// floats such as 2.0 are accepted below 9e18 in magnitude, inside the int64 range. Every result is
// then checked against min and max.
std::int64_t SourceValue::Int(std::int64_t min, std::int64_t max) const {
    const Json& v = *node_;
    std::int64_t n = 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max))
            Fail(std::to_string(u) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
        n = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else if (v.is_number_float() && v.get<double>() == std::trunc(v.get<double>()) && std::fabs(v.get<double>()) < 9.0e18) {
        n = static_cast<std::int64_t>(v.get<double>());  // "2.0" is a whole number too
    } else {
        Expect(false, "a whole number");
    }
    if (n < min || n > max) Fail(std::to_string(n) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    return n;
}

double SourceValue::Number() const { return Expect(node_->is_number(), "a number").get<double>(); }

// A magnitude beyond about the largest float fails instead of becoming infinity.
float SourceValue::Float() const {
    const double v = Number();
    if (std::fabs(v) > 3.4e38) Fail("too large for a float");
    return static_cast<float>(v);
}

bool SourceValue::Bool() const { return Expect(node_->is_boolean(), "true or false").get<bool>(); }

std::string SourceValue::Text() const { return Expect(node_->is_string(), "a text").get<std::string>(); }

// Fails at the value's line and field when the text cannot be held exactly in Shift-JIS.
std::string SourceValue::Sjis() const {
    std::string sjis;
    if (!Utf8ToSjisExact(Text(), sjis)) Fail("holds a character that Shift-JIS cannot hold");
    return sjis;
}

void SourceValue::AllowOnly(std::initializer_list<const char*> keys) const {
    AllowOnly(std::vector<std::string>(keys.begin(), keys.end()));
}

// The first key, in Keys() order, that is not listed fails at its own line with the listed keys in
// the message.
void SourceValue::AllowOnly(const std::vector<std::string>& keys) const {
    for (const std::string& key : Keys()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        std::string known;
        for (const auto& k : keys) known += (known.empty() ? "" : ", ") + k;
        (*this)[key.c_str()].Fail("unknown (known: " + known + ")");
    }
}

}  // namespace kvtools
