// What a screen reader calls each control of the window. The captions on screen name most
// controls already (a label's buddy names its field); this adds names for the controls without
// a caption of their own and descriptions where a caption alone would leave a user guessing.
#include "accessible_names.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include "about_box.h"
#include "main_window.h"
#include "results_view.h"

namespace letterloom {

namespace {

// Sets the name and, only when one is given, the description; a null widget is skipped, so
// controls that may not exist can be passed straight in.
void Name(QWidget* widget, const QString& name, const QString& description = QString()) {
    if (widget == nullptr)
        return;
    widget->setAccessibleName(name);
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
}

// Sets only the description, leaving the name that the control's caption or buddy label already
// gives.
void Describe(QWidget* widget, const QString& description) {
    if (widget != nullptr)
        widget->setAccessibleDescription(description);
}

// Appended to each play button's description after its first sentence; the leading blank separates
// the two.
const QString kStopHint = QStringLiteral(" While any tool runs, pressing it stops that tool.");

// Box p of word k tells which letter it circles.
void DescribeJumbleBoxes(TForm1& window, int k) {
    // Each word has six circle boxes. A box within the word's length names the letter it marks,
    // and the rest say they hold none. For the word CAT, box 2 reads "Marks the letter A as
    // circled" and boxes 4 to 6 read "No letter in this place".
    const QString word = window.JumbleWord(k)->text();
    for (int p = 1; p <= 6; ++p) {
        QCheckBox* box = window.JumbleBox(k, p);
        box->setAccessibleDescription(
            p <= word.size() ? QString("Marks the letter %1 as circled").arg(word[p - 1])
                             : QString("No letter in this place"));
    }
}

}  // namespace

QString StopButtonName() {
    return QStringLiteral("Stop");
}

void ApplyAccessibleNames(TForm1& w) {
    // The play buttons show only a picture.
    Name(w.AnagramPlay, "Find anagrams",
         "Finds the anagram phrases of the source phrase." + kStopHint);
    Name(w.wordsearchplay, "Search pattern", "Finds the words that fit the pattern." + kStopHint);
    Name(w.rhymingplay, "Find rhymes", "Finds the words that rhyme with the word." + kStopHint);
    Name(w.phoneplay, "Find phone words",
         "Finds the words the phone number spells on the keypad." + kStopHint);
    Name(w.palindromesplay, "Find palindromes",
         "Finds palindromes of the chosen number of words." + kStopHint);
    Name(w.JumblePlay, "Solve jumble",
         "Unscrambles the four words and finds the answer from their circled letters." + kStopHint);

    // Fields whose label says what, but not how.
    Describe(w.Edit1, "The letters to make anagram phrases of. Enter starts the search.");
    Describe(w.RhymeSrc, "The word to find rhymes for. Enter starts the search.");
    Describe(w.Phonemes, "How many of the last phonemes must sound the same");
    Describe(w.Edit2, "The telephone number to spell. Enter starts the search.");
    Describe(w.ComboBox2, "How many words each palindrome has");
    Describe(w.answerletters,
             "The number of letters of each word of the answer, separated by spaces, "
             "for example 5 7");
    // Indexed by k - 1 for words 1 to 4.
    const char* ordinals[4] = {"first", "second", "third", "fourth"};
    for (int k = 1; k <= 4; ++k) {
        Describe(w.JumbleWord(k), QString("The %1 scrambled word, up to six letters; a circle box "
                                          "follows for each of its letters")
                                      .arg(ordinals[k - 1]));
        for (int p = 1; p <= 6; ++p)
            Name(w.JumbleBox(k, p), QString("Circle letter %1 of word %2").arg(p).arg(k));
        // Described now and again after every edit, since the box descriptions quote the word's
        // current letters. The connection's context is the window, so it ends when the window is
        // destroyed.
        DescribeJumbleBoxes(w, k);
        QObject::connect(w.JumbleWord(k), &QLineEdit::textChanged, &w,
                         [&w, k] { DescribeJumbleBoxes(w, k); });
    }

    // The results views, after what they show.
    Name(w.stats, "Stats", "The log of the last anagram run: its counts and times");
    Name(w.LexigramResults, "Lexigram sub-words",
         "Every word that can be spelled from the letters of the phrase");
    Name(w.AnagramResults, "Anagram phrases",
         "The anagram phrases of the source phrase. Right-click a word for its definition.");
    Name(w.Memo1, "Word Search results",
         "The words that fit the pattern. Right-click a word for its definition.");
    Name(w.Memo2, "Rhyming results");
    Name(w.RichEdit1, "Phone results");
    Name(w.RichEdit2, "Palindromes results");
    Name(w.JumbleStats, "Jumble results");
    // The result counts above the two lists label them.
    w.lexigramresultlabel->setBuddy(w.LexigramResults);
    w.AnagramResultLabel->setBuddy(w.AnagramResults);

    // Previous Results.
    Name(w.FileList, "Result files");
    Describe(w.Button4, "Opens the selected result file");
    Describe(w.Button2, "Deletes the selected result file");
    Describe(w.Button3, "Prints the selected result file");

    Name(w.StatusBar, "Status");
    Name(w.playimage, "Play");
    Name(w.stopimage, "Stop");

    // Each settings dialog is described only if it exists at this call; one made later gets
    // nothing from here.
    if (w.AnagramSettings != nullptr) {
        Describe(w.AnagramSettings, "The limits of the anagram search; OK starts it");
        Describe(w.AnagramSettings->Button1, "Starts the anagram search with these settings");
    }
    if (w.DictionarySettings != nullptr) {
        Describe(w.DictionarySettings->Button6, "Opens the chosen dictionary in the text editor");
        Describe(w.DictionarySettings->Button7,
                 "Cleans the chosen dictionary in place: capitals only, sorted, each word once");
        Describe(w.DictionarySettings->Button1,
                 "Writes the chosen dictionary with every word reversed to reverseoutput.txt");
    }
    // The about box has its own overload, which this call reuses.
    if (w.AboutBox != nullptr)
        ApplyAccessibleNames(*w.AboutBox);
}

void ApplyAccessibleNames(TAboutBox& box) {
    // The whole panel is named, and its description tells that a click closes it, as its
    // mousePressEvent does for the left button.
    Name(&box, "About Letterloom", "Click to close");
    Name(box.Logo, "Letterloom");
    // The link line keeps the name its own text gives; only what a press on it does is added.
    Describe(box.Link, "Opens the Letterloom home page");
}

}  // namespace letterloom
