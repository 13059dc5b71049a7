#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "anagram/anagram_sink.h"
#include "wordlist/word_list.h"

namespace letterloom {

// Keeps the entries that consist of the letters A-Z only and can be spelled from the letters of
// `phrase`, in their order; `tags`, when given, stays in step.
// Returns the number of entries dropped for holding other characters.
std::size_t KeepLexigrams(WordList& words, TagList* tags, std::string_view phrase);

// Sorts the words ascending in the order of CompareText (stable), moving each tag with its word.
void SortWordsWithTags(WordList& words, TagList* tags);

struct LexigramStageResult {
    bool ok = false;             // false: the result file could not be written (reported)
    std::size_t count = 0;       // sub-words found
    std::filesystem::path file;  // the lexigram result file
    LineList subwords;           // the sub-words in dictionary order
};

// The lexigram stage of an anagram run: narrows `words` to the sub-words of the cleaned phrase,
// shows them with their count, saves them (when `save`) to Output/Lexigrams/<phrase>_<language>.txt
// and sorts the word list.
LexigramStageResult RunLexigramStage(WordList& words, TagList* tags, std::string_view phrase,
                                     const std::filesystem::path& dataFolder,
                                     std::string_view language, bool save, AnagramSink& sink);

// Writes a result file, first making its folder again if it has gone. Reports a failure
// through sink.ShowError and returns false.
bool SaveResultFile(const std::filesystem::path& path, const std::vector<std::string>& header,
                    std::string_view language, const LineList& lines, AnagramSink& sink);

}  // namespace letterloom
