/*
 * Tests the queue that carries window messages between threads: Post and PostQuit add to it, Peek
 * looks without waiting, and Wait waits for a limited time. The consuming side runs on the test's
 * own thread.
 */
#include "platform/window/MessageQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform::window::testing {
namespace {

TEST(MessageQueueTest, MessagesFromTwoThreadsKeepEachThreadsOrder) {
    MessageQueue queue;
    constexpr int kEach = 2000;
    auto poster = [&queue](uint32_t message) {
        for (int i = 0; i < kEach; ++i) queue.Post(message, static_cast<uintptr_t>(i), 0);
    };
    std::thread main(poster, WM_APP);
    std::thread render(poster, WM_APP + 1);
    main.join();
    render.join();

    // The next number expected from each poster. The two streams may interleave in whatever way,
    // but each must count up from 0 without gaps or repeats.
    int next[2] = {0, 0};
    Message message;
    int taken = 0;
    // Both posters have been joined, so an empty queue here means the end and not a pause between
    // posts.
    while (queue.Peek(&message, true)) {
        const int source = static_cast<int>(message.message - WM_APP);
        ASSERT_TRUE(source == 0 || source == 1);
        EXPECT_EQ(message.wParam, static_cast<uintptr_t>(next[source]));
        ++next[source];
        ++taken;
    }
    EXPECT_EQ(taken, 2 * kEach);
}

TEST(MessageQueueTest, PeekWithoutRemovingLeavesTheMessageAndQuitComesAfterEarlierMessages) {
    MessageQueue queue;
    queue.Post(WM_CLOSE);
    queue.PostQuit(3);
    Message message;
    ASSERT_TRUE(queue.Peek(&message, false));
    EXPECT_EQ(message.message, WM_CLOSE);
    ASSERT_TRUE(queue.Peek(&message, true));
    EXPECT_EQ(message.message, WM_CLOSE);
    ASSERT_TRUE(queue.Peek(&message, true));
    EXPECT_EQ(message.message, WM_QUIT);
    // The exit code given to PostQuit travels in wParam.
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(queue.Peek(&message, true));
}

TEST(MessageQueueTest, WaitReturnsAMessagePostedFromAnotherThread) {
    MessageQueue queue;
    std::thread poster([&queue] { queue.Post(WM_APP, 7, 0); });
    Message message;
    // The post may come before or during the wait, and both must end it with the message.
    ASSERT_TRUE(queue.Wait(&message, 5000));
    EXPECT_EQ(message.message, WM_APP);
    poster.join();
    EXPECT_FALSE(queue.Wait(&message, 1));
}

}  // namespace
}  // namespace platform::window::testing
