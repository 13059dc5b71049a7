#include "tools.h"

#include "anagram_tool.h"
#include "jumble_tool.h"
#include "palindromes_tool.h"

namespace letterloom {

void InstallTools(TForm1& window) {
    InstallAnagramTool(window);
    InstallJumbleTool(window);
    InstallPalindromesTool(window);
}

}  // namespace letterloom
