// A refusal names the range the program accepts and, where the panel's help
// line advises a narrower one, that one as well, in the panel's own words.
#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "effects/blur.h"
#include "effects/mosaic.h"
#include "commands/panel_model.h"
#include "effects/relief.h"
#include "effects/warp.h"
#include "support/test_support.h"

// Each message comes straight from its error function and the help line from ConfigurePanel, so
// the two must agree on the advised range word for word.
TEST(RefusalRanges, NameTheAcceptedRangeAndThePanelsAdvice) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc, '.');
    struct Case {
        int effect;
        std::optional<std::string> message;
        const char* accepted;
    };
    // Each value lies just outside its accepted range, such as 101 for 0 - 100. In the first case
    // 480 is the shorter side of the 480 by 640 picture.
    const Case cases[] = {
        {51, ButtonizeError(0, 480, 640), "Range: 1 - 480 for this picture"},
        {46, CycloidMosaicError(0), "Range: 1 - 2147483647"},
        {47, GradientBarsError(0), "Range: 1 - 2147483647"},
        {26, SprayError(-1), "Range: 0 - 1073741824"},
        {49, MergeError("Merge Gradient", "% of Gradient", 101), "Range: 0 - 100"},
        {50, MergeError("Merge Buffer", "% of Buffer", -1), "Range: 0 - 100"},
        {18, TwistError(0), "Range: any whole number but 0"},
        {19, FishEyeError(0.0f), "Range: any number but 0"},
        {21, AstroidError(0), "Range: 1 or more"},
        {13, GaussianBlurError(-1), "Range: 0 or more"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.message.has_value()) << c.effect;
        panel.ConfigurePanel(c.effect, "name");
        const std::string help = panel.lblHelp;
        // The help line has to open with these seven characters, because substr(7) below cuts them
        // off and leaves the bare range that the message repeats after "advised: ".
        ASSERT_EQ(help.rfind("Range: ", 0), 0u) << help;
        EXPECT_NE(c.message->find(std::string("(") + c.accepted + "; advised: " + help.substr(7) + ")"),
                  std::string::npos)
            << c.effect << ": " << *c.message << " / " << help;
    }
}
