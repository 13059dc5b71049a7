#include "wordlist/word_list.h"

#include <exception>
#include <system_error>

#include "common/strings.h"
#include "common/text_file.h"

namespace letterloom {

namespace fs = std::filesystem;

namespace {

// The first and second non-empty pieces of `line` cut at '='; missing pieces are empty.
void SplitTagLine(std::string_view line, std::string_view& word, std::string_view& tag) {
    // Views into the line even when empty, so that later copies never see a null pointer.
    word = line.substr(0, 0);
    tag = line.substr(0, 0);
    std::size_t start = 0;
    int found = 0;
    for (std::size_t i = 0; i <= line.size() && found < 2; ++i) {
        if (i == line.size() || line[i] == '=') {
            if (i > start) {
                (found == 0 ? word : tag) = line.substr(start, i - start);
                ++found;
            }
            start = i + 1;
        }
    }
}

}  // namespace

fs::path ResolveDictionaryFile(const fs::path& dataFolder, std::string_view chosenName) {
    if (chosenName.empty())
        return {};
    std::error_code ec;
    const fs::path exact = dataFolder / fs::path(std::string(chosenName));
    // The status follows links, so a dangling link has none and a link to a file is that file.
    if (fs::is_regular_file(exact, ec))
        return exact;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code statusError;
        if (CompareText(name, chosenName) == 0 && fs::is_regular_file(it->path(), statusError))
            return it->path();
    }
    return {};
}

std::string MissingDictionaryMessage(const fs::path& dataFolder, std::string_view chosenName) {
    return "Dictionary file " + (dataFolder / fs::path(std::string(chosenName))).string() +
           " does not exist!";
}

bool LoadDictionary(const fs::path& dataFolder, std::string_view chosenName, WordList& words,
                    TagList& tags, RunContext& ctx, std::string* error) {
    words.clear();
    if (chosenName.empty()) {
        if (error)
            *error = "No dictionary selected.";
        return false;
    }
    const fs::path file = ResolveDictionaryFile(dataFolder, chosenName);
    if (file.empty()) {
        if (error)
            *error = MissingDictionaryMessage(dataFolder, chosenName);
        return false;
    }
    if (!ReadTextFile(file, words, error))
        return false;
    if (!IsTagDictionary(chosenName))
        return true;

    ctx.Log("Parsing parts of speech...");
    ctx.Yield();
    const std::size_t tagsBefore = tags.size();
    try {
        // Every tag is shorter than its line, so the buffer of the file bounds the tag buffer.
        tags.reserve(tags.size() + words.size(), tags.buffer().size() + words.buffer().size());
        std::string_view word;
        std::string_view tag;
        for (std::size_t i = 0; i < words.size(); ++i) {
            SplitTagLine(words[i], word, tag);
            tags.push_back(tag);
            words.set(i, word);  // a piece of the line itself: shrinks the entry in place
        }
    } catch (const std::exception&) {  // out of memory, or a tag list past 4 GB
        words.clear();
        tags.spans().resize(tagsBefore);
        if (error) {
            *error = "Cannot read the parts of speech of " + file.string() + ": not enough memory";
        }
        return false;
    }
    return true;
}

}  // namespace letterloom
