// The line handling of the rhyme finder against a plain version built on the shared split: the
// input's first byte chooses the number of phonemes, its first line is the word and the other
// lines are the pronunciation file. The word's line, the key, the rhyming decision and the
// listed words must be those of the plain version, whatever the lines hold.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/strings.h"
#include "puzzles/rhyme_finder.h"

namespace {

using namespace letterloom;

// Records each result word in order for comparison with the expected list; StopRequested always
// returns false, so the search runs to the end.
class CollectingSink : public RhymeSink {
  public:
    std::vector<std::string> words;
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ClearResults() override {}
    void AppendResult(std::string_view word) override { words.emplace_back(word); }
};

// Joins the last n blank-separated pieces with single blanks and trims them: with n = 2, "CAT K
// AE1 T" gives "AE1 T". Fewer than n pieces gives no key.
std::optional<std::string> PlainKey(const std::string& line, int n) {
    const std::vector<std::string> pieces = SplitOnChar(line, ' ');
    if (pieces.size() < static_cast<std::size_t>(n))
        return std::nullopt;
    const std::size_t first = pieces.size() - static_cast<std::size_t>(n);
    std::string key;
    for (std::size_t i = first; i < pieces.size(); ++i) {
        if (i != first)
            key += ' ';
        key += pieces[i];
    }
    // A key made only of blanks also counts as no key.
    const std::string trimmed(Trim(key));
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

// The word is the first piece, or empty when the split gives none.
std::string PlainWord(const std::string& line) {
    const std::vector<std::string> pieces = SplitOnChar(line, ' ');
    return pieces.empty() ? std::string() : pieces[0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The modulo and the added one keep n from 1 to kMostRhymePhonemes, never zero.
    const int n = data[0] % kMostRhymePhonemes + 1;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop runs one past the end so the last piece is kept without a trailing newline; even
    // empty input gives one part, so parts[0] always exists.
    for (std::size_t i = 0; i <= input.size(); ++i) {
        if (i == input.size() || input[i] == '\n') {
            parts.push_back(input.substr(start, i - start));
            start = i + 1;
        }
    }
    const std::string word = parts[0];
    const std::vector<std::string> lines(parts.begin() + 1, parts.end());

    std::optional<std::string> key;
    bool found = false;
    for (const std::string& line : lines) {
        // A word line starts with the word and a blank: "CAT" matches "CAT K AE1 T" but not "CATS
        // K AE1 T S".
        const bool plainWordLine = line.compare(0, word.size() + 1, word + " ") == 0;
        if (IsWordLine(line, word) != plainWordLine)
            std::abort();
        if (RhymeKey(line, n) != PlainKey(line, n))
            std::abort();
        if (LineWord(line) != PlainWord(line))
            std::abort();
        // When several lines belong to the word, the last one sets the key.
        if (plainWordLine) {
            found = true;
            key = PlainKey(line, n);
        }
    }

    std::vector<std::string> expected;
    if (found && key) {
        for (const std::string& line : lines) {
            // A line rhymes when it ends with the key's text.
            const bool rhymes = line.size() >= key->size() &&
                                line.compare(line.size() - key->size(), key->size(), *key) == 0;
            if (rhymes != IsRhymingLine(line, *key))
                std::abort();
            if (rhymes)
                expected.push_back(PlainWord(line));
        }
    }
    CollectingSink sink;
    const RhymeOutcome out = FindRhymesInLines(LineList::FromVector(lines), word, n, sink);
    // NotFound when no line is the word's, TooShort when its line gives no key, Completed
    // otherwise.
    const RhymeOutcome::End end = !found ? RhymeOutcome::End::NotFound
                                  : !key ? RhymeOutcome::End::TooShort
                                         : RhymeOutcome::End::Completed;
    if (out.end != end || sink.words != expected || out.count != expected.size())
        std::abort();
    // The reported key is checked only when a key exists.
    if (key && out.key != *key)
        std::abort();
    return 0;
}
