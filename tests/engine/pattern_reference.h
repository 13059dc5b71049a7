#pragma once

// The pattern word search written out literally: the matcher recursing at every "*" over the two
// texts, and the multi-word search as nested walks over the whole word list, one level per
// pattern word. Slow on purpose; the fast search must give exactly what these give. Shared by the
// engine tests and the fuzz target of the matcher.

#include <string>
#include <string_view>
#include <vector>

namespace letterloom::reference {

// The characters of a text: a byte that does not continue a UTF-8 sequence, with the
// continuation bytes after it (a text that begins with continuation bytes has them as its first
// character).
inline std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
            out.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return out;
}

inline bool InSet(std::string_view c, std::string_view letters) {
    return c.size() == 1 && letters.find(c[0]) != std::string_view::npos;
}

inline bool CharacterFits(std::string_view p, std::string_view w) {
    if (p == "?")
        return true;
    if (p == "!")
        return InSet(w, "AEIOU");
    if (p == "]")
        return InSet(w, "AEIOUY");
    if (p == "&")
        return InSet(w, "BCDFGHJKLMNPQRSTVWXYZ");
    if (p == "[")
        return InSet(w, "BCDFGHJKLMNPQRSTVWXZ");
    return p == w;
}

// Pattern from position i, word from position j (0-based character positions).
inline bool MatchFrom(const std::vector<std::string_view>& p, std::size_t i,
                      const std::vector<std::string_view>& w, std::size_t j) {
    for (;;) {
        if (i == p.size())
            return j == w.size();
        if (p[i] == "*") {
            if (i + 1 == p.size())
                return true;
            // From j up to the word's last character; the first try also when the word is used up.
            std::size_t k = j;
            do {
                if (MatchFrom(p, i + 1, w, k))
                    return true;
                ++k;
            } while (k < w.size());
            return false;
        }
        if (j == w.size() || !CharacterFits(p[i], w[j]))
            return false;
        ++i;
        ++j;
    }
}

inline bool Match(std::string_view pattern, std::string_view word) {
    return MatchFrom(Characters(pattern), 0, Characters(word), 0);
}

inline std::vector<std::string> SplitOnBlanks(std::string_view text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        if (c == ' ') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Level `level` of the nested walks: every word that matches its pattern word, after the words
// taken by the levels above (`sofar`).
inline void Level(const std::vector<std::string>& patterns, const std::vector<std::string>& words,
                  std::size_t level, const std::string& sofar, std::vector<std::string>& out) {
    for (const std::string& w : words) {
        if (!Match(patterns[level], w))
            continue;
        const std::string line = level == 0 ? w : sofar + " " + w;
        if (level + 1 == patterns.size())
            out.push_back(line);
        else
            Level(patterns, words, level + 1, line, out);
    }
}

// The result lines of a field text of one to five pattern words over a word list.
inline std::vector<std::string> Search(std::string_view fieldText,
                                       const std::vector<std::string>& words) {
    const std::vector<std::string> patterns = SplitOnBlanks(fieldText);
    std::vector<std::string> out;
    if (patterns.size() == 1) {
        for (const std::string& w : words) {
            if (Match(fieldText, w))
                out.push_back(w);
        }
        return out;
    }
    Level(patterns, words, 0, std::string(), out);
    return out;
}

}  // namespace letterloom::reference
