// Decoding and line splitting: whatever the bytes, the text is valid UTF-8 cut into lines without
// line breaks, and writing the lines the way the program writes files and reading them back
// gives the same lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/line_list.h"
#include "common/text_file.h"
#include "common/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace letterloom;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = DecodeText(bytes);
    if (!IsValidUtf8(text))
        std::abort();
    const LineList lines = LineList::FromText(text);
    std::string written;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.find_first_of("\r\n") != std::string_view::npos)
            std::abort();
        written.append(line);
        written.append("\r\n");
    }
    // A first line that starts with U+FEFF reads back as a byte-order mark; that is the one
    // text whose lines a plain file cannot carry.
    if (!lines.empty() && lines[0].substr(0, 3) == "\xEF\xBB\xBF")
        return 0;
    const LineList again = LineList::FromText(DecodeText(written));
    if (!(again == lines))
        std::abort();
    return 0;
}
