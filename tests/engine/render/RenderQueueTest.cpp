#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/CapturingDevice.h"

namespace engine {
namespace {

using testsupport::CapturingDevice;
using testsupport::FakeTexture;

// Kept quads A and B of one texture, C of another, and P, a plain quad of the
// first texture, queued in frames written as strings: "AB" queues A then B,
// "A*B" gives A new corners first.
class RenderQueueFrames : public ::testing::Test {
protected:
    RenderQueueFrames() {
        quads_['A'].texture = quads_['B'].texture = &first_;
        quads_['C'].texture = &second_;
        for (auto& [name, quad] : quads_)
            rewrite(name);
    }

    // Gives a kept quad corners no quad had before.
    void rewrite(char name) {
        Vertex* corners = quads_[name].rewrite();
        for (int i = 0; i < 4; ++i) {
            ++made_;
            corners[i] = Vertex{float(made_), float(-made_), uint8_t(made_), 2, 3, 4, 0.5f, 1};
        }
    }

    // Runs `frame` through `queue`: what the device was sent.
    std::string draw(RenderQueue& queue, const std::string& frame, bool beginFrame = true) {
        device_.batches.clear();
        if (beginFrame)
            queue.beginFrame();
        for (size_t i = 0; i < frame.size(); ++i) {
            const char name = frame[i];
            if (i + 1 < frame.size() && frame[i + 1] == '*') {
                rewrite(name);
                ++i;
            }
            if (name == 'P')
                queue.addQuad(&first_, BlendMode::Normal, plain_);
            else
                queue.addQuad(quads_[name]);
        }
        queue.flush();
        return CapturingDevice::describe(device_.batches);
    }

    // What a new queue sends for `frame` given every quad as plain corners.
    std::string expected(const std::string& frame) {
        RenderQueue fresh(device_);
        device_.batches.clear();
        for (char name : frame) {
            if (name == 'P')
                fresh.addQuad(&first_, BlendMode::Normal, plain_);
            else if (name != '*')
                fresh.addQuad(quads_[name].texture, quads_[name].blend, quads_[name].corners());
        }
        fresh.flush();
        return CapturingDevice::describe(device_.batches);
    }

    CapturingDevice device_;
    FakeTexture first_{8, 8};
    FakeTexture second_{4, 4};
    std::map<char, RenderQueue::KeptQuad> quads_;
    const Vertex plain_[4] = {{9, 9, 1, 1, 1, 1, 0, 0},
                              {10, 9, 1, 1, 1, 1, 1, 0},
                              {9, 10, 1, 1, 1, 1, 0, 1},
                              {10, 10, 1, 1, 1, 1, 1, 1}};
    int made_ = 0;
};

struct FramesCase {
    const char* name;
    std::vector<std::string> frames;
};

class RenderQueueFramesTest : public RenderQueueFrames,
                              public ::testing::WithParamInterface<FramesCase> {};

// Each frame of a queue kept from frame to frame sends what a new queue
// sends for the same quads: no place holds what an earlier frame left there.
TEST_P(RenderQueueFramesTest, SendsEachFrameWhatANewQueueSends) {
    RenderQueue queue(device_);
    const std::vector<std::string>& frames = GetParam().frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string sent = draw(queue, frames[i]);
        EXPECT_EQ(sent, expected(frames[i])) << "frame " << i << ": " << frames[i];
    }
}

std::string times(int count, const std::string& quads) {
    std::string frame;
    for (int i = 0; i < count; ++i)
        frame += quads;
    return frame;
}

const FramesCase kFrames[] = {
    {"the_same_quads_again", {"AB", "AB", "AB"}},
    {"a_kept_quad_given_new_corners", {"AB", "A*B", "AB"}},
    {"kept_quads_swapped", {"AB", "BA", "AB"}},
    {"a_plain_quad_in_a_kept_quads_place", {"A", "PA", "A"}},
    {"a_kept_quad_of_another_texture_between", {"AB", "ACB", "AB"}},
    {"a_kept_quad_queued_twice", {"AA", "A", "AA"}},
    {"one_quad_fewer_and_one_more", {"ABA", "AB", "ABA"}},
    {"more_quads_than_the_first_buffer_holds", {"AB", times(150, "AB"), times(150, "BA")}},
    {"new_corners_in_a_long_frame", {times(100, "A"), "A*" + times(99, "A"), times(100, "A")}},
};

INSTANTIATE_TEST_SUITE_P(Frames, RenderQueueFramesTest, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FramesCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(RenderQueueFrames, AQueueNobodyBeginsFramesOnStartsOverAfterEachFlush) {
    RenderQueue queue(device_);
    for (const std::string frame : {"AB", "B", "AB", "P", "BA"})
        EXPECT_EQ(draw(queue, frame, false), expected(frame)) << frame;
}

TEST_F(RenderQueueFrames, AQuadGivenNewCornersWhileQueuedElsewhereIsSentWithThem) {
    RenderQueue queue(device_);
    RenderQueue other(device_);
    draw(queue, "AB");
    draw(other, "A*B*");
    EXPECT_EQ(draw(queue, "AB"), expected("AB"));
}

TEST_F(RenderQueueFrames, CountsTheQuadsAndDrawCallsOfTheFrameSinceItBegan) {
    RenderQueue queue(device_);
    for (int frame = 0; frame < 3; ++frame) {
        draw(queue, "ABCP");
        EXPECT_EQ(queue.quads(), 4) << "frame " << frame;
        EXPECT_EQ(queue.drawCalls(), 3) << "frame " << frame;
    }
    queue.beginFrame();
    queue.addQuad(quads_['A']);
    EXPECT_EQ(queue.quads(), 1) << "a quad not yet sent counts";
    EXPECT_EQ(queue.drawCalls(), 0);
}

}  // namespace
}  // namespace engine
