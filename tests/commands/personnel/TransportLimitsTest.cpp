// The transport's keypad bounds for a destination under attack, whose battle supplies count against the caps.
#include "commands/personnel/TransportLimits.h"

#include <gtest/gtest.h>

namespace {

TEST(TransportLimits, GoldRoomOfABesiegedDestination) {
    struct SCase {
        const char* name;
        uint32_t current;
        uint32_t destination;
        uint32_t battle;
        int32_t room;
    };
    const SCase cases[] = {
        {"room above the stock", 400, 10000, 0, 400},
        {"supplies count with the store", 5000, 29000, 500, 500},
        {"exactly full", 5000, 29500, 500, 0},
        // Store and supplies beyond the cap: no room, never a wrapped-around bound.
        {"over the cap", 5000, 29000, 1500, 0},
        {"a damaged store far over", 5000, 65535, 65535, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(commands::BesiegedGoldRoom(c.current, c.destination, c.battle), c.room) << c.name;
}

TEST(TransportLimits, RiceRoomOfABesiegedDestination) {
    struct SCase {
        const char* name;
        int32_t current;
        int32_t destination;
        int32_t battle;
        int32_t room;
    };
    const SCase cases[] = {
        {"room above the stock", 40000, 100000, 0, 40000},
        {"supplies count with the store", 40000, 2990000, 5000, 5000},
        {"over the cap", 40000, 2999000, 5000, 0},
        {"no stock", 0, 0, 0, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(commands::BesiegedRiceRoom(c.current, c.destination, c.battle), c.room) << c.name;
}

}  // namespace
