#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/line_list.h"

namespace letterloom {

// Decodes the bytes of a text file to UTF-8. A byte-order mark selects UTF-8 (EF BB BF), else
// UTF-16 LE (FF FE), else UTF-16 BE (FE FF); the mark itself is dropped. Without a mark the bytes
// are taken as UTF-8 when they are valid UTF-8, otherwise as Windows-1252. Invalid UTF-16 (a lone
// surrogate, an odd final byte) becomes U+FFFD and never fails.
std::string DecodeText(std::string bytes);

// Decodes one line of a text file that has no byte-order mark: UTF-8 when the bytes are valid
// UTF-8, otherwise Windows-1252. For readers that go through a file piece by piece.
std::string DecodeLine(std::string_view bytes);

// Reads the bytes of a whole file, undecoded. False with a message when it cannot be read (a
// missing file, a folder, no access).
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error);

// Reads a whole text file and cuts it into lines by the rules of LineList::FromText.
// Returns false with a message in `error` when the file cannot be read.
bool ReadTextFile(const std::filesystem::path& path, LineList& lines, std::string* error);
bool ReadTextFile(const std::filesystem::path& path, std::string& utf8, std::string* error);

// Writes `lines` as UTF-8 without a byte-order mark, every line ended by CR LF. The file is
// written beside its final name and then renamed over it, so a failure leaves the old file whole.
bool WriteTextFile(const std::filesystem::path& path, const LineList& lines, std::string* error);
// Replaces a file with exactly `bytes`, atomically as above.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error);

}  // namespace letterloom
