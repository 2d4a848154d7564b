/*
 * Checks the variable store and variable references. The store holds four maps, integers and
 * strings each keyed by name or by number, read with a default or a found flag. Token codes choose
 * between the manager's two stores and a program's locals.
 */
#include "MainCode/Script/TScriptVariables.h"

#include "MainCode/Script/TScriptVarRef.h"

#include "ScriptFixture.h"

namespace {

TEST(ScriptVariables, FourIndependentMapsWithDefaults) {
    TScriptVariables v;
    EXPECT_EQ(v.GetInt("$a", 77), 77);
    EXPECT_EQ(v.GetInt("$a", 5), 5);  // a read creates nothing
    v.SetInt("$_", 1);
    v.SetInt("$_", 2);
    EXPECT_EQ(v.GetInt("$_", 0), 2);
    // Integers and strings, by number and by name, live apart, so "1" and 1u hold different
    // values.
    v.SetInt(1u, 10);
    v.SetInt("1", 20);
    v.SetString("1", "named");
    v.SetString(1u, "numbered");
    EXPECT_EQ(v.GetInt(1u, 0), 10);
    EXPECT_EQ(v.GetInt("1", 0), 20);
    std::string s = "x";
    EXPECT_TRUE(v.GetString("1", s));
    EXPECT_EQ(s, "named");
    EXPECT_TRUE(v.GetString(1u, s));
    EXPECT_EQ(s, "numbered");
    // A failed string lookup reports false and empties the output.
    EXPECT_FALSE(v.GetString("$_", s));
    EXPECT_EQ(s, "");
    v.Clear();
    EXPECT_EQ(v.GetInt("$_", -1), -1);
    EXPECT_EQ(v.GetInt(1u, -1), -1);
    EXPECT_FALSE(v.GetString(1u, s));
    EXPECT_FALSE(v.GetString("1", s));
}

using kvtest::ScriptTest;

TEST_F(ScriptTest, TokenCodesSelectTheStores) {
    // 10 and 12 share the first store, 11 and 13 the locals; 9 is the second store.
    EXPECT_EQ(Run("$_v = 1\n{12 \"$_v\"} = {12 \"$_v\"} + 1\n{9 \"$_v\"} = 5\n"
                  "$l = 3\n{13 \"$l\"} = {13 \"$l\"} * 2\n$_r = $l\n#g = 8\n"),
              TScriptManager::kFinished);
    EXPECT_EQ(First("$_v"), 2);
    EXPECT_EQ(M().GetSecondStore().GetInt("$_v", 0), 5);
    EXPECT_EQ(M().GetSecondStore().GetInt("#g", 0), 8);
    EXPECT_EQ(First("$_r"), 6);
    // $l is a local of the program, so the first store never gets it and reads 0.
    EXPECT_EQ(First("$l"), 0);
}

TEST(ScriptVarRef, WithoutAManagerReadsZeroAndIgnoresWrites) {
    ASSERT_EQ(TScriptManager::GetInstance(), nullptr);
    // Without a current manager the reference has no store, so writes are lost and reads give 0.
    const auto ref = TScriptVarRef::Create("$_a", kScriptVarFirst, nullptr);
    ref->SetValue(5);
    EXPECT_EQ(ref->GetValue(), 0);
    EXPECT_EQ(ref->GetStore(), nullptr);
}

}  // namespace
