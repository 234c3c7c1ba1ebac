// The manual page says what the program does: every option of the help,
// every script routine with its arguments in order, and the defaults.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "render.h"
#include "render_options.h"
#include "scratch_dir.h"
#include "script_routines.h"

namespace {

// The page's text with roff's escaped hyphens plain and every run of blanks
// one space, as a reader sees it.
std::string ManualText() {
    std::string text = ReadText(VEMORA_MANUAL_PAGE);
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    return std::regex_replace(text, std::regex("[ \t]+"), " ");
}

std::set<std::string> HelpOptions() {
    std::ostringstream help;
    const char* argv[] = {"vemora-render", "--help"};
    EXPECT_FALSE(ParseCommandLine(2, argv, DefaultRenderSettings(), ScriptRoutines(), help));
    std::set<std::string> options;
    const std::string text = help.str();
    const std::regex option(R"((^|[ ,])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[2].str());
    return options;
}

// The terms of the page's tagged paragraphs (the line after each .TP).
std::string TaggedTerms(const std::string& page) {
    std::string terms;
    for (std::size_t at = page.find("\n.TP\n"); at != std::string::npos; at = page.find("\n.TP\n", at + 1)) {
        const std::size_t start = at + 5;
        terms += page.substr(start, page.find('\n', start) - start) + "\n";
    }
    return terms;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelp) {
    const std::string terms = TaggedTerms(ManualText());
    const std::set<std::string> options = HelpOptions();
    for (const char* expected : {"-o", "--output", "--size", "--background", "--update-rect", "--trace", "--help",
                                 "--version"})
        EXPECT_TRUE(options.count(expected)) << "the help has no " << expected;
    for (const std::string& option : options)
        EXPECT_TRUE(std::regex_search(terms, std::regex("(^|[ \",])" + option + "([ \",]|$)",
                                                        std::regex::multiline)))
            << "no entry for " << option << " among\n" << terms;
}

TEST(ManualPage, ListsEveryRoutineWithItsArgumentsInOrder) {
    const std::string page = ManualText();
    for (const Routine& routine : ScriptRoutines()) {
        std::string line(routine.name);
        for (const RoutineParam& param : routine.params) line += " " + std::string(param.name);
        EXPECT_NE(page.find("\n" + line + "\n"), std::string::npos) << line;
    }
}

TEST(ManualPage, GivesTheDefaults) {
    const std::string page = ManualText();
    const RenderDefaults defaults = DefaultRenderSettings();
    for (const CanvasSize size : {defaults.showcaseSize, defaults.scriptSize}) {
        const std::string text = std::to_string(size.width) + "x" + std::to_string(size.height);
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    char background[16];
    std::snprintf(background, sizeof background, "0x%06X", static_cast<unsigned>(defaults.background));
    EXPECT_NE(page.find(background), std::string::npos) << background;
}

}  // namespace
