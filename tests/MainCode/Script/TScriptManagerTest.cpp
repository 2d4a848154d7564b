/*
 * Drives the script manager through small scripts and recording objects, checking what Step
 * returns and which variables a run leaves set. Scripts go in through the fixture's Run, through
 * StartScript or through PushProgram. Registered objects receive "@@SendMsg" calls, and the status
 * each one answers decides whether the script goes on, stops, blocks or waits. Stop, block and
 * wait are cleared from outside, by UpdateObjects, SetStopped, SetBlocked or SetWait, before a
 * later Step can go on. Registration, the update and draw order, Reset and replacing the instance
 * are checked for what they release.
 */
#include "MainCode/Script/TScriptManager.h"

#include <ctime>

#include "MainCode/Script/TCrtRandom.h"
#include "ScriptFixture.h"

namespace {

using kvtest::RecordingObject;

// Fixture with one log shared by every recording object it registers, so a test can check the
// order of update and draw calls across objects.
class ScriptManager : public kvtest::ScriptTest {
protected:
    // Registers a recording object that answers every message with result. The manager takes the
    // object, and a later Add under the same name destroys it, so the returned pointer is only
    // good while the object stays registered.
    RecordingObject* Add(const std::string& name, int result = TScriptObject::kDone) {
        auto* object = new RecordingObject(name, &log, result);
        M().AddObject(object);
        return object;
    }
    std::vector<std::string> log;
};

TEST_F(ScriptManager, AFreshManagerHasNothingToRun) {
    // The fixture's current manager has no program queued, so Step reports finished.
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    TScriptManager plain;  // not made current: stopped until someone clears it
    EXPECT_EQ(plain.Step(), TScriptManager::kPaused);
}

TEST_F(ScriptManager, SendMsgPassesValuesAndTypesAndTheScriptGoesOnAfterDone) {
    RecordingObject* rec = Add("Rec");
    M().GetFirstStore().SetInt("$_v", 42);
    // Each value after the receiver and the command reaches the object as text with a type. The
    // hex 0x10 arrives as decimal "16" with type 2, like the plain numbers. The variable $_v
    // arrives as its value "42", and the string keeps type 4.
    EXPECT_EQ(Run("CALL @@SendMsg \"Rec\" 3 5 0x10 \"txt\" $_v -2\n$_r = 1"), TScriptManager::kFinished);
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0].command, 3);
    EXPECT_EQ(rec->calls[0].args, (std::deque<std::string>{"5", "16", "txt", "42", "-2"}));
    EXPECT_EQ(rec->calls[0].types, (std::deque<int>{2, 2, 4, 2, 2}));
    EXPECT_EQ(First("$_r"), 1);  // done (4) lets the next statement run in the same step
}

TEST_F(ScriptManager, StopPausesUntilTheObjectResumesFromItsUpdate) {
    // The object answers kStopped to every message, so each of the two SendMsg calls stops the
    // script.
    RecordingObject* rec = Add("Rec", TScriptObject::kStopped);
    EXPECT_EQ(Run("$_r = 1\nCALL @@SendMsg \"Rec\" 0\n$_r = 2\nCALL @@SendMsg \"Rec\" 0\n$_r = 3"),
              TScriptManager::kPaused);
    EXPECT_EQ(First("$_r"), 1);
    // A stopped manager does not move on by itself, however often it is stepped.
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);
    EXPECT_EQ(First("$_r"), 1);
    // From here on, each UpdateObjects lets the object clear the stop. The object still answers
    // kStopped, so the second SendMsg stops the script again, and a second update is needed.
    rec->resumeOnUpdate = true;
    M().UpdateObjects();
    EXPECT_FALSE(M().IsStopped());
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);  // runs to the second stop
    EXPECT_EQ(First("$_r"), 2);
    M().UpdateObjects();
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 3);
}

TEST_F(ScriptManager, StopAndBlockNeedsBothFlagsCleared) {
    Add("Rec", TScriptObject::kStopAndBlock);
    EXPECT_EQ(Run("CALL @@SendMsg \"Rec\" 0\n$_r = 1"), TScriptManager::kPaused);
    EXPECT_TRUE(M().IsStopped());
    EXPECT_TRUE(M().IsBlocked());
    // Clearing the stop flag alone is not enough: the block flag set by kStopAndBlock still pauses
    // the step until the manager's SetBlocked clears it.
    TScriptObject::SetStopped(false);
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);
    M().SetBlocked(false);
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
}

TEST_F(ScriptManager, BlockAlonePausesWithoutStopping) {
    Add("Rec", TScriptObject::kBlock);
    // kBlock pauses the step without setting the stop flag, and the assignment after the call does
    // not run.
    EXPECT_EQ(Run("CALL @@SendMsg \"Rec\" 0\n$_r = 1"), TScriptManager::kPaused);
    EXPECT_FALSE(M().IsStopped());
    EXPECT_EQ(First("$_r"), 0);
}

TEST_F(ScriptManager, AMissingReceiverAnswersEightAndTheScriptGoesOn) {
    std::deque<std::string> args;
    std::deque<int> types;
    // Sending to a name under which no object is registered answers kNoObject. Inside a script,
    // that answer does not hold up the statement after the call.
    EXPECT_EQ(M().SendMessage("Nobody", 0, args, types), TScriptObject::kNoObject);
    EXPECT_EQ(Run("CALL @@SendMsg \"Nobody\" 1 2\n$_r = 1"), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
}

// Missing values of "@@SendMsg" read as an empty receiver and command 0.
TEST_F(ScriptManager, SendMsgWithFewerThanTwoValues) {
    RecordingObject* rec = Add("Rec");
    RecordingObject* unnamed = Add("");
    // The first call has a receiver but no command. The second has neither, so it reaches the
    // object registered under the empty name.
    EXPECT_EQ(Run("CALL @@SendMsg \"Rec\"\nCALL @@SendMsg\n$_r = 1"), TScriptManager::kFinished);
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0].command, 0);
    EXPECT_TRUE(rec->calls[0].args.empty());
    ASSERT_EQ(unnamed->calls.size(), 1u);
    EXPECT_EQ(First("$_r"), 1);
}

TEST_F(ScriptManager, WaitPausesUntilClearedFromOutside) {
    // @@Wait pauses before $_r = 1, and stepping again without clearing the wait still pauses.
    EXPECT_EQ(Run("CALL @@Wait\n$_r = 1\nCALL @@Resume\n$_r = 2"), TScriptManager::kPaused);
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);
    EXPECT_EQ(First("$_r"), 0);
    M().SetWait(false);
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);  // "@@Resume" with no wait changes nothing
    EXPECT_EQ(First("$_r"), 2);
}

TEST_F(ScriptManager, EndedAnswersSixteenWhateverElseIsSet) {
    EXPECT_EQ(Run("CALL @@Wait"), TScriptManager::kPaused);
    // With the ended flag set, Step answers kAbandoned while a wait is pending. It still does so
    // after the wait is cleared and every program removed.
    TScriptObject::SetEnded(true);
    EXPECT_EQ(M().Step(), TScriptManager::kAbandoned);
    M().SetWait(false);
    M().ClearPrograms();
    EXPECT_EQ(M().Step(), TScriptManager::kAbandoned);
}

TEST_F(ScriptManager, CalledScriptGetsArgumentsAndItsReturnReachesTheCaller) {
    // Main passes five values that Sub reads as $0 to $4: $_a = 5, $_b = 0x1F = 31, $_c is the
    // string "s" read as 0, and $_d = $_in + the caller's $mine = 9 + 1 = 10. RETURN 7 sets $_, so
    // Main computes 7 * 10 + 1 = 71.
    WritePackage(
        "[Main]\n$_in = 9\n$mine = 1\nCALL @t.qksc/Sub 5 0x1F \"s\" $_in $mine\n$_r = $_ * 10 + $mine\n"
        "[Sub]\n$_a = $0\n$_b = $1\n$_c = $2\n$_d = $3 + $4\n$mine = 50\nRETURN 7\n");
    M().StartScript("t.qksc/Main");
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);  // callee and caller within one step
    EXPECT_EQ(First("$_a"), 5);
    EXPECT_EQ(First("$_b"), 31);
    EXPECT_EQ(First("$_c"), 0);
    EXPECT_EQ(First("$_d"), 10);
    EXPECT_EQ(First("$_r"), 71);  // the callee's $mine is its own
}

TEST_F(ScriptManager, ACallAsTheLastLineKeepsTheCallerQueuedBehindItsCallee) {
    Add("Rec", TScriptObject::kStopped);
    // Main's only line is a call, so Main gets an implicit RETURN after it. Main stays queued
    // under Sub while Sub is stopped, which gives two programs until both finish.
    WritePackage("[Main]\nCALL @t.qksc/Sub\n[Sub]\nCALL @@SendMsg \"Rec\" 0\n$_r = 1\n");
    M().StartScript("t.qksc/Main");
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);
    EXPECT_EQ(M().GetProgramCount(), 2);
    TScriptObject::SetStopped(false);
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
    EXPECT_EQ(M().GetProgramCount(), 0);
}

TEST_F(ScriptManager, CallOfAMissingScriptGoesOn) {
    // A call to an entry that does not exist records one fault, and the script goes on.
    EXPECT_EQ(Run("CALL @t.qksc/Nowhere 1\n$_r = 1"), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
    EXPECT_EQ(faults.size(), 1u);
}

TEST_F(ScriptManager, ScriptNameDropsItsFirstCharacterWhateverItIs) {
    WritePackage("[Sub]\n$_r = 3\n", "06.qksc");
    // The script name token (code 7) loses its first character, here x, so the call reaches entry
    // Sub of package 06.qksc. Sub sets $_r = 3, and Main adds 1 to make 4.
    WriteLines("Main", kvtest::LexLines("CALL {7 \"x06.qksc/Sub\"}\n$_r = $_r + 1"));
    M().StartScript("t.qksc/Main");
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 4);
}

TEST_F(ScriptManager, StartScriptRunsBeforeWhatIsQueued) {
    // StartScript puts the new script before those already queued, so B runs first: 0 * 10 + 2 =
    // 2. A runs next: 2 * 10 + 1 = 21.
    WritePackage("[A]\n$_r = $_r * 10 + 1\n[B]\n$_r = $_r * 10 + 2\n");
    M().StartScript("t.qksc/A");
    M().StartScript("t.qksc/B");
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 21);
}

// The generator of "@@Random": 1 until seeded; state x 214013 + 2531011, bits 16-30.
TEST_F(ScriptManager, RandomFollowsTheCRuntimeGenerator) {
    // After seed 1 the first three draws are 41, 18467 and 6334. The final seed 0x1F is checked
    // against TCrtRandom itself, to show that the script generator and TCrtRandom give the same
    // draw.
    EXPECT_EQ(Run("CALL @@RandomSeed 1\nCALL @@Random\n$_a = $_\nCALL @@Random\n$_b = $_\nCALL @@Random\n"
                  "$_c = $_\nCALL @@RandomSeed\nCALL @@Random\n$_d = $_\nCALL @@RandomSeed 0x1F\nCALL @@Random\n"),
              TScriptManager::kFinished);
    EXPECT_EQ(First("$_a"), 41);
    EXPECT_EQ(First("$_b"), 18467);
    EXPECT_EQ(First("$_c"), 6334);
    EXPECT_EQ(First("$_d"), 38);  // no value seeds 0
    TCrtRandom::Seed(31);
    const int expected = TCrtRandom::Next();
    EXPECT_EQ(First("$_"), expected);
}

TEST_F(ScriptManager, TimeGivesSecondsSince1970) {
    const auto before = static_cast<std::int32_t>(std::time(nullptr));
    // An unknown system name does not stop the script, and $_ still holds the time from @@Time
    // afterwards.
    EXPECT_EQ(Run("CALL @@Time\nCALL @@NoSuchName 1"), TScriptManager::kFinished);
    EXPECT_GE(First("$_"), before);
    EXPECT_LE(First("$_"), static_cast<std::int32_t>(std::time(nullptr)));
}

// A loop that never waits gives the tick back after a bounded number of statements.
TEST_F(ScriptManager, ALoopThatNeverWaitsIsCutIntoSteps) {
    // The first Step stops short of the loop's end without setting the stop flag. The variable
    // steps counts this Step plus every Step in the loop below.
    EXPECT_EQ(Run("REPEAT\n$_n = $_n + 1\nUNTIL $_n == 150000\n$_r = 1"), TScriptManager::kPaused);
    EXPECT_FALSE(M().IsStopped());
    EXPECT_EQ(First("$_r"), 0);
    int steps = 1;
    int result;
    do {
        result = M().Step();
        ++steps;
    } while (result == TScriptManager::kPaused);
    EXPECT_EQ(result, TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
    EXPECT_EQ(First("$_n"), 150000);
    // REPEAT, the assignment and UNTIL per round, then the last line.
    const int statements = 3 * 150000 + 1;
    // Each Step runs at most kMaxStatementsPerStep statements, so the Step count is the 450001
    // statements divided by that limit and rounded up.
    EXPECT_EQ(steps, (statements + TScriptManager::kMaxStatementsPerStep - 1) / TScriptManager::kMaxStatementsPerStep);
}

TEST_F(ScriptManager, ObjectsAreUpdatedAndDrawnInNameOrder) {
    Add("Text");
    Add("Flag");
    Add("MapEvent");
    M().UpdateObjects();
    M().DrawObjects();
    // Update and draw each go through all objects in name order, alphabetical here, whatever the
    // order in which they were registered.
    EXPECT_EQ(log, (std::vector<std::string>{"Flag:update", "MapEvent:update", "Text:update", "Flag:draw",
                                             "MapEvent:draw", "Text:draw"}));
}

TEST_F(ScriptManager, RegistrationReleasesWhatItReplacesOrRemoves) {
    int destroyed = 0;
    RecordingObject* first = Add("Rec");
    first->destroyed = &destroyed;
    // Adding a second object under the name Rec destroys the first one and leaves the second
    // registered.
    RecordingObject* second = Add("Rec");
    second->destroyed = &destroyed;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(M().FindObject("Rec"), second);

    TCountedPtr<TScriptObject> shared(new RecordingObject("Shared"));
    // SetObject shares an object that is held elsewhere. RemoveObject destroys the second Rec,
    // while ClearObjects only drops the manager's own hold on the shared object.
    M().SetObject(shared);
    M().RemoveObject("Rec");
    EXPECT_EQ(destroyed, 2);
    M().ClearObjects();
    EXPECT_EQ(M().FindObject("Shared"), nullptr);
    EXPECT_EQ(shared.UseCount(), 1);  // shared objects stay with their other holders
}

TEST_F(ScriptManager, ResetAndANewInstanceReleaseEverything) {
    int destroyed = 0;
    Add("Rec")->destroyed = &destroyed;
    M().GetFirstStore().SetInt("$_", 1);
    M().GetSecondStore().SetInt("#a", 1);
    WritePackage("[Main]\nCALL @@Wait\n");
    M().StartScript("t.qksc/Main");
    // Reset destroys the objects, drops the queued program and empties both variable stores.
    M().Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(M().GetProgramCount(), 0);
    EXPECT_EQ(First("$_"), 0);
    EXPECT_EQ(M().GetSecondStore().GetInt("#a", 0), 0);
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);  // Reset leaves it stopped

    Add("Rec")->destroyed = &destroyed;
    // Creating a new instance releases the old manager's objects. The new manager is not stopped,
    // so with nothing queued it reports finished.
    TScriptManager::CreateInstance();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    TScriptManager::DeleteInstance();
    EXPECT_EQ(TScriptManager::GetInstance(), nullptr);
    TScriptObject::SetStopped(true);  // no manager: nothing happens
    // A fresh manager is left current when the test ends.
    TScriptManager::CreateInstance();
}

}  // namespace
