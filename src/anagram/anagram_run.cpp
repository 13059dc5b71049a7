/*
 * Runs one anagram search from a request to saved and shown results, reporting every step through
 * the sink. RunAnagram validates the request and shows only the first failure; RunValidated then
 * does the work in order: it clears the views, cleans the phrase, refits the size selections,
 * loads and narrows the dictionary, runs the lexigram stage, can put the words in rarity order,
 * searches with a phrase limit, sorts, shows and saves. Every exit after validation, including a
 * thrown exception, enables the inputs again.
 */
#include "anagram/anagram_run.h"

#include <algorithm>
#include <vector>

#include "anagram/lexigram_stage.h"
#include "anagram/phrase_search.h"
#include "anagram/phrase_sort.h"
#include "anagram/phrase_text.h"
#include "anagram/rarity_order.h"
#include "common/result_file.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "wordlist/filters.h"
#include "wordlist/word_list.h"

namespace letterloom {

// Lower-case ASCII letters are upper-cased first, so they pass the A-Z test; every other byte is
// dropped. For example "Dear Sir!" becomes "DEARSIR".
std::string CleanPhrase(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z')
            cleaned.push_back(c);
    }
    return cleaned;
}

// The length is capped at 2^30 so that the last position fits in an int. For "DEARSIR" (7),
// position 8 clamps to 6, -1 with fallback 6 gives 6, and any position with length 0 gives -1.
int ClampSizePosition(int position, std::size_t length, int fallback) {
    if (length == 0)
        return -1;
    const int last = static_cast<int>(std::min<std::size_t>(length, 1u << 30)) - 1;
    if (position < 0)
        position = fallback;
    return std::clamp(position, 0, last);
}

// For example, length 10 with 3 words: perPhrase = 12 + 3 * 21 = 75, and 335544320 / 75 gives
// 4473924 phrases. Long phrases never go below 1000.
std::uint64_t DefaultPhraseLimit(std::size_t phraseLength, int maxWords) {
    constexpr std::uint64_t kBudget = 320ull << 20;
    const auto words = static_cast<std::uint64_t>(std::clamp(maxWords, 1, 5));
    // Positions, plus the text (letters, blanks, its span) three times: the list, the view's copy
    // and the file being written.
    const std::uint64_t perPhrase = 4 * words + 3 * (phraseLength + words + 8);
    return std::max<std::uint64_t>(kBudget / perPhrase, 1000);
}

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// Ends a run that got past validation: the inputs are usable again.
void EnableInputs(AnagramSink& sink) {
    sink.SetInputsEnabled(true);
    sink.Yield();
}

}  // namespace

namespace {
// Declared ahead so that RunAnagram can wrap it in its try block.
AnagramOutcome RunValidated(const AnagramRequest& request, AnagramSink& sink);
}  // namespace

AnagramOutcome RunAnagram(const AnagramRequest& request, AnagramSink& sink) {
    AnagramOutcome out;

    // Validation: the first failure is shown and nothing else changes.
    if (request.sourceText.empty()) {
        sink.ShowError("No source word specified!");
        return out;
    }
    // An empty dictionary name skips the lookup and is reported as missing, the same as a name
    // that does not resolve.
    const std::filesystem::path dictionaryFile =
        request.dictionary.empty() ? std::filesystem::path()
                                   : ResolveDictionaryFile(request.dataFolder, request.dictionary);
    if (dictionaryFile.empty()) {
        sink.ShowError(MissingDictionaryMessage(request.dataFolder, request.dictionary));
        return out;
    }
    // A position of -1 means no bound, so the order is only checked when both sizes are selected.
    if (request.minSizePosition >= 0 && request.maxSizePosition >= 0 &&
        request.maxSizePosition < request.minSizePosition) {
        sink.ShowError("Maximum sub-word length cannot be less than the minimum sub-word length!");
        return out;
    }

    // Validation failures return above with End::Invalid and never touch the inputs, so only this
    // part needs the catch.
    try {
        return RunValidated(request, sink);
    } catch (...) {
        // Out of memory or a list beyond its size: the inputs must not stay disabled.
        sink.SetInputsEnabled(true);
        throw;
    }
}

namespace {

AnagramOutcome RunValidated(const AnagramRequest& request, AnagramSink& sink) {
    AnagramOutcome out;
    const std::filesystem::path shownPath = request.dataFolder / request.dictionary;
    // Cleared first so that a stop left over from before cannot end this run at once.
    sink.ClearStopRequest();
    sink.ShowPage(AnagramPage::Stats);
    sink.Yield();
    sink.ClearViews();
    // Taken before the dictionary is loaded: the total time includes loading, while
    // searchStart..searchEnd covers the search alone.
    const std::uint64_t runStart = sink.NowMs();
    sink.Log("Process started at " + sink.TimeOfDay());
    sink.Yield();
    sink.SetLexigramLabel("0 Lexigram Sub-Words");
    sink.SetAnagramLabel("0 Anagram Phrases");
    sink.Yield();

    const std::string phrase = CleanPhrase(request.sourceText);
    out.cleanedPhrase = phrase;
    sink.SetSourceText(phrase);
    // The size lists now run from 1 to the cleaned length. A remembered position past their
    // end selects the last item, so that cleaning "Dear Sir!" keeps "no maximum" meaning that.
    const int minPosition = ClampSizePosition(request.minSizePosition, phrase.size(), 0);
    const int maxPosition = ClampSizePosition(request.maxSizePosition, phrase.size(),
                                              static_cast<int>(phrase.size()) - 1);
    sink.SelectSizes(minPosition, maxPosition);
    const PhraseLetters letters = CountPhraseLetters(phrase);
    const auto phraseLength = static_cast<long long>(phrase.size());
    // Disabled only after validation and size selection; from here every return goes through
    // EnableInputs.
    sink.SetInputsEnabled(false);

    sink.Log("");
    sink.Log("Loading dictionary...");
    sink.Yield();
    const bool tagsOn = IsTagDictionary(request.dictionary);
    WordList words;
    TagList tagList;
    // Tags are passed on only for a tag dictionary, but LoadDictionary always gets tagList to
    // fill.
    TagList* tags = tagsOn ? &tagList : nullptr;
    std::string error;
    if (!LoadDictionary(request.dataFolder, request.dictionary, words, tagList, sink, &error)) {
        sink.ShowError(error.empty() ? "Dictionary file " + shownPath.string() + " cannot be read!"
                                     : error);
        out.end = AnagramOutcome::End::Failed;
        EnableInputs(sink);
        return out;
    }
    sink.Yield();
    // Position p means p + 1 letters, so minPosition 2 keeps words of at least 3 letters.
    if (minPosition > 0)
        KeepWordsLongerThan(words, tags, static_cast<std::size_t>(minPosition), sink);
    // The last position means no maximum. For a 7-letter phrase, position 6 skips the filter and
    // position 4 keeps words of up to 5 letters.
    if (maxPosition >= 0 && maxPosition < phraseLength - 1) {
        KeepWordsUpToLength(words, tags, static_cast<std::size_t>(maxPosition) + 1, sink);
    }
    sink.Log("Loaded " + FormatThousands(words.size()) + " words from dictionary.");
    sink.Yield();

    const std::string language = LanguageName(request.dictionary);
    // Leaves `words` narrowed to the sub-words and sorted; the search reads this list.
    const LexigramStageResult stage = RunLexigramStage(words, tags, phrase, request.dataFolder,
                                                       language, request.saveResults, sink);
    out.lexigramFile = stage.file;
    if (!stage.ok) {
        out.end = AnagramOutcome::End::Failed;
        EnableInputs(sink);
        return out;
    }
    // The stage yields, so a stop may already have been asked for; it is reported as Stopped even
    // though the lexigrams are complete.
    if (request.lexigramsOnly) {
        out.lexigrams = stage.subwords;
        out.end =
            sink.StopRequested() ? AnagramOutcome::End::Stopped : AnagramOutcome::End::Completed;
        EnableInputs(sink);
        return out;
    }

    // Only these two dictionaries get rarity order. The search's pruning needs descending scores,
    // and the results are sorted back afterwards. The tags move only when their count matches the
    // words.
    const bool rarityOrder =
        request.dictionary == kDefaultDictionary || request.dictionary == kScrabbleDictionary;
    if (rarityOrder) {
        const std::vector<std::uint32_t> order = RarityOrder(words);
        words.reorder(order);
        if (tags && tags->size() == order.size())
            tags->reorder(order);
    }
    sink.Log("");
    sink.Log("Searching for anagram phrases...");
    if (request.showProgress)
        sink.ShowPage(AnagramPage::Anagrams);
    sink.Yield();
    // Position p allows p + 1 words, held within 1..5.
    const int maxWords = std::clamp(request.maxWordsPosition + 1, 1, 5);

    PhraseSearchOptions options;
    options.maxWords = maxWords;
    options.workers = request.threads;
    options.maxPhrases =
        request.phraseLimit > 0 ? request.phraseLimit : DefaultPhraseLimit(phrase.size(), maxWords);
    std::uint64_t shown = 0;
    if (request.showProgress) {
        // Each row is shown as it is recorded. `shown` counts these rows, and the label is set
        // again from the final count further on.
        options.onRecord = [&](const PhraseTable& table, std::size_t row) {
            sink.AppendAnagramResult(PhraseText(table, row, words, tags));
            sink.SetAnagramLabel(FormatThousands(++shown) + " Anagram Phrases");
        };
    }
    const std::uint64_t searchStart = sink.NowMs();
    PhraseSearchResult found = SearchPhrases(words, letters, options, sink);
    const std::uint64_t searchEnd = sink.NowMs();

    // A stopped search keeps no phrases: out.phrases stays empty.
    if (sink.StopRequested()) {
        out.end = AnagramOutcome::End::Stopped;
        words.clear();
        EnableInputs(sink);
        return out;
    }

    // The limit is reported so that the user knows the shown list is cut short.
    out.limitReached = found.end == SearchEnd::LimitReached;
    if (out.limitReached) {
        sink.Log("Stopped at the limit of " + FormatThousands(options.maxPhrases) +
                 " anagram phrases; the list is not complete.");
    }
    const std::size_t count = found.phrases.size();
    sink.Log("Found " + FormatThousands(count) + " anagrams.");
    sink.Log("Process time = " + FormatElapsedMs(searchEnd - searchStart));
    sink.Yield();
    out.anagramFile = ResultFilePath(request.dataFolder, "Anagrams", phrase, language);
    if (request.saveResults)
        sink.Log("Anagram results saved.");
    sink.Yield();
    // Rarity order changed the order of the rows, so they are ranked back alphabetically against
    // the reordered list. A thread count of 0 uses one worker per core.
    if (rarityOrder) {
        sink.ShowStatus("Sorting results...");
        SortPhrases(found.phrases, AlphabeticalRanks(words), SortMethod::Automatic,
                    request.threads > 0 ? request.threads : MachineWorkers());
        sink.ShowStatus("Displaying results...");
    }
    LineList texts = BuildPhraseTexts(found.phrases, words, tags);
    // The positions are dropped before the view and the file take their copies of the texts, which
    // lowers peak memory.
    found.phrases = PhraseTable();
    sink.SetAnagramResults(texts);
    sink.SetAnagramLabel(FormatThousands(count) + " Anagram Phrases");
    sink.ShowPage(AnagramPage::Anagrams);
    sink.ShowStatus("Anagram search completed.");

    const std::vector<std::string> header = {
        "Anagrams of " + Quoted(phrase), FormatThousands(count) + " total anagram phrases found"};
    // If saving fails, the texts are still returned, since the view already shows them.
    if (request.saveResults && !SaveResultFile(out.anagramFile, header, language, texts, sink)) {
        out.end = AnagramOutcome::End::Failed;
        out.phrases = std::move(texts);
        EnableInputs(sink);
        return out;
    }
    const std::uint64_t total = sink.NowMs() - runStart;
    sink.Log("");
    sink.Log("Search finished at " + sink.TimeOfDay());
    sink.Log("Total process time = " + FormatElapsedMs(total));

    // Writes over the anagram file just saved, so it needs saveResults as well. Its header uses
    // stage.count and the same anagram header lines.
    if (request.addLexigrams && request.saveResults) {
        // The lexigram file's lines, a line holding one blank, then the anagram file's lines:
        // put together from what the two files were written from.
        sink.Yield();
        LineList merged;
        // The extra 10 lines and 1024 bytes leave room for the header lines added around the two
        // lists.
        merged.reserve(stage.subwords.size() + texts.size() + 10,
                       stage.subwords.text_bytes() + texts.text_bytes() + 1024);
        merged.push_back("Lexigram subwords from " + Quoted(phrase));
        merged.push_back(FormatThousands(stage.count) + " total sub-words found");
        merged.push_back("Language = " + language);
        merged.push_back("");
        merged.append(stage.subwords);
        merged.push_back(" ");
        for (const std::string& line : header)
            merged.push_back(line);
        merged.push_back("Language = " + language);
        merged.push_back("");
        merged.append(texts);
        std::string writeError;
        if (!WriteTextFile(out.anagramFile, merged, &writeError)) {
            sink.ShowError(writeError);
            out.end = AnagramOutcome::End::Failed;
            out.phrases = std::move(texts);
            EnableInputs(sink);
            return out;
        }
    }
    // Success: the texts move into the outcome only after the merged file has been built from
    // them.
    out.phrases = std::move(texts);
    out.end = AnagramOutcome::End::Completed;
    words.clear();
    EnableInputs(sink);
    return out;
}

}  // namespace

}  // namespace letterloom
