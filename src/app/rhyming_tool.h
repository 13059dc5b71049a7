#pragma once

#include "puzzles/rhyme_finder.h"

class TForm1;

namespace letterloom {

// Makes rhymingplay (and Enter in RhymeSrc) run the rhyme finder.
void InstallRhymingTool(TForm1& window);

// One search: reads RhymeSrc, Phonemes and rhyme.txt of the data folder, writes Memo2 and the
// status bar.
RhymeOutcome RunRhymingTool(TForm1& window);

}  // namespace letterloom
