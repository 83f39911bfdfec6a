/*
 * Exercises the process-wide notification centre: who is called by a post, in what order, and what
 * adding, filtering and removing registrations do to that. The fixture registers observers that
 * are mere addresses, one per letter, and every delivered call appends its letter to a string, so
 * a whole delivery order can be compared as one word such as "CAD". Because the centre outlives
 * each test, registrations have to be taken out again before the next test or table case starts.
 */
#include "engine/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
namespace {

// Gives the tests a concrete object to post; only its address matters, both as a filter and as the
// delivered object.
class Sender final : public Ref {};

// Observers named by one letter each; every call appends the letter to `calls`.
class NotificationCenterTest : public ::testing::Test {
public:
    // The callbacks capture the fixture, so one left in the shared centre would write into a
    // destroyed object during a later test. The loop also visits the string's terminating zero,
    // whose address is never registered, which does nothing.
    void TearDown() override {
        for (const char& observer : kObservers)
            center().removeAllObservers(&observer);
    }

    static NotificationCenter& center() { return NotificationCenter::instance(); }
    // An observer's identity is the address of its letter in the array, so the same letter gives
    // the same observer on every call. Only 'A' to 'E' are valid here.
    static const void* observer(char letter) { return &kObservers[letter - 'A']; }

    // Registers observer `letter` for `name`; `also` runs after the call is noted.
    void observe(char letter, const std::string& name, const Ref* sender = nullptr,
                 std::function<void()> also = nullptr) {
        center().addObserver(
            observer(letter), name,
            [this, letter, also](Ref* object) {
                // The letter is noted before `also` runs, so calls caused by a nested post appear
                // after it: B posting to E reads "BE".
                calls += letter;
                objects.push_back(object);
                if (also)
                    also();
            },
            sender);
    }

    static constexpr char kObservers[] = "ABCDE";
    std::string calls;
    std::vector<Ref*> objects;
};

TEST_F(NotificationCenterTest, APostReachesTheObserversOfItsNameInTheOrderTheyWereAdded) {
    observe('C', "ItemFound");
    observe('A', "ItemFound");
    observe('B', "Other");
    observe('D', "ItemFound");
    Sender layer;

    center().post("ItemFound", &layer);

    EXPECT_EQ(calls, "CAD");
    EXPECT_EQ(objects, (std::vector<Ref*>{&layer, &layer, &layer})) << "each gets the object";
    calls.clear();
    center().post("itemfound");
    center().post("Nobody listens");
    EXPECT_EQ(calls, "") << "names match exactly";
}

TEST_F(NotificationCenterTest, ASenderFilterAdmitsOnlyPostsOfThatObject) {
    Sender first;
    Sender second;
    const struct {
        const Ref* filter;
        Ref* posted;
        bool delivered;
    } cases[] = {
        {nullptr, &first, true},  {nullptr, nullptr, true}, {&first, &first, true},
        {&first, &second, false}, {&first, nullptr, false},
    };
    // A null filter admits every post, even one without an object, while a set filter rejects both
    // another object and null.
    for (const auto& c : cases) {
        calls.clear();
        observe('A', "N", c.filter);
        center().post("N", c.posted);
        EXPECT_EQ(calls == "A", c.delivered)
            << "filter " << c.filter << ", posted object " << c.posted;
        // Without this, the registration would still be there in the next case and could add a
        // second "A".
        center().removeAllObservers(observer('A'));
    }
}

TEST_F(NotificationCenterTest, AddingTheSameRegistrationTwiceDeliversOnce) {
    Sender first;
    observe('A', "N");
    observe('A', "N");
    observe('A', "N", &first);  // a different sender is a registration of its own
    // The first two calls collapse into one registration, and the one filtered on `first` makes
    // two. Posting `first` satisfies both, hence "AA".
    EXPECT_EQ(center().observerCount("N"), 2u);

    center().post("N", &first);
    EXPECT_EQ(calls, "AA");
}

TEST_F(NotificationCenterTest, RemovingEndsOnlyTheNamedRegistrations) {
    Sender first;
    observe('A', "N");
    observe('A', "N", &first);
    observe('A', "M");
    observe('B', "N");

    // Takes out both of A's registrations for "N", with and without a sender. What remains is B on
    // "N" and A on "M", so the two posts give "BA".
    center().removeObserver(observer('A'), "N");
    EXPECT_FALSE(center().isObserving(observer('A'), "N")) << "every sender of the name";
    EXPECT_TRUE(center().isObserving(observer('A'), "M"));
    center().post("N", &first);
    center().post("M");
    EXPECT_EQ(calls, "BA");

    center().removeAllObservers(observer('A'));
    center().removeObserver(observer('E'), "N");  // never registered: nothing happens
    calls.clear();
    center().post("N");
    center().post("M");
    EXPECT_EQ(calls, "B");
}

// A, B and C observe "N" in that order; B changes the registrations while it is notified.
TEST_F(NotificationCenterTest, ChangesMadeDuringAPostAreSafe) {
    const struct {
        const char* what;
        // Receives the fixture so that a case can call `observe` while B is being notified.
        std::function<void(NotificationCenterTest&)> duringB;
        const char* firstPost;
        const char* secondPost;
    } cases[] = {
        {"nothing", [](auto&) {}, "ABC", "ABC"},
        {"B removes itself", [](auto&) { center().removeObserver(observer('B'), "N"); }, "ABC",
         "AC"},
        {"B removes A, already called", [](auto&) { center().removeObserver(observer('A'), "N"); },
         "ABC", "BC"},
        {"B removes C, not called yet", [](auto&) { center().removeAllObservers(observer('C')); },
         "AB", "AB"},
        {"B adds D", [](auto& t) { t.observe('D', "N"); }, "ABC", "ABCD"},
        {"B removes itself and adds itself again",
         [](auto& t) {
             // The new registration goes to the end of the list and waits for the next post: "ABC"
             // now, "ACB" afterwards. It has no extra action, so B changes nothing the second
             // time.
             center().removeObserver(observer('B'), "N");
             t.observe('B', "N");
         },
         "ABC", "ACB"},
        {"B posts another name that removes C",
         [](auto& t) {
             // E runs inside B's call and removes C before the outer post gets to it, which gives
             // "ABE". E is then removed, leaving "AB" for the second post.
             t.observe('E', "M", nullptr, [] { center().removeObserver(observer('C'), "N"); });
             center().post("M");
             center().removeAllObservers(observer('E'));
         },
         "ABE", "AB"},
    };
    for (const auto& c : cases) {
        calls.clear();
        bool firstPost = true;
        observe('A', "N");
        // The flag limits the change to the first post, so the second one shows only its lasting
        // effect.
        observe('B', "N", nullptr, [this, &c, &firstPost] {
            if (firstPost)
                c.duringB(*this);
        });
        observe('C', "N");

        center().post("N");
        EXPECT_EQ(calls, c.firstPost) << c.what;
        firstPost = false;
        calls.clear();
        center().post("N");
        EXPECT_EQ(calls, c.secondPost) << c.what;

        // The callback of B refers to `c` and `firstPost`, which end with this iteration, so it
        // must be gone before then.
        for (const char& o : kObservers)
            center().removeAllObservers(&o);
    }
}

TEST_F(NotificationCenterTest, AnObserverThatRemovesItselfMayStillUseWhatItsCallbackHolds) {
    auto state = std::make_shared<std::string>("still here");
    std::string seen;
    center().addObserver(observer('A'), "N", [state, &seen](Ref*) {
        center().removeObserver(observer('A'), "N");  // drops the centre's copy of the callback
        seen = *state;
    });
    // Leaves the callback as the only owner of the string. Reading it after the removal works only
    // if the running callback is kept alive until it returns.
    state.reset();

    center().post("N");
    EXPECT_EQ(seen, "still here");
    EXPECT_EQ(center().observerCount("N"), 0u);
}

}  // namespace
}  // namespace engine
