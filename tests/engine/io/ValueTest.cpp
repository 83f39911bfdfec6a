/*
 * Pins down how Value and ValueDict behave towards their callers: which type a constructor
 * argument yields, how accessors convert or fall back, what counts as equal, which date texts are
 * taken and how dictionary keys are ordered and found. Most Value tests walk a table whose rows
 * pair an input with its expected result. The dictionary tests treat repeated set calls as the
 * reference, so building from entries, emplacing and copying are held to the same order and lookup
 * rules. Each test makes its own values, so none depends on another having run.
 */
#include "engine/io/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// By the rules of floating point NaN differs from itself, so an equality check that passes on it
// shows a rule of Value's own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kMaxInt = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinInt = std::numeric_limits<int64_t>::min();

TEST(ValueTest, TypeFollowsTheConstructorArgument) {
    // A string literal is the delicate row: turning a pointer into bool is a standard conversion,
    // which C++ prefers to building a class object, so without a constructor for character
    // pointers the literal would become a Bool.
    const struct {
        Value value;
        Value::Type type;
    } cases[] = {
        {Value(), Value::Type::Null},
        {Value(true), Value::Type::Bool},
        {Value(7), Value::Type::Integer},
        {Value(int64_t{7}), Value::Type::Integer},
        {Value(7u), Value::Type::Integer},
        {Value(7.0), Value::Type::Real},
        {Value("text"), Value::Type::String},  // not bool
        {Value(std::string("text")), Value::Type::String},
        {Value(std::string_view("text")), Value::Type::String},
        {Value(ValueData{1, 2}), Value::Type::Data},
        {Value(ValueArray{}), Value::Type::Array},
        {Value(ValueDict{}), Value::Type::Dictionary},
        {*Value::makeDate("2024-01-31T12:00:00Z"), Value::Type::Date},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << "type index " << static_cast<int>(c.type);
    }
}

// Reals lose their fraction towards zero (2.9 gives 2, -2.9 gives -2) and saturate beyond the
// integer range. The row with 9223372036854775808.0 is the tight one: it is one above kMaxInt, and
// kMaxInt converted to double rounds to that same number, so a range check written with "greater
// than" would let it through to an undefined cast.
TEST(ValueTest, NumericAccessorsConvertBetweenIntegerRealAndBool) {
    const struct {
        Value value;
        int64_t asInt;
        double asDouble;
        bool asBool;
    } cases[] = {
        {Value(42), 42, 42.0, true},
        {Value(0), 0, 0.0, false},
        {Value(kMinInt), kMinInt, -9223372036854775808.0, true},
        {Value(2.9), 2, 2.9, true},
        {Value(-2.9), -2, -2.9, true},
        {Value(0.0), 0, 0.0, false},
        {Value(1e30), kMaxInt, 1e30, true},
        {Value(9223372036854775808.0), kMaxInt, 9223372036854775808.0, true},
        {Value(-1e30), kMinInt, -1e30, true},
        {Value(-9223372036854775808.0), kMinInt, -9223372036854775808.0, true},
        {Value(true), 1, 1.0, true},
        {Value(false), 0, 0.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.asDouble;
        // Exact comparison is right here: the real rows expect the very literal they were built
        // from, and kMinInt is a power of two in size, which a double holds exactly.
        EXPECT_EQ(c.value.asDouble(), c.asDouble) << c.asDouble;
        EXPECT_EQ(c.value.asBool(), c.asBool) << c.asDouble;
    }
}

TEST(ValueTest, WrongTypeAccessGivesTheFallbackOrAnEmptyValue) {
    // Text that looks like a number is still text: "12" is not parsed, so each numeric accessor
    // returns the fallback it was given.
    const Value text("12");
    EXPECT_EQ(text.asInt(-1), -1);
    EXPECT_EQ(text.asDouble(-1.5), -1.5);
    EXPECT_TRUE(text.asBool(true));
    EXPECT_FALSE(text.asBool());
    EXPECT_TRUE(text.asArray().empty());
    EXPECT_TRUE(text.asDictionary().empty());
    EXPECT_TRUE(text.asData().empty());
    EXPECT_EQ(text.asDate(), "");
    EXPECT_EQ(Value(12).asString(), "");
    // NaN is a Real but has no integer to truncate or saturate to, so the fallback applies, unlike
    // 1e30, which becomes kMaxInt.
    EXPECT_EQ(Value(kNaN).asInt(-3), -3);
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value().asString(), "");
    // Subscripting something that is no dictionary gives null, the same answer as a missing key,
    // so a caller can look up first and check once.
    EXPECT_TRUE(Value(12)["key"].isNull());
}

TEST(ValueTest, SubscriptLooksUpDictionaryKeys) {
    ValueDict dict;
    dict.set("name", "Kitchen");
    const Value value(dict);
    EXPECT_EQ(value["name"].asString(), "Kitchen");
    EXPECT_TRUE(value["missing"].isNull());
}

TEST(ValueTest, EqualityIsDeepAndTypeStrict) {
    ValueDict inner;
    inner.set("a", ValueArray{1, 2.5, "x"});
    ValueDict same = inner;
    EXPECT_EQ(Value(inner), Value(same));
    // Only the third item of the nested array changes, so the comparison has to go through the
    // dictionary and into the array to see it.
    same.set("a", ValueArray{1, 2.5, "y"});
    EXPECT_NE(Value(inner), Value(same));

    // Accessors convert between these types but equality does not: asInt gives 1 for both sides,
    // yet they differ. The same holds for a date and the string with its text, and for empty data
    // and an empty array.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(true), Value(1));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value("2024-01-31T12:00:00Z"), *Value::makeDate("2024-01-31T12:00:00Z"));
    EXPECT_NE(Value(ValueData{}), Value(ValueArray{}));
    EXPECT_EQ(Value(), Value());
}

// Plain comparison of doubles would make any tree holding a NaN unequal to its own copy, at the
// top level or nested. The rule is not a comparison of bits either, since -0.0 still equals 0.0.
TEST(ValueTest, NaNEqualsNaNSoATreeEqualsItsCopy) {
    const Value tree(ValueArray{kNaN, ValueArray{kNaN}});
    const Value copy = tree;
    EXPECT_EQ(tree, copy);
    EXPECT_NE(Value(kNaN), Value(0.0));
    EXPECT_EQ(Value(-0.0), Value(0.0));
}

TEST(ValueTest, DictionaryEqualityDependsOnOrder) {
    ValueDict ab, ba;
    ab.set("a", 1);
    ab.set("b", 2);
    ba.set("b", 2);
    ba.set("a", 1);
    EXPECT_NE(Value(ab), Value(ba));
}

// Year, month, day and the closing Z are required; missing time parts become zero, so
// "2010-06-15T08Z" is stored with 08:00:00. Days follow the calendar: 2000 is a leap year because
// 400 divides it, 1900 is not. Fields have fixed widths and hold digits only: "+024" is four
// characters long, and a general number parser would accept its sign.
TEST(ValueTest, MakeDateAcceptsTheFormsPlistsUseAndCompletesThem) {
    const struct {
        const char* text;
        const char* stored;  // nullptr when refused
    } cases[] = {
        {"2024-01-31T12:34:56Z", "2024-01-31T12:34:56Z"},
        {"2000-02-29T23:59:59Z", "2000-02-29T23:59:59Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"1999-12-31Z", "1999-12-31T00:00:00Z"},
        {"2010-06-15T08Z", "2010-06-15T08:00:00Z"},
        {"2010-06-15T08:30Z", "2010-06-15T08:30:00Z"},
        {"2024-01-31T12:34:56", nullptr},
        {"2024-01-31", nullptr},
        {"2024-01Z", nullptr},
        {"2024Z", nullptr},
        {"0000-01-01T00:00:00Z", nullptr},
        {"1900-02-29T00:00:00Z", nullptr},
        {"2023-02-29T00:00:00Z", nullptr},
        {"2024-04-31T00:00:00Z", nullptr},
        {"2024-13-01T00:00:00Z", nullptr},
        {"2024-00-01T00:00:00Z", nullptr},
        {"2024-01-31T24:00:00Z", nullptr},
        {"2024-01-31T12:60:00Z", nullptr},
        {"2024-01-31T12:00:60Z", nullptr},
        {"2024-01-31T12:00:00ZZ", nullptr},
        {" 2024-01-31T12:00:00Z", nullptr},
        {"2024-1-31T12:00:00Z", nullptr},
        {"+024-01-31T12:00:00Z", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<Value> date = Value::makeDate(c.text);
        // The stored text decides the branch. Acceptance is asserted before the optional is
        // dereferenced, so a wrongly refused text ends the test instead of reading an empty
        // optional.
        if (c.stored) {
            ASSERT_TRUE(date) << c.text;
            EXPECT_EQ(date->asDate(), c.stored) << c.text;
            EXPECT_TRUE(date->isDate());
        } else {
            EXPECT_FALSE(date) << c.text;
        }
    }
}

TEST(ValueDictTest, KeepsInsertionOrderAndADuplicateKeyKeepsItsFirstPlace) {
    ValueDict dict;
    dict.set("zebra", 1);
    dict.set("apple", 2);
    dict.set("", 3);
    // The fourth set replaces the value 1 with 4 but adds no entry, so "zebra" stays first and the
    // size stays 3.
    dict.set("zebra", 4);
    EXPECT_EQ(dict.keys(), (std::vector<std::string>{"zebra", "apple", ""}));
    EXPECT_EQ(dict.find("zebra")->asInt(), 4);
    EXPECT_EQ(dict.find("")->asInt(), 3);
    EXPECT_EQ(dict.find("missing"), nullptr);
    EXPECT_TRUE(dict.contains("apple"));
    EXPECT_EQ(dict.size(), 3u);
}

// Small dictionaries are scanned, large ones hashed: both paths must agree.
TEST(ValueDictTest, LookupsStayRightAcrossTheIndexThreshold) {
    ValueDict dict;
    const int count = 200;
    for (int i = 0; i < count; ++i) {
        dict.set("key" + std::to_string(i), i);
        // Probing every seventh key after each insertion tests lookups at every size from 1 to
        // 200, so the test need not know where the threshold lies.
        for (int j = 0; j <= i; j += 7) {
            ASSERT_NE(dict.find("key" + std::to_string(j)), nullptr) << i << " " << j;
            ASSERT_EQ(dict.find("key" + std::to_string(j))->asInt(), j);
        }
        // The key about to be inserted next must still be missing, which catches a lookup that
        // finds too much.
        ASSERT_EQ(dict.find("key" + std::to_string(i + 1)), nullptr);
    }
    // Overwriting existing keys must neither add entries nor move them: position 6 still holds
    // "key6", now with -6, while position 7 keeps 7.
    for (int i = 0; i < count; i += 3) {
        dict.set("key" + std::to_string(i), -i);
    }
    ASSERT_EQ(dict.size(), static_cast<size_t>(count));
    size_t position = 0;
    for (const auto& [key, value] : dict) {
        EXPECT_EQ(key, "key" + std::to_string(position));
        EXPECT_EQ(value.asInt(), position % 3 == 0 ? -static_cast<int64_t>(position)
                                                   : static_cast<int64_t>(position));
        ++position;
    }
}

// Built in one pass or, when a key repeats, entry by entry: either way as if set in turn, and
// with an index that later lookups and insertions can use.
TEST(ValueDictTest, FromEntriesGivesWhatSettingEachEntryInTurnGives) {
    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back("frame " + std::to_string(i));
    }
    // Here 22 entries make 20 keys: "frame 3" keeps its fourth place but takes the value 20, and
    // "frame 17" takes 21.
    std::vector<std::string> manyRepeating = many;
    manyRepeating.push_back("frame 3");
    manyRepeating.push_back("frame 17");
    const std::vector<std::vector<std::string>> cases = {
        {}, {"b", "a", ""}, {"zebra", "apple", "zebra"}, {"", ""}, many, manyRepeating,
    };
    for (const auto& keys : cases) {
        std::vector<ValueDict::Entry> entries;
        ValueDict expected;
        for (size_t i = 0; i < keys.size(); ++i) {
            entries.emplace_back(keys[i], Value(static_cast<int64_t>(i)));
            expected.set(keys[i], static_cast<int64_t>(i));
        }
        ValueDict built = ValueDict::fromEntries(std::move(entries));
        // Dictionary equality includes order, so this one comparison checks places as well as
        // values.
        ASSERT_EQ(built, expected) << keys.size();
        for (const std::string& key : keys) {
            ASSERT_NE(built.find(key), nullptr) << key;
            EXPECT_EQ(*built.find(key), *expected.find(key)) << key;
        }
        EXPECT_EQ(built.find("absent"), nullptr);
        // Forty more keys make even the empty and tiny cases grow, so whatever lookup state
        // fromEntries left behind has to keep up with later insertions.
        for (int i = 0; i < 40; ++i) {
            built.set("more " + std::to_string(i), i);
            expected.set("more " + std::to_string(i), i);
        }
        // This sets a key that is already there, so it must replace the value in place; the empty
        // case has no key of its own and borrows one just added.
        built.set(keys.empty() ? "more 0" : keys[0], -1);
        expected.set(keys.empty() ? "more 0" : keys[0], -1);
        EXPECT_EQ(built, expected) << keys.size();
        for (const auto& [key, value] : expected) {
            ASSERT_NE(built.find(key), nullptr) << key;
            EXPECT_EQ(*built.find(key), value) << key;
        }
    }
}

TEST(ValueDictTest, EmplaceMakesTheValueInPlaceAndADuplicateKeepsItsPlace) {
    ValueDict dict;
    EXPECT_EQ(dict.emplace("text", std::string_view("made")), Value("made"));
    dict.emplace("list", ValueArray{1, 2});
    dict.emplace("null");
    // Emplacing on an existing key replaces its value, unlike std::map, whose emplace leaves the
    // old one alone.
    EXPECT_EQ(dict.emplace("text", 7), Value(7));
    EXPECT_EQ(dict.keys(), (std::vector<std::string>{"text", "list", "null"}));
    EXPECT_EQ(*dict.find("list"), Value(ValueArray{1, 2}));
    // A key without arguments stores a null Value, which find tells apart from a missing key: the
    // pointer is not null, the value behind it is.
    EXPECT_TRUE(dict.find("null")->isNull());
}

TEST(ValueDictTest, ACopyIsIndependentAndMutableFindChangesInPlace) {
    ValueDict original;
    for (int i = 0; i < 20; ++i) {
        original.set(std::to_string(i), i);
    }
    ValueDict copy = original;
    copy.set("5", 500);
    copy.set("new", 1);
    *copy.find("6") = Value("six");
    EXPECT_EQ(original.find("5")->asInt(), 5);
    EXPECT_EQ(original.find("6")->asInt(), 6);
    EXPECT_EQ(original.find("new"), nullptr);
    EXPECT_EQ(copy.find("5")->asInt(), 500);
    EXPECT_EQ(copy.find("6")->asString(), "six");
    EXPECT_EQ(copy.find("new")->asInt(), 1);
    // Clearing must drop the lookup state along with the entries, or find would lead to an entry
    // that is gone.
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.find("5"), nullptr);
}

}  // namespace
}  // namespace engine
