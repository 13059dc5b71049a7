#include "tools.h"

#include "anagram_tool.h"
#include "dictionary_tools.h"
#include "jumble_tool.h"

namespace letterloom {

void InstallTools(TForm1& window) {
    InstallAnagramTool(window);
    InstallJumbleTool(window);
    InstallDictionaryTools(window);
}

}  // namespace letterloom
