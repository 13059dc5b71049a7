#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "common/run_context.h"

namespace letterloom {

// What the two dictionary maintenance commands (check and clean, reverse dictionary) share: the
// view they report to, reading a dictionary whole for them, the tests made before anything is
// written, and the sort of their entries in the program's case-insensitive order.

// Where a maintenance command shows its work. Log (of RunContext) appends a line to the
// StatsLog of the Anagrams page.
class DictionaryToolSink : public RunContext {
  public:
    // Shows the "Stats" tab of the "Anagrams" page, where the log lines go.
    virtual void ShowStatsPage() = 0;
    virtual void ClearLog() = 0;
    // Tells the user why the command did not do its work; no file was changed.
    virtual void ShowError(std::string_view message) = 0;
};

// Most bytes of a dictionary file the commands take on: the work needs a few times the file's
// size in memory, and no word list comes near this.
inline constexpr std::uintmax_t kMostMaintenanceBytes = std::uintmax_t{1} << 30;

// The file a listed dictionary name stands for (ResolveDictionaryFile), or "" with a message
// in `error` when no dictionary is chosen or it names no file.
std::filesystem::path FindDictionaryToMaintain(const std::filesystem::path& dataFolder,
                                               std::string_view chosenName, std::string& error);

// True when `file` can be replaced: its folder can be written and, when it exists, the file is
// not read-only (no write permission for anyone, or none for this user). Otherwise false with a
// message that names `what` ("dictionary file", "reverse dictionary file").
bool CanReplaceFile(const std::filesystem::path& file, std::string_view what, std::string& error);

// Reads a whole dictionary file into `entries`, one entry per line. A file that is not text
// (its text holds a NUL character, where the line reader would stop), one larger than
// kMostMaintenanceBytes and one that cannot be read are refused with a message in `error`.
bool ReadDictionaryForMaintenance(const std::filesystem::path& file, LineList& entries,
                                  std::string& error);

// The positions of the entries sorted ascending by CompareText; equal entries keep their order.
// With `equalToPrevious`, its k-th flag tells whether the k-th entry of the order equals the one
// before it.
std::vector<std::uint32_t> SortedOrder(const LineList& entries,
                                       std::vector<bool>* equalToPrevious = nullptr);

}  // namespace letterloom
