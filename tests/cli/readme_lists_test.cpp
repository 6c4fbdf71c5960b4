// The README's lists of the command line against the program's own tables:
// every sub-command, named command and option is described there.
#include <filesystem>

#include <gtest/gtest.h>

#include "cli/named_commands.h"
#include "cli/shell_files.h"
#include "support/test_support.h"

namespace {

std::string Readme() {
    return ReadFile((std::filesystem::path(TESSELLOR_TESTDATA).parent_path().parent_path() / "README.md").string());
}

}  // namespace

TEST(ReadmeLists, NameEverySubcommandNamedCommandAndOption) {
    const std::string readme = Readme();
    ASSERT_FALSE(readme.empty());
    for (const Subcommand& s : Subcommands())
        EXPECT_NE(readme.find("    tessellor " + std::string(s.name) + " "), std::string::npos)
            << "the README's command list lacks " << s.name;
    for (const NamedCommand& c : NamedCommands())
        EXPECT_NE(readme.find("`" + std::string(c.name) + "`"), std::string::npos)
            << "the README does not name the command " << c.name;
    for (const std::string& option : CommandLineOptionNames())
        EXPECT_NE(readme.find("`" + option), std::string::npos) << "the README does not describe " << option;
}
