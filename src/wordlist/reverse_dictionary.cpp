/*
 * Builds the reverse dictionary. ReverseInto flips each entry's UTF-8 characters, SortedOrder
 * orders those reversed copies, and that order is then applied to the untouched original entries.
 * WriteReverseDictionary wraps this in the file work. It first tests the source and the target
 * before showing anything. It then loads, reverses, sorts and writes, logging each step and
 * yielding to the sink between them. Every failure, memory exceptions included, goes through one
 * fail routine that logs, reports and returns the outcome still marked Refused.
 */
#include "wordlist/reverse_dictionary.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "common/text_file.h"

namespace letterloom {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotWritten = " No reverse dictionary was written.";

// Writes the characters of `text` in the opposite order into `out`, which is resized to fit. A
// character is a leading byte with the continuation bytes that follow it.
void ReverseInto(std::string_view text, std::string& out) {
    // Output is filled from its end backwards. Example: "aé" (bytes a, C3, A9) puts "a" at byte 2,
    // then é's two bytes at bytes 0 and 1, giving "éa".
    out.resize(text.size());
    std::size_t write = text.size();
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i + 1;
        // Continuation bytes (10xxxxxx) stay behind the byte they follow, so a multi-byte
        // character is copied whole and in its own byte order.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
            ++end;
        write -= end - i;
        std::memcpy(out.data() + write, text.data() + i, end - i);
        i = end;
    }
}

LineList ReversedEntries(const LineList& entries) {
    LineList reversed;
    // A reversed entry has exactly as many bytes as its source, so both counts are known in
    // advance.
    reversed.reserve(entries.size(), entries.text_bytes());
    std::string scratch;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ReverseInto(entries[i], scratch);
        reversed.push_back(scratch);
    }
    return reversed;
}

}  // namespace

std::string ReverseCharacters(std::string_view text) {
    std::string out;
    ReverseInto(text, out);
    return out;
}

LineList ReverseDictionaryOrder(const LineList& entries) {
    LineList ordered = entries;
    // Entry i of the reversed list comes from entry i of the original, so the sorted positions
    // index the originals directly.
    ordered.reorder(SortedOrder(ReversedEntries(entries)));
    return ordered;
}

ReverseDictionaryOutcome WriteReverseDictionary(const fs::path& dataFolder,
                                                std::string_view chosenName,
                                                DictionaryToolSink& sink) {
    ReverseDictionaryOutcome out;
    std::string error;
    const fs::path source = FindDictionaryToMaintain(dataFolder, chosenName, error);
    // The target is always reverseoutput.txt in the data folder, whichever dictionary was chosen.
    const fs::path target = dataFolder / fs::path(std::string(kReverseDictionaryName));
    // Everything that can be known before the work starts is tested before anything is shown.
    if (source.empty() || !CanReplaceFile(target, "reverse dictionary file", error)) {
        sink.ShowError(error + std::string(kNotWritten));
        return out;
    }
    out.file = target;
    // The outcome returned here keeps end as Refused but already names the target file.
    const auto fail = [&](const std::string& message) {
        sink.Log("");
        sink.Log("Reverse dictionary not saved.");
        sink.ShowError(message + std::string(kNotWritten));
        sink.ShowStatus("Ready ...");
        return out;
    };

    sink.ShowStatsPage();
    sink.ClearLog();
    sink.Log("Loading dictionary...");
    sink.Yield();
    try {
        LineList entries;
        if (!ReadDictionaryForMaintenance(source, entries, error))
            return fail(error);
        out.entries = entries.size();
        sink.Log("Loaded " + std::to_string(out.entries) + " words.");

        sink.Log("Reversing words in dictionary ...");
        sink.Yield();
        LineList reversed = ReversedEntries(entries);
        sink.Log("Sorting dictionary of reverse words ...");
        sink.Yield();
        const std::vector<std::uint32_t> order = SortedOrder(reversed);
        // Releases the reversed texts before the reorder and the write, which need only the order.
        reversed = LineList();
        sink.Log("Reversing words in reversed dictionary ...");
        sink.Yield();
        // Turning every reversed entry back gives the entry it came from: take those, in the
        // order of their reverses.
        entries.reorder(order);

        sink.SetStatus("Saving reverse dictionary ...");
        sink.Log("Saving reverse dictionary...");
        sink.Yield();
        if (!WriteTextFile(target, entries, &error))
            return fail(error + ".");
    } catch (const std::bad_alloc&) {
        // Memory exceptions from reading, reversing, sorting, reordering or writing all end here.
        return fail("Cannot reverse " + source.string() + ": not enough memory.");
    } catch (const std::length_error&) {
        return fail("Cannot reverse " + source.string() + ": the file is too large.");
    }
    sink.Log("Reverse dictionary saved to " + target.string());
    sink.Yield();
    sink.SetStatus("Ready ...");
    sink.Yield();
    // Only this path marks the outcome Written.
    out.end = ReverseDictionaryOutcome::End::Written;
    return out;
}

}  // namespace letterloom
