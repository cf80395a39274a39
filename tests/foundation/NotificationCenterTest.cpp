/*
 * Registers callbacks with a NotificationCenter, posts by name and checks which callbacks ran and
 * in what order. Owners and senders are addresses of local variables, so only distinct addresses
 * matter there, not the values held. Two tests change the observer list from inside a callback,
 * because a post under way has to cope with both removal and addition.
 */
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

TEST(NotificationCenter, DeliversInRegistrationOrderAndFiltersBySender) {
    NotificationCenter center;
    std::vector<std::string> order;
    int a = 0, b = 0, senderA = 0, senderB = 0;
    center.addObserver(&a, "n", [&](const Notification&) { order.push_back("a"); });
    center.addObserver(
        &b, "n", [&](const Notification&) { order.push_back("b"); }, &senderA);
    center.addObserver(&b, "other", [&](const Notification&) { order.push_back("x"); });
    center.post("n", &senderA, 7);
    // This sender fails b's filter, while a has none and hears both posts: a, b from the first,
    // then a.
    center.post("n", &senderB);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(NotificationCenter, ObserverRemovedDuringPostIsNotCalled) {
    NotificationCenter center;
    int first = 0, second = 0;
    int secondCalls = 0;
    center.addObserver(&first, "n", [&](const Notification&) { center.removeObserver(&second); });
    center.addObserver(&second, "n", [&](const Notification&) { ++secondCalls; });
    center.post("n");
    center.post("n");
    EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenter, ObserverAddedDuringPostWaitsForNextPost) {
    NotificationCenter center;
    int owner = 0, calls = 0;
    center.addObserver(&owner, "n", [&](const Notification&) {
        // The old value is tested, so only the first post adds the second observer and calls ends
        // at 1. The next post gives 2, then 12.
        if (calls++ == 0)
            center.addObserver(&owner, "n", [&](const Notification&) { calls += 10; });
    });
    center.post("n");
    EXPECT_EQ(calls, 1);
    center.post("n");
    EXPECT_EQ(calls, 12);
}

TEST(NotificationCenter, RemoveByNameKeepsOtherNames) {
    NotificationCenter center;
    int owner = 0;
    std::vector<QString> seen;
    center.addObserver(&owner, "a", [&](const Notification& n) { seen.push_back(n.name); });
    center.addObserver(&owner, "b", [&](const Notification& n) { seen.push_back(n.name); });
    center.removeObserver(&owner, "a");
    center.post("a");
    center.post("b");
    EXPECT_EQ(seen, (std::vector<QString>{"b"}));
}

} // namespace
