#include "tools.h"

#include "anagram_tool.h"

namespace letterloom {

void InstallTools(TForm1& window) {
    InstallAnagramTool(window);
}

}  // namespace letterloom
