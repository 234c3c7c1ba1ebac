// The manual page says what the program does: every option of the help,
// every script routine with its arguments in order, and the defaults.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "render.h"
#include "render_options.h"
#include "scratch_dir.h"
#include "script_routines.h"

using namespace vemora;

namespace {

// The page's text with roff's escaped hyphens plain and every run of blanks
// one space, as a reader sees it.
std::string ManualText() {
    // Newlines are kept as they are, because the tests find tagged terms and routine lines by the
    // line breaks around them.
    const std::string source = ReadText(VEMORA_MANUAL_PAGE);
    std::string text;
    for (std::size_t i = 0; i < source.size(); ++i) {
        // Only the backslash is dropped; the hyphen is added on the next turn of the loop.
        // "\-\-size" thus becomes "--size".
        if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == '-') continue;
        const char c = source[i] == '\t' ? ' ' : source[i];
        if (c == ' ' && !text.empty() && text.back() == ' ') continue;
        text += c;
    }
    return text;
}

// Words separated by blanks, line ends, commas and double quotes.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise be lost when the text does not
    // finish with a separator.
    for (const char c : text + " ") {
        if (c == ' ' || c == '\n' || c == ',' || c == '"') {
            // Separators in a row, as in ", ", leave the word empty and add nothing.
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

bool IsOption(const std::string& word) {
    // rfind with position 0 can match only at the start, so this is a prefix test. "--size" has 2
    // dashes, "-o" has 1, and "size" has 0.
    const std::size_t dashes = word.rfind("--", 0) == 0 ? 2 : word.rfind('-', 0) == 0 ? 1 : 0;
    // A bare "-" or "--" is all dashes and is refused, as is "-5", whose first character after the
    // dash is not a lower-case letter.
    if (dashes == 0 || word.size() == dashes || word[dashes] < 'a' || word[dashes] > 'z') return false;
    for (const char c : word.substr(dashes))
        if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
    return true;
}

std::set<std::string> HelpOptions() {
    std::ostringstream help;
    const char* argv[] = {"vemora-render", "--help"};
    // The parser returns a false value for --help and writes the text to the stream given, so the
    // options are read from the program's real help without starting it.
    EXPECT_FALSE(ParseCommandLine(2, argv, DefaultRenderSettings(), ScriptRoutines(), help));
    std::set<std::string> options;
    for (const std::string& word : Words(help.str()))
        if (IsOption(word)) options.insert(word);
    return options;
}

// The words of the page's tagged paragraph terms (the line after each .TP).
std::set<std::string> TaggedTerms(const std::string& page) {
    std::set<std::string> terms;
    // The pattern is 5 characters long, so at + 5 is the start of the line after the tag. If that
    // line ends the page without a newline, find gives npos and substr stops at the end of the
    // text.
    for (std::size_t at = page.find("\n.TP\n"); at != std::string::npos; at = page.find("\n.TP\n", at + 1)) {
        const std::size_t start = at + 5;
        for (const std::string& word : Words(page.substr(start, page.find('\n', start) - start)))
            terms.insert(word);
    }
    return terms;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelp) {
    const std::set<std::string> terms = TaggedTerms(ManualText());
    const std::set<std::string> options = HelpOptions();
    // Without this fixed list, help that yielded no options at all would let the loop below pass
    // with nothing checked.
    for (const char* expected : {"-o", "--output", "--size", "--background", "--update-rect", "--trace", "--help",
                                 "--version"})
        EXPECT_TRUE(options.count(expected)) << "the help has no " << expected;
    for (const std::string& option : options)
        EXPECT_TRUE(terms.count(option)) << "no entry for " << option;
}

TEST(ManualPage, ListsEveryRoutineWithItsArgumentsInOrder) {
    const std::string page = ManualText();
    for (const Routine& routine : ScriptRoutines()) {
        std::string line(routine.name);
        for (const RoutineParam& param : routine.params) line += " " + std::string(param.name);
        // The newlines on both sides demand a line of its own holding exactly the name and
        // arguments, so an extra, missing or swapped argument fails.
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
    // The page must write the colour the same way: "0x", upper-case digits and at least six of
    // them.
    std::snprintf(background, sizeof background, "0x%06X", static_cast<unsigned>(defaults.background));
    EXPECT_NE(page.find(background), std::string::npos) << background;
}

}  // namespace
