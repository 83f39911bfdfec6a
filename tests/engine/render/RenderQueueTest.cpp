#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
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
        quads_['A'].textureSlot = quads_['B'].textureSlot = &firstSlot_;
        quads_['C'].textureSlot = &secondSlot_;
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
                fresh.addQuad(quads_[name].texture(), quads_[name].blend, quads_[name].corners());
        }
        fresh.flush();
        return CapturingDevice::describe(device_.batches);
    }

    CapturingDevice device_;
    FakeTexture first_{8, 8};
    FakeTexture second_{4, 4};
    const engine::DeviceTexture* firstSlot_ = &first_;
    const engine::DeviceTexture* secondSlot_ = &second_;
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
        // P lies apart from C, so it is drawn in the call of A and B.
        EXPECT_EQ(queue.drawCalls(), 2) << "frame " << frame;
    }
    queue.beginFrame();
    queue.addQuad(quads_['A']);
    EXPECT_EQ(queue.quads(), 1) << "a quad not yet sent counts";
    EXPECT_EQ(queue.drawCalls(), 0);
}

// Quads of textures a and b queued with the boxes and clips of a case: which of them each
// call draws, and whether under a clip. Drawing a quad earlier than it was queued must not
// change the picture, so it may pass only what it lies at least a pixel apart from.
struct ReorderCase {
    const char* name;
    // One step a line: "a X0 Y0 X1 Y1" queues a quad of texture a (or b) over that box,
    // "clip X0 Y0 X1 Y1" pushes a clip, "unclip" pops it. Quads are numbered from 0.
    const char* queued;
    // The calls in order, "|" between them: the texture, the quads, and "clipped" when the
    // call is drawn under a clip.
    const char* drawn;
};

class RenderQueueReorderTest : public ::testing::TestWithParam<ReorderCase> {
protected:
    // Queues the case's steps and flushes: what the device drew, as `drawn` words it.
    std::string drawSteps(const std::string& steps) {
        RenderQueue queue(device_);
        queue.beginFrame();
        std::istringstream lines(steps);
        std::string word;
        uint8_t quad = 0;
        while (lines >> word) {
            if (word == "unclip") {
                queue.popClip();
                continue;
            }
            float x0, y0, x1, y1;
            lines >> x0 >> y0 >> x1 >> y1;
            if (word == "clip") {
                queue.pushClip(Rect(x0, y0, x1 - x0, y1 - y0));
                continue;
            }
            const Vertex corners[4] = {{x0, y1, quad, 0, 0, 255, 0, 1},
                                       {x1, y1, quad, 0, 0, 255, 1, 1},
                                       {x0, y0, quad, 0, 0, 255, 0, 0},
                                       {x1, y0, quad, 0, 0, 255, 1, 0}};
            queue.addQuad(word == "a" ? &a_ : &b_, BlendMode::Normal, corners);
            ++quad;
        }
        queue.flush();
        std::string drawn;
        for (const CapturingDevice::Batch& call : device_.batches) {
            if (!drawn.empty())
                drawn += " | ";
            drawn += call.texture == &a_ ? 'a' : 'b';
            for (size_t v = 0; v < call.vertices.size(); v += 4) {
                drawn += ' ';
                drawn += std::to_string(call.vertices[v].r);
            }
            if (call.clip)
                drawn += " clipped";
        }
        return drawn;
    }

    CapturingDevice device_;
    FakeTexture a_{8, 8};
    FakeTexture b_{8, 8};
};

TEST_P(RenderQueueReorderTest, DrawsAQuadEarlierOnlyWhereNothingBetweenIsUnderIt) {
    EXPECT_EQ(drawSteps(GetParam().queued), GetParam().drawn) << GetParam().queued;
}

const ReorderCase kReorderCases[] = {
    {"quads_of_one_texture_apart_from_the_one_between", "a 0 0 10 10\nb 20 0 30 10\na 40 0 50 10",
     "a 0 2 | b 1"},
    {"a_quad_over_the_one_between", "a 0 0 10 10\nb 20 0 30 10\na 25 5 35 15", "a 0 | b 1 | a 2"},
    {"a_gap_under_a_pixel", "a 0 0 10 10\nb 20 0 30 10\na 30.5 0 40 10", "a 0 | b 1 | a 2"},
    {"a_quad_over_an_earlier_one_of_its_call", "a 0 0 10 10\nb 20 0 30 10\na 5 5 15 15",
     "a 0 2 | b 1"},
    {"a_run_whose_quads_each_lie_apart_but_not_their_box",
     "a 0 0 10 10\nb 20 0 30 10\na 40 0 50 10\na 0 40 10 50", "a 0 2 3 | b 1"},
    {"a_later_quad_over_one_drawn_earlier", "a 0 0 10 10\nb 20 0 30 10\na 40 0 50 10\nb 40 0 50 10",
     "a 0 2 | b 1 3"},
    {"a_quad_passes_one_it_lies_apart_from_but_not_one_it_covers",
     "a 0 0 10 10\nb 40 0 50 10\na 40 0 50 10\nb 0 0 10 10", "a 0 | b 1 3 | a 2"},
    {"inside_its_clip_a_quad_joins_unclipped_ones",
     "a 0 0 10 10\nclip 0 0 100 100\nb 20 0 30 10\na 40 0 50 10\nunclip", "a 0 2 | b 1"},
    {"a_quad_its_clip_cuts_keeps_the_clip",
     "a 0 0 10 10\nclip 0 0 45 100\nb 20 0 30 10\na 40 0 50 10\nunclip", "a 0 | b 1 | a 2 clipped"},
    {"quads_cut_by_one_clip_share_a_call",
     "clip 0 0 45 100\na 40 0 50 10\nunclip\nb 60 0 70 10\nclip 0 0 45 100\na 40 20 50 30\nunclip",
     "a 0 2 clipped | b 1"},
    {"quads_cut_by_different_clips",
     "clip 0 0 45 100\na 40 0 50 10\nunclip\nb 60 0 70 10\nclip 0 0 46 100\na 40 20 50 30\nunclip",
     "a 0 clipped | b 1 | a 2 clipped"},
};

INSTANTIATE_TEST_SUITE_P(Reorder, RenderQueueReorderTest, ::testing::ValuesIn(kReorderCases),
                         [](const ::testing::TestParamInfo<ReorderCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace engine
