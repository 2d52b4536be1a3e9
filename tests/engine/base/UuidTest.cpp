/*
 * Checks Uuid::isWellFormed, which judges whether a text is a UUID under optional stricter rules.
 * The first test runs a table of texts through it twice, once with default options and once with
 * lowerCaseOnly and randomOnly both set. The second sets one option at a time, so a rule that
 * leaks into the other shows up.
 */
#include "engine/base/Uuid.h"

#include <gtest/gtest.h>

#include <string>

using engine::Uuid;

TEST(Uuid, TellsTheTextFormFromEverythingElse) {
    struct Case {
        std::string text;
        bool any;         // the default form: any version, digits of either case
        bool lowerRandom; // lower-case digits, version 4, RFC 4122 variant
    };
    // The first four rows carry the variant digits a, 8, 9 and b, the four that the strict form
    // accepts in that place. The last row hides a NUL inside 34 + 1 + 1 = 36 characters; its
    // length is passed explicitly because a std::string built from the bare literal would stop at
    // the NUL.
    const Case cases[] = {
        {"3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f638", true, true},
        {"0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0", true, true},
        {"00000000-0000-4000-9000-000000000000", true, true},
        {"00000000-0000-4000-b000-000000000000", true, true},
        {"3F6C2A9E-7B41-4D8E-A5C0-91E2B7D4F638", true, false},
        {"3f6c2a9e-7b41-4d8e-A5c0-91e2b7d4f638", true, false},
        {"3f6c2a9e-7b41-1d8e-a5c0-91e2b7d4f638", true, false}, // version 1
        {"3f6c2a9e-7b41-4d8e-c5c0-91e2b7d4f638", true, false}, // another variant
        {"3f6c2a9e-7b41-4d8e-75c0-91e2b7d4f638", true, false}, // the old NCS variant
        {"00000000-0000-0000-0000-000000000000", true, false},
        {"", false, false},
        {"not-a-uuid", false, false},
        {"3f6c2a9e7b414d8ea5c091e2b7d4f638", false, false},       // no dashes
        {"3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f63", false, false},    // a digit short
        {"3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f6380", false, false},  // a digit over
        {"{3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f638}", false, false}, // braces
        {"3f6c2a9e-7b41-4d8e-a5c091e2-b7d4f638", false, false},   // a dash moved
        {"3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f63g", false, false},   // not hex
        {"3f6c2a9e-7b41-4d8e-a5c0 91e2b7d4f638", false, false},   // a space for a dash
        {" 3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f63", false, false},   // a leading space
        {std::string("3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f6\0"
                     "8",
                     36),
         false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Uuid::isWellFormed(c.text), c.any) << c.text;
        EXPECT_EQ(Uuid::isWellFormed(c.text, {.lowerCaseOnly = true, .randomOnly = true}),
                  c.lowerRandom)
            << c.text;
    }
}

TEST(Uuid, LetsEachRuleBeAskedForAlone) {
    EXPECT_FALSE(
        Uuid::isWellFormed("3F6C2A9E-7B41-4D8E-A5C0-91E2B7D4F638", {.lowerCaseOnly = true}));
    // Version 1 and variant digit c both break randomOnly, so this passes only if that rule stays
    // off.
    EXPECT_TRUE(
        Uuid::isWellFormed("3f6c2a9e-7b41-1d8e-c5c0-91e2b7d4f638", {.lowerCaseOnly = true}));
    EXPECT_TRUE(Uuid::isWellFormed("3F6C2A9E-7B41-4D8E-B5C0-91E2B7D4F638", {.randomOnly = true}));
    // Differs from the text above only in the version digit, 1 for 4.
    EXPECT_FALSE(Uuid::isWellFormed("3F6C2A9E-7B41-1D8E-B5C0-91E2B7D4F638", {.randomOnly = true}));
}
