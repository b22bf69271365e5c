/*
 * Checks the string, array and sorting helpers of modGeneral by example. The one-argument text
 * functions, the line splitter and the three sorts run as value-parameterized tests over tables,
 * so a further case there is one more row; the remaining helpers have plain tests. Where error
 * reporting matters, an ErrorRecorder is constructed before the call and its list is checked
 * afterwards, because the helpers report failures there and return an empty value or leave the
 * caller to go on. The sorts work in place on the caller's array between two inclusive indexes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ErrorRecorder.h"
#include "shared/modGeneral.h"

namespace {

using modGeneral::StringArray;

// One row for a function that takes a single string_view and returns a string. The pointer type
// demands exactly that signature, so a helper with further parameters needs its own test. The name
// becomes part of the generated test name, so it has to be unique in the table and made of letters
// and digits.
struct TextCase {
    const char* name;
    std::string (*procedure)(std::string_view);
    const char* input;
    const char* expected;
};

// The ampersand rows show that a run loses exactly one character: "&" becomes nothing, "&&"
// becomes "&" and "&&&" becomes "&&". Collapsing by pairs would turn the run of three into a
// single "&". Trim_CRs takes breaks from both ends but keeps the inner break and the trailing
// space of "b ". ReturnStringFromUpperCase drops what stands before the first capital, or returns
// the text whole when there is none.
const TextCase kTextCases[] = {
    {"CapitalizeTrimsAndRaisesWords", modGeneral::Capitalize, "  hello big world ", "Hello Big World"},
    {"CapitalizeLowersNothing", modGeneral::Capitalize, "mIXED", "MIXED"},
    {"CapitalizeEmpty", modGeneral::Capitalize, "", ""},
    {"TrimCRsOnlyBreaks", modGeneral::Trim_CRs, "\r\n\n\r", ""},
    {"TrimCRsKeepsInnerBreaks", modGeneral::Trim_CRs, "\r\na\r\nb \n", "a\r\nb "},
    {"RemoveSingleAmpsAccessKey", modGeneral::RemoveSingleAmps, "&File", "File"},
    {"RemoveSingleAmpsDoubled", modGeneral::RemoveSingleAmps, "Save && Exit", "Save & Exit"},
    {"RemoveSingleAmpsRunOfThree", modGeneral::RemoveSingleAmps, "&&&", "&&"},
    {"RemoveSingleAmpsEvery", modGeneral::RemoveSingleAmps, "A&B&C", "ABC"},
    {"RemoveSingleAmpsTrailing", modGeneral::RemoveSingleAmps, "Exit&", "Exit"},
    {"RemoveSingleAmpsNone", modGeneral::RemoveSingleAmps, "Plain", "Plain"},
    {"MakeKey", modGeneral::MakeKey, "12", "X12"},
    {"GetKey", modGeneral::GetKey, "X12", "12"},
    {"GetKeyOfOneCharacter", modGeneral::GetKey, "X", ""},
    {"GetKeyOfNothing", modGeneral::GetKey, "", ""},
    {"RemoveBracket", modGeneral::RemoveBracket, "Text1(0)", "Text1"},
    {"RemoveBracketWithoutOne", modGeneral::RemoveBracket, "Text1", "Text1"},
    {"FromUpperCase", modGeneral::ReturnStringFromUpperCase, "txtName", "Name"},
    {"FromUpperCaseWithoutOne", modGeneral::ReturnStringFromUpperCase, "lower", "lower"},
    {"FromUpperCaseEmpty", modGeneral::ReturnStringFromUpperCase, "", ""},
};

class TextProcedures : public ::testing::TestWithParam<TextCase> {};

// The recorder has to exist before the call to catch what the function reports. Odd input such as
// an empty key must give its value without an error. The procedure returns a std::string, so the
// comparison with the const char* is by content and not by address.
TEST_P(TextProcedures, GiveTheExpectedText) {
    ErrorRecorder recorder;
    EXPECT_EQ(GetParam().procedure(GetParam().input), GetParam().expected);
    EXPECT_TRUE(recorder.errors.empty());
}

// The lambda replaces the running numbers by the row names, so a failure reads like
// ModGeneral/TextProcedures.GiveTheExpectedText/MakeKey.
INSTANTIATE_TEST_SUITE_P(ModGeneral, TextProcedures, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModGeneralText, GetKeyInvertsMakeKey) {
    EXPECT_EQ(modGeneral::GetKey(modGeneral::MakeKey("12")), "12");
}

TEST(ModGeneralText, LetterAndCaseTestsLookAtAsciiLettersOnly) {
    EXPECT_TRUE(modGeneral::HasLowerCase("ABc"));
    // The byte E9 lies above the ASCII range and does not count as lower case, even though some
    // code pages have a small letter there.
    EXPECT_FALSE(modGeneral::HasLowerCase("ABC1\xE9"));
    // Only the first character decides: "Q1" passes although a digit follows, and "1q" fails
    // although a letter does.
    EXPECT_TRUE(modGeneral::IsLetter("Q1"));
    EXPECT_TRUE(modGeneral::IsLetter("q"));
    EXPECT_FALSE(modGeneral::IsLetter("1q"));
    EXPECT_FALSE(modGeneral::IsLetter("\xC9t\xE9"));
    EXPECT_FALSE(modGeneral::IsLetter(""));
}

TEST(ModGeneralText, FindFirstNonSpaceCharCountsLeadingSpaces) {
    EXPECT_EQ(modGeneral::FindFirstNonSpaceChar("   x"), 3);
    // Text made of spaces alone gives 0 and not 3, so a result of 0 does not tell "no leading
    // space" from "nothing but spaces". A tab counts as a non-space character, which makes the
    // last expectation 0 too.
    EXPECT_EQ(modGeneral::FindFirstNonSpaceChar("   "), 0);
    EXPECT_EQ(modGeneral::FindFirstNonSpaceChar("x"), 0);
    EXPECT_EQ(modGeneral::FindFirstNonSpaceChar(""), 0);
    EXPECT_EQ(modGeneral::FindFirstNonSpaceChar("\tx"), 0);
}

TEST(ModGeneralText, RepeatAndLeadingZeros) {
    EXPECT_EQ(modGeneral::RepeatString("ab", 3), "ababab");
    EXPECT_EQ(modGeneral::RepeatString("ab", 0), "");
    // A negative count acts like zero and yields the empty string.
    EXPECT_EQ(modGeneral::RepeatString("ab", -2), "");
    // The first argument is the full width and the second the length already taken, so 8 and 5
    // leave 3 zeros.
    EXPECT_EQ(modGeneral::LeadingZeros(8, 5), "000");
    EXPECT_EQ(modGeneral::LeadingZeros(4, 4), "");
}

TEST(ModGeneralText, FloorTakesMultiplesOfTheAbsoluteStep) {
    EXPECT_EQ(modGeneral::Floor(3.7f, 1.0f), 3);
    // Rounding goes toward negative infinity; cutting off the fraction would give -3.
    EXPECT_EQ(modGeneral::Floor(-3.2f, 1.0f), -4);
    // The sign of the step is ignored: the multiples of 5 around 17 are 15 and 20, and the lower
    // one is taken.
    EXPECT_EQ(modGeneral::Floor(17.0f, -5.0f), 15);
    EXPECT_EQ(modGeneral::Floor(2.5f, 0.5f), 2);  // 2.5 rounds half to even
}

TEST(ModGeneralText, FailuresAreReportedAndGiveTheEmptyValue) {
    ErrorRecorder recorder;
    EXPECT_EQ(modGeneral::Floor(3.0f, 0.0f), 0);
    // A length of 5 does not fit a width of 2. That is an error here, unlike equal lengths, which
    // simply give no zeros.
    EXPECT_EQ(modGeneral::LeadingZeros(2, 5), "");
    EXPECT_TRUE(modGeneral::SplitLineToArray("", 4).empty());
    EXPECT_TRUE(modGeneral::SplitLineToArray("abc", 0).empty());
    // The four calls report in the order they were made, so each index below belongs to one call.
    // ASSERT ends the test on a wrong count before the list is indexed past its end.
    ASSERT_EQ(recorder.errors.size(), 4u);
    EXPECT_EQ(recorder.errors[0].Number, 11);
    EXPECT_EQ(recorder.errors[0].Source, "QorvexPlim.modGeneral.Floor");
    EXPECT_EQ(recorder.errors[1].Number, 5);
    EXPECT_EQ(recorder.errors[1].Source, "QorvexPlim.modGeneral.LeadingZeros");
    EXPECT_EQ(recorder.errors[2].Source, "QorvexPlim.modGeneral.SplitLineToArray");
    EXPECT_EQ(recorder.errors[3].Source, "QorvexPlim.modGeneral.SplitLineToArray");
}

// One split to try: the text, the width of a piece and the pieces expected in order.
struct SplitCase {
    const char* text;
    int width;
    StringArray pieces;
};

class SplitLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLine, CutsIntoPiecesOfTheWidthWithoutAnEmptyLastPiece) {
    EXPECT_EQ(modGeneral::SplitLineToArray(GetParam().text, GetParam().width), GetParam().pieces);
}

// Twelve characters at width 4 give exactly three pieces, with no empty fourth one, while nine
// give two full pieces and a last one of a single character. These rows have no names, so the
// generated tests carry their position in the list, counted from 0.
INSTANTIATE_TEST_SUITE_P(ModGeneral, SplitLine,
                         ::testing::Values(SplitCase{"abcdefghij", 4, {"abcd", "efgh", "ij"}},
                                           SplitCase{"abcdefghijkl", 4, {"abcd", "efgh", "ijkl"}},
                                           SplitCase{"ab", 4, {"ab"}},
                                           SplitCase{"abcdefghi", 4, {"abcd", "efgh", "i"}},
                                           SplitCase{"abcdefghijk", 4, {"abcd", "efgh", "ijk"}},
                                           SplitCase{"abcdefghijklmn", 4, {"abcd", "efgh", "ijkl", "mn"}},
                                           SplitCase{"abc", 1, {"a", "b", "c"}}));

TEST(ModGeneralArrays, LatestNonBlankIndexTellsBlankElementZeroFromNoBlank) {
    EXPECT_EQ(modGeneral::LatestNonBlankIndex({"   ", "a"}), 0);
    EXPECT_EQ(modGeneral::LatestNonBlankIndex({"a", "b"}), std::nullopt);
    // Elements 2 and 3 are both blank and the answer is 2, the earlier one. The result is optional
    // because 0 is a valid index, as the first expectation shows, and could not also stand for
    // "none".
    EXPECT_EQ(modGeneral::LatestNonBlankIndex({"a", "b", "", " "}), 2);
    EXPECT_EQ(modGeneral::LatestNonBlankIndex({"a", "\t"}), std::nullopt);  // a tab is not a blank
    EXPECT_EQ(modGeneral::LatestNonBlankIndex({}), std::nullopt);
}

TEST(ModGeneralArrays, BlankRowInArrayFindsAnyBlankElement) {
    EXPECT_TRUE(modGeneral::BlankRowInArray({"a", "  "}));
    // An empty string is as blank as one made of spaces, but an array without elements has no
    // blank row.
    EXPECT_TRUE(modGeneral::BlankRowInArray({""}));
    EXPECT_FALSE(modGeneral::BlankRowInArray({"a", "b"}));
    EXPECT_FALSE(modGeneral::BlankRowInArray({}));
}

TEST(ModGeneralArrays, ReplaceStringInSplitArrayGivesSeparatorsBack) {
    StringArray pieces = {"a", "b", "c"};
    // The helper changes its argument and also returns the result. The last element gets no
    // separator, so joining the pieces gives "a,b,c" again, and a single element stays as it was.
    const StringArray copy = modGeneral::ReplaceStringInSplitArray(pieces, ",");
    EXPECT_EQ(pieces, (StringArray{"a,", "b,", "c"}));
    EXPECT_EQ(copy, pieces);
    StringArray single = {"only"};
    modGeneral::ReplaceStringInSplitArray(single, ",");
    EXPECT_EQ(single, StringArray{"only"});
}

// One sort to try. The two long parameters are the first and last index to sort, both inclusive.
struct SortCase {
    const char* name;
    void (*sort)(StringArray&, long, long);
    StringArray input;
    StringArray expected;
};

class Sorts : public ::testing::TestWithParam<SortCase> {};

TEST_P(Sorts, SortTheWholeArrayAscendingByTheirKey) {
    // The test parameter is const, so the sort works on a copy. The size is cast to long before 1
    // is subtracted, which keeps the last index signed.
    StringArray items = GetParam().input;
    GetParam().sort(items, 0, static_cast<long>(items.size()) - 1);
    EXPECT_EQ(items, GetParam().expected);
}

// The byte C9 is written as a literal of its own because a hex escape takes in every hex digit
// that follows: in one literal, the "c" of "clair" would become part of the number. In the trimmed
// rows only the comparison ignores the indent; the elements keep their spaces, so "    z" comes
// out unchanged behind "y".
INSTANTIATE_TEST_SUITE_P(
    ModGeneral, Sorts,
    ::testing::Values(
        SortCase{"BinaryPutsCapitalsFirst", modGeneral::QuickSort, {"b", "a", "B", "A"}, {"A", "B", "a", "b"}},
        SortCase{"BinaryShorterPrefixFirst", modGeneral::QuickSort, {"abc", "ab", "a", ""}, {"", "a", "ab", "abc"}},
        SortCase{"BinaryHighBytesLast", modGeneral::QuickSort, {"\xE9", "z", "A"}, {"A", "z", "\xE9"}},
        SortCase{"InsensitiveIgnoresCase", modGeneral::QuickInsensitiveSort, {"c", "B", "a"}, {"a", "B", "c"}},
        // the code page's letters after the ASCII ones, as their unsigned bytes order them
        SortCase{"InsensitiveHighBytesLast", modGeneral::QuickInsensitiveSort, {"\xC9" "clair", "zebra", "Alpha"},
                 {"Alpha", "zebra", "\xC9" "clair"}},
        SortCase{"TrimmedBlanksFirst", modGeneral::QuickTrimmedSort, {"  b", "a", "   "}, {"   ", "a", "  b"}},
        SortCase{"TrimmedIgnoresIndent", modGeneral::QuickTrimmedSort, {"    z", "y", " x"}, {" x", "y", "    z"}},
        SortCase{"TrimmedHighBytesLast", modGeneral::QuickTrimmedSort, {"  \xC9" "clair", "z", " Alpha"},
                 {" Alpha", "z", "  \xC9" "clair"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModGeneralSorts, InsensitiveSortPutsBothFormsOfALetterTogether) {
    StringArray items = {"b", "A", "a"};
    modGeneral::QuickInsensitiveSort(items, 0, 2);
    EXPECT_EQ(items[2], "b");
    // "A" and "a" have equal keys, and the sort promises no order between them, so both
    // arrangements pass.
    EXPECT_TRUE((items[0] == "A" && items[1] == "a") || (items[0] == "a" && items[1] == "A"));
}

TEST(ModGeneralSorts, TrimmedSortPutsTheTwoBlankElementsFirstInSomeOrder) {
    StringArray items = {"  b", "", "a", "   ", "", "c"};
    modGeneral::QuickTrimmedSort(items, 0, 5);
    // The three blank elements compare as equal and may come out in any order, so they are only
    // tested for being blank. The elements after them have distinct keys and a fixed order.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(modGeneral::IsBlank(items[static_cast<std::size_t>(i)]));
    EXPECT_EQ((StringArray{items[3], items[4], items[5]}), (StringArray{"a", "  b", "c"}));
}

TEST(ModGeneralSorts, SortsOnlyTheGivenRange) {
    StringArray items = {"z", "d", "c", "b", "a"};
    // Indexes 1 to 3 are sorted, both ends included; "z" and "a" outside them must stay put
    // although they are out of order.
    modGeneral::QuickSort(items, 1, 3);
    EXPECT_EQ(items, (StringArray{"z", "b", "c", "d", "a"}));
}

TEST(ModGeneralSorts, OneElementOrAnEmptyRangeChangesNothing) {
    ErrorRecorder recorder;
    StringArray items = {"b", "a"};
    modGeneral::QuickSort(items, 1, 1);
    // A lower bound above the upper one means nothing to sort and is not an error. The call on the
    // empty array with bounds 0 and -1 is the same case.
    modGeneral::QuickSort(items, 1, 0);
    StringArray empty;
    modGeneral::QuickSort(empty, 0, -1);
    EXPECT_EQ(items, (StringArray{"b", "a"}));
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(ModGeneralSorts, BoundsOutsideTheArrayAreReported) {
    ErrorRecorder recorder;
    StringArray items = {"b", "a"};
    // Index 5 does not exist in an array of two, and the sort must report that exactly once.
    modGeneral::QuickSort(items, 0, 5);
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].Number, 9);
    EXPECT_EQ(recorder.errors[0].Source, "QorvexPlim.modGeneral.QuickSort");
}

TEST(ModGeneralSorts, ManyEqualKeysSortWithoutDeepRecursion) {
    // Equal keys are the hard case for a quicksort: a partition that puts them all on one side
    // recurses once per element and can exhaust the stack at 100,000. Getting through the calls is
    // therefore the main part of this test.
    StringArray equal(100000, "same");
    modGeneral::QuickSort(equal, 0, static_cast<long>(equal.size()) - 1);
    modGeneral::QuickInsensitiveSort(equal, 0, static_cast<long>(equal.size()) - 1);
    StringArray blanks(100000, "   ");
    modGeneral::QuickTrimmedSort(blanks, 0, static_cast<long>(blanks.size()) - 1);
    EXPECT_EQ(equal, StringArray(100000, "same"));
}

TEST(ModGeneralSorts, LargeMixedInputEndsSorted) {
    StringArray items;
    // 7919 shares no factor with 1000, so the remainders run through all 1000 values and each
    // occurs 20 times. The largest product is about 158 million and fits a 32-bit int. The
    // elements are text, so "10" sorts before "9" in both the expected and the tested order.
    for (int i = 0; i < 20000; ++i) items.push_back(std::to_string((i * 7919) % 1000));
    StringArray expected = items;
    std::sort(expected.begin(), expected.end());
    modGeneral::QuickSort(items, 0, static_cast<long>(items.size()) - 1);
    EXPECT_EQ(items, expected);
}

}  // namespace
