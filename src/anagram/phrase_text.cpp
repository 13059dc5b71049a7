/*
 * Turns the rows of a PhraseTable into display text: each phrase's words joined by blanks and,
 * when a tag list is given, the words' tags in parentheses. AppendPhraseText writes one phrase
 * into a caller's string, and PhraseText wraps it to return a new string. BuildPhraseTexts makes
 * the lines of all phrases in one of two ways. It writes them into one preallocated buffer that
 * LineList::FromText cuts into lines, or, when a word or tag holds a line end or zero character,
 * it appends each phrase's text as a separate line.
 */
#include "anagram/phrase_text.h"

#include <cstring>

namespace letterloom {

void AppendPhraseText(const PhraseTable& phrases, std::size_t row, const WordList& words,
                      const TagList* tags, std::string& out) {
    const std::uint32_t* r = phrases.row(row);
    const int count = phrases.words(row);
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            out.push_back(' ');
        out.append(words[r[k]]);
    }
    if (!tags)
        return;
    out.append(" (");
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            out.push_back(',');
        // A word whose position lies past the end of the tag list gets no tag, but its comma still
        // keeps the places: with a one-entry tag list and row {0, 1}, the text ends " (t0,)".
        if (r[k] < tags->size())
            out.append((*tags)[r[k]]);
    }
    out.push_back(')');
}

std::string PhraseText(const PhraseTable& phrases, std::size_t row, const WordList& words,
                       const TagList* tags) {
    std::string text;
    AppendPhraseText(phrases, row, words, tags, text);
    return text;
}

namespace {

bool SafeInOneBuffer(const LineList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (char c : list[i]) {
            if (c == '\n' || c == '\r' || c == '\0')
                return false;
        }
    }
    return true;
}

}  // namespace

LineList BuildPhraseTexts(const PhraseTable& phrases, const WordList& words, const TagList* tags) {
    // One pass to size the buffer, one to fill it; the lines are cut from it in one go.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        const std::uint32_t* r = phrases.row(i);
        const int count = phrases.words(i);
        for (int k = 0; k < count; ++k) {
            // Each word counts its length plus one for the blank or line end that follows it; a
            // tag counts its length plus one for its separator.
            chars += words[r[k]].size() + 1;
            if (tags && r[k] < tags->size())
                chars += (*tags)[r[k]].size() + 1;
        }
        // The three characters of " (" and ")".
        if (tags)
            chars += 3;
    }
    // The single buffer is cut at line ends, so a word or tag holding a line end or zero character
    // would split a phrase. Such lists take the slower path that pushes each phrase's text as its
    // own line.
    if (!SafeInOneBuffer(words) || (tags && !SafeInOneBuffer(*tags))) {
        LineList list;
        list.reserve(phrases.size(), chars);
        std::string text;
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            text.clear();
            AppendPhraseText(phrases, i, words, tags, text);
            list.push_back(text);
        }
        return list;
    }
    // One byte past the counted size; the resize at the end drops whatever was not written.
    std::string buffer(chars + 1, '\0');
    char* out = buffer.data();
    // An empty view may carry a null pointer, which memcpy must not be given, so empty texts only
    // leave the cursor where it is.
    auto put = [&out](std::string_view text) {
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        const std::uint32_t* r = phrases.row(i);
        const int count = phrases.words(i);
        for (int k = 0; k < count; ++k) {
            if (k > 0)
                *out++ = ' ';
            put(words[r[k]]);
        }
        if (tags) {
            put(" (");
            for (int k = 0; k < count; ++k) {
                if (k > 0)
                    *out++ = ',';
                if (r[k] < tags->size())
                    put((*tags)[r[k]]);
            }
            *out++ = ')';
        }
        *out++ = '\n';
    }
    // Trims the string to the bytes actually written, dropping the spare zero before the text is
    // handed over to be cut.
    buffer.resize(static_cast<std::size_t>(out - buffer.data()));
    // Every line, the last one too, ends with a line end: the list cuts exactly these lines.
    return LineList::FromText(std::move(buffer));
}

}  // namespace letterloom
