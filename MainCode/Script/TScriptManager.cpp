/*
 * Holds the current manager in a function-local counted pointer and drives it. Step runs
 * statements of the front program of programs_, and a CALL statement pushes its callee in front,
 * so the deque works as a call stack whose finished entries are popped. Objects live in a
 * name-keyed map and are reached from scripts through CallSystem's "@@SendMsg". The result bits of
 * that call set the stopped and blocked flags that make Step answer paused, and CALL arguments
 * read the two variable stores that every program shares.
 */
#include "MainCode/Script/TScriptManager.h"

#include <cstdio>

#include "MainCode/Script/TCrtRandom.h"
#include "MainCode/Script/TScriptPackage.h"
#include "platform/win32.h"

namespace {

// A function-local static, so GetInstance answers null before CreateInstance and after
// DeleteInstance.
TCountedPtr<TScriptManager>& Instance() {
    static TCountedPtr<TScriptManager> instance;
    return instance;
}

std::string DecimalText(std::int32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", v);
    return buffer;
}

// Takes the front value (and its type) off the lists; "" when there is none.
std::string TakeFront(std::deque<std::string>& values, std::deque<int>& types) {
    if (values.empty()) return std::string();
    std::string v = std::move(values.front());
    values.pop_front();
    if (!types.empty()) types.pop_front();
    return v;
}

}  // namespace

TScriptManager::TScriptManager() = default;

TScriptManager::~TScriptManager() { Reset(); }

TScriptManager* TScriptManager::GetInstance() { return Instance().Get(); }

void TScriptManager::CreateInstance() {
    Instance() = TCountedPtr<TScriptManager>(new TScriptManager);
    TScriptManager* m = Instance().Get();
    // A constructed manager starts stopped; clearing the flag here lets the first Step run
    // statements.
    m->stopped_ = false;
    m->blocked_ = false;
    m->ended_ = false;
}

void TScriptManager::DeleteInstance() { Instance() = TCountedPtr<TScriptManager>(); }

void TScriptManager::StartScript(const std::string& path) { PushProgram(MakeScriptProgram(path)); }

void TScriptManager::PushProgram(const TCountedPtr<TScriptProgram>& program) { programs_.push_front(program); }

void TScriptManager::ClearPrograms() { programs_.clear(); }

void TScriptManager::SetObject(const TCountedPtr<TScriptObject>& object) {
    if (!object) return;
    // A later object of the same name replaces the earlier one; a null object is ignored.
    objects_[object->GetName()] = object;
}

void TScriptManager::AddObject(TScriptObject* object) { SetObject(TCountedPtr<TScriptObject>(object)); }

void TScriptManager::RemoveObject(const std::string& name) { objects_.erase(name); }

void TScriptManager::ClearObjects() { objects_.clear(); }

TScriptObject* TScriptManager::FindObject(const std::string& name) const {
    const auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : it->second.Get();
}

int TScriptManager::Step() {
    // Checked first, so an abandoned manager answers 16 even while it is also paused.
    if (ended_) return kAbandoned;
    if (wait_ || blocked_ || stopped_) return kPaused;
    if (programs_.empty()) return kFinished;
    // Each pass runs one statement of whichever program is at the front at that moment, so a
    // callee pushed by a CALL runs on the very next pass.
    for (int run = 0; run < kMaxStatementsPerStep; ++run) {
        // Held here: the statement may queue a callee in front, or an object may clear the queue.
        TCountedPtr<TScriptProgram> program = programs_.front();
        if (!program->Step()) {
            // The statement may have emptied the queue (an object's command can clear it), so
            // nothing is popped in that case.
            if (programs_.empty()) return kFinished;
            programs_.pop_front();
            // The program below, if any, continues in this same Step; for a caller, that is the
            // statement after its CALL.
            if (programs_.empty()) return kFinished;
        }
        if (stopped_) return kPaused;
        if (blocked_ || wait_) return kPaused;
        if (programs_.empty()) return kFinished;
    }
    // Reached only after kMaxStatementsPerStep statements without a pause, for example a loop with
    // no wait.
    return kPaused;
}

void TScriptManager::UpdateObjects() {
    // Copied: an object's update may register or remove objects.
    const auto objects = objects_;
    for (const auto& [name, object] : objects) object->Update();
}

void TScriptManager::DrawObjects() {
    const auto objects = objects_;
    for (const auto& [name, object] : objects) object->Draw();
}

int TScriptManager::SendMessage(const std::string& name, int command, std::deque<std::string>& args,
                                std::deque<int>& argTypes) {
    const auto it = objects_.find(name);
    if (it == objects_.end()) return TScriptObject::kNoObject;
    TCountedPtr<TScriptObject> object = it->second;  // kept alive through its own command
    return object->Command(command, args, argTypes);
}

void TScriptManager::Reset() {
    ClearPrograms();
    ClearObjects();
    secondStore_.Clear();
    firstStore_.Clear();
    // Only stopped_ is set; the wait, blocked and ended flags keep their values, and the
    // destructor runs this too.
    stopped_ = true;
}

void TScriptManager::CallSystem(const std::string& name, std::deque<std::string>& values, std::deque<int>& types) {
    if (name == "@@SendMsg") {
        // Missing values read as an empty receiver and command 0.
        const std::string receiver = TakeFront(values, types);
        const int command = ReadScriptDecimal(TakeFront(values, types));
        const int r = SendMessage(receiver, command, values, types);
        // The done bit is not read here: an answer of 7 sets both flags, while kNoObject (8) sets
        // neither, so the script goes on.
        if (r & TScriptObject::kStop) stopped_ = true;
        if (r & TScriptObject::kBlock) blocked_ = true;
    } else if (name == "@@Random") {
        firstStore_.SetInt("$_", TCrtRandom::Next());
    } else if (name == "@@Time") {
        firstStore_.SetInt("$_", static_cast<std::int32_t>(CrtTime()));
    } else if (name == "@@RandomSeed") {
        // The first value is read without being taken off the list; with no value the seed is 0.
        TCrtRandom::Seed(static_cast<std::uint32_t>(values.empty() ? 0 : ReadScriptDecimal(values.front())));
    } else if (name == "@@Wait") {
        // Step answers paused from its next check on, until "@@Resume" or SetWait(false) clears
        // the flag.
        wait_ = true;
    } else if (name == "@@Resume") {
        wait_ = false;
    }
}

TScriptStatement* TCallStatement::Execute() {
    TScriptManager* manager = TScriptManager::GetInstance();
    // Without a current manager the call is skipped and execution goes on.
    if (!manager) return GetNext();
    std::deque<std::string> values;
    std::deque<int> types;
    for (std::size_t i = 0; i < args_.size(); ++i) {
        const std::string& text = args_[i];
        // Every number reaches the receiver as decimal text typed 2, so a hex token "ff" becomes
        // "255", and a variable becomes its stored value, read with a fallback of 0.
        switch (argCodes_[i]) {
            case kScriptDecimal: values.push_back(text); types.push_back(kScriptDecimal); break;
            case kScriptHex: values.push_back(DecimalText(ReadScriptHex(text))); types.push_back(kScriptDecimal); break;
            case kScriptString: values.push_back(text); types.push_back(kScriptString); break;
            case kScriptVarSecond:
                values.push_back(DecimalText(manager->GetSecondStore().GetInt(text, 0)));
                types.push_back(kScriptDecimal);
                break;
            case kScriptVarFirst:
            case kScriptVarFirstAlt:
                values.push_back(DecimalText(manager->GetFirstStore().GetInt(text, 0)));
                types.push_back(kScriptDecimal);
                break;
            case kScriptVarLocal:
            case kScriptVarLocalAlt:
                values.push_back(DecimalText(GetProgram() ? GetProgram()->GetLocals().GetInt(text, 0) : 0));
                types.push_back(kScriptDecimal);
                break;
            default:
                break;  // no value
        }
    }
    if (targetCode_ == kScriptSystemName) {
        manager->CallSystem(target_, values, types);
    } else if (targetCode_ == kScriptScriptName) {
        // The first character of the target is dropped, leaving "pack/entry".
        TCountedPtr<TScriptProgram> callee = MakeScriptProgram(target_.empty() ? target_ : target_.substr(1));
        manager->PushProgram(callee);
        // The callee has not run yet, so its "$0", "$1", ... are set before its first statement;
        // string arguments arrive as 0.
        for (std::size_t j = 0; j < values.size(); ++j)
            callee->GetLocals().SetInt("$" + std::to_string(j),
                                       types[j] == kScriptDecimal ? ReadScriptDecimal(values[j]) : 0);
    }
    // The caller moves past the CALL now; the manager's next pass runs the callee in front of it.
    return GetNext();
}
