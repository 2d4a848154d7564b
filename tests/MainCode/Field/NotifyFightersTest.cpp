// The collision world's contact notices: only pairs with the player are formed.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Field/TCollisionWorld.h"
#include "support/FighterFixture.h"

namespace {

// The log of (tester, tested) object ids. It is a function-local static so the override below can
// reach it. It lives across tests, so the test clears it right before the call it checks.
std::vector<std::pair<int, int>>& Tests() {
    static std::vector<std::pair<int, int>> tests;
    return tests;
}

// A fighter that logs each TestAttacksOn call and then passes it on to the base class.
class NoticedFighter : public kvtest::TestFighter {
public:
    explicit NoticedFighter(const std::string& name) : TestFighter(name) {}
    void TestAttacksOn(TCharacter* other) override {
        Tests().push_back({GetObjectId(), other->GetObjectId()});
        TestFighter::TestAttacksOn(other);
    }
};

class NotifyFightersTest : public kvtest::FighterTest {};

TEST_F(NotifyFightersTest, ThePlayerTestsEveryFighterThenEveryFighterThePlayer) {
    WriteFighter("hero", {4}, {1.0f}, {Frames(4)});
    kvtest::BareScene scene(root.Get());
    NoticedFighter player("hero"), a("hero"), b("hero");
    kvtest::TestCharacter villager("hero");
    // They are attached in the order a, player, b, villager. The villager is a plain test
    // character, so only three of the four count as fighters.
    for (TCharacter* c : std::initializer_list<TCharacter*>{&a, &player, &b, &villager}) c->Attach(&scene);
    EXPECT_EQ(scene.GetCollisionWorld()->GetFighters().size(), 3u);
    EXPECT_EQ(scene.GetCollisionWorld()->GetBodies().size(), 4u);
    Tests().clear();
    scene.GetCollisionWorld()->NotifyFighters(&player);
    const int p = player.GetObjectId(), ia = a.GetObjectId(), ib = b.GetObjectId();
    // The player tests every fighter, itself included, and then each fighter tests the player.
    // Both passes start with the player even though a was attached first, and the villager appears
    // in neither pass.
    const std::vector<std::pair<int, int>> expected = {{p, p}, {p, ia}, {p, ib}, {p, p}, {ia, p}, {ib, p}};
    EXPECT_EQ(Tests(), expected);
    a.Detach();
    EXPECT_EQ(scene.GetCollisionWorld()->GetFighters().size(), 2u);
    for (TCharacter* c : std::initializer_list<TCharacter*>{&player, &b, &villager}) c->Detach();
}

}  // namespace
