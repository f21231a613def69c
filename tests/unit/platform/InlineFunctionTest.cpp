/*
 * Checks that platform::InlineFunction keeps, moves, drops and calls a callable correctly whatever
 * its size. A counting callable shares one counter among its copies, so a leaked or twice
 * destroyed copy shows as a wrong total after a move, a reset or the end of the scope. Further
 * cases cover holders made from nothing, which must throw when called, and callables with state of
 * their own.
 */
#include "platform/base/InlineFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

using platform::InlineFunction;

namespace {

// A callable that counts its live copies, of a size chosen to sit inside or outside the holder.
template <std::size_t Bytes>
struct Counted {
    std::shared_ptr<int> live;
    char padding[Bytes];

    explicit Counted(std::shared_ptr<int> counter) : live(std::move(counter)), padding{} { ++*live; }
    Counted(const Counted& o) : live(o.live), padding{} { ++*live; }
    // The counter pointer is copied even on a move: the moved-from object still runs its
    // destructor and needs the counter to take itself off.
    Counted(Counted&& o) noexcept : live(o.live), padding{} { ++*live; }
    ~Counted() { --*live; }
    int operator()(int x) const { return x + static_cast<int>(sizeof(padding)); }
};

template <typename F>
void expectOneLiveCopyThroughMoves() {
    auto live = std::make_shared<int>(0);
    {
        // The temporary is gone by the end of this statement, so a count of 1 means just the
        // holder's copy is left.
        InlineFunction<int(int)> f{F(live)};
        EXPECT_EQ(*live, 1);
        InlineFunction<int(int)> moved(std::move(f));
        EXPECT_FALSE(f);
        EXPECT_EQ(*live, 1);
        InlineFunction<int(int)> assigned;
        assigned = std::move(moved);
        EXPECT_EQ(*live, 1);
        EXPECT_EQ(assigned(1), 1 + static_cast<int>(sizeof(F::padding)));
        assigned = nullptr;
        EXPECT_EQ(*live, 0);
        // A fresh callable is left in place so that the holder's destructor, not a reset, has to
        // end it.
        assigned = InlineFunction<int(int)>{F(live)};
    }
    EXPECT_EQ(*live, 0) << "every copy ends once";
}

}  // namespace

TEST(InlineFunctionTest, CallablesInsideAndOutsideTheHolderLiveOnceThroughMovesAndResets) {
    expectOneLiveCopyThroughMoves<Counted<8>>();
    expectOneLiveCopyThroughMoves<Counted<200>>();
}

TEST(InlineFunctionTest, EmptyWhenMadeFromNothing) {
    std::function<void(int)> none;
    void (*noPointer)(int) = nullptr;
    const InlineFunction<void(int)> cases[] = {
        InlineFunction<void(int)>(), InlineFunction<void(int)>(nullptr), InlineFunction<void(int)>(none),
        InlineFunction<void(int)>(noPointer)};
    for (const auto& f : cases) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(1), std::bad_function_call);
    }
}

TEST(InlineFunctionTest, PassesArgumentsAndKeepsTheCallablesState) {
    int total = 0;
    InlineFunction<void(const std::string&, int*)> add = [&total, calls = 0](const std::string& s,
                                                                             int* n) mutable {
        total += static_cast<int>(s.size()) + *n + ++calls;
    };
    int three = 3;
    add("ab", &three);
    add("ab", &three);
    // The captured counter lives in the holder: the first call adds 2 + 3 + 1, the second 2 + 3 +
    // 2, making 13.
    EXPECT_EQ(total, (2 + 3 + 1) + (2 + 3 + 2));
    std::function<void(const std::string&, int*)> wrapped = [&total](const std::string&, int*) {
        total = -1;
    };
    InlineFunction<void(const std::string&, int*)> fromFunction(wrapped);
    ASSERT_TRUE(fromFunction);
    fromFunction("", &three);
    EXPECT_EQ(total, -1);
}
