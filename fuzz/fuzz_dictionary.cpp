// The dictionary loader: any file loads, one entry per line of its text; the tag dictionary
// keeps words and tags paired, and no word or tag holds the "=" that separates them.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/line_list.h"
#include "common/run_context.h"
#include "common/text_file.h"
#include "scratch_path.h"
#include "wordlist/word_list.h"

namespace {

// Built on the first call and kept for the whole process, so every input writes into the same
// folder.
const std::filesystem::path& Folder() {
    static const letterloom::fuzz::ScratchPath folder(std::filesystem::temp_directory_path(),
                                                      "letterloom-fuzz-dictionary", "", true);
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace letterloom;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The same bytes are tried under both dictionary names, and each file is truncated first so
    // nothing from an earlier input carries over.
    for (const std::string_view name : {kDefaultDictionary, kTagDictionary}) {
        {
            // The inner braces close the stream, so the bytes are on disk before LoadDictionary
            // reads the file.
            std::ofstream out(Folder() / std::string(name), std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        SilentContext ctx;
        WordList words;
        TagList tags;
        std::string error;
        // Loading must succeed for any bytes at all.
        if (!LoadDictionary(Folder(), name, words, tags, ctx, &error))
            std::abort();
        // The expected count uses the program's own decoding and line split, so three lines must
        // give three words.
        const LineList lines = LineList::FromText(DecodeText(bytes));
        if (words.size() != lines.size())
            std::abort();
        // Only the tag dictionary fills tags; the plain one must return its lines unchanged and no
        // tags.
        if (name == kTagDictionary) {
            if (tags.size() != words.size())
                std::abort();
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (words[i].find('=') != std::string_view::npos ||
                    tags[i].find('=') != std::string_view::npos)
                    std::abort();
            }
        } else if (!(words == lines) || !tags.empty()) {
            std::abort();
        }
    }
    return 0;
}
