/*
 * Feeds hand-written lists of overlapping pairs to a tracker, one list per step, and checks the
 * reports it returns. The tracker remembers the previous step's pairs, so each expectation depends
 * on the calls before it in the same test.
 */
#include "engine/physics/ContactTracker.h"

#include <gtest/gtest.h>

namespace platform::physics {
namespace {

constexpr ColliderId kA{0, 1};
constexpr ColliderId kB{1, 1};
constexpr ColliderId kC{2, 1};
// Shares kB's first number but not its second, so it is a different id for the same slot.
constexpr ColliderId kBReused{1, 2};

// Taking a vector lets the tests write the pairs as a braced list.
std::vector<Contact> Advance(ContactTracker& tracker, std::vector<ColliderPair> overlapping) {
  return tracker.Advance(overlapping);
}

TEST(ContactTracker, EntryOnFirstStepAndStayOnEveryStep) {
  ContactTracker tracker;
  EXPECT_EQ(Advance(tracker, {MakePair(kB, kA)}),
            (std::vector<Contact>{{kA, kB, ContactKind::Entered}, {kA, kB, ContactKind::Stayed}}));
  EXPECT_EQ(Advance(tracker, {MakePair(kA, kB)}), (std::vector<Contact>{{kA, kB, ContactKind::Stayed}}));
  EXPECT_EQ(tracker.OverlapCount(), 1u);
}

TEST(ContactTracker, SeparatedPairLeavesQuietlyAndEntersAgain) {
  ContactTracker tracker;
  Advance(tracker, {MakePair(kA, kB)});
  // The end of an overlap yields no report; only the count shows it.
  EXPECT_TRUE(Advance(tracker, {}).empty());
  EXPECT_EQ(tracker.OverlapCount(), 0u);
  EXPECT_EQ(Advance(tracker, {MakePair(kA, kB)}).front().kind, ContactKind::Entered);
}

TEST(ContactTracker, ReportsAreSortedByPairWhateverTheInputOrder) {
  ContactTracker tracker;
  // Makes B-C an old pair, so the next step gives it Stayed alone while the two new pairs get both
  // kinds.
  Advance(tracker, {MakePair(kB, kC)});
  EXPECT_EQ(Advance(tracker, {MakePair(kC, kB), MakePair(kC, kA), MakePair(kB, kA)}),
            (std::vector<Contact>{{kA, kB, ContactKind::Entered},
                                  {kA, kB, ContactKind::Stayed},
                                  {kA, kC, ContactKind::Entered},
                                  {kA, kC, ContactKind::Stayed},
                                  {kB, kC, ContactKind::Stayed}}));
}

TEST(ContactTracker, ReusedSlotIsANewPartner) {
  ContactTracker tracker;
  Advance(tracker, {MakePair(kA, kB)});
  EXPECT_EQ(Advance(tracker, {MakePair(kA, kBReused)}),
            (std::vector<Contact>{{kA, kBReused, ContactKind::Entered}, {kA, kBReused, ContactKind::Stayed}}));
}

}  // namespace
}  // namespace platform::physics
