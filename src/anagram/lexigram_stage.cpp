#include "anagram/lexigram_stage.h"

#include <algorithm>
#include <numeric>
#include <system_error>

#include "common/result_file.h"
#include "common/strings.h"
#include "wordlist/filters.h"

namespace letterloom {

namespace {

bool OnlyCapitals(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

std::size_t KeepLexigrams(WordList& words, TagList* tags, std::string_view phrase) {
    // An entry in lower case or with other characters can never be spelled from a phrase of
    // capitals, but the letter test passes over such characters: "dog" would fit in CAT and,
    // three characters long, even complete it. Such entries are no sub-words.
    const std::size_t before = words.size();
    KeepWordsWhere(words, tags, OnlyCapitals);
    const std::size_t dropped = before - words.size();
    KeepWordsWithinLetters(words, tags, phrase);
    return dropped;
}

void SortWordsWithTags(WordList& words, TagList* tags) {
    std::vector<std::uint32_t> order(words.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareText(words[a], words[b]) < 0;
    });
    words.reorder(order);
    if (tags && tags->size() == order.size())
        tags->reorder(order);
}

bool SaveResultFile(const std::filesystem::path& path, const std::vector<std::string>& header,
                    std::string_view language, const LineList& lines, AnagramSink& sink) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (WriteResultFile(path, header, language, lines, &error))
        return true;
    sink.ShowError(error);  // names the file and the reason
    return false;
}

LexigramStageResult RunLexigramStage(WordList& words, TagList* tags, std::string_view phrase,
                                     const std::filesystem::path& dataFolder,
                                     std::string_view language, bool save, AnagramSink& sink) {
    LexigramStageResult result;
    sink.Log("");
    sink.Log("Searching for lexigram sub-words...");
    sink.Yield();
    const std::size_t skipped = KeepLexigrams(words, tags, phrase);
    result.count = words.size();
    sink.SetLexigramResults(words);
    sink.SetLexigramLabel(FormatThousands(result.count) + " Lexigram Sub-Words");
    if (skipped > 0) {
        sink.Log("Skipped " + FormatThousands(skipped) +
                 " dictionary entries with characters other than A to Z.");
    }
    sink.Log("Found " + FormatThousands(result.count) + " sub-words.");
    result.file = ResultFilePath(dataFolder, "Lexigrams", phrase, language);
    // A run that saves nothing (the command-line tool without --save) does not claim a file.
    if (save)
        sink.Log("Lexigram results saved");
    sink.Yield();
    if (save) {
        const std::vector<std::string> header = {
            "Lexigram subwords from \"" + std::string(phrase) + "\"",
            FormatThousands(result.count) + " total sub-words found"};
        if (!SaveResultFile(result.file, header, language, words, sink))
            return result;
    }
    result.subwords = words;
    SortWordsWithTags(words, tags);
    result.ok = true;
    return result;
}

}  // namespace letterloom
