// The pointer's confinement to a part of the window: held while the guard lives, and the window's earlier
// confinement (none, or an outer guard's) given back when it ends, inner guards first.
#include "platform/window/MouseConfinement.h"

#include "support/HiddenWindowPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

class MouseConfinementGl : public ::testing::Test, protected test_support::HiddenWindowPump {
protected:
    void SetUp() override {
        Open();
        ASSERT_FALSE(HasFatalFailure());
    }
    std::optional<std::array<int, 4>> Held() const {
        const SDL_Rect* rect = SDL_GetWindowMouseRect(win->Handle());
        if (rect == nullptr)
            return std::nullopt;
        return std::array<int, 4>{rect->x, rect->y, rect->w, rect->h};
    }
};

TEST_F(MouseConfinementGl, HeldWhileItLivesAndGivenBackInOrder) {
    ASSERT_FALSE(Held());
    {
        platform::window::MouseConfinement outer(*win, 2, 3, 40, 50);
        ASSERT_TRUE(outer.Active());
        EXPECT_EQ(Held(), (std::array<int, 4>{2, 3, 40, 50}));
        {
            platform::window::MouseConfinement inner(*win, 10, 10, 8, 8);
            EXPECT_EQ(Held(), (std::array<int, 4>{10, 10, 8, 8}));
        }
        EXPECT_EQ(Held(), (std::array<int, 4>{2, 3, 40, 50}));
    }
    EXPECT_FALSE(Held());
}

TEST_F(MouseConfinementGl, AnEmptyRectangleHoldsNothing) {
    platform::window::MouseConfinement none(*win, 0, 0, 0, 10);
    EXPECT_FALSE(none.Active());
    EXPECT_FALSE(Held());
}

}  // namespace
