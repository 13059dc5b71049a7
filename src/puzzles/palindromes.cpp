#include "puzzles/palindromes.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "common/result_file.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "puzzles/palindrome_index.h"

namespace letterloom {

namespace {

// A yield at most this often (milliseconds): the status bar and the panel are drawn at screen
// rate, and a stop click is seen within a few of these.
constexpr std::uint64_t kYieldIntervalMs = 8;
// Result lines go to the panel in blocks of about this many bytes, or at the next yield.
constexpr std::size_t kBlockBytes = 64 << 10;
// Rows added between two polls while one pair's rows are listed.
constexpr std::uint32_t kRowsPerPoll = 4096;

// Length of the well-formed UTF-8 sequence at p (at most `left` bytes), 0 when there is none.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    auto cont = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2) || (b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3) || (b == 0xF0 && p[1] < 0x90) ||
            (b == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

bool AllAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The decoded characters of a text, in a buffer of the caller's.
std::u32string_view Characters(std::string_view text, std::vector<char32_t>& buffer) {
    buffer.clear();
    AppendCharacters(text, buffer);
    return {buffer.data(), buffer.size()};
}

template <class Chars>
bool ReadsSameBackwards(const Chars& s) {
    for (std::size_t i = 0, j = s.size(); i + 1 < j; ++i, --j) {
        if (s[i] != s[j - 1])
            return false;
    }
    return true;
}

// The first min(L1, L2) characters of `first` are the last as many of `last`, reversed.
template <class Chars>
bool MirrorsFacingEnd(const Chars& first, const Chars& last) {
    const std::size_t m = std::min(first.size(), last.size());
    for (std::size_t k = 0; k < m; ++k) {
        if (first[k] != last[last.size() - 1 - k])
            return false;
    }
    return true;
}

std::string TitleLine(int wordCount) {
    return std::to_string(wordCount) + " word Palindromes";
}

std::string HeadingLine(int wordCount) {
    if (wordCount == 1)
        return "Searching for single word palindromes...";
    return "Searching for " + std::to_string(wordCount) + " word palindromes ...";
}

// p of "Searching... p % completed": the shared letter's number (A = 1, Z = 26) out of 26, as
// a whole percentage rounded down.
int PercentOfLetter(std::string_view firstWord) {
    const int letter = firstWord.front() - 'A' + 1;
    return letter * 100 / 26;
}

std::string LimitLine(std::uint64_t limit) {
    return "Stopped at the bound of " + FormatThousands(limit >> 20) +
           " MB of results; the list is not complete.";
}

// The rows of one run as lines: their words separated by single blanks. The outer words are
// the same in every row, so they are put together once.
class RowText {
  public:
    RowText(const WordList& words, const PalindromeResults& results, const PalindromeRun& run)
        : words_(words),
          results_(results),
          middles_(results.middles()),
          stride_(results.stride()),
          run_(run) {
        if (run.first != kNoWord) {
            prefix_.assign(words[run.first]);
            prefix_.push_back(' ');
        }
        if (run.last != kNoWord) {
            suffix_.push_back(' ');
            suffix_.append(words[run.last]);
        }
    }

    void Append(std::uint32_t k, std::string& out) const {
        out.append(prefix_);
        if (results_.HasMiddleTexts()) {
            out.append(results_.MiddleText(run_, k));
            out.append(suffix_);
            return;
        }
        const std::uint32_t* middle = Middle(k);
        for (int s = 0; s < stride_; ++s) {
            if (s > 0)
                out.push_back(' ');
            out.append(words_[middle[s]]);
        }
        out.append(suffix_);
    }

  private:
    const std::uint32_t* Middle(std::uint32_t k) const {
        return middles_.data() + run_.offset + std::size_t{k} * static_cast<std::size_t>(stride_);
    }

    const WordList& words_;
    const PalindromeResults& results_;
    const std::vector<std::uint32_t>& middles_;
    const int stride_;
    const PalindromeRun& run_;
    std::string prefix_;
    std::string suffix_;
};

// The search's side of a run: yields at screen rate with the status of the moment, passes the
// rows found to the panel in blocks and ends the search at the bound.
class RunHooks : public PalindromeSearchHooks {
  public:
    RunHooks(const WordList& words, const PalindromeResults& results, int wordCount,
             std::uint64_t textLimit, PalindromeSink& sink, bool pollsStop)
        : words_(words),
          results_(results),
          wordCount_(wordCount),
          textLimit_(textLimit),
          sink_(sink),
          pollsStop_(pollsStop),
          lastYield_(sink.NowMs()) {}

    bool Poll() override {
        const std::uint64_t now = sink_.NowMs();
        if (now - lastYield_ < kYieldIntervalMs)
            return true;
        YieldNow();
        lastYield_ = sink_.NowMs();
        return !(pollsStop_ && sink_.StopRequested());
    }

    void TryingPair(std::uint32_t first, std::uint32_t last) override {
        pairFirst_ = first;
        pairLast_ = last;
        statusDue_ = true;
    }

    bool RunAdded(PalindromeRun& run) override {
        const RowText rows(words_, results_, run);
        for (std::uint32_t k = 0; k < run.count; ++k) {
            line_.clear();
            rows.Append(k, line_);
            const std::size_t bytes = line_.size();
            if (textBytes_ + bytes > textLimit_) {
                run.count = k;
                found_ += k;
                limitReached_ = true;
                return false;
            }
            textBytes_ += bytes;
            block_.push_back(line_);
            blockBytes_ += bytes;
            // A long list of rows for one pair yields on the way, and can be stopped.
            if (k % kRowsPerPoll == kRowsPerPoll - 1) {
                if (blockBytes_ >= kBlockBytes)
                    Flush();
                if (!Poll()) {
                    run.count = k + 1;
                    found_ += run.count;
                    stopSeen_ = true;
                    return false;
                }
            }
        }
        found_ += run.count;
        // The two- and three-word searches show their progress with every hit.
        if (wordCount_ == 2 || wordCount_ == 3) {
            hitPercent_ = PercentOfLetter(words_[run.first]);
            statusDue_ = true;
        }
        if (blockBytes_ >= kBlockBytes)
            Flush();
        return true;
    }

    // Hands the rows collected so far to the panel.
    void Flush() {
        if (block_.empty())
            return;
        sink_.AppendResults(block_);
        block_.clear();
        blockBytes_ = 0;
    }

    // The end of the search: the rows and the status of the last moment are shown.
    void Finish() {
        Flush();
        ShowDueStatus();
    }

    std::uint64_t found() const { return found_; }
    std::uint64_t textBytes() const { return textBytes_; }
    bool limitReached() const { return limitReached_; }
    // True when a stop was seen while rows were added.
    bool stopSeen() const { return stopSeen_; }

  private:
    void YieldNow() {
        Flush();
        ShowDueStatus();
        sink_.Yield();
    }

    void ShowDueStatus() {
        if (statusDue_) {
            statusDue_ = false;
            if (wordCount_ == 4) {
                status_.assign(words_[pairFirst_]);
                status_ += " * * ";
                status_ += words_[pairLast_];
                status_ += " - Searching... " +
                           std::to_string(PercentOfLetter(words_[pairFirst_])) + " % completed";
            } else {
                status_ = "Searching... " + std::to_string(hitPercent_) + " % completed";
            }
            sink_.SetStatus(status_);
        }
    }

    const WordList& words_;
    const PalindromeResults& results_;
    const int wordCount_;
    const std::uint64_t textLimit_;
    PalindromeSink& sink_;
    const bool pollsStop_;
    std::uint64_t lastYield_;
    LineList block_;
    std::size_t blockBytes_ = 0;
    std::string line_;
    std::string status_;
    std::uint64_t textBytes_ = 0;
    std::uint64_t found_ = 0;
    bool limitReached_ = false;
    bool stopSeen_ = false;
    bool statusDue_ = false;
    int hitPercent_ = 0;
    std::uint32_t pairFirst_ = 0;
    std::uint32_t pairLast_ = 0;
};

// The result file: the title (none for four words), the language, an empty line, the rows and,
// when the bound was met, the line that says so.
bool SaveResults(const std::filesystem::path& path, const WordList& words,
                 const PalindromeResults& results, std::uint64_t textBytes, int wordCount,
                 std::string_view language, std::uint64_t textLimit, bool limitReached,
                 std::string& error) {
    std::vector<std::string> head;
    if (wordCount <= 3)
        head.push_back(TitleLine(wordCount));
    head.push_back("Language = " + std::string(language));
    head.emplace_back();
    const std::string tail = limitReached ? LimitLine(textLimit) : std::string();
    std::string bytes;
    try {
        std::size_t size = (tail.empty() ? 0 : tail.size() + 2) + textBytes + 2 * results.rows();
        for (const std::string& line : head)
            size += line.size() + 2;
        bytes.reserve(size);
        for (const std::string& line : head)
            bytes.append(line).append("\r\n");
        for (const PalindromeRun& run : results.runs()) {
            const RowText rows(words, results, run);
            for (std::uint32_t k = 0; k < run.count; ++k) {
                rows.Append(k, bytes);
                bytes.append("\r\n");
            }
        }
        if (!tail.empty())
            bytes.append(tail).append("\r\n");
    } catch (const std::bad_alloc&) {
        error = "Cannot write file \"" + path.string() + "\": not enough memory";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return WriteFileAtomically(path, bytes, &error);
}

}  // namespace

void AppendCharacters(std::string_view text, std::vector<char32_t>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const std::size_t len = SequenceLength(p + i, n - i);
        switch (len) {
            case 1:
                out.push_back(p[i]);
                break;
            case 2:
                out.push_back(char32_t(p[i] & 0x1F) << 6 | char32_t(p[i + 1] & 0x3F));
                break;
            case 3:
                out.push_back(char32_t(p[i] & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 |
                              char32_t(p[i + 2] & 0x3F));
                break;
            case 4:
                out.push_back(char32_t(p[i] & 0x07) << 18 | char32_t(p[i + 1] & 0x3F) << 12 |
                              char32_t(p[i + 2] & 0x3F) << 6 | char32_t(p[i + 3] & 0x3F));
                break;
            default:
                out.push_back(0x110000 + char32_t(p[i]));
                break;
        }
        i += len == 0 ? 1 : len;
    }
}

bool IsPalindrome(std::string_view text) {
    if (AllAscii(text))
        return ReadsSameBackwards(text);
    std::vector<char32_t> buffer;
    return ReadsSameBackwards(Characters(text, buffer));
}

bool OuterPairFits(std::string_view first, std::string_view last) {
    if (AllAscii(first) && AllAscii(last))
        return MirrorsFacingEnd(first, last);
    std::vector<char32_t> a;
    std::vector<char32_t> b;
    return MirrorsFacingEnd(Characters(first, a), Characters(last, b));
}

std::vector<std::string> FindPalindromeLines(const WordList& words, int wordCount,
                                             std::uint64_t textLimit) {
    PalindromeFinder finder(words);
    class Quiet : public PalindromeSink {
      public:
        void Log(std::string_view) override {}
        void SetStatus(std::string_view) override {}
        void Yield() override {}
        bool StopRequested() const override { return false; }
        void ClearLog() override {}
        void AppendResults(const LineList&) override {}
        void ShowError(std::string_view) override {}
        void ResultFileSaved(const std::filesystem::path&) override {}
    } sink;
    RunHooks hooks(words, finder.results(), wordCount, textLimit, sink, true);
    finder.Find(wordCount, hooks);
    std::vector<std::string> lines;
    lines.reserve(finder.results().rows());
    for (const PalindromeRun& run : finder.results().runs()) {
        const RowText rows(words, finder.results(), run);
        for (std::uint32_t k = 0; k < run.count; ++k) {
            std::string line;
            rows.Append(k, line);
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::filesystem::path PalindromeFilePath(const std::filesystem::path& dataFolder,
                                         std::string_view dictionary, int wordCount) {
    std::string name = wordCount <= 3 ? std::to_string(wordCount) + " word palindromes " : "";
    name += LanguageName(dictionary);
    name += ".txt";
    return dataFolder / "Output" / "Palindromes" / name;
}

PalindromeOutcome PalindromeSearch(const PalindromeRequest& request, PalindromeSink& sink) {
    PalindromeOutcome out;
    const int wordCount = request.wordCount;
    if (wordCount < 1 || wordCount > 4) {
        sink.ShowError("Choose 1, 2, 3 or 4 words per palindrome.");
        return out;
    }
    if (request.dictionary.empty()) {
        sink.ShowError("No dictionary selected.");
        return out;
    }
    if (ResolveDictionaryFile(request.dataFolder, request.dictionary).empty()) {
        sink.ShowError(MissingDictionaryMessage(request.dataFolder, request.dictionary));
        return out;
    }
    out.file = PalindromeFilePath(request.dataFolder, request.dictionary, wordCount);

    sink.ClearLog();
    sink.Log("Loading dictionary...");
    sink.Yield();
    WordList words;
    TagList tags;
    std::string error;
    if (!LoadDictionary(request.dataFolder, request.dictionary, words, tags, sink, &error)) {
        sink.Log(error);
        sink.ShowError(error);
        out.end = PalindromeOutcome::End::Failed;
        return out;
    }
    tags.clear();
    sink.Log("Loaded " + FormatThousands(words.size()) + " word dictionary");
    sink.Log("");
    sink.Yield();

    const std::uint64_t start = sink.NowMs();
    sink.Log(HeadingLine(wordCount));
    sink.ShowStatus("Searching...");
    PalindromeFinder finder(words);
    // The one-word search runs to its end whatever the user asks.
    RunHooks hooks(words, finder.results(), wordCount, request.textLimit, sink, wordCount > 1);
    const PalindromeFinder::End end = finder.Find(wordCount, hooks);
    hooks.Finish();
    const std::uint64_t finish = sink.NowMs();
    out.found = hooks.found();

    if (end == PalindromeFinder::End::Stopped || hooks.stopSeen()) {
        sink.Log("");
        sink.LogOutcome("Search aborted");
        sink.SetStatus("Search aborted");
        sink.Log("");
        sink.Yield();
        out.end = PalindromeOutcome::End::Stopped;
        return out;
    }

    // The finder also ends at a bound of its own: a list of middle words too long to keep.
    out.limitReached = hooks.limitReached() || end == PalindromeFinder::End::Bounded;
    sink.SetStatus("Search completed");
    if (out.limitReached)
        sink.LogOutcome(LimitLine(request.textLimit));
    sink.LogOutcome("Search completed - found " + FormatThousands(out.found) + " palindromes");
    sink.LogOutcome("Time taken " + FormatElapsedMs(finish - start));
    out.end = PalindromeOutcome::End::Completed;
    if (request.saveResults) {
        sink.Yield();
        if (SaveResults(out.file, words, finder.results(), hooks.textBytes(), wordCount,
                        LanguageName(request.dictionary), request.textLimit, out.limitReached,
                        error)) {
            sink.ResultFileSaved(out.file);
            sink.LogOutcome("Results saved to " + out.file.string());
        } else {
            sink.LogOutcome(error);
            sink.ShowError(error);
            out.end = PalindromeOutcome::End::Failed;
        }
    }
    sink.Yield();
    return out;
}

}  // namespace letterloom
