/*
 * Tests Label with TrueType, system and bitmap fonts, from layout to the pixels on screen. Layout
 * tests read sizes, lines and glyph rectangles straight from a label. Drawing tests put labels on
 * a scene with show(), then either read the frame back and count pixels of a colour, or send one
 * label through a private queue to count its quads and draw calls. Boxes are in design units with
 * y up, while frames are read from the top-left, so the pixel helpers convert between the two. Log
 * lines are checked too, since a font that fails to load must be reported once.
 */
#include "engine/scene/Label.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/BitmapFontCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/Stage.h"
#include "engine/View.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

const char* const kTimerFont = "CharlemagneStd-Bold.ttf";
const char* const kBitmapFont = "Futura.txt";

class LabelTest : public testsupport::StageFixture {
protected:
    // The base fixture is set up first and the search paths are replaced afterwards, so that fonts
    // resolve from the game's resources and then from the test fixtures.
    void SetUp() override {
        StageFixture::SetUp();
        FileUtils::instance().setSearchPaths({std::string(GLIMMER_SOURCE_DIR) + "/Resources",
                                              std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures"});
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const Event& e : harness->events().eventsOfKind("log"))
            lines.push_back(e.text("text"));
        return lines;
    }

    // Shows `nodes` on a scene over `background` and draws one frame.
    Scene* show(std::initializer_list<Node*> nodes, Color4B background = {0, 0, 0, 255}) {
        Scene* scene = Scene::create();
        // The background goes in first so that the nodes are drawn over it.
        scene->addChild(ColorLayer::create(background));
        for (Node* node : nodes)
            scene->addChild(node);
        return runScene(scene);
    }

    // The last drawn frame; pixel (x, y) counted from the top-left of the window.
    static Image frame() { return Stage::instance()->view()->device().readPixels(); }

    // Pixels of the frame inside `box` (design units, y up) that satisfy `test`.
    template <class Test>
    static int countPixels(const Image& image, const Rect& box, Test test) {
        int count = 0;
        // Rows count down from the top of the 640-pixel window, so the box's upper edge gives the
        // first row: a box from y 300 to 340 covers rows 300 to 339. This takes one pixel per
        // design unit; a caller at another scale must pass a box already in pixels.
        for (int y = static_cast<int>(640 - box.maxY()); y < static_cast<int>(640 - box.minY());
             ++y) {
            for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
                // A box may reach past the window, and pixels out there are skipped instead of
                // read.
                if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
                    test(image.pixel(x, y))) {
                    ++count;
                }
            }
        }
        return count;
    }

    // Draws the label alone into a queue of its own and counts what it sent.
    static RenderQueue drawAlone(Label* label) {
        // A queue of its own holds nothing but this label, so its totals are the label's. flush()
        // has to come before the return, since quads still waiting have no draw calls yet.
        RenderQueue queue(Stage::instance()->view()->device());
        label->visit(queue, Stage::instance()->view()->designToPixels());
        queue.flush();
        return queue;
    }
};

// Glyph extent of a bitmap label in its own space.
Rect glyphBounds(const Label& label) {
    // The result is the union of the glyph rectangles, which is the ink's extent and not the line
    // box: offsets inside the glyph cells and blank margins are left out. A label without glyphs
    // gives an empty rectangle, which also keeps quads[0] from being read when there is none.
    const auto& quads = label.glyphQuads();
    if (quads.empty())
        return Rect();
    float x0 = quads[0].rect.minX(), y0 = quads[0].rect.minY();
    float x1 = quads[0].rect.maxX(), y1 = quads[0].rect.maxY();
    for (const auto& q : quads) {
        x0 = std::min(x0, q.rect.minX()), y0 = std::min(y0, q.rect.minY());
        x1 = std::max(x1, q.rect.maxX()), y1 = std::max(y1, q.rect.maxY());
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// TrueType and system labels ------------------------------------------------------------

TEST_F(LabelTest, TrueTypeLabelTakesTheSizeOfItsTextAndFollowsChanges) {
    Label* label = Label::createWithTTF("00:00", kTimerFont, 26, Size(), TextHAlignment::Center,
                                        TextVAlignment::Top);
    ASSERT_TRUE(label->hasFont());
    EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->string(), "00:00");
    const Size one = label->contentSize();
    // The size is compared with bounds taken from the font size of 26, not with exact numbers, and
    // then serves as the yardstick for the later changes of text.
    EXPECT_GT(one.width, 26);
    EXPECT_GE(one.height, 26);
    EXPECT_LT(one.height, 26 * 2);

    label->setString("00 : 00");
    EXPECT_EQ(label->string(), "00 : 00");
    EXPECT_GT(label->contentSize().width, one.width) << "spaces widen it";
    EXPECT_EQ(label->contentSize().height, one.height);

    label->setString("00:00\n00:00");
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"00:00", "00:00"}));
    EXPECT_EQ(label->contentSize().width, one.width);
    EXPECT_GT(label->contentSize().height, one.height * 1.5f);

    // The outline is switched on while the label still has two lines; going back to the first text
    // makes the size comparable with one again. An outline of 1 adds 1 on the left and right and 1
    // at the top and bottom, hence 2 each way.
    label->enableOutline(Color4B{255, 255, 255, 255}, 1);
    label->setString("00:00");
    EXPECT_EQ(label->contentSize(), Size(one.width + 2, one.height + 2))
        << "the outline adds its width on every side";

    label->setString("");
    EXPECT_EQ(label->contentSize(), Size());
    EXPECT_THAT(label->lines(), ::testing::IsEmpty());
}

TEST_F(LabelTest, SystemFamiliesResolveToTheBundledSans) {
    struct Case {
        const char* family;
        const char* file;
    };
    // A family that is not bundled, and even an empty name, falls back to the regular sans, and
    // the bold names reach the bold file. None of this may log, because the fallback is expected
    // behaviour and not an error.
    const Case cases[] = {
        {"Arial", "fonts/LiberationSans-Regular.ttf"},
        {"Helvetica", "fonts/LiberationSans-Regular.ttf"},
        {"Marker Felt", "fonts/LiberationSans-Regular.ttf"},
        {"", "fonts/LiberationSans-Regular.ttf"},
        {"Arial-BoldMT", "fonts/LiberationSans-Bold.ttf"},
        {"Helvetica-Bold", "fonts/LiberationSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Label::systemFontFile(c.family), c.file) << c.family;
        Label* label = Label::createWithSystemFont("Level Locked", c.family, 40);
        EXPECT_TRUE(label->hasFont()) << c.family;
        EXPECT_EQ(label->fontFile(), c.file);
    }
    EXPECT_THAT(logLines(), ::testing::IsEmpty());
}

TEST_F(LabelTest, TextWiderThanItsBoxWrapsBetweenWords) {
    Label* label =
        Label::createWithSystemFont("Animals and their Natural Homes", "Helvetica", 50,
                                    Size(400, 260), TextHAlignment::Center, TextVAlignment::Top);
    EXPECT_EQ(label->contentSize(), Size(400, 260)) << "a box fixes the content size";
    const auto& lines = label->lines();
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        // Wrapping drops the blank at each break, so putting a single blank back between lines
        // must rebuild the text exactly. A split word would gain a blank and a lost word would be
        // missing.
        joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(line.front() == ' ' || line.back() == ' ', false) << '"' << line << '"';
    }
    EXPECT_EQ(joined, "Animals and their Natural Homes") << "no word is split";
    EXPECT_LE(label->textRect().size.width, 400);

    // Zero by zero means no box, so the content size follows the text again.
    label->setDimensions(0, 0);
    EXPECT_EQ(label->lines().size(), 1u) << "without a box nothing wraps";
    EXPECT_GT(label->contentSize().width, 400);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // Expected lower-left corner of the text, from its size (w, h) in a 400 x 260 box.
        float (*x)(float w);
        float (*y)(float h);
    };
    // Centred positions are rounded down to whole units: a text 101 wide in the 400 box starts at
    // 149, not 149.5. The lambdas capture nothing, which is what lets them be stored as plain
    // function pointers.
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, [](float) { return 0.f; },
         [](float h) { return 260 - h; }},
        {TextHAlignment::Center, TextVAlignment::Top,
         [](float w) { return std::floor((400 - w) / 2); }, [](float h) { return 260 - h; }},
        {TextHAlignment::Right, TextVAlignment::Center, [](float w) { return 400 - w; },
         [](float h) { return std::floor((260 - h) / 2); }},
        {TextHAlignment::Center, TextVAlignment::Bottom,
         [](float w) { return std::floor((400 - w) / 2); }, [](float) { return 0.f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "h " << static_cast<int>(c.h) << " v " << static_cast<int>(c.v));
        Label* ttf = Label::createWithSystemFont("Sea", "Helvetica", 50, Size(400, 260), c.h, c.v);
        const Rect text = ttf->textRect();
        EXPECT_EQ(text.origin, Vec2(c.x(text.size.width), c.y(text.size.height)));

        Label* bitmap = Label::createWithBMFont(kBitmapFont, "Sea", c.h);
        // The bitmap label gets its box after creation, so this also covers laying existing text
        // out again.
        bitmap->setDimensions(400, 260);
        bitmap->setAlignment(c.h, c.v);
        // The line box: the advance width by the font's line height.
        const float width = static_cast<float>(bitmap->bitmapFont()->layLine("Sea"));
        // Without a box the line box is the content box, lower-left at (0, 0).
        const Rect unboxed = glyphBounds(*Label::createWithBMFont(kBitmapFont, "Sea"));
        const Rect glyphs = glyphBounds(*bitmap);
        // Subtracting the unboxed position cancels the offsets of the glyphs in their cells and
        // leaves only the shift made by alignment. With the line height of 45 that shift is 215 at
        // the top and 107 in the middle, which is 107.5 rounded down.
        EXPECT_EQ(glyphs.origin.x - unboxed.origin.x, c.x(width));
        EXPECT_EQ(glyphs.origin.y - unboxed.origin.y, c.y(45));
    }
}

TEST_F(LabelTest, LinesOfATextAlignAmongThemselvesWithoutABox) {
    for (TextHAlignment h : {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right}) {
        Label* label = Label::createWithBMFont(kBitmapFont, "Wide line\nab", h);
        const float wide = static_cast<float>(label->bitmapFont()->layLine("Wide line"));
        const float narrow = static_cast<float>(label->bitmapFont()->layLine("ab"));
        // Two lines of 45 make the height of 90, and the wider line sets the width.
        EXPECT_EQ(label->contentSize(), Size(wide, 90));
        // The first glyph of the second line ("a") against that of the first ("W").
        const auto& quads = label->glyphQuads();
        // "Wide line" has eight visible letters and its blank makes no quad, so index 8 is the
        // first glyph of the second line. Changing the first line's text means changing this
        // index.
        const float offset = quads[8].rect.minX() - quads[0].rect.minX();
        // The two letters have different offsets from the pen, and taking the difference out
        // leaves the distance between the starts of the two lines.
        const float xOffsetDifference = static_cast<float>(
            label->bitmapFont()->glyph('a')->xOffset - label->bitmapFont()->glyph('W')->xOffset);
        const float expected = h == TextHAlignment::Left    ? 0
                               : h == TextHAlignment::Right ? wide - narrow
                                                            : std::floor((wide - narrow) / 2);
        EXPECT_EQ(offset - xOffsetDifference, expected) << static_cast<int>(h);
    }
}

TEST_F(LabelTest, TrueTypeTextIsDrawnOnceIntoOnePictureAndRemadeOnlyOnChange) {
    Label* label = Label::createWithTTF("04 : 00", kTimerFont, 26);
    label->setPosition(480, 320);
    show({label});
    // Holding a reference keeps the first texture alive. Without it a remade texture could be
    // given the same address, and the comparison below would wrongly report that the picture was
    // kept.
    RefPtr<Texture> first = label->textTexture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contentSize(), label->contentSize());
    EXPECT_EQ(drawAlone(label).quads(), 1);

    harness->runFrame();
    // Setting the text it already has must not count as a change.
    label->setString("04 : 00");
    harness->runFrame();
    EXPECT_EQ(label->textTexture(), first.get()) << "nothing changed: the picture is kept";

    // Each change is followed by a frame before the textures are compared, and the old one is held
    // meanwhile so that its address cannot be used again for the new one.
    const auto remade = [&](const char* what, auto change) {
        RefPtr<Texture> before = label->textTexture();
        change();
        harness->runFrame();
        EXPECT_NE(label->textTexture(), before.get()) << what;
    };
    remade("text", [&] { label->setString("03 : 59"); });
    remade("text colour", [&] { label->setTextColor(Color4B{255, 0, 0, 255}); });
    remade("outline", [&] { label->enableOutline(Color4B{255, 255, 255, 255}, 2); });
    remade("font size", [&] { label->setFontSize(30); });
    EXPECT_EQ(label->fontSize(), 30);

    // These two are node properties applied when the picture is drawn, unlike the text colour
    // above, which is part of the picture itself.
    label->setColor(Color3B{0, 255, 0});
    label->setOpacity(128);
    RefPtr<Texture> before = label->textTexture();
    harness->runFrame();
    EXPECT_EQ(label->textTexture(), before.get()) << "tint and opacity need no new picture";
}

TEST_F(LabelTest, TrueTypeTextIsRemadeAtTheWindowsPixelScaleWithItsLayoutKept) {
    // A half-size design area on the 960 x 640 window: two pixels per design unit.
    const auto atScale = [](float scale) {
        Stage::instance()->view()->setDesignResolutionSize(960 / scale, 640 / scale,
                                                           ResolutionPolicy::ShowAll);
    };
    for (bool fromAtlas : {false, true}) {
        SCOPED_TRACE(fromAtlas ? "drawn from a glyph atlas" : "drawn as one picture");
        // The pass before this one ended at scale 2, so the scale is put back before the new label
        // is made and measured.
        atScale(1);
        Label* label = Label::createWithTTF("04 : 00", kTimerFont, 26);
        label->enableOutline(Color4B{255, 255, 255, 255}, 1);
        label->setDrawsFromGlyphAtlas(fromAtlas);
        // This is the middle of the 480 x 320 design area that scale 2 gives, so the label stays
        // in view at both scales.
        label->setPosition(240, 160);
        show({label});
        const Size layout = label->contentSize();
        const std::vector<std::string> lines = label->lines();
        EXPECT_EQ(label->textScale(), 1);
        // An atlas label has no texture of its own; the 0 is never compared, because the width
        // check runs only for the single picture.
        const int singleWidth = label->textTexture() ? label->textTexture()->pixelsWide() : 0;

        atScale(2);
        harness->runFrame();
        EXPECT_EQ(label->textScale(), 2) << "made again when the pixel scale changes";
        EXPECT_EQ(label->contentSize(), layout) << "the layout is in design units at any scale";
        EXPECT_EQ(label->lines(), lines);
        if (!fromAtlas) {
            ASSERT_NE(label->textTexture(), nullptr);
            // Text set at twice the size need not come out at exactly twice the width, so a few
            // pixels either way are accepted.
            EXPECT_NEAR(label->textTexture()->pixelsWide(), 2 * singleWidth, 4)
                << "the text's picture has twice the pixels";
            EXPECT_EQ(label->textTexture()->contentSize().width, label->textTexture()->pixelsWide())
                << "a label's own picture is held at one pixel a unit; the label scales it";
        } else {
            EXPECT_EQ(label->textTexture(), nullptr) << "glyphs come from the atlas";
        }
        // The text's ink sits where it sat: in the label's box, on the 2x screen.
        const Rect box = label->boundingBox();
        const Image image = frame();
        // countPixels() works in window pixels, so the box is doubled to match the two pixels per
        // design unit. The flip against 640 still holds, because the doubled box is measured over
        // the full window height.
        const int ink = countPixels(
            image, Rect(box.minX() * 2, box.minY() * 2, box.size.width * 2, box.size.height * 2),
            [](const uint8_t* p) { return p[0] > 128; });
        EXPECT_GT(ink, 50) << "the text is drawn inside its box at twice the size";
    }
}

TEST_F(LabelTest, AtlasLabelsMakeNoPictureForASCIIAndOneForOtherText) {
    Label* label = Label::createWithTTF("04 : 00", kTimerFont, 26);
    label->setDrawsFromGlyphAtlas(true);
    label->setPosition(480, 320);
    show({label});
    EXPECT_EQ(label->textTexture(), nullptr) << "printable ASCII comes from the atlas";
    // "04 : 00" has seven characters, two of them blanks, which leaves five quads.
    EXPECT_EQ(drawAlone(label).quads(), 5) << "one quad a glyph, none for the blanks";

    label->setString("Zeit \xC3\xBC");  // a u-umlaut: not in the atlas
    harness->runFrame();
    EXPECT_NE(label->textTexture(), nullptr) << "other text is drawn as one picture";
    EXPECT_EQ(drawAlone(label).quads(), 1);
}

TEST_F(LabelTest, OutlineIsDrawnInItsColourUnderTheGlyphs) {
    const Color4B red{255, 0, 0, 255};
    // The two tests leave a gap on purpose: a blend of red and white such as (255, 128, 128) at a
    // glyph's edge counts as neither, so smoothing cannot add to either count.
    const auto isRed = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    const auto isWhite = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };

    Label* plain = Label::createWithTTF("04 : 00", kTimerFont, 26);
    plain->setTextColor(red);
    plain->setPosition(300, 320);
    Label* outlined = Label::createWithTTF("04 : 00", kTimerFont, 26);
    outlined->setTextColor(red);
    outlined->enableOutline(Color4B{255, 255, 255, 255}, 2);
    outlined->setPosition(600, 320);
    show({plain, outlined});
    const Image image = frame();

    EXPECT_GT(countPixels(image, plain->boundingBox(), isRed), 50);
    // The plain label is the control: it shows that the white found in the other box comes from
    // the outline.
    EXPECT_EQ(countPixels(image, plain->boundingBox(), isWhite), 0);
    EXPECT_GT(countPixels(image, outlined->boundingBox(), isRed), 50) << "glyphs on top";
    EXPECT_GT(countPixels(image, outlined->boundingBox(), isWhite), 50) << "outline around them";
}

TEST_F(LabelTest, UnknownCharactersOfATrueTypeFontStillTakeRoom) {
    Label* known = Label::createWithSystemFont("ab", "Arial", 30);
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape before it.
    Label* unknown = Label::createWithSystemFont(
        "a\xE2\x98\x83"
        "b",
        "Arial", 30);  // a snowman
    EXPECT_GT(unknown->contentSize().width, known->contentSize().width)
        << "drawn as the font's missing glyph";
}

// Bitmap labels --------------------------------------------------------------------------

TEST_F(LabelTest, BitmapLabelPlacesOneGlyphPerCharacterByAdvanceAndLineHeight) {
    Label* label = Label::createWithBMFont(kBitmapFont, "12");
    ASSERT_TRUE(label->hasFont());
    const BitmapFont& font = *label->bitmapFont();
    const BitmapFont::Glyph& one = *font.glyph('1');
    const BitmapFont::Glyph& two = *font.glyph('2');
    EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
    // The width is the bare sum of the two advances, so the test relies on the font having no
    // kerning for this pair.
    EXPECT_EQ(label->contentSize(), Size(static_cast<float>(one.xAdvance + two.xAdvance), 45));
    ASSERT_EQ(label->glyphQuads().size(), 2u);
    const Label::GlyphQuad& second = label->glyphQuads()[1];
    // The font file measures yOffset down from the top of the line, while the label's y axis
    // points up. With a yOffset of 10 and a height of 30 in the 45-unit line, the glyph's lower
    // edge would be at 45 - 10 - 30 = 5.
    EXPECT_EQ(second.rect, Rect(static_cast<float>(one.xAdvance + two.xOffset),
                                static_cast<float>(45 - two.yOffset - two.height),
                                static_cast<float>(two.width), static_cast<float>(two.height)));
    // The source rectangle stays in the page's own coordinates, with y as the font file gives it
    // and no flip.
    EXPECT_EQ(second.source, Rect(static_cast<float>(two.x), static_cast<float>(two.y),
                                  static_cast<float>(two.width), static_cast<float>(two.height)));

    label->setString(
        "1\xE2\x98\x83"
        "2");  // the snowman is not in the font
    EXPECT_EQ(label->glyphQuads().size(), 2u) << "unknown characters are skipped";
    EXPECT_EQ(label->contentSize().width, static_cast<float>(one.xAdvance + two.xAdvance));

    label->setString("Total Score:\t 9980\n Wrong Clicks: \t\t 2");
    EXPECT_EQ(label->lines().size(), 2u);
    EXPECT_EQ(label->contentSize().height, 90);
    // This is a lower bound: it leaves out the blank and the digit after the tabs, and the first
    // line might be the wider one.
    EXPECT_GE(label->contentSize().width,
              static_cast<float>(font.layLine(" Wrong Clicks: ") + 2 * font.glyph('\t')->xAdvance))
        << "tabs advance by their glyph";
}

TEST_F(LabelTest, BitmapLabelWrapsAtItsMaximumLineWidth) {
    Label* label = Label::createWithBMFont(kBitmapFont, "ABCDEFGHIJKL Hello Teapot",
                                           TextHAlignment::Left, 260);
    // With a maximum line width the content takes that full width, even when every line is
    // shorter, while the height below still follows the number of lines.
    EXPECT_EQ(label->contentSize().width, 260);
    ASSERT_GE(label->lines().size(), 2u);
    for (const std::string& line : label->lines()) {
        EXPECT_LE(label->bitmapFont()->layLine(line), 260) << line;
    }
    EXPECT_EQ(label->contentSize().height, 45.0f * static_cast<float>(label->lines().size()));
    // Zero lifts the limit and the text goes back to one line.
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->lines().size(), 1u);
}

TEST_F(LabelTest, BitmapLabelDrawsItsGlyphsFromEachPageInBatches) {
    Label* futura = Label::createWithBMFont(kBitmapFont, "Teapot");
    futura->setPosition(480, 320);
    // In queued order the pages alternate as A, B, A, then B and é together, which would make four
    // calls. The queue gets down to two by moving quads forward past others they do not touch, so
    // the result depends on this fixture's glyphs keeping apart.
    Label* twoPages = Label::createWithBMFont("fonts/TwoPages.fnt", "ABAB\xC3\xA9");
    show({futura, twoPages});
    RenderQueue one = drawAlone(futura);
    EXPECT_EQ(one.quads(), 6);
    EXPECT_EQ(one.drawCalls(), 1) << "one page, one batch";

    RenderQueue two = drawAlone(twoPages);
    EXPECT_EQ(two.quads(), 5);
    EXPECT_EQ(two.drawCalls(), 2) << "A, B, A, Bé: a batch per page, the glyphs lying apart";
    EXPECT_THAT(logLines(), ::testing::IsEmpty());
}

TEST_F(LabelTest, BitmapLabelsAreTintedAndFadedAsNodes) {
    const auto isWhite = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    // Red is accepted from 150 up, lower than for white, which lets slightly darker pixels of the
    // tinted glyphs count as well.
    const auto isRed = [](const uint8_t* p) { return p[0] > 150 && p[1] < 60 && p[2] < 60; };
    Label* plain = Label::createWithBMFont(kBitmapFont, "Teapot");
    plain->setPosition(300, 320);
    Label* tinted = Label::createWithBMFont(kBitmapFont, "Teapot");
    tinted->setPosition(600, 320);
    tinted->setColor(Color3B{255, 0, 0});
    Label* faded = Label::createWithBMFont(kBitmapFont, "Teapot");
    faded->setPosition(480, 200);
    faded->setOpacity(0);
    show({plain, tinted, faded});
    const Image image = frame();
    EXPECT_GT(countPixels(image, plain->boundingBox(), isWhite), 100);
    EXPECT_EQ(countPixels(image, tinted->boundingBox(), isWhite), 0);
    EXPECT_GT(countPixels(image, tinted->boundingBox(), isRed), 100);
    // The background is black, so a single pixel with any colour at all would show that the faded
    // label had still been drawn.
    EXPECT_EQ(countPixels(image, faded->boundingBox(),
                          [](const uint8_t* p) { return p[0] + p[1] + p[2] > 0; }),
              0);
}

// Broken input ---------------------------------------------------------------------------

TEST_F(LabelTest, AFontThatCannotBeLoadedGivesOneLogLineAndAnEmptyLabel) {
    struct Case {
        const char* name;
        // A function makes the label inside the loop, after the events are cleared, so that its
        // log line is counted for its own case.
        Label* (*make)();
        const char* logged;
    };
    const Case cases[] = {
        {"missing TrueType file", [] { return Label::createWithTTF("00:00", "NoSuch.ttf", 26); },
         "NoSuch.ttf"},
        {"not a TrueType file", [] { return Label::createWithTTF("00:00", "Futura.txt", 26); },
         "Cannot load font \"Futura.txt\": not a usable TrueType font"},
        {"zero size", [] { return Label::createWithTTF("00:00", kTimerFont, 0); },
         "Cannot load font \"CharlemagneStd-Bold.ttf\": font size 0 is not positive"},
        {"missing bitmap font", [] { return Label::createWithBMFont("NoSuch.fnt", "12"); },
         "Cannot load bitmap font \"NoSuch.fnt\": file not found"},
    };
    Scene* scene = Scene::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness->events().clear();
        Label* label = c.make();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->contentSize(), Size());
        // Each of these changes makes the label lay itself out again, and none may bring a font
        // back or log the failure a second time. That is why the log is read only after them.
        label->setString("still nothing");
        label->setTextColor(Color4B{0, 0, 0, 255});
        label->enableOutline(Color4B{255, 255, 255, 255}, 1);
        EXPECT_EQ(label->contentSize(), Size());
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        scene->addChild(label);
    }
    // The last case's line is still in the log and would fail the final check.
    harness->events().clear();
    runScene(scene);
    for (Node* label : scene->children()) {
        // The cast holds because this scene was given labels and nothing else; show() would have
        // added a colour layer as well.
        EXPECT_EQ(drawAlone(static_cast<Label*>(label)).quads(), 0);
    }
    EXPECT_TRUE(logLines().empty()) << "drawing logs nothing more";
}

TEST_F(LabelTest, AMissingPageShowsThePlaceholder) {
    const std::string folder = testing::TempDir() + "/label-missing-page";
    std::filesystem::create_directories(folder);
    // The font file itself is valid, so the label has a font and a layout, and the missing page
    // image is the only thing that goes wrong.
    ASSERT_TRUE(FileUtils::writeFileAtomically(
        folder + "/NoPage.fnt",
        std::string_view("common lineHeight=20 base=16 pages=1\npage id=0 file=\"gone.png\"\n"
                         "char id=65 width=10 height=10 xadvance=12 page=0\n")));
    // The temporary folder becomes the only search path.
    FileUtils::instance().setSearchPaths({folder});
    Label* label = Label::createWithBMFont("NoPage.fnt", "AA");
    label->setPosition(480, 320);
    show({label});
    const auto magenta = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; };
    // Two glyphs of 10 by 10 cover 200 pixels, so more than half of them must show the
    // placeholder's colour.
    EXPECT_GT(countPixels(frame(), label->boundingBox(), magenta), 100);
    const auto lines = logLines();
    // Both glyphs use the same missing page, yet it is reported once.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gone.png"), std::string::npos) << lines[0];
    // The shared cache would otherwise carry this temporary font over into later tests.
    BitmapFontCache::instance().removeAll();
}

// Screenshot of every kind, as the game's screens use them -------------------------------

TEST_F(LabelTest, ScreenshotOfAllThreeFontKinds) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B{236, 232, 220, 255}));

    // The heads-up timer: white on white outline, on a dark strip like its panel.
    ColorLayer* strip = ColorLayer::create(Color4B{40, 60, 110, 255}, 960, 70);
    // The strip covers y 540 to 610, so labels placed at y 575 sit in its middle, on row 65 from
    // the top.
    strip->setPosition(0, 540);
    scene->addChild(strip);
    Label* timer = Label::createWithTTF("00:00", kTimerFont, 26, Size(), TextHAlignment::Center,
                                        TextVAlignment::Top);
    timer->enableOutline(Color4B{255, 255, 255, 255}, 1);
    timer->setTextColor(Color4B{255, 255, 255, 255});
    // The text is changed after the outline and colour are set, so the picture has to show that
    // both survive a new text.
    timer->setString("04 : 00");
    timer->setPosition(240, 575);
    scene->addChild(timer);
    Label* redTimer = Label::createWithTTF("00 : 09", kTimerFont, 26);
    redTimer->setTextColor(Color4B{200, 30, 30, 255});
    redTimer->enableOutline(Color4B{255, 255, 255, 255}, 2);
    redTimer->setPosition(480, 575);
    scene->addChild(redTimer);

    // Bitmap font: the items-left counter, word labels and the score text.
    Label* counter = Label::createWithBMFont(kBitmapFont, "12");
    counter->setPosition(720, 575);
    scene->addChild(counter);
    const char* words[] = {"Teapot", "Hello", "ABCDEFGHIJKL"};
    for (int j = 0; j < 3; ++j) {
        Label* word = Label::createWithBMFont(kBitmapFont, words[j]);
        word->setScale(0.85f);
        // The anchor at the left edge makes the words start at x 160, 352 and 544, whatever their
        // widths.
        word->setAnchorPoint(Vec2(0, 0.5f));
        word->setPosition(j * 960 / 5.0f + 960 / 6.0f, 490);
        scene->addChild(word);
    }
    Label* score = Label::createWithBMFont(kBitmapFont, "Total Score:");
    score->setString("Total Score:\t 9980\n Wrong Clicks: \t\t 2");
    score->setAnchorPoint(Vec2(0, 0.5f));
    score->setPosition(30, 380);
    scene->addChild(score);

    // System fonts: the "Level Locked" notice and a category caption in its box.
    Label* locked = Label::createWithSystemFont("Level Locked", "Arial", 40, Size(),
                                                TextHAlignment::Center, TextVAlignment::Top);
    locked->setTextColor(Color4B{0, 0, 0, 255});
    locked->setPosition(240, 160);
    scene->addChild(locked);
    ColorLayer* box = ColorLayer::create(Color4B{200, 210, 230, 255}, 400, 260);
    box->setPosition(530, 190);
    scene->addChild(box);
    Label* caption =
        Label::createWithSystemFont("Animals and their Natural Homes", "Helvetica", 50,
                                    Size(400, 260), TextHAlignment::Center, TextVAlignment::Top);
    caption->setTextColor(Color4B{0, 0, 0, 255});
    // The caption is anchored at its centre, and 530 + 200 and 190 + 130 put it exactly over the
    // coloured box. The bounding box check below confirms that.
    caption->setPosition(730, 320);
    scene->addChild(caption);

    runScene(scene);
    EXPECT_EQ(caption->boundingBox(), Rect(530, 190, 400, 260));
    std::string error;
    // The picture is saved before any ink is counted, so it can be looked at when a count below
    // fails.
    ASSERT_TRUE(harness->screenshot(outputFolder() + "/labels.png", &error)) << error;
    EXPECT_THAT(logLines(), ::testing::IsEmpty());

    // Each text in its place and colours: enough pixels of its ink in its box (a box from the
    // top-left: left, top, right, bottom), and none where no text goes.
    struct Ink {
        const char* what;
        int left, top, right, bottom;
        Color4B colour;
        long atLeast;
    };
    const Color4B white{255, 255, 255, 255};
    const Color4B black{0, 0, 0, 255};
    // The bitmap font's glyphs carry their own outline and fill colours in the page image, so the
    // untinted labels are looked for in these two and not in white.
    const Color4B bitmapOutline{42, 15, 69, 255};
    const Color4B bitmapFill{255, 250, 232, 255};
    // Rows here count from the top, so a label at y 575 is looked for around row 65. The numbers
    // are lower bounds, well under the area searched: the caption's box covers 400 * 260 = 104000
    // pixels, and 80000 leaves room for the text on top of it. Changing a position, size or font
    // above means changing the matching row.
    const Ink inks[] = {
        {"the white timer", 195, 48, 290, 82, white, 350},
        {"the red timer's fill", 430, 48, 530, 82, {200, 30, 30, 255}, 170},
        {"the red timer's white outline", 430, 48, 530, 82, white, 170},
        {"the counter's outline", 695, 48, 745, 82, bitmapOutline, 160},
        {"the counter's fill", 695, 48, 745, 82, bitmapFill, 80},
        {"the word \"Teapot\"", 155, 135, 260, 165, bitmapOutline, 150},
        {"the word \"ABCDEFGHIJKL\"", 540, 135, 745, 165, bitmapOutline, 400},
        {"the score on two lines", 25, 220, 345, 300, bitmapOutline, 2000},
        {"the score's second line", 35, 265, 370, 300, bitmapOutline, 900},
        {"\"Level Locked\"", 120, 460, 360, 500, black, 600},
        {"the caption's box", 530, 190, 930, 450, {200, 210, 230, 255}, 80000},
        {"the caption's two lines at the top of its box", 535, 195, 925, 300, black, 2500},
    };
    const Image shown = frame();
    for (const Ink& ink : inks) {
        EXPECT_GE(testsupport::PixelProbe::countNear(shown, ink.left, ink.top, ink.right,
                                                     ink.bottom, ink.colour, 24),
                  ink.atLeast)
            << ink.what << ": too few pixels of " << testsupport::PixelProbe::describe(ink.colour);
    }
    // The area is inset from the box's edges and starts below the second line; ink here would mean
    // that the caption wrapped into more lines or was not aligned to the top.
    EXPECT_EQ(testsupport::PixelProbe::countNear(shown, 535, 310, 925, 445, black, 100), 0)
        << "the caption's box below its two lines holds no text";
    // The area is 480 by 120 pixels with its right and bottom edges left out, and all 57600 of
    // them must have the page colour. One stray glyph pixel is enough to fail it.
    const long page =
        testsupport::PixelProbe::countNear(shown, 20, 320, 500, 440, {236, 232, 220, 255}, 0);
    EXPECT_EQ(page, 480L * 120) << "the page between the score and the notice holds no text";
}

}  // namespace
}  // namespace engine
