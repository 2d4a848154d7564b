/*
 * Keeps a registry of named field writers, filled by static StateFieldRegistration objects. It
 * builds the state document by running every writer, in name order, on one JSON object. It also
 * holds the lookups the writers share: the field's player and a loop's demangled class name.
 */
#include "tools/replay/StateDocument.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeinfo>

#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TLoop.h"

namespace kvreplay {

namespace {

// A function-local static is built on first use, so registrations run from other files' static
// initializers find it ready.
std::map<std::string, StateField>& Registry() {
    static std::map<std::string, StateField> fields;
    return fields;
}

}  // namespace

// A repeated name replaces the earlier writer.
StateFieldRegistration::StateFieldRegistration(const char* name, StateField field) { Registry()[name] = field; }

nlohmann::json BuildStateDocument(const StateContext& context) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [name, field] : Registry()) field(context, document);
    return document;
}

std::vector<std::string> StateFieldNames() {
    std::vector<std::string> names;
    for (const auto& entry : Registry()) names.push_back(entry.first);
    return names;
}

TPartyMember* FindFieldPlayer(const StateContext& context) {
    if (!context.window) return nullptr;
    for (const auto& loop : context.window->GetLoops()) {
        const auto* host = dynamic_cast<const TFieldLoop*>(loop.Get());
        TFieldScene* scene = host ? host->GetFieldScene() : nullptr;
        if (TPartyMember* player = scene ? scene->GetPlayer() : nullptr) return player;
    }
    return nullptr;
}

std::string ClassNameOf(const TLoop& loop) {
    const char* mangled = typeid(loop).name();
    int status = 0;
    // The result is allocated with malloc, hence std::free below. On failure status is nonzero and
    // the mangled name is kept.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

}  // namespace kvreplay
