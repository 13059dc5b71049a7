#pragma once

class TForm1;

namespace letterloom {

// Plugs every tool of the window into its play button (and Enter in its field). Start-up calls
// it once; the window tests call it to drive the tools the way a user does.
void InstallTools(TForm1& window);

}  // namespace letterloom
