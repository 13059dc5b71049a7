/*
 * Installs every tool of the window in one place, calling each tool's install function on the same
 * window in a fixed order.
 */
#include "tools.h"

#include "anagram_tool.h"
#include "dictionary_tools.h"
#include "jumble_tool.h"
#include "palindromes_tool.h"
#include "phone_tool.h"
#include "rhyming_tool.h"
#include "word_search_tool.h"

namespace letterloom {

void InstallTools(TForm1& window) {
    InstallAnagramTool(window);
    InstallJumbleTool(window);
    InstallPhoneTool(window);
    InstallWordSearchTool(window);
    InstallRhymingTool(window);
    InstallDictionaryTools(window);
    InstallPalindromesTool(window);
}

}  // namespace letterloom
