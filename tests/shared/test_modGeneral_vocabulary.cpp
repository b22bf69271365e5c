/*
 * Checks which names modGeneral refuses, which words it finds in its reserved list, and the
 * caption of the About command. Two tables drive the name checks; the refusal test also demands
 * that no error is reported, whatever the name.
 */
#include <gtest/gtest.h>

#include "support/ErrorRecorder.h"
#include "shared/modGeneral.h"

namespace {

struct NameCase {
    const char* name;
    bool invalid;
};

class InvalidNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(InvalidNames, RefuseBadStartsAndReservedWords) {
    ErrorRecorder recorder;
    EXPECT_EQ(modGeneral::InvalidName(GetParam().name), GetParam().invalid) << GetParam().name;
    EXPECT_TRUE(recorder.errors.empty());
}

// Surrounding spaces are ignored, so " Dim " is refused like "Dim", and empty or blank text is not
// called invalid. A reserved word only counts as the whole name: "Dimension" passes.
INSTANTIATE_TEST_SUITE_P(ModGeneral, InvalidNames,
                         ::testing::Values(NameCase{"1abc", true}, NameCase{"_abc", true}, NameCase{"Dim", true},
                                           NameCase{"print", true}, NameCase{" abc ", false},
                                           NameCase{"Dimension", false}, NameCase{"", false}, NameCase{"   ", false},
                                           NameCase{" Dim ", true}, NameCase{"\xC9t\xE9", true},
                                           NameCase{"a1_b", false}, NameCase{"String", false}));

struct ReservedCase {
    const char* name;
    bool reserved;
};

class ReservedWords : public ::testing::TestWithParam<ReservedCase> {};

TEST_P(ReservedWords, AreFoundInTheListAsText) {
    EXPECT_EQ(modGeneral::NameReservedVBWord(GetParam().name), GetParam().reserved) << GetParam().name;
}

// The list is searched as text, so "If,Alias", two neighbouring entries with their comma, is
// found. A partial entry such as "Di" is not, and neither is " Dim", because nothing is trimmed
// here.
INSTANTIATE_TEST_SUITE_P(ModGeneral, ReservedWords,
                         ::testing::Values(ReservedCase{"end if", true}, ReservedCase{"String", false},
                                           ReservedCase{"Integer", false}, ReservedCase{"Boolean", false},
                                           ReservedCase{"Long", true}, ReservedCase{"If,Alias", true},
                                           ReservedCase{"nothing", true}, ReservedCase{"TO", true},
                                           ReservedCase{" Dim", false}, ReservedCase{"Di", false},
                                           ReservedCase{"Else", true}, ReservedCase{"Xor", true}));

TEST(ModGeneral, AboutCaptionNamesTheApplication) {
    EXPECT_EQ(modGeneral::GetAboutCaption(), "&About QorvexPlim...");
}

}  // namespace
