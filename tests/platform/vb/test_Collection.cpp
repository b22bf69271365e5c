/*
 * Checks an ordered, one-based collection whose items are found by position or by a key that
 * ignores case. Most tests reuse one collection through several adds, inserts and removals, so an
 * expectation rests on the steps above it. Failures are caught by ErrorNumberOf and compared as
 * numbers: 457 for a key already in use, 5 for a position or key that finds nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorNumber.h"
#include "platform/vb/Collection.h"

using namespace vb;

namespace {

// Copies the items out by range-for, so one comparison covers both the values and their order.
std::vector<int> Items(const Collection<int>& c) {
    std::vector<int> out;
    for (int v : c) out.push_back(v);
    return out;
}

TEST(Collection, AddsInOrderAndFindsByIndexOrKeyIgnoringCase) {
    Collection<int> c;
    c.Add(10, "Ten");
    c.Add(20);
    c.Add(30, "thirty");
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(1), 10);
    EXPECT_EQ(c(3), 30);
    EXPECT_EQ(c.Item("TEN"), 10);
    EXPECT_EQ(c("Thirty"), 30);
    EXPECT_TRUE(c.Exists("ten"));
    // The item 20 has no key and KeyAt reads it back as "", yet "" must not find it.
    EXPECT_FALSE(c.Exists(""));
    EXPECT_EQ(c.KeyAt(2), "");
    EXPECT_EQ(c.KeyAt(1), "Ten");
    EXPECT_EQ(Items(c), (std::vector<int>{10, 20, 30}));
}

TEST(Collection, KeysFoldWindows1252Letters) {
    Collection<int> c;
    c.Add(1, "\xC9t\xE9");
    EXPECT_EQ(c.Item("\xE9T\xC9"), 1);
    EXPECT_EQ(ErrorNumberOf([&] { c.Add(2, "\xE9t\xE9"); }), 457);
}

TEST(Collection, BeforeAfterAndRemoveKeepKeyLookupsRight) {
    Collection<int> c;
    c.Add(1, "a");
    c.Add(3, "c");
    // The type of the last argument picks the meaning: a std::string is a key, a long is a
    // position.
    c.AddBefore(2, "b", std::string("c"));
    c.AddAfter(4, "d", 3L);
    c.AddBefore(0, "z", 1L);
    EXPECT_EQ(Items(c), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(c.Item("b"), 2);
    EXPECT_EQ(c.Item("d"), 4);
    c.Remove("a");
    // With "a" gone the items are 0, 2, 3, 4, so position 1 is the 0.
    c.Remove(1L);
    EXPECT_EQ(Items(c), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(c.Item("c"), 3);
    EXPECT_FALSE(c.Exists("a"));
    c.Add(5, "a");  // a removed key can be used again
    EXPECT_EQ(c.Item("A"), 5);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_FALSE(c.Exists("c"));
    c.Add(6, "c");
    EXPECT_EQ(c.Item("c"), 6);
}

TEST(Collection, ErrorsOfTheLanguagesCollection) {
    Collection<std::string> c;
    c.Add("x", "k");
    EXPECT_EQ(ErrorNumberOf([&] { c.Add("y", "K"); }), 457);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { c.Item(0); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { c.Item(2); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { c.Item("missing"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { c.Remove("missing"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { c.AddBefore("z", "", std::string("missing")); }), 5);
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, ItemsCanBeChangedInPlace) {
    Collection<std::string> c;
    c.Add("a", "first");
    // Item and the iterator give references, so "a" grows to "ab" and then "abc" inside the
    // collection.
    c.Item("first") += "b";
    for (auto& s : c) s += "c";
    EXPECT_EQ(c.Item(1), "abc");
}

}  // namespace
