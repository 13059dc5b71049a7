/*
 * Cleans a dictionary file in place. Blanks and control characters are cut from the ends of
 * entries, lowercase ASCII letters become capitals, and non-tag dictionaries lose every character
 * but A to Z. Duplicates are then dropped while the entries are sorted. The passes work on a
 * LineList by shortening spans or rewriting entries in place, and CleanDictionaryEntries and
 * CheckDictionary run them in the same order. CheckDictionary also checks the file before anything
 * is shown, logs numbered steps that match DictionaryCheckQuestion, and writes the file only after
 * every pass has run.
 */
#include "wordlist/dictionary_check.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "common/strings.h"
#include "common/text_file.h"
#include "wordlist/word_list.h"

namespace letterloom {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUnchanged = " The dictionary file was not changed.";

bool IsLowerAsciiLetter(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

// The numbering depends on whether step 3 is the A to Z filter: tag dictionaries skip it, so their
// duplicate and sort steps are 3 and 4 rather than 4 and 5, just as CheckDictionary logs them.
std::vector<std::string> DictionaryCheckQuestion(bool tagDictionary) {
    std::vector<std::string> lines = {"This procedure will load the current dictionary file and;",
                                      "", "1. Remove any trailing spaces from words.",
                                      "2. Convert all words to uppercase."};
    if (!tagDictionary)
        lines.emplace_back("3. Remove all non A-Z characters from words.");
    lines.emplace_back(tagDictionary ? "3. Remove duplicate words." : "4. Remove duplicate words.");
    lines.emplace_back(tagDictionary ? "4. Sort the words alphabetically."
                                     : "5. Sort the words alphabetically.");
    lines.emplace_back("");
    lines.emplace_back("Are you sure you want to do this?");
    return lines;
}

// Only span lengths shrink; the buffer keeps the cut characters. The cast to unsigned char stops
// bytes of 128 and above, which would compare below 32 as a signed char, from being taken as
// blanks.
void RemoveTrailingBlanks(LineList& entries) {
    const std::string& text = entries.buffer();
    for (LineList::Span& span : entries.spans()) {
        while (span.length > 0 &&
               static_cast<unsigned char>(text[span.offset + span.length - 1]) <= 32)
            --span.length;
    }
}

void ConvertToCapitals(LineList& entries) {
    // Every entry is a piece of the buffer: a buffer without "a" to "z" needs no pass.
    const std::string& text = entries.buffer();
    // The buffer can still hold characters that RemoveTrailingBlanks cut off, so a lowercase
    // letter there only costs a pass that changes nothing.
    if (std::none_of(text.begin(), text.end(), IsLowerAsciiLetter))
        return;
    std::string scratch;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i];
        if (std::none_of(entry.begin(), entry.end(), IsLowerAsciiLetter))
            continue;
        scratch.assign(entry);
        for (char& c : scratch) {
            if (IsLowerAsciiLetter(c))
                c = static_cast<char>(c - 'a' + 'A');
        }
        entries.set(i, scratch);  // same length: rewritten in place
    }
}

void KeepOnlyCapitalLetters(LineList& entries) {
    std::string scratch;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i];
        // An empty entry passes all_of and is left alone; an entry with no capitals at all becomes
        // empty rather than being removed.
        if (std::all_of(entry.begin(), entry.end(), IsCapital))
            continue;
        scratch.clear();
        for (const char c : entry) {
            if (IsCapital(c))
                scratch.push_back(c);
        }
        entries.set(i, scratch);  // shorter: rewritten in place
    }
}

void RemoveDuplicatesAndSort(LineList& entries) {
    // Equal entries stand together in the sorted order, the first one met leading: keeping the
    // first of every run gives what inserting the entries one by one into a sorted list without
    // duplicates gives, without the cost of one insertion per entry.
    std::vector<bool> duplicate;
    const std::vector<std::uint32_t> order = SortedOrder(entries, &duplicate);
    std::vector<std::uint32_t> kept;
    kept.reserve(order.size());
    // duplicate[k] flags position k of the sorted order, not entry k, so it is read with the same
    // index as order.
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (!duplicate[k])
            kept.push_back(order[k]);
    }
    entries.reorder(kept);
}

// Capitals come before the A to Z filter so that lowercase letters are kept rather than dropped.
// Duplicates go last so that entries equal only after cleaning merge: "cat " and "CAT" both end as
// "CAT" and are kept once.
void CleanDictionaryEntries(LineList& entries, bool tagDictionary) {
    RemoveTrailingBlanks(entries);
    ConvertToCapitals(entries);
    if (!tagDictionary)
        KeepOnlyCapitalLetters(entries);
    RemoveDuplicatesAndSort(entries);
}

DictionaryCheckOutcome CheckDictionary(const fs::path& dataFolder, std::string_view chosenName,
                                       DictionaryToolSink& sink) {
    DictionaryCheckOutcome out;
    std::string error;
    const fs::path file = FindDictionaryToMaintain(dataFolder, chosenName, error);
    // Everything that can be known before the work starts is tested before anything is shown.
    if (file.empty() || !CanReplaceFile(file, "dictionary file", error)) {
        sink.ShowError(error + std::string(kUnchanged));
        return out;
    }
    out.file = file;
    const bool tags = IsTagDictionary(chosenName);
    // Returns a copy of `out`, so the file and any count of loaded entries stay in the outcome
    // while the end keeps its default value.
    const auto fail = [&](const std::string& message) {
        sink.Log("");
        sink.Log("Dictionary check failed.  Dictionary file not changed.");
        sink.ShowError(message + std::string(kUnchanged));
        sink.ShowStatus("Dictionary not checked");
        return out;
    };

    sink.ShowStatus("Checking dictionary ...");
    sink.ShowStatsPage();
    sink.Yield();
    sink.ClearLog();
    sink.Log("Loading dictionary file " +
             UpperAscii((dataFolder / fs::path(std::string(chosenName))).string()) + " ...");
    sink.Yield();
    // Every pass runs on the copy in memory and WriteTextFile is the only write, so a failure or
    // exception before it leaves the file unwritten.
    try {
        LineList entries;
        if (!ReadDictionaryForMaintenance(file, entries, error))
            return fail(error);
        out.loaded = entries.size();
        sink.Log("Loaded " + FormatThousands(out.loaded) + " words.");

        sink.Log("");
        sink.Log("Check 1 - Removing trailing spaces from words...");
        sink.Yield();
        RemoveTrailingBlanks(entries);
        sink.Log("Check 2 - Converting words to uppercase...");
        sink.Yield();
        ConvertToCapitals(entries);
        // check holds the number of the duplicate step: 3 for tag dictionaries, and 4 once the A
        // to Z filter has run.
        int check = 3;
        if (!tags) {
            sink.Log("Check 3 - Removing non A-Z characters from words...");
            sink.Yield();
            KeepOnlyCapitalLetters(entries);
            check = 4;
        }
        sink.Log("Check " + std::to_string(check) + " - Removing duplicate words...");
        sink.Yield();
        RemoveDuplicatesAndSort(entries);
        sink.Log("Check " + std::to_string(check + 1) + " - Sorting words...");
        sink.Yield();  // the duplicate check has left the entries in order

        out.remaining = entries.size();
        sink.Log("");
        sink.Log("Checks completed.");
        sink.Log("Dicitonary now contains " + FormatThousands(out.remaining) + " words.");
        sink.Log("Saving dictionary file...");
        sink.Yield();
        if (!WriteTextFile(file, entries, &error))
            return fail(error + ".");
    } catch (const std::bad_alloc&) {
        return fail("Cannot check " + file.string() + ": not enough memory.");
    } catch (const std::length_error&) {
        return fail("Cannot check " + file.string() + ": the file is too large.");
    }
    sink.Log("Dictionary check complete.  Dictionary file updated.");
    sink.Yield();
    sink.ShowStatus("Dictionary checked and updated");
    out.end = DictionaryCheckOutcome::End::Checked;
    return out;
}

}  // namespace letterloom
