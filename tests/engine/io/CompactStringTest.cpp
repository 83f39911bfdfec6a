#include "engine/io/CompactString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr size_t kInline = CompactString::kInlineCapacity;

// Sizes on both sides of the inline limit, texts that share a prefix, and bytes that a C
// string would cut short.
std::vector<std::string> texts() {
    return {"",
            "a",
            std::string(1, '\0'),
            std::string("a\0", 2),
            std::string(kInline - 1, 'x'),
            std::string(kInline, 'x'),
            std::string(kInline + 1, 'x'),
            std::string(kInline, 'x') + 'y',
            std::string(200, 'z'),
            "clé & <b>"};
}

TEST(CompactStringTest, KeepsEveryTextWholeAndEndsItWithNul) {
    for (const std::string& text : texts()) {
        const CompactString kept(text);
        EXPECT_EQ(kept.view(), text) << text.size();
        EXPECT_EQ(kept.size(), text.size());
        EXPECT_EQ(kept.empty(), text.empty());
        EXPECT_EQ(kept.c_str()[text.size()], '\0') << text.size();
        EXPECT_EQ(kept.str(), text);
    }
}

TEST(CompactStringTest, EqualExactlyWhenTheTextsAre) {
    const std::vector<std::string> all = texts();
    for (const std::string& a : all) {
        for (const std::string& b : all) {
            EXPECT_EQ(CompactString(a) == CompactString(b), a == b) << a.size() << " " << b.size();
            EXPECT_EQ(CompactString(a) == std::string_view(b), a == b);
        }
    }
}

// Copies are independent, a moved-from string is empty, and assigning replaces a text of
// either kind with one of either kind, self-assignment included.
TEST(CompactStringTest, CopiesMovesAndAssignmentsKeepTheText) {
    const std::vector<std::string> all = texts();
    for (const std::string& a : all) {
        for (const std::string& b : all) {
            CompactString target(a);
            const CompactString source(b);
            target = source;
            EXPECT_EQ(target.view(), b);
            EXPECT_EQ(source.view(), b);

            CompactString moving(a);
            CompactString moved(std::move(moving));
            EXPECT_EQ(moved.view(), a);
            EXPECT_TRUE(moving.empty());
            moving = std::move(moved);
            EXPECT_EQ(moving.view(), a);
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(moved, CompactString());
        }
        CompactString self(a);
        const CompactString& alias = self;
        self = alias;
        EXPECT_EQ(self.view(), a);
        CompactString& movedAlias = self;  // through a reference: the compiler's self-move check
        self = std::move(movedAlias);      // would refuse `self = std::move(self)`
        EXPECT_EQ(self.view(), a);
    }
}

}  // namespace
}  // namespace engine
