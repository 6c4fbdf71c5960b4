// The command line's named commands, pinned: a name dropped from its row, a
// name renamed or two names moved in the list shows here.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/named_commands.h"
#include "support/cli_run.h"

namespace {

// What `tessellor commands` lists, in its order.
const std::vector<std::string> kCommandNames = {
    "colour-balance", "new-image",     "undo",            "redo",           "reset",          "edge-merge-16",
    "edge-merge-8",   "edge-merge-4",  "four-way-flip",   "make-seamless",  "scroll",         "design-gradient",
    "paste-gradient", "color-wheel",   "multi-gradient",  "rainbow",        "copy-to-buffer", "paste-buffer",
    "quilt-seamless", "synthesize",
};

TEST(CommandNames, TessellorCommandsListsThePinnedNames) {
    const CliRun r = Cli({"commands"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(names, kCommandNames);
}

TEST(CommandNames, EveryPinnedNameFindsItsCommand) {
    for (const std::string& name : kCommandNames) {
        const NamedCommand* c = FindNamedCommand(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->name, name);
        EXPECT_FALSE(c->help.empty()) << name;
    }
}

}  // namespace
