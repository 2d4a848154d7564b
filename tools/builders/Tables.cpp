// content/tables/: one source per table, a record per line, to "data/tbl06/" (sub-folders
// kept: tables/char/orlo_se.jsonl becomes data/tbl06/char/orlo_se.tbl). The record layouts
// of the game's tables are registered here; a table of another record type registers its
// layout with one line below.
#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "tools/GameBuild.h"
#include "tools/TableSource.h"

namespace {

using namespace kvtools;

const TableLayoutRegistration items({"item", BuildRecordLayout<TItemRecord>});
const TableLayoutRegistration skills({"skill", BuildRecordLayout<TSkillRecord>});
const TableLayoutRegistration savePoints({"svp", BuildRecordLayout<TSvpRecord>});
const TableLayoutRegistration heroes({"hrdef", BuildRecordLayout<THrdefRecord>});
const TableLayoutRegistration accessories({"accessory", BuildRecordLayout<TAccessoryRecord>});
const TableLayoutRegistration meanings({"itemmean", BuildRecordLayout<TItemMeanRecord>});
const TableLayoutRegistration weapons({"wepon", BuildRecordLayout<TWeponRecord>});
const TableLayoutRegistration enemies({"enemy", BuildRecordLayout<TEnemyRecord>});

// {"id": 601, "name": "cursor"} per row: the sound lists of the sound caches.
std::vector<std::uint8_t> SoundListLayout(const std::vector<SourceValue>& records, const SourceValue*, std::uint8_t) {
    std::vector<std::pair<std::uint32_t, std::string>> rows;
    for (const auto& r : records) {
        r.AllowOnly({"id", "name"});
        rows.emplace_back(static_cast<std::uint32_t>(r["id"].Int(0, 0xFFFFFFFF)), r["name"].Sjis());
    }
    return BuildSoundList(rows);
}
const TableLayoutRegistration soundLists({"soundlist", SoundListLayout});

// {"value": 3} per row: the generic table of one 32-bit value per row, with the columns the
// layout line names ({"layout": "values", "columns": [{"name": "rate", "type": 4}]}).
std::vector<std::uint8_t> ValuesLayout(const std::vector<SourceValue>& records, const SourceValue* layout,
                                       std::uint8_t flag) {
    TableWriter t(flag);
    if (layout && layout->Has("columns")) {
        const SourceValue columns = (*layout)["columns"];
        for (std::size_t i = 0; i < columns.Size(); ++i) {
            const SourceValue c = columns.At(i);
            c.AllowOnly({"name", "type"});
            t.Column(c["name"].Sjis(), static_cast<std::uint32_t>(c["type"].Int(0, 0xFFFFFFFF)));
        }
    } else {
        t.Column("value", kColumnInt);
    }
    for (const auto& r : records) {
        r.AllowOnly({"value"});
        t.Row(static_cast<std::uint32_t>(r["value"].Int(-0x80000000ll, 0xFFFFFFFFll)));
    }
    return t.Build();
}
const TableLayoutRegistration values({"values", ValuesLayout});

// {"id": 601} per row: a sound set (the sounds one owner keeps loaded), ids of one cache.
std::vector<std::uint8_t> SoundSetLayout(const std::vector<SourceValue>& records, const SourceValue*, std::uint8_t flag) {
    TableWriter t(flag);
    t.Column("id", kColumnInt);
    for (const auto& r : records) {
        r.AllowOnly({"id"});
        t.Row(static_cast<std::uint32_t>(r["id"].Int(0, 0xFFFFFFFF)));
    }
    return t.Build();
}
const TableLayoutRegistration soundSets({"soundset", SoundSetLayout});

// "tables/char/orlo_se.jsonl": layout "orlo_se" (unless its first line names one), file
// "data/tbl06/char/orlo_se.tbl".
void BuildTable(StepContext& step, const std::string& source, const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string layout = slash == std::string::npos ? name : name.substr(slash + 1);
    step.Write("data/tbl06/" + name + ".tbl", BuildTableFromSource(step.ReadStructured(source), layout));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".jsonl", BuildTable); }

const BuilderRegistration reg({"tables", "tables, a record per line (data/tbl06/)", Plan});

}  // namespace
