#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/line_list.h"
#include "common/run_context.h"

namespace letterloom {

// The loaded dictionary: one entry per line of the file, in file order, taken whole.
using WordList = LineList;
// The part-of-speech tags of the tag dictionary, entry i belonging to word i.
using TagList = LineList;

inline constexpr std::string_view kTagDictionary = "ENGLISH_POS.DIC";
inline constexpr std::string_view kDefaultDictionary = "ENGLISH.DIC";
inline constexpr std::string_view kScrabbleDictionary = "ENGLISH_SCRABBLE.DIC";

inline bool IsTagDictionary(std::string_view chosen) {
    return chosen == kTagDictionary;
}

// The file on disk that a listed dictionary name stands for: dataFolder/name when it is a file,
// otherwise the file of dataFolder whose name matches without regard to case (english_pos.dic
// listed as ENGLISH_POS.DIC). Only files count: a folder named like a dictionary, or a link that
// leads nowhere or to a folder, is no dictionary. Empty when there is none. Every tool checks
// its dictionary through this before it changes anything.
std::filesystem::path ResolveDictionaryFile(const std::filesystem::path& dataFolder,
                                            std::string_view chosenName);

// "Dictionary file " + dataFolder/name + " does not exist!": what a tool says when
// ResolveDictionaryFile finds nothing.
std::string MissingDictionaryMessage(const std::filesystem::path& dataFolder,
                                     std::string_view chosenName);

// Loads the chosen dictionary into `words`, replacing its contents. For the tag dictionary it
// writes "Parsing parts of speech..." through ctx.Log, yields once, splits every line at "=" and
// appends the tags to `tags`: the first non-empty piece of a line is the word, the second its
// tag, further pieces are dropped. A line with fewer pieces (no "=", an empty line) gives its
// piece or an empty word and an empty tag, so words and tags stay paired. Returns false with a
// message in `error` when the file cannot be read (missing, unreadable, no dictionary chosen);
// `words` is then empty.
bool LoadDictionary(const std::filesystem::path& dataFolder, std::string_view chosenName,
                    WordList& words, TagList& tags, RunContext& ctx, std::string* error);

}  // namespace letterloom
