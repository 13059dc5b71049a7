#pragma once

// The reference for the phone search: every combination of the number walked through the whole
// word list three levels deep, a line written wherever the words spell the combination exactly.
// Slow on purpose; the tests and the fuzz target hold the fast search to it on small inputs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/phone_words.h"

namespace letterloom::testing {

inline std::vector<std::string> AllPhoneCombinations(std::string_view digits,
                                                     const PhoneKeypad& keypad) {
    std::vector<std::string> out;
    if (digits.empty())
        return out;
    std::string current(digits.size(), ' ');
    std::function<void(std::size_t)> fill = [&](std::size_t k) {
        if (k == digits.size()) {
            out.push_back(current);
            return;
        }
        for (const char c : keypad.groups[static_cast<std::size_t>(digits[k] - '0')]) {
            current[k] = c;
            fill(k + 1);
        }
    };
    fill(0);
    return out;
}

inline std::vector<std::string> LiteralPhoneWalk(const WordList& words, std::string_view digits,
                                                 const PhoneKeypad& keypad) {
    auto begins = [](std::string_view text, std::string_view start) {
        return text.substr(0, start.size()) == start;
    };
    std::vector<std::string> lines;
    std::string t;
    std::string u;
    for (const std::string& c : AllPhoneCombinations(digits, keypad)) {
        const std::size_t length = c.size();
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string_view w1 = words[i];
            if (w1.size() > length || !begins(c, w1))
                continue;
            if (w1 == c)
                lines.emplace_back(w1);
            for (std::size_t j = 0; j < words.size(); ++j) {
                const std::string_view w2 = words[j];
                t.assign(w1).append(w2);
                if (t.size() > length || !begins(c, t))
                    continue;
                if (t == c)
                    lines.push_back(std::string(w1) + " " + std::string(w2));
                for (std::size_t k = 0; k < words.size(); ++k) {
                    const std::string_view w3 = words[k];
                    u.assign(t).append(w3);
                    if (u.size() <= length && begins(c, u) && u == c) {
                        lines.push_back(std::string(w1) + " " + std::string(w2) + " " +
                                        std::string(w3));
                    }
                }
            }
        }
    }
    return lines;
}

}  // namespace letterloom::testing
