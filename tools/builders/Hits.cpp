// content/hits/NAME.jsonl becomes the hit table data/chrdata06/NAME.bht: one hit definition a
// line, its fields by the names kvdump prints ({"id": 2000, "volumeKind": 1, "hitFlags": 1,
// "radius": 0.6}; position as "x", "y", "z"); a field left out keeps the default of an attack
// the table does not hold.
#include <map>
#include <string>

#include "MainCode/Field/THitTable.h"
#include "tools/GameBuild.h"
#include "tools/HitTableWriter.h"
#include "tools/TableSource.h"

namespace {

using namespace kvtools;

void BuildHits(StepContext& step, const std::string& source, const std::string& name) {
    std::vector<THitDef> defs;
    // The game keeps the last of two records of one id: a source that gives an id twice has
    // lost one of its attacks without a word, so it is refused.
    std::map<std::int32_t, int> lines;
    for (const SourceValue& record : step.ReadStructured(source).Values()) {
        defs.push_back(RecordFromSource<THitDef>(record));
        const auto [first, added] = lines.emplace(defs.back().id, record.Line());
        if (!added)
            record["id"].Fail("hit " + std::to_string(first->first) + " is given twice (first on line " +
                              std::to_string(first->second) + ")");
    }
    step.Write("data/chrdata06/" + name + ".bht", BuildHitTable(defs));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".jsonl", BuildHits); }

const BuilderRegistration reg({"hits", "hit tables, a hit definition per line (data/chrdata06/)", Plan});

}  // namespace
