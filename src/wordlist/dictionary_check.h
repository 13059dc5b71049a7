#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "wordlist/dictionary_maintenance.h"

namespace letterloom {

// Dictionary check and clean: brings a dictionary file into the form the tools expect, in place.
// Every entry loses its trailing blanks and control characters and is turned to capitals; then,
// except in the tag dictionary (whose lines are WORD=TAG), every character outside "A" to "Z"
// is dropped; duplicates are removed, the first of them staying, and the entries are sorted by
// CompareText. The tag dictionary's checks work on its whole lines, tags included.

// The lines of the question asked before a check, empty lines included, for the chosen
// dictionary's variant (five checks, or four for the tag dictionary).
std::vector<std::string> DictionaryCheckQuestion(bool tagDictionary);

// Check 1: removes every trailing character of code 32 or less from every entry.
void RemoveTrailingBlanks(LineList& entries);
// Check 2: turns "a" to "z" into "A" to "Z" in every entry.
void ConvertToCapitals(LineList& entries);
// Check 3 (not for the tag dictionary): keeps only "A" to "Z" in every entry, in order.
void KeepOnlyCapitalLetters(LineList& entries);
// Removes the entries equal (by CompareText) to an earlier one and puts the rest in ascending
// order: the duplicate check and the sort together.
void RemoveDuplicatesAndSort(LineList& entries);

// All the checks of the variant, in order, without logging.
void CleanDictionaryEntries(LineList& entries, bool tagDictionary);

struct DictionaryCheckOutcome {
    enum class End {
        Refused,  // nothing could be checked or written; the file is as it was
        Checked,  // the file was rewritten
    };
    End end = End::Refused;
    std::filesystem::path file;
    std::size_t loaded = 0;     // entries read
    std::size_t remaining = 0;  // entries written
};

// The whole check of the chosen dictionary, after the user has said Yes: reads it, logs every
// check to the sink, and replaces the file once at the end, atomically. A missing, unreadable,
// read-only or non-text file, or a folder that cannot be written, is refused with a message
// through ShowError and left byte for byte as it was.
DictionaryCheckOutcome CheckDictionary(const std::filesystem::path& dataFolder,
                                       std::string_view chosenName, DictionaryToolSink& sink);

}  // namespace letterloom
