#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "anagram/anagram_sink.h"
#include "common/line_list.h"

namespace letterloom {

// What one anagram run reads: the source field, the anagram settings and the dictionary choice.
struct AnagramRequest {
    std::string sourceText;    // the text of Edit1, before cleaning
    int minSizePosition = 0;   // selected position of minsize (p means p + 1 letters), -1: none
    int maxSizePosition = -1;  // selected position of maxsize, -1: none
    int maxWordsPosition = 2;  // selected position of maxwords: MaxWords = position + 1
    bool showProgress = false;
    bool addLexigrams = false;
    std::filesystem::path dataFolder;
    std::string dictionary;      // ChosenDictionary, e.g. "ENGLISH.DIC"
    bool saveResults = true;     // write the two result files
    bool lexigramsOnly = false;  // end after the lexigram stage
    // Most phrases kept; 0 chooses a limit from the phrase's length (see DefaultPhraseLimit).
    std::uint64_t phraseLimit = 0;
    // Worker threads for the phrase search; 0: one per core where the work can be shared out.
    int threads = 0;
};

struct AnagramOutcome {
    enum class End {
        Invalid,  // a validation message was shown; nothing changed
        Failed,   // the dictionary or a result file could not be read or written (shown)
        Stopped,  // the user stopped the run
        Completed,
    };
    End end = End::Invalid;
    std::string cleanedPhrase;
    LineList lexigrams;  // the sub-words in dictionary order
    LineList phrases;    // the phrases in display order
    bool limitReached = false;
    std::filesystem::path lexigramFile;
    std::filesystem::path anagramFile;
};

// The letters A-Z of the upper-cased text, in order.
std::string CleanPhrase(std::string_view text);

// A size position remembered before the cleaning, fitted to the size lists rebuilt for a phrase
// of `length` characters: a position past the end selects the last item, and with no items there
// is no selection. `fallback` stands in for a remembered -1 (no selection).
int ClampSizePosition(int position, std::size_t length, int fallback);

// Keeps the memory of a run's phrases (positions, texts, the view's copy and the file) to about
// 320 MB.
std::uint64_t DefaultPhraseLimit(std::size_t phraseLength, int maxWords);

// The whole anagram run, from validation to the saved and shown results.
AnagramOutcome RunAnagram(const AnagramRequest& request, AnagramSink& sink);

}  // namespace letterloom
