/*
 * Builds the whole manual page as one roff string. OptionEntry turns each row of the option table
 * into a tagged paragraph, and ManualPage sets those between fixed text and the values it is
 * given. The fixed text is written as roff already, while table text and build values pass through
 * RoffEscape exactly once; a second pass would print the escapes themselves.
 */
#include "app/ManualPage.h"

#include "app/CommandLine.h"

namespace sumfall::app {

// Works in one pass, remembering only whether the next character begins a line. For example,
// ".a-b" becomes "\&.a\-b": the "\&" has no width, but it stops roff from reading the dot as a
// request.
std::string RoffEscape(std::string_view text) {
    std::string out;
    // The start of the text counts as the start of a line, since the caller may place it there; in
    // the middle of a line the extra "\&" prints nothing.
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        // A backslash becomes "\e", which prints the escape character, and "\-" gives a plain
        // minus, so that options copied from the page can be typed.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

namespace {

// One option's entry: the flag in bold, its value in italics, then what it does as one paragraph.
std::string OptionEntry(const OptionHelp& o) {
    std::string out = ".TP\n";
    // .BI sets its arguments in turn in bold and italics and joins them without a space, so the
    // gap before the value sits inside the first pair of quotes: .BI "\-\-data\-dir " "DIR".
    if (o.value.empty())
        out += ".B " + RoffEscape(o.flag) + "\n";
    else
        out += ".BI \"" + RoffEscape(o.flag) + " \" \"" + RoffEscape(o.value) + "\"\n";
    std::string text(o.text);
    // Joined before escaping, so the text is a single input line and only its first character can
    // need the guard against requests.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return out + RoffEscape(text) + "\n";
}

}  // namespace

std::string ManualPage(const ManualPageFacts& f) {
    // The entries are escaped by OptionEntry, so the page below inserts them as they are.
    const std::string options = [] {
        std::string all;
        for (const OptionHelp& o : OptionTable()) all += OptionEntry(o);
        return all;
    }();
    return ".\\\" Made by sumfall_manpage from the option table that --help prints; edit src/app, not this file.\n"
           ".TH SUMFALL 6 \"" +
           RoffEscape(f.date) + "\" \"sumfall " + RoffEscape(f.version) +
           "\" \"Games\"\n"
           ".nh\n"  // names such as $SUMFALL_DATA_DIR are not split across lines
           ".SH NAME\n"
           "sumfall \\- arithmetic arcade game: reveal the hidden digits of a falling wall of sums\n"
           ".SH SYNOPSIS\n"
           ".B sumfall\n"
           ".RI [ options ]\n"
           ".SH DESCRIPTION\n"
           "Rows of 15 cells fall as a wall toward your launcher; each row spells an addition with digits of the\n"
           "sum hidden behind amber cells.\n"
           "Five option buttons fire digits straight up: the right digit reveals the cell, a wrong one costs a life.\n"
           "Every 256 points hand out a reward: an extra life, a universal bullet that reveals any hidden cell,\n"
           "a time freeze or a shield against the falling skulls.\n"
           "Sixteen stages, from one\\-digit sums to three\\-digit ones, in English, Russian and Uzbek.\n"
           "Progress is saved after every won stage.\n"
           ".PP\n"
           "Drag over the play area with a finger or the mouse to move the launcher and tap an option button to\n"
           "fire its digit.\n"
           "On the keyboard, the left and right arrows or A and D move the launcher one column, 1 to 5 press the\n"
           "option buttons, and Esc or P pauses and continues.\n"
           ".SH OPTIONS\n" +
           options + ".PP\n" + RoffEscape(VALUE_SPELLING_NOTE) +
           "\n"
           "An unknown or malformed option prints what is wrong and the usage, and the game does not start.\n"
           ".SH ENVIRONMENT\n"
           ".TP\n"
           ".B SUMFALL_DATA_DIR\n"
           "where progress and analytics are kept when no\n"
           ".B \\-\\-data\\-dir\n"
           "is given.\n"
           ".TP\n"
           ".B SUMFALL_ASSET_DIR\n"
           "a folder holding the game's art (sprites/ and, if wanted, fonts/DejaVuSans\\-Bold.ttf) to use instead\n"
           "of the installed one.\n"
           ".TP\n"
           ".B XDG_DATA_HOME\n"
           "the base of the user's data folder (default ~/.local/share).\n"
           ".SH FILES\n"
           ".TP\n"
           ".I $XDG_DATA_HOME/Sumfall/Sumfall/\n"
           "progress and analytics, kept on this computer only: the game sends nothing anywhere.\n"
           ".TP\n"
           ".I " +
           RoffEscape(f.assetDir) +
           "\n"
           "the game's art, found from the program's own folder (" +
           RoffEscape(SUMFALL_INSTALLED_ASSET_DIR) +
           "), so an unpacked tree works wherever it lies.\n"
           ".TP\n"
           ".I " +
           RoffEscape(f.fontFile) +
           "\n"
           "the font, from the package fonts\\-dejavu\\-core.\n"
           ".SH EXIT STATUS\n"
           "0 when the game ends normally, 1 when it cannot start (no window, art or font) or fails,\n"
           "2 for a refused command line.\n";
}

}  // namespace sumfall::app
