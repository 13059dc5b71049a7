#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/line_list.h"
#include "wordlist/dictionary_maintenance.h"

namespace letterloom {

// The reverse dictionary: a copy of the chosen dictionary ordered by word endings. Every entry
// is kept as it is (duplicates and empty entries too), ordered by its text read backwards,
// compared by CompareText; entries whose reversed texts are equal keep their order.

inline constexpr std::string_view kReverseDictionaryName = "reverseoutput.txt";

// `text` with its characters (UTF-8 code points) in the opposite order.
std::string ReverseCharacters(std::string_view text);

// The entries ordered by their reversed texts, each unchanged.
LineList ReverseDictionaryOrder(const LineList& entries);

struct ReverseDictionaryOutcome {
    enum class End {
        Refused,  // nothing was written
        Written,
    };
    End end = End::Refused;
    std::filesystem::path file;  // the reverse dictionary file
    std::size_t entries = 0;
};

// Reads the chosen dictionary and writes its reverse dictionary to reverseoutput.txt in the data
// folder, replacing an earlier one atomically, logging every step to the sink. The dictionary
// itself is never changed. A missing, unreadable or non-text dictionary, and a reverse file
// that cannot be replaced, are refused with a message through ShowError.
ReverseDictionaryOutcome WriteReverseDictionary(const std::filesystem::path& dataFolder,
                                                std::string_view chosenName,
                                                DictionaryToolSink& sink);

}  // namespace letterloom
