/*
 * Turns the argument list into an Options value and supplies the matching --help text.
 * ParseOptions walks the arguments once. Before the command word it takes only --data, --dict,
 * --help or -h, and --. The first anagram or lexigrams switches it to command mode. There,
 * arguments without a leading dash become phrase words and dashed ones are the command's options.
 * After the walk it requires a command and at least one word, and joins the words with single
 * blanks.
 */
#include "cli_options.h"

#include <charconv>

namespace letterloom::cli {

namespace {

bool ParseCount(const std::string& text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    // The whole text must be the number: "3x" stops early at "x" and is rejected, and so is "+3",
    // which from_chars does not accept; a number out of int range sets ec.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

}  // namespace

const char* UsageText() {
    return R"(Usage: letterloom-cli [--data DIR] [--dict NAME] COMMAND [OPTIONS] PHRASE...

Finds anagram phrases and lexigram sub-words with the dictionaries of a Letterloom data folder.
The words of PHRASE are joined with single blanks; like the window, the tool keeps only its
letters A-Z (in capitals).

Commands:
  anagram [--max-words N] [--min-size N] [--max-size N] [--save] [--stats] PHRASE...
      Prints the anagram phrases of PHRASE, one per line, as the Anagrams page shows them:
      combinations of 1 to N dictionary words (N from 1 to 5, default 3) that use exactly the
      phrase's letters. With ENGLISH.DIC and ENGLISH_SCRABBLE.DIC the words of each phrase and
      the phrases are sorted; with other dictionaries they come in the order found.
  lexigrams [--min-size N] [--max-size N] [--save] [--stats] PHRASE...
      Prints the lexigram sub-words of PHRASE (every dictionary word that can be spelled from
      its letters), one per line, in dictionary order.
  --help, -h
      Prints this text.

Options:
  --data DIR      the data folder; by default the one the Letterloom program uses (a portable
                  folder beside the program when its letterloom.ini says Portable=1, else
                  Letterloom in your Documents folder)
  --dict NAME     the dictionary file in the data folder, e.g. ENGLISH_SCRABBLE.DIC; by default
                  the one chosen in the program's settings, else ENGLISH.DIC
  --min-size N    sub-words of at least N letters only (default 1)
  --max-size N    sub-words of at most N letters only (default: no limit)
  --save          also writes the result files to Output/Lexigrams and Output/Anagrams of the
                  data folder, as the program does
  --stats         writes the run's log (counts and timings) to standard error

Errors go to standard error and end the tool with exit status 2. Ctrl+C stops a long search
(exit status 130, nothing printed).
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool haveCommand = false;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> const std::string* {
            // A name given as the last argument has no value; the caller then returns nullopt with
            // this message.
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            // Advances the loop index past the value, so the value is never seen again as an
            // option or a word.
            return &args[++i];
        };
        auto count = [&](const char* name, int low, int high, int& out) {
            const std::string* v = value(name);
            if (!v)
                return false;
            if (!ParseCount(*v, low, high, out)) {
                error = std::string(name) + " must be a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high) + ", not \"" + *v + "\"";
                return false;
            }
            return true;
        };
        // An empty argument counts as a word; any argument with a leading dash falls through to be
        // read as an option, even one meant as part of the phrase.
        if (haveCommand && (a.empty() || a[0] != '-')) {
            words.push_back(a);
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.command = Command::Help;
            // Help wins at once, even if errors would follow later in the arguments.
            return o;
        }
        if (a == "--") {
            // Everything after "--" is a phrase word, dashes and all; before a command this still
            // ends in "no command given".
            for (++i; i < args.size(); ++i)
                words.push_back(args[i]);
            break;
        }
        if (!haveCommand) {
            if (a == "--data") {
                const std::string* v = value("--data");
                if (!v)
                    return std::nullopt;
                // A repeated --data or --dict keeps the last value.
                o.dataFolder = *v;
            } else if (a == "--dict") {
                const std::string* v = value("--dict");
                if (!v)
                    return std::nullopt;
                o.dictionary = *v;
            } else if (a == "anagram") {
                o.command = Command::Anagram;
                haveCommand = true;
            } else if (a == "lexigrams") {
                o.command = Command::Lexigrams;
                haveCommand = true;
            } else {
                error = "unknown command \"" + a + "\"";
                return std::nullopt;
            }
            continue;
        }
        int n = 0;
        // Only anagram takes --max-words; under lexigrams it falls to "unknown option". Given
        // "--max-words 7", the message reads: --max-words must be a whole number from 1 to 5, not
        // "7".
        if (a == "--max-words" && o.command == Command::Anagram) {
            if (!count("--max-words", 1, 5, n))
                return std::nullopt;
            o.maxWords = n;
        } else if (a == "--min-size") {
            if (!count("--min-size", 1, 1 << 30, n))
                return std::nullopt;
            o.minSize = n;
        } else if (a == "--max-size") {
            if (!count("--max-size", 1, 1 << 30, n))
                return std::nullopt;
            o.maxSize = n;
        } else if (a == "--save") {
            o.save = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (!haveCommand) {
        error = "no command given";
        return std::nullopt;
    }
    if (words.empty()) {
        error = "no phrase given";
        return std::nullopt;
    }
    for (const std::string& w : words)
        o.phrase += (o.phrase.empty() ? "" : " ") + w;
    return o;
}

}  // namespace letterloom::cli
