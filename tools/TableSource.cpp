/*
 * Keeps a registry of table layouts, filled by TableLayoutRegistration objects, and turns a table
 * source into a file image. The source's first line may name a layout; otherwise the default name
 * is used. The found layout's build function then gets the remaining records.
 */
#include "tools/TableSource.h"

#include <algorithm>

namespace kvtools {

namespace {

std::vector<TableLayout>& Layouts() {
    // A function-local static is built on first use, so registrations made by static objects in
    // other files find it ready whatever order they run in.
    static std::vector<TableLayout> layouts;
    return layouts;
}

}  // namespace

TableLayoutRegistration::TableLayoutRegistration(const TableLayout& layout) { Layouts().push_back(layout); }

const TableLayout* FindTableLayout(const std::string& name) {
    for (const auto& layout : Layouts())
        if (name == layout.name) return &layout;
    return nullptr;
}

std::vector<std::string> TableLayoutNames() {
    std::vector<std::string> names;
    for (const auto& layout : Layouts()) names.push_back(layout.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> BuildTableFromSource(const SourceFile& source, const std::string& defaultLayout) {
    std::vector<SourceValue> records = source.Values();
    std::string name = defaultLayout;
    // The header is scrambled unless the layout line sets "scrambledHeader" to false.
    std::uint8_t flag = 1;
    std::optional<SourceValue> layoutLine;
    if (!records.empty() && records.front().Has("layout")) {
        layoutLine = records.front();
        // The layout line is taken out so that layouts see only records.
        records.erase(records.begin());
        layoutLine->AllowOnly({"layout", "scrambledHeader", "columns"});
        name = (*layoutLine)["layout"].Text();
        if (layoutLine->Has("scrambledHeader")) flag = (*layoutLine)["scrambledHeader"].Bool() ? 1 : 0;
    }
    const TableLayout* layout = FindTableLayout(name);
    if (!layout) {
        std::string known;
        // The known names go into the message sorted, so they are listed in a stable order.
        for (const auto& n : TableLayoutNames()) known += (known.empty() ? "" : ", ") + n;
        const std::string message = "no table layout \"" + name + "\" (known: " + known + ")";
        if (layoutLine) (*layoutLine)["layout"].Fail(message);
        throw SourceError(source.Name(), 1, "", message + "; name one on the first line: {\"layout\": \"...\"}");
    }
    return layout->build(records, layoutLine ? &*layoutLine : nullptr, flag);
}

std::vector<std::uint8_t> BuildSoundList(const std::vector<std::pair<std::uint32_t, std::string>>& rows) {
    TableWriter t;
    t.Column("id", 0).Column("name", 1);
    for (const auto& [id, name] : rows) t.U32(id).String(name).EndRecord();
    return t.Build();
}

}  // namespace kvtools
