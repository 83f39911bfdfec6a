/*
 * Checks that LabelFit makes a text fit a width first by scaling the label down and, once the
 * minimum scale is reached, by cutting the text and adding an ellipsis. Each case gives the width
 * as a share of the text's own measured width, so no expectation depends on the metrics of the
 * bitmap or TrueType font used.
 */
#include "engine/scene/LabelFit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "tests/support/CaseName.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

// A width given as a share of the text's width at scale 1, and what the fit must give.
struct FitCase {
    const char* name;
    bool trueType;
    float share;
    float expectedScale;       // 0: the minimum scale, cut
    const char* expectedText;  // null: a start of the text with the ellipsis
};
// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr float kNormalScale = 1.0f;
constexpr float kMinimumScale = 0.5f;
const std::string kText = "Teapot and Kettle";

class LabelFitTest : public testsupport::StageFixture,
                     public ::testing::WithParamInterface<FitCase> {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        FileUtils::instance().setSearchPaths({std::string(GLIMMER_SOURCE_DIR) + "/Resources"});
    }
    static Label* makeLabel(bool trueType) {
        return trueType ? Label::createWithTTF("", "CharlemagneStd-Bold.ttf", 26)
                        : Label::createWithBMFont("Futura.txt", "");
    }
};

TEST_P(LabelFitTest, TheTextNeverTakesMoreThanTheWidth) {
    const FitCase& c = GetParam();
    Label* label = makeLabel(c.trueType);
    ASSERT_TRUE(label->hasFont());
    label->setString(kText);
    // The label is still at scale 1 here, so the share equals the scale needed: 0.7 fits at scale
    // 0.7, while 0.3 lies below the minimum of 0.5 and forces a cut.
    const float width = label->contentSize().width * c.share;
    const LabelFit fit(width, kNormalScale, kMinimumScale);
    fit.apply(*label, kText);
    // The small allowance absorbs float rounding when the text fills the width exactly.
    EXPECT_LE(label->contentSize().width * label->scaleX(), width + 1e-3f)
        << "\"" << label->string() << "\" at " << label->scaleX();
    EXPECT_FLOAT_EQ(label->scaleX(), c.expectedScale == 0 ? kMinimumScale : c.expectedScale);
    if (c.expectedText) {
        EXPECT_EQ(label->string(), c.expectedText);
    } else {
        const std::string& text = label->string();
        ASSERT_TRUE(text.ends_with(LabelFit::kEllipsis)) << text;
        // The 3 is the ellipsis's length in bytes and must change with kEllipsis.
        const std::string start = text.substr(0, text.size() - 3);
        EXPECT_TRUE(kText.starts_with(start) && !start.empty() && !start.ends_with(" ")) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelFitTest,
    ::testing::Values(FitCase{"BitmapWithRoomToSpare", false, 2.0f, kNormalScale,
                              "Teapot and Kettle"},
                      FitCase{"BitmapExactly", false, 1.0f, kNormalScale, "Teapot and Kettle"},
                      FitCase{"BitmapSmaller", false, 0.7f, 0.7f, "Teapot and Kettle"},
                      FitCase{"BitmapCut", false, 0.3f, 0, nullptr},
                      FitCase{"BitmapNotEvenTheEllipsis", false, 0.01f, 0, ""},
                      FitCase{"TrueTypeSmaller", true, 0.8f, 0.8f, "Teapot and Kettle"},
                      FitCase{"TrueTypeCut", true, 0.3f, 0, nullptr}),
    testsupport::CaseName());

}  // namespace
}  // namespace engine
