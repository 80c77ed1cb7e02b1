#include "menu/method_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "testing/method_tables.h"

namespace torvex {
namespace {

// Two distinct functions whose addresses show which entry a row holds; the tests never call them.
void Entry(const MethodCall&) {}
void OtherEntry(const MethodCall&) {}

TEST(MethodTableTest, AnAnswerFindsTheRowOfItsChoice) {
  constexpr MethodTable kTable = method_tables::EveryChoiceRunning(Entry);
  for (std::int32_t answer = 1; answer <= kMethodCount; ++answer) {
    SCOPED_TRACE(answer);
    const MethodRow* row = FindMethod(kTable, answer);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(answer, row->choice->Number());
    EXPECT_EQ(&Entry, row->entry);
  }
  for (const std::int32_t answer :
       {0, kMethodCount + 1, -1, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(nullptr, FindMethod(kTable, answer));
  }
}

TEST(MethodTableTest, ReplacingAnEntryKeepsEveryOtherRow) {
  constexpr MethodTable kTable =
      method_tables::WithEntry(method_tables::EveryChoiceRunning(Entry),
                               MethodId::kMonteCarlo, OtherEntry);
  for (const MenuChoice& choice : kMenuChoices) {
    SCOPED_TRACE(choice.Number());
    EXPECT_EQ(choice.id == MethodId::kMonteCarlo ? &OtherEntry : &Entry,
              RowFor(kTable, choice.id).entry);
  }
  EXPECT_TRUE(FollowsTheMenu(kTable));
}

// What the registry's compile-time check refuses: rows out of the menu's
// order, and a choice bound twice in place of another.
TEST(MethodTableTest, FollowsTheMenuOnlyInTheMenusOrder) {
  constexpr MethodTable kInOrder = method_tables::EveryChoiceRunning(Entry);
  static_assert(FollowsTheMenu(kInOrder));
  MethodTable swapped = kInOrder;
  std::swap(swapped[1], swapped[2]);
  EXPECT_FALSE(FollowsTheMenu(swapped));
  MethodTable twice = kInOrder;
  // Row 4 keeps its own choice, so the check gets past it and stops at row 5.
  twice[4] = Bind(MethodId::kPolygons, Entry);
  twice[5] = Bind(MethodId::kPolygons, Entry);
  EXPECT_FALSE(FollowsTheMenu(twice));
}

}  // namespace
}  // namespace torvex
