#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "anagram/phrase_table.h"
#include "common/run_context.h"
#include "wordlist/word_list.h"

namespace letterloom {

// How often each letter A-Z occurs in the cleaned phrase, and the phrase's length in characters.
struct PhraseLetters {
    std::array<std::uint64_t, 26> counts{};
    std::uint64_t length = 0;
};
PhraseLetters CountPhraseLetters(std::string_view phrase);

struct PhraseSearchOptions {
    int maxWords = 3;  // 1 to 5
    // The search ends once this many phrases are stored.
    std::uint64_t maxPhrases = UINT64_MAX;
    // Called with the table and the new row each time a phrase is recorded (progress display).
    std::function<void(const PhraseTable&, std::size_t row)> onRecord;
    // The longest the search runs between two yields to the user interface, in milliseconds.
    // Besides the yield at every first word, long subtrees yield (and look at the stop flag)
    // once this much time has passed, so a stop is seen quickly even for very long phrases.
    std::uint64_t yieldSliceMs = 10;
    // Worker threads for the search; 0 chooses by the work: one per core where the work can be
    // shared out, one where it is a single pass over the list (or, for lists of up to 6,000
    // words, over its pairs). With one word per phrase there is always one. A single worker is the
    // calling thread itself; with more, the calling thread waits for them, showing the progress and
    // yielding about every 4 ms, and passes a stop on.
    int workers = 0;
};

enum class SearchEnd { Completed, Stopped, LimitReached };

struct PhraseSearchResult {
    PhraseTable phrases;
    SearchEnd end = SearchEnd::Completed;
    // With several workers: the processor time each of them used, in milliseconds (how evenly
    // the work was shared; the benchmarks report it).
    std::vector<double> workerCpuMs;
};

// The number of cores of the machine (at least 1).
int MachineWorkers();

// Finds every combination of 1 to maxWords entries of `words` whose letters together are
// exactly the phrase's letters. Each multiset of positions is visited once, its words in list
// order, and phrases come out in the ascending order of their position sequences; a word may
// be used more than once, and a word listed twice gives its phrases once per copy.
//
// A candidate fits when its length (in characters) is at most the phrase length and no letter
// A-Z occurs in it more often than in the phrase; it is complete when it fits and its length
// equals the phrase length. Characters outside A-Z count in the length only.
//
// Writes the progress text "Searching for 1 to N word anagram phrases. P% completed." through
// ctx.SetStatus and yields at every first position; looks at the stop flag before trying
// second words (never with maxWords 1). On a stop it logs an empty line and "Search aborted",
// sets the status text to "Search aborted" and returns what was found so far.
//
// With several workers the phrases and their order are the same; the calling thread alone uses
// `ctx` and calls onRecord, in the order of the phrases. The progress shown is that of the
// earliest first position not yet done; the stop flag is looked at after every yield. The rows
// the workers hold while they run stay below twice maxPhrases.
PhraseSearchResult SearchPhrases(const WordList& words, const PhraseLetters& phrase,
                                 const PhraseSearchOptions& options, RunContext& ctx);

}  // namespace letterloom
