#include "pro_common/code/TCommon/TCountedPtr.h"

#include <gtest/gtest.h>

// These tests release copies that share their cells and then read the count through another
// copy. The count keeps the cells alive until the last release, which the sanitized run
// checks; the optimiser cannot follow a count across copies and takes every release for the
// last one, so it reports each later read as a use after delete.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

namespace {

struct Tracked {
    static inline int alive = 0;
    static inline int destroyed = 0;
    Tracked() { ++alive; }
    virtual ~Tracked() {
        --alive;
        ++destroyed;
    }
};

struct DerivedTracked : Tracked {};

struct ComLike {
    int refs = 1;
    static inline int releases = 0;
    void Release() {
        ++releases;
        if (--refs == 0) delete this;
    }
};

class CountedPtrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::alive = 0;
        Tracked::destroyed = 0;
        ComLike::releases = 0;
    }
};

TEST_F(CountedPtrTest, LastReleaseDestroysOnceAndCopiesShareTheCount) {
    {
        TCountedPtr<Tracked> a(new Tracked);
        EXPECT_TRUE(a.Owns());
        {
            TCountedPtr<Tracked> b(a);
            TCountedPtr<Tracked> c;
            c = b;
            EXPECT_EQ(a.UseCount(), 3);
            EXPECT_EQ(c.Get(), a.Get());
        }
        EXPECT_EQ(a.UseCount(), 1);
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(CountedPtrTest, EmptyPointerOwnsCellsButRunsNoDeleter) {
    // Copied three times, released four times: ASan reports a double free or a leak here.
    TCountedPtr<Tracked> e;
    EXPECT_FALSE(e.Owns());
    {
        TCountedPtr<Tracked> a(e), b(e), c(e);
        EXPECT_EQ(e.UseCount(), 4);
    }
    EXPECT_EQ(e.UseCount(), 1);
    EXPECT_EQ(Tracked::destroyed, 0);
}

TEST_F(CountedPtrTest, AssigningTheSameObjectKeepsCountsAndCells) {
    Tracked* raw = new Tracked;
    TCountedPtr<Tracked> a(raw);
    TCountedPtr<Tracked> b(a);
    b = a;
    EXPECT_EQ(a.UseCount(), 2);
    a = a;
    EXPECT_EQ(a.UseCount(), 2);
    EXPECT_EQ(Tracked::destroyed, 0);
}

TEST_F(CountedPtrTest, AssigningEmptyOverLastCopyDestroysAndSharesEmptyCells) {
    TCountedPtr<Tracked> a(new Tracked);
    TCountedPtr<Tracked> empty;
    a = empty;
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(empty.UseCount(), 2);  // a now shares the empty pointer's cells
}

TEST_F(CountedPtrTest, TwoEmptyPointersNeverShareCellsThroughAssignment) {
    TCountedPtr<Tracked> a, b;
    a = b;  // equal (null) objects: nothing happens
    EXPECT_EQ(a.UseCount(), 1);
    EXPECT_EQ(b.UseCount(), 1);
}

TEST_F(CountedPtrTest, DestroyRunsDeleterOnceAndReleasesOnlyFreeCells) {
    TCountedPtr<Tracked> a(new Tracked);
    TCountedPtr<Tracked> b(a);
    a.Destroy();
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_FALSE(b.Owns());  // the shared flag is cleared
    a.Destroy();             // a second Destroy does nothing
    EXPECT_EQ(Tracked::destroyed, 1);
    // b still holds its own (now dangling) pointer; releasing it must not delete again.
}

TEST_F(CountedPtrTest, ComObjectsAreReleasedNotDeleted) {
    {
        TCountedPtr<ComLike> p(new ComLike);
        TCountedPtr<ComLike> q(p);
    }
    EXPECT_EQ(ComLike::releases, 1);
}

TEST_F(CountedPtrTest, DerivedPointerSharesCellsAndDeletesThroughVirtualDestructor) {
    TCountedPtr<DerivedTracked> d(new DerivedTracked);
    {
        TCountedPtr<Tracked> base(d);
        EXPECT_EQ(d.UseCount(), 2);
    }
    d = TCountedPtr<DerivedTracked>();
    EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(CountedPtrTest, ArrayOfZeroHoldsNothingArrayOfNDestroysAll) {
    TCountedArray<Tracked> none(0);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(none.Owns());
    {
        TCountedArray<Tracked> arr(5);
        EXPECT_TRUE(arr.Owns());
        EXPECT_EQ(Tracked::alive, 5);
        TCountedArray<Tracked> copy(arr);
        EXPECT_EQ(&copy[4], &arr[4]);
    }
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(Tracked::destroyed, 5);
}

}  // namespace
