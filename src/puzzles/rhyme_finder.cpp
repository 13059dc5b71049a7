/*
 * Finds the words of a pronunciation file that rhyme with a given word. FindRhymes reads the file
 * into a LineList and hands it to FindRhymesInLines, which makes two passes over it. The first
 * pass finds the word's lines with IsWordLine and takes the rhyme key from the last of them with
 * RhymeKey. The second pass lists LineWord of every line that IsRhymingLine matches against that
 * key. Status, log and result lines go to the RhymeSink as they arise, and only the second pass
 * looks at the stop flag.
 */
#include "puzzles/rhyme_finder.h"

#include <algorithm>

#include "common/strings.h"
#include "common/text_file.h"
#include "wordlist/word_list.h"

namespace letterloom {

namespace {

// The second pass yields and looks at the stop flag after this many lines.
constexpr std::size_t kPollLines = 512;

// Counts the runs of non-blank characters, so leading, trailing and repeated blanks add nothing:
// "CAT  K AE1 T" has four pieces.
std::size_t CountPieces(std::string_view line) {
    std::size_t count = 0;
    bool inPiece = false;
    for (const char c : line) {
        if (c == ' ') {
            inPiece = false;
        } else if (!inPiece) {
            inPiece = true;
            ++count;
        }
    }
    return count;
}

// Explains why the key came out empty. Fewer pieces than asked means the line is too short, and
// one piece belongs to the word, so "CAT K" with 3 phonemes gives "has only 1 phoneme". Otherwise
// the pieces were there but RhymeKey trimmed them to nothing.
std::string TooShortMessage(std::string_view word, std::string_view line, int phonemes) {
    const std::size_t pieces = CountPieces(line);
    if (pieces < static_cast<std::size_t>(phonemes)) {
        const std::size_t have = pieces > 0 ? pieces - 1 : 0;
        if (have == 0)
            return std::string(word) + " has no phonemes in rhyme.txt.";
        return std::string(word) + " has only " + std::to_string(have) +
               (have == 1 ? " phoneme" : " phonemes") + " in rhyme.txt: choose fewer phonemes.";
    }
    return "The last " + std::to_string(phonemes) + " pieces of the line of " + std::string(word) +
           " in rhyme.txt hold nothing but blanks and control characters.";
}

}  // namespace

// The blank required after the word keeps "CAT" from matching the line of "CATS".
bool IsWordLine(std::string_view line, std::string_view word) {
    return line.size() > word.size() && line[word.size()] == ' ' &&
           line.substr(0, word.size()) == word;
}

std::optional<std::string> RhymeKey(std::string_view line, int pieces) {
    pieces = std::max(pieces, 1);
    // Back from the end of the line to the start of the piece `pieces` places from the end.
    std::size_t i = line.size();
    std::size_t keyEnd = 0;
    // Example: "CAT  K AE1 T" with 2 pieces sets keyEnd to 12 after the T and stops i at 7, before
    // AE1, so the key is "AE1 T".
    for (int found = 0; found < pieces; ++found) {
        while (i > 0 && line[i - 1] == ' ')
            --i;
        if (i == 0)
            return std::nullopt;
        if (found == 0)
            keyEnd = i;
        while (i > 0 && line[i - 1] != ' ')
            --i;
    }
    // The pieces joined by single blanks: every run of blanks between them becomes one.
    std::string key;
    key.reserve(keyEnd - i);
    for (std::size_t k = i; k < keyEnd; ++k) {
        // At k == i the character starts a piece and is never a blank, so line[k - 1] is only read
        // when k > i.
        if (line[k] != ' ' || line[k - 1] != ' ')
            key.push_back(line[k]);
    }
    const std::string_view trimmed = Trim(key);
    if (trimmed.empty())
        return std::nullopt;
    return std::string(trimmed);
}

std::string_view LineWord(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return line.substr(0, 0);
    const std::size_t end = line.find(' ', start);
    return line.substr(start, end == std::string_view::npos ? line.size() - start : end - start);
}

RhymeOutcome FindRhymesInLines(const LineList& lines, std::string_view word, int phonemes,
                               RhymeSink& sink) {
    RhymeOutcome out;
    phonemes = std::max(phonemes, 1);
    sink.ShowStatus("Looking for " + std::string(word));

    // First pass: the word's lines; the last one gives the key.
    std::size_t wordLine = lines.size();
    // Every line of the word is looked at and each one overwrites the key, so the last one
    // decides; an empty key there gives TooShort even when an earlier line had a key.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsWordLine(lines[i], word))
            continue;
        wordLine = i;
        std::optional<std::string> key = RhymeKey(lines[i], phonemes);
        if (key) {
            sink.SetStatus("Search pattern = " + *key);
            out.key = std::move(*key);
        } else {
            out.key.clear();
        }
    }
    if (wordLine == lines.size()) {
        sink.Log(std::string(word) + " not found in dictionary");
        out.end = RhymeOutcome::End::NotFound;
        return out;
    }
    if (out.key.empty()) {
        sink.Log(TooShortMessage(word, lines[wordLine], phonemes));
        out.end = RhymeOutcome::End::TooShort;
        return out;
    }
    sink.Yield();

    // Second pass: every line that ends with the key, in file order.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // This is a plain suffix test, so the word's own line matches its key and is listed too.
        if (IsRhymingLine(line, out.key)) {
            sink.AppendResult(LineWord(line));
            ++out.count;
        }
        // Polls after every 512th line and after the last line, so even a short file is checked
        // once.
        if ((i + 1) % kPollLines == 0 || i + 1 == lines.size()) {
            sink.Yield();
            if (sink.StopRequested()) {
                sink.Log("");
                sink.Log("Search interrupted");
                out.end = RhymeOutcome::End::Stopped;
                return out;
            }
        }
    }
    sink.ShowStatus(std::to_string(out.count) + " words found that rhyme with " +
                    std::string(word));
    out.end = RhymeOutcome::End::Completed;
    return out;
}

RhymeOutcome FindRhymes(const std::filesystem::path& dataFolder, std::string_view word,
                        int phonemes, RhymeSink& sink) {
    sink.ClearResults();
    sink.ShowStatus("Loading dictionary");
    const std::filesystem::path file = ResolveDictionaryFile(dataFolder, kPronunciationFile);
    std::string error;
    LineList lines;
    // An empty path from ResolveDictionaryFile is taken as a missing file; a failed read leaves
    // its reason in `error`.
    if (file.empty()) {
        error = "Pronunciation file " + (dataFolder / std::string(kPronunciationFile)).string() +
                " does not exist!";
    } else if (!ReadTextFile(file, lines, &error)) {
        lines.clear();
    } else {
        error.clear();
    }
    if (!error.empty()) {
        sink.Log(error);
        sink.SetStatus(error);
        // This is a default outcome: End::Failed, no key and a count of 0.
        return RhymeOutcome{};
    }
    sink.SetStatus("Dicitonary loaded");
    return FindRhymesInLines(lines, word, phonemes, sink);
}

}  // namespace letterloom
