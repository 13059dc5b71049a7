#pragma once

#include <QString>

class TForm1;
class TAboutBox;

namespace letterloom {

// The name a play button has while its run is in progress.
QString StopButtonName();

// Gives every control of the window and its dialogs that a label does not already name an
// accessible name, and a description where the name does not say it all. Called once the pages
// and the dialogs are built; the visible captions and hints stay as they are.
void ApplyAccessibleNames(TForm1& window);
void ApplyAccessibleNames(TAboutBox& box);

}  // namespace letterloom
