// The structured sources of the sample game (content/): text files of JSON values, one after
// another (a table holds one record per line), with // and /* */ comments. Every value keeps
// the line it stands on, so that a fault names its file, line and field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/JsonText.h"

namespace kvtools {

// A fault in a source: "file:line: field F: message" (the field left out when there is none).
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& file, int line, const std::string& field, const std::string& message);
    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    const std::string& Field() const { return field_; }

private:
    std::string file_;
    int line_;
    std::string field_;
};

struct SourceText;

// One value of a source, with where it stands. Reading a value as the wrong kind, or outside
// its range, throws SourceError.
class SourceValue {
public:
    const Json& Raw() const { return *node_; }
    const std::string& File() const;
    int Line() const;
    // The field as a person finds it: "materials[1].colour"; empty for a whole record.
    const std::string& Field() const { return field_; }

    bool Has(const char* key) const;
    // A member of an object; a missing one is a fault.
    SourceValue operator[](const char* key) const;
    // Elements of an array (or the members of an object, in order).
    std::size_t Size() const;
    SourceValue At(std::size_t index) const;
    std::vector<std::string> Keys() const;

    std::int64_t Int(std::int64_t min, std::int64_t max) const;
    double Number() const;
    float Float() const;
    bool Bool() const;
    std::string Text() const;  // as written (UTF-8)
    std::string Sjis() const;  // converted for the game's files; a character Shift-JIS lacks is a fault
    bool IsObject() const { return node_->is_object(); }
    bool IsArray() const { return node_->is_array(); }
    bool IsString() const { return node_->is_string(); }

    // Members other than these are faults (a misspelt name is not quietly ignored).
    void AllowOnly(std::initializer_list<const char*> keys) const;
    void AllowOnly(const std::vector<std::string>& keys) const;
    [[noreturn]] void Fail(const std::string& message) const;

private:
    friend class SourceFile;
    SourceValue(std::shared_ptr<const SourceText> text, const Json* node, std::string pointer, std::string field)
        : text_(std::move(text)), node_(node), pointer_(std::move(pointer)), field_(std::move(field)) {}
    const Json& Expect(bool ok, const char* what) const;
    std::shared_ptr<const SourceText> text_;
    const Json* node_;
    std::string pointer_;  // key of the line table
    std::string field_;
};

class SourceFile {
public:
    // Reads and parses the whole file. shownName is how faults name it (the path under
    // content/, usually). Throws SourceError for a file that cannot be read or parsed.
    static SourceFile Read(const std::string& path, const std::string& shownName);
    static SourceFile Parse(const std::string& text, const std::string& shownName);

    std::size_t Size() const;
    SourceValue At(std::size_t index) const;
    std::vector<SourceValue> Values() const;
    const std::string& Name() const;

private:
    explicit SourceFile(std::shared_ptr<SourceText> text) : text_(std::move(text)) {}
    std::shared_ptr<SourceText> text_;
};

// UTF-8 to Shift-JIS; false when a character has no Shift-JIS code.
bool Utf8ToSjisExact(const std::string& utf8, std::string& sjis);

}  // namespace kvtools
