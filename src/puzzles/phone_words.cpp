#include "puzzles/phone_words.h"

#include <algorithm>
#include <queue>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "common/result_file.h"
#include "common/strings.h"
#include "wordlist/filters.h"

namespace letterloom {

namespace {

// The letter group of a digit character; none for anything else.
const std::string& GroupOf(const PhoneKeypad& keypad, char digit) {
    static const std::string none;
    return digit >= '0' && digit <= '9' ? keypad.groups[static_cast<std::size_t>(digit - '0')]
                                        : none;
}

}  // namespace

PhoneKeypad MakePhoneKeypad(int layout, bool include10) {
    const bool fourLetters = layout != 0;
    return PhoneKeypad{{include10 ? "0" : "", include10 ? "1" : "", "ABC", "DEF", "GHI", "JKL",
                        "MNO", fourLetters ? "PQRS" : "PRS", "TUV", fourLetters ? "WXYZ" : "WXY"}};
}

std::string PhoneDigitString(std::string_view typed, const PhoneKeypad& keypad) {
    std::string digits;
    for (const char c : typed) {
        if (!GroupOf(keypad, c).empty())
            digits.push_back(c);
    }
    return digits;
}

std::string KeypadLettersText(std::string_view digits, const PhoneKeypad& keypad) {
    std::string text;
    for (const char c : digits)
        text += GroupOf(keypad, c);
    return text;
}

std::uint64_t PhoneCombinationCount(std::string_view digits, const PhoneKeypad& keypad) {
    if (digits.empty())
        return 0;
    std::uint64_t count = 1;
    for (const char c : digits)
        count *= GroupOf(keypad, c).size();
    return count;
}

std::string PhoneProgressText(std::uint64_t index, std::uint64_t count) {
    if (count <= 1)
        return "100%";
    const double share = static_cast<double>(index) / static_cast<double>(count - 1) * 100.0;
    return std::to_string(static_cast<std::uint64_t>(share)) + "%";
}

// ---- Combinations ------------------------------------------------------------------------

PhoneCombinations::PhoneCombinations(std::string_view digits, const PhoneKeypad& keypad) {
    for (const char c : digits) {
        const std::string& group = GroupOf(keypad, c);
        if (group.empty()) {
            done_ = true;  // a position without letters: no combination at all
            return;
        }
        groups_.push_back(&group);
        current_.push_back(group.front());
    }
    rank_.assign(groups_.size(), 0);
}

bool PhoneCombinations::Next(std::string& out) {
    if (done_)
        return false;
    if (!started_) {
        started_ = true;
        if (groups_.empty()) {
            done_ = true;
            return false;
        }
        out = current_;
        return true;
    }
    // The last position turns fastest; a position that runs over starts again and carries.
    for (std::size_t k = groups_.size(); k-- > 0;) {
        const std::string& group = *groups_[k];
        if (++rank_[k] < group.size()) {
            current_[k] = group[rank_[k]];
            out = current_;
            return true;
        }
        rank_[k] = 0;
        current_[k] = group.front();
    }
    done_ = true;
    return false;
}

// ---- The search ---------------------------------------------------------------------------

void PhoneMatchText(const PhoneMatch& match, const WordList& words, std::string& out) {
    out.clear();
    for (std::uint32_t k = 0; k < match.wordCount; ++k) {
        if (k > 0)
            out.push_back(' ');
        out.append(words[match.words[k]]);
    }
}

namespace {

// The entries of the word list that spell one stretch of digits, grouped by spelling: `indices`
// holds the entries' places in the word list, spelling by spelling in combination order, and
// each spelling's places ascending.
struct Bucket {
    struct Spelling {
        std::uint32_t first = 0;  // into indices
        std::uint32_t count = 0;
        std::uint64_t order = 0;  // the ranks of its letters, first letter highest
    };
    std::vector<std::uint32_t> indices;
    std::vector<Spelling> spellings;
};

// One stretch of the number, [begin, end), with what each spelling of its bucket adds to the
// odometer place of a combination.
struct Segment {
    std::uint32_t bucket = 0;
    std::vector<std::uint64_t> place;
};

// One split of the number into one to three stretches. Its results in combination order are
// the nested product of its stretches' spellings; within one spelling choice, the nested product
// of their entries' places.
struct Split {
    std::uint32_t parts = 0;
    std::array<const Segment*, 3> segments{};
    std::array<std::uint32_t, 3> spelling{};  // current spelling of each stretch
    std::array<std::uint32_t, 3> entry{};     // current entry within that spelling
    std::uint64_t combination = 0;
};

}  // namespace

struct PhoneMatcher::Impl {
    const WordList& words;
    std::vector<Bucket> buckets;
    std::vector<Segment> segments;  // [begin * (length + 1) + end]
    std::vector<Split> splits;
    // Splits waiting with their next combination, smallest first.
    using Waiting = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<>> queue;
    // The splits giving results for the current combination.
    std::vector<std::uint32_t> current;

    Impl(const WordList& list, std::string_view digits, const PhoneKeypad& keypad);

    const Bucket& BucketOf(const Split& split, std::uint32_t part) const {
        return buckets[split.segments[part]->bucket];
    }
    std::uint64_t CombinationOf(const Split& split) const {
        std::uint64_t place = 0;
        for (std::uint32_t k = 0; k < split.parts; ++k)
            place += split.segments[k]->place[split.spelling[k]];
        return place;
    }
    std::array<std::uint32_t, 3> WordsOf(const Split& split) const {
        std::array<std::uint32_t, 3> out{};
        for (std::uint32_t k = 0; k < split.parts; ++k) {
            const Bucket& bucket = BucketOf(split, k);
            out[k] = bucket.indices[bucket.spellings[split.spelling[k]].first + split.entry[k]];
        }
        return out;
    }
    // The next entry choice within the current spellings; false when they are all given.
    bool NextEntry(Split& split) const {
        for (std::uint32_t k = split.parts; k-- > 0;) {
            const Bucket& bucket = BucketOf(split, k);
            if (++split.entry[k] < bucket.spellings[split.spelling[k]].count)
                return true;
            split.entry[k] = 0;
        }
        return false;
    }
    // The next spelling choice; false when the split has no more combinations.
    bool NextSpelling(Split& split) const {
        for (std::uint32_t k = split.parts; k-- > 0;) {
            if (++split.spelling[k] < BucketOf(split, k).spellings.size()) {
                split.combination = CombinationOf(split);
                return true;
            }
            split.spelling[k] = 0;
        }
        return false;
    }
};

PhoneMatcher::Impl::Impl(const WordList& list, std::string_view digits, const PhoneKeypad& keypad)
    : words(list) {
    const std::size_t length = digits.size();
    if (length == 0 || length > kMostPhoneDigits)
        return;

    // Every character of a group belongs to that digit alone, and stands at its rank in it.
    std::array<std::int8_t, 256> digitOf;
    std::array<std::uint8_t, 256> rankOf{};
    digitOf.fill(-1);
    for (std::size_t d = 0; d < keypad.groups.size(); ++d) {
        const std::string& group = keypad.groups[d];
        for (std::size_t r = 0; r < group.size(); ++r) {
            const auto c = static_cast<unsigned char>(group[r]);
            digitOf[c] = static_cast<std::int8_t>(d);
            rankOf[c] = static_cast<std::uint8_t>(r);
        }
    }
    // weight[j]: how far the odometer moves when position j turns by one letter.
    std::vector<std::uint64_t> weight(length, 1);
    for (std::size_t j = length - 1; j-- > 0;) {
        weight[j] = weight[j + 1] * GroupOf(keypad, digits[j + 1]).size();
    }

    // A stretch of at most 15 digits as a key: four bits a digit, its length in the top four.
    auto keyOf = [](std::string_view stretch) {
        std::uint64_t key = 0;
        for (const char c : stretch)
            key = (key << 4) | static_cast<std::uint64_t>(c - '0');
        return key | (static_cast<std::uint64_t>(stretch.size()) << 60);
    };
    std::unordered_map<std::uint64_t, std::uint32_t> bucketOfKey;
    std::vector<std::uint32_t> bucketOfSegment((length + 1) * (length + 1), UINT32_MAX);
    for (std::size_t b = 0; b < length; ++b) {
        for (std::size_t e = b + 1; e <= length; ++e) {
            const auto [it, added] = bucketOfKey.emplace(
                keyOf(digits.substr(b, e - b)), static_cast<std::uint32_t>(bucketOfKey.size()));
            bucketOfSegment[b * (length + 1) + e] = it->second;
        }
    }

    // Each entry goes to the bucket of the digits it spells, if the number holds them.
    std::vector<std::vector<std::uint32_t>> raw(bucketOfKey.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word.empty() || word.size() > length)
            continue;
        std::uint64_t key = 0;
        bool spells = true;
        for (const char c : word) {
            const std::int8_t d = digitOf[static_cast<unsigned char>(c)];
            if (d < 0) {
                spells = false;
                break;
            }
            key = (key << 4) | static_cast<std::uint64_t>(d);
        }
        if (!spells)
            continue;
        const auto it = bucketOfKey.find(key | (static_cast<std::uint64_t>(word.size()) << 60));
        if (it != bucketOfKey.end())
            raw[it->second].push_back(static_cast<std::uint32_t>(i));
    }

    auto orderOf = [&](std::string_view word) {
        std::uint64_t order = 0;
        for (const char c : word)
            order = (order << 2) | rankOf[static_cast<unsigned char>(c)];
        return order;
    };
    buckets.resize(raw.size());
    for (std::size_t b = 0; b < raw.size(); ++b) {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted;
        sorted.reserve(raw[b].size());
        for (const std::uint32_t i : raw[b])
            sorted.emplace_back(orderOf(words[i]), i);
        raw[b] = {};
        std::sort(sorted.begin(), sorted.end());
        Bucket& bucket = buckets[b];
        bucket.indices.reserve(sorted.size());
        for (const auto& [order, i] : sorted) {
            if (bucket.spellings.empty() || bucket.spellings.back().order != order) {
                bucket.spellings.push_back(
                    {static_cast<std::uint32_t>(bucket.indices.size()), 0, order});
            }
            ++bucket.spellings.back().count;
            bucket.indices.push_back(i);
        }
    }

    segments.resize((length + 1) * (length + 1));
    for (std::size_t b = 0; b < length; ++b) {
        for (std::size_t e = b + 1; e <= length; ++e) {
            Segment& segment = segments[b * (length + 1) + e];
            segment.bucket = bucketOfSegment[b * (length + 1) + e];
            const Bucket& bucket = buckets[segment.bucket];
            segment.place.reserve(bucket.spellings.size());
            for (const Bucket::Spelling& spelling : bucket.spellings) {
                const std::string_view word = words[bucket.indices[spelling.first]];
                std::uint64_t place = 0;
                for (std::size_t k = 0; k < word.size(); ++k)
                    place += rankOf[static_cast<unsigned char>(word[k])] * weight[b + k];
                segment.place.push_back(place);
            }
        }
    }

    auto segmentOf = [&](std::size_t b, std::size_t e) -> const Segment* {
        const Segment& segment = segments[b * (length + 1) + e];
        return segment.place.empty() ? nullptr : &segment;
    };
    auto addSplit = [&](std::initializer_list<const Segment*> parts) {
        Split split;
        for (const Segment* segment : parts) {
            if (segment == nullptr)
                return;
            split.segments[split.parts++] = segment;
        }
        split.combination = CombinationOf(split);
        splits.push_back(split);
    };
    addSplit({segmentOf(0, length)});
    for (std::size_t a = 1; a < length; ++a) {
        addSplit({segmentOf(0, a), segmentOf(a, length)});
        for (std::size_t b = a + 1; b < length; ++b)
            addSplit({segmentOf(0, a), segmentOf(a, b), segmentOf(b, length)});
    }
    for (std::size_t s = 0; s < splits.size(); ++s)
        queue.emplace(splits[s].combination, static_cast<std::uint32_t>(s));
}

PhoneMatcher::PhoneMatcher(const WordList& words, std::string_view digits,
                           const PhoneKeypad& keypad)
    : impl_(std::make_unique<Impl>(words, digits, keypad)) {}

PhoneMatcher::~PhoneMatcher() = default;

bool PhoneMatcher::Next(PhoneMatch& match) {
    Impl& m = *impl_;
    if (m.current.empty()) {
        if (m.queue.empty())
            return false;
        // Every split that spells the smallest waiting combination gives its results now.
        const std::uint64_t combination = m.queue.top().first;
        while (!m.queue.empty() && m.queue.top().first == combination) {
            m.current.push_back(m.queue.top().second);
            m.queue.pop();
        }
    }
    // Within one combination the results go by the places of their words in the list. Each
    // split's entry choices already come in that order, so the smallest head is the next one.
    std::size_t best = 0;
    std::array<std::uint32_t, 3> bestWords = m.WordsOf(m.splits[m.current[0]]);
    for (std::size_t k = 1; k < m.current.size(); ++k) {
        const std::array<std::uint32_t, 3> words = m.WordsOf(m.splits[m.current[k]]);
        if (words < bestWords) {
            best = k;
            bestWords = words;
        }
    }
    Split& split = m.splits[m.current[best]];
    match.combination = split.combination;
    match.wordCount = split.parts;
    match.words = bestWords;
    if (!m.NextEntry(split)) {
        if (m.NextSpelling(split))
            m.queue.emplace(split.combination, m.current[best]);
        m.current.erase(m.current.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return true;
}

// ---- The run ------------------------------------------------------------------------------

void NarrowPhoneWords(WordList& words, TagList* tags, std::string_view digits,
                      const PhoneKeypad& keypad, bool include10, RunContext& ctx) {
    KeepWordsUpToLength(words, tags, digits.size(), ctx);
    if (include10) {
        words.prepend({"0", "1"});
        // The two entries have no tag of their own: empty ones keep every word with its tag.
        if (tags != nullptr)
            tags->prepend({"", ""});
    }
    KeepWordsWithinLetters(words, tags, KeypadLettersText(digits, keypad));
}

namespace {

// Passes everything to the sink and keeps a copy of the panel's lines, which the result file
// is written from.
class PanelContext : public RunContext {
  public:
    PanelContext(PhoneSink& sink, LineList& panel) : sink_(sink), panel_(panel) {}

    void Log(std::string_view line) override {
        sink_.Log(line);
        panel_.push_back(line);
    }
    void SetStatus(std::string_view text) override { sink_.SetStatus(text); }
    void Yield() override { sink_.Yield(); }
    bool StopRequested() const override { return sink_.StopRequested(); }
    std::uint64_t NowMs() const override { return sink_.NowMs(); }
    std::string TimeOfDay() const override { return sink_.TimeOfDay(); }

  private:
    PhoneSink& sink_;
    LineList& panel_;
};

PhoneOutcome& Aborted(PhoneOutcome& out, PhoneSink& sink) {
    sink.Log(kPhoneAbortedMessage);
    sink.SetStatus(kPhoneAbortedMessage);
    out.end = PhoneOutcome::End::Stopped;
    return out;
}

// Within one combination the stop flag is also looked at every so many results, so that a
// combination with a great many results cannot hold up a stop.
constexpr std::uint64_t kStopPollResults = 1024;

}  // namespace

PhoneOutcome RunPhoneWords(const PhoneRequest& request, PhoneSink& sink) {
    PhoneOutcome out;
    if (ResolveDictionaryFile(request.dataFolder, request.dictionary).empty()) {
        sink.ShowError(request.dictionary.empty()
                           ? std::string("No dictionary selected.")
                           : MissingDictionaryMessage(request.dataFolder, request.dictionary));
        return out;
    }

    sink.ClearView();
    sink.ClearStopRequest();
    const PhoneKeypad keypad = MakePhoneKeypad(request.layout, request.include10);
    out.digits = PhoneDigitString(request.number, keypad);
    const std::string& digits = out.digits;
    if (digits.size() > kMostPhoneDigits) {
        sink.Log(kPhoneTooLongMessage);
        out.end = PhoneOutcome::End::TooLong;
        return out;
    }

    const std::uint64_t start = sink.NowMs();
    out.combinations = PhoneCombinationCount(digits, keypad);
    LineList panel;  // what the panel holds from here on
    PanelContext panelContext(sink, panel);

    if (request.showCombos) {
        sink.SetStatus("Combinations for " + digits);
        panel.push_back("Combinations for " + digits);
        PhoneCombinations combinations(digits, keypad);
        std::string combination;
        while (out.combosListed < request.comboListLimit && combinations.Next(combination)) {
            if (sink.StopRequested())
                return Aborted(out, sink);
            sink.AppendCombination(combination);
            panel.push_back(combination);
            ++out.combosListed;
            sink.Yield();
        }
        if (out.combinations > out.combosListed) {
            out.combosCut = true;
            panel.push_back("Listed the first " + FormatThousands(out.combosListed) + " of " +
                            FormatThousands(out.combinations) +
                            " combinations; the list is cut there.");
        }
        sink.ShowCombinationList(panel);
    } else {
        sink.SetStatus("Generating combinations for " + digits + " ...");
        // The combinations are made one at a time during the search; none is held here.
        sink.Yield();
        if (out.combinations > 0 && sink.StopRequested())
            return Aborted(out, sink);
    }
    sink.SetStatus("Found " + std::to_string(out.combinations) + " combinations in " +
                   FormatElapsed(sink.NowMs() - start));

    sink.ShowStatus("Loading dictionary...");
    const bool tagsOn = IsTagDictionary(request.dictionary);
    WordList words;
    TagList tagList;
    std::string error;
    if (!LoadDictionary(request.dataFolder, request.dictionary, words, tagList, panelContext,
                        &error)) {
        sink.ShowError(error);
        out.end = PhoneOutcome::End::Failed;
        return out;
    }
    sink.SetStatus("Loaded " + std::to_string(words.size()) + " words.");
    sink.ShowStatus("Stripping unnecessary words from dictionary...");
    NarrowPhoneWords(words, tagsOn ? &tagList : nullptr, digits, keypad, request.include10, sink);
    tagList.clear();
    sink.SetStatus("Dictionary now contains " + std::to_string(words.size()) + " words.");
    sink.ShowStatus("Searching for phone anagrams...");

    // The search: results come combination by combination; the stop flag is looked at before
    // each combination, as if every combination were visited.
    PhoneMatcher matcher(words, digits, keypad);
    PhoneMatch match;
    std::string line;
    std::string progress;
    bool visited = false;
    std::uint64_t combination = 0;
    auto showProgress = [&](std::uint64_t index) {
        std::string text = PhoneProgressText(index, out.combinations);
        if (text != progress) {
            progress = std::move(text);
            sink.SetStatus(progress);
        }
        sink.Yield();
    };
    while (matcher.Next(match)) {
        if (!visited || match.combination != combination) {
            if (visited)
                showProgress(combination);
            if (sink.StopRequested())
                return Aborted(out, sink);
            visited = true;
            combination = match.combination;
        } else if (out.results % kStopPollResults == 0 && sink.StopRequested()) {
            return Aborted(out, sink);
        }
        if (out.results >= request.resultLimit) {
            out.limitReached = true;
            break;
        }
        PhoneMatchText(match, words, line);
        sink.AppendResult(line);
        panel.push_back(line);
        ++out.results;
        sink.Yield();
    }
    if (out.combinations > 0) {
        // Combinations without results after the last one with results still count as visited.
        const bool more = !visited || combination + 1 < out.combinations;
        if (visited)
            showProgress(combination);
        if (more && !out.limitReached) {
            if (sink.StopRequested())
                return Aborted(out, sink);
            showProgress(out.combinations - 1);
        }
    }
    words.clear();

    if (out.limitReached) {
        panelContext.Log("Stopped at the limit of " + FormatThousands(request.resultLimit) +
                         " phone anagrams; the list is not complete.");
    }
    sink.SetStatus("Search completed.  Found " + FormatThousands(out.results) + " phone anagrams");

    sink.Yield();
    if (request.saveResults) {
        const std::string language = LanguageName(request.dictionary);
        out.file = ResultFilePath(request.dataFolder, kPhoneResultKind, request.number, language);
        // The folder is made with the window; it may have been removed since.
        std::error_code ec;
        std::filesystem::create_directories(out.file.parent_path(), ec);
        if (!WriteResultFile(out.file, {"Phone anagrams for " + request.number}, language, panel,
                             &error)) {
            sink.ShowError(error);
            sink.Log("");
            out.end = PhoneOutcome::End::Failed;
            return out;
        }
        sink.ResultFileSaved(out.file);
    }
    sink.Log("");
    out.end = PhoneOutcome::End::Completed;
    return out;
}

}  // namespace letterloom
