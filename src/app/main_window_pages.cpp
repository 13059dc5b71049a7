// The pages, controls, status bar and menu of the main window.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSizePolicy>
#include <QVBoxLayout>

#include "glyphs.h"
#include "main_window.h"
#include "results_view.h"

using letterloom::ResultsView;

namespace {

// Binds the label to the control it names through setBuddy; the label is a child of `parent` and
// is deleted with it.
QLabel* MakeLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QComboBox* MakePickList(const char* name, const QStringList& items, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    // Not editable, so a run can read the choice as a plain index into `items`; the first item
    // added becomes the current one.
    list->setEditable(false);
    list->addItems(items);
    return list;
}

QLineEdit* MakeField(const char* name, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    return field;
}

QCheckBox* MakeCheckBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Every box starts unchecked, whatever the saved state elsewhere.
    box->setChecked(false);
    return box;
}

ResultsView* MakeView(const char* name, QWidget* parent) {
    auto* view = new ResultsView(parent);
    view->setObjectName(name);
    return view;
}

// A page with its strip of inputs on top and its results view filling the rest.
QVBoxLayout* PageLayout(QWidget* page) {
    // The page owns the layout; the 4-pixel margins and spacing are shared by every page built
    // through here.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    return layout;
}

}  // namespace

// Reads playGlyph_, so that icon has to be set before any page is built; otherwise the buttons
// show no picture.
QToolButton* TForm1::makePlayButton(const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // The size is fixed at 25 by 25 pixels, so the button cannot grow with its row.
    button->setFixedSize(25, 25);
    button->setIconSize(QSize(letterloom::kGlyphSize, letterloom::kGlyphSize));
    button->setIcon(playGlyph_);
    // Tab focus only, so a click runs the tool without taking focus from the text field next to
    // it.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Lays out the central area from top to bottom: a 2-pixel sunken line, then the seven-page
// notebook, then two hidden glyph labels. The status bar is set up last. Each page builder fills
// the member pointers of its controls, so those pointers are valid only after this has run.
void TForm1::buildWindow() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bevel = new QFrame(central);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(2);
    layout->addWidget(bevel);

    tabbednotebook1 = new QTabWidget(central);
    tabbednotebook1->setObjectName("tabbednotebook1");
    // Each page is created without a parent; addTab reparents it to the notebook, which then owns
    // it.
    tabbednotebook1->addTab(buildAnagramsPage(), "Anagrams");
    tabbednotebook1->addTab(buildWordSearchPage(), "Word Search");
    tabbednotebook1->addTab(buildRhymingPage(), "Rhyming");
    tabbednotebook1->addTab(buildPhonePage(), "Phone");
    tabbednotebook1->addTab(buildPalindromesPage(), "Palindromes");
    tabbednotebook1->addTab(buildJumblePage(), "Jumble");
    tabbednotebook1->addTab(buildPreviousResultsPage(), "Previous Results");
    // Seven tabs may not fit a narrow window; scroll arrows keep every tab reachable.
    tabbednotebook1->setUsesScrollButtons(true);
    // Stretch 1 gives the notebook all the spare height, since the line above has a fixed height.
    layout->addWidget(tabbednotebook1, 1);

    // The two glyph pictures stay hidden; the play buttons show copies of them.
    playimage = new QLabel(central);
    playimage->setObjectName("playimage");
    playimage->setPixmap(letterloom::DrawPlayGlyph());
    playimage->setFixedSize(letterloom::kGlyphSize, letterloom::kGlyphSize);
    playimage->hide();
    stopimage = new QLabel(central);
    stopimage->setObjectName("stopimage");
    stopimage->setPixmap(letterloom::DrawStopGlyph());
    stopimage->setFixedSize(letterloom::kGlyphSize, letterloom::kGlyphSize);
    stopimage->hide();

    // The window takes ownership of the central widget and everything built in it.
    setCentralWidget(central);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    statusText_ = new QLabel("Ready ...", StatusBar);
    statusText_->setObjectName("StatusText");
    // Ignored width means a long status text is cut off instead of widening the window.
    statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Stretch 1 lets the label fill the whole bar.
    StatusBar->addWidget(statusText_, 1);
    setStatusBar(StatusBar);
}

void TForm1::buildMenu() {
    QMenu* program = menuBar()->addMenu("Program");
    // Quit closes the window through close(), taking the same path as the window's close button.
    QuitItem = program->addAction("Quit");
    connect(QuitItem, &QAction::triggered, this, &QWidget::close);

    // Dictionary is an action placed directly on the menu bar, so clicking it calls
    // showDictionarySettings with no submenu.
    DictionaryItem = menuBar()->addAction("Dictionary");
    connect(DictionaryItem, &QAction::triggered, this, &TForm1::showDictionarySettings);

    QMenu* help = menuBar()->addMenu("Help");
    HelpItem = help->addAction("Help");
    HelpItem->setShortcut(QKeySequence(Qt::Key_F1));
    // Window-wide, so F1 works whichever control inside the window has focus.
    HelpItem->setShortcutContext(Qt::WindowShortcut);
    connect(HelpItem, &QAction::triggered, this, &TForm1::showHelp);
    AboutItem = help->addAction("About");
    connect(AboutItem, &QAction::triggered, this, &TForm1::showAbout);
}

// Builds the input strip with the play button, the caption and Edit1, and puts a nested notebook
// with Stats, Lexigrams and Anagrams pages under it. The two result pages each stack a count label
// above their view.
QWidget* TForm1::buildAnagramsPage() {
    auto* page = new QWidget;
    auto* layout = PageLayout(page);

    AnagramPlay = makePlayButton("AnagramPlay", page);
    // This is real text in the field, not a placeholder, so a run without editing uses it as the
    // phrase.
    Edit1 = MakeField("Edit1", "TypeYourWordsHere", page);
    auto* strip = new QHBoxLayout;
    strip->addWidget(AnagramPlay);
    strip->addWidget(MakeLabel("Source phrase", Edit1, page));
    strip->addWidget(Edit1, 1);
    layout->addLayout(strip);
    connect(AnagramPlay, &QToolButton::clicked, this, &TForm1::AnagramPlayClick);

    TabbedNotebook2 = new QTabWidget(page);
    TabbedNotebook2->setObjectName("TabbedNotebook2");

    // The view is given the inner notebook as parent; addTab reparents it anyway.
    stats = MakeView("stats", TabbedNotebook2);
    TabbedNotebook2->addTab(stats, "Stats");

    auto* lexigrams = new QWidget;
    auto* lexigramLayout = PageLayout(lexigrams);
    // The counts start at zero, before any run.
    lexigramresultlabel = new QLabel("0 Lexigram Sub-Words", lexigrams);
    lexigramresultlabel->setObjectName("lexigramresultlabel");
    LexigramResults = MakeView("LexigramResults", lexigrams);
    lexigramLayout->addWidget(lexigramresultlabel);
    lexigramLayout->addWidget(LexigramResults, 1);
    TabbedNotebook2->addTab(lexigrams, "Lexigrams");

    auto* anagrams = new QWidget;
    auto* anagramLayout = PageLayout(anagrams);
    AnagramResultLabel = new QLabel("0 Anagram Phrases", anagrams);
    AnagramResultLabel->setObjectName("AnagramResultLabel");
    AnagramResults = MakeView("AnagramResults", anagrams);
    anagramLayout->addWidget(AnagramResultLabel);
    anagramLayout->addWidget(AnagramResults, 1);
    TabbedNotebook2->addTab(anagrams, "Anagrams");

    // Stretch 1 lets the inner notebook take the height below the strip.
    layout->addWidget(TabbedNotebook2, 1);
    return page;
}

// A one-line strip with the play button and the pattern field, and the Memo1 view below it.
QWidget* TForm1::buildWordSearchPage() {
    auto* page = new QWidget;
    auto* layout = PageLayout(page);
    wordsearchplay = makePlayButton("wordsearchplay", page);
    // The field starts with a sample pattern, which a run uses unless it is replaced.
    CrosswordEdit = MakeField("CrosswordEdit", "A&!&?!M", page);
    auto* strip = new QHBoxLayout;
    strip->addWidget(wordsearchplay);
    strip->addWidget(MakeLabel("Pattern", CrosswordEdit, page));
    strip->addWidget(CrosswordEdit, 1);
    layout->addLayout(strip);
    Memo1 = MakeView("Memo1", page);
    layout->addWidget(Memo1, 1);
    connect(wordsearchplay, &QToolButton::clicked, this, &TForm1::wordsearchplayClick);
    return page;
}

// The strip holds the word field and a phoneme count from 1 to 5, with the Memo2 view below.
QWidget* TForm1::buildRhymingPage() {
    auto* page = new QWidget;
    auto* layout = PageLayout(page);
    rhymingplay = makePlayButton("rhymingplay", page);
    RhymeSrc = MakeField("RhymeSrc", "WORD", page);
    Phonemes = MakePickList("Phonemes", {"1", "2", "3", "4", "5"}, page);
    auto* strip = new QHBoxLayout;
    strip->addWidget(rhymingplay);
    strip->addWidget(MakeLabel("Word to rhyme", RhymeSrc, page));
    // Only the word field stretches; the phoneme list keeps its natural width.
    strip->addWidget(RhymeSrc, 1);
    strip->addWidget(MakeLabel("Phonemes", Phonemes, page));
    strip->addWidget(Phonemes);
    layout->addLayout(strip);
    Memo2 = MakeView("Memo2", page);
    layout->addWidget(Memo2, 1);
    connect(rhymingplay, &QToolButton::clicked, this, &TForm1::rhymingplayClick);
    return page;
}

// A grid of three rows: the number field and "Show combos" on row 0, "Include 1 and 0" under "Show
// combos", and the keypad style on row 2. RichEdit1 sits below the grid.
QWidget* TForm1::buildPhonePage() {
    auto* page = new QWidget;
    auto* layout = PageLayout(page);
    phoneplay = makePlayButton("phoneplay", page);
    Edit2 = MakeField("Edit2", "262-4726", page);
    ShowPhoneCombos = MakeCheckBox("ShowPhoneCombos", "Show combos", page);
    Include10 = MakeCheckBox("Include10", "Include 1 and 0 in results", page);
    // The entries differ only on 7 and 9, and their order fixes the index RunPhoneTool passes on
    // as the keypad layout.
    KeyPadCombo = MakePickList("KeyPadCombo",
                               {"2=ABC 3=DEF 4=GHI 5=JKL 6=MNO 7=PRS 8=TUV 9=WXY",
                                "2=ABC 3=DEF 4=GHI 5=JKL 6=MNO 7=PQRS 8=TUV 9=WXYZ"},
                               page);

    auto* strip = new QGridLayout;
    // AlignTop keeps the button level with the number field instead of centring it on three rows.
    strip->addWidget(phoneplay, 0, 0, Qt::AlignTop);
    strip->addWidget(MakeLabel("Phone number", Edit2, page), 0, 1);
    strip->addWidget(Edit2, 0, 2);
    strip->addWidget(ShowPhoneCombos, 0, 3);
    strip->addWidget(Include10, 1, 3);
    strip->addWidget(MakeLabel("Keypad style", KeyPadCombo, page), 2, 1);
    // Spans columns 2 and 3, so the long keypad text can run under the checkbox column.
    strip->addWidget(KeyPadCombo, 2, 2, 1, 2, Qt::AlignLeft);
    // Only column 2, the number field, takes the spare width.
    strip->setColumnStretch(2, 1);
    layout->addLayout(strip);
    RichEdit1 = MakeView("RichEdit1", page);
    // Only the Phone and Palindromes views are set to follow the newest output.
    RichEdit1->setFollowNewest(true);
    layout->addWidget(RichEdit1, 1);
    connect(phoneplay, &QToolButton::clicked, this, &TForm1::phoneplayClick);
    return page;
}

QWidget* TForm1::buildPalindromesPage() {
    auto* page = new QWidget;
    auto* layout = PageLayout(page);
    palindromesplay = makePlayButton("palindromesplay", page);
    // The entries "1" to "4" sit at indexes 0 to 3; RunPalindromesTool reads the index plus one.
    ComboBox2 = MakePickList("ComboBox2", {"1", "2", "3", "4"}, page);
    auto* strip = new QHBoxLayout;
    strip->addWidget(palindromesplay);
    strip->addWidget(MakeLabel("Words per palindrome", ComboBox2, page));
    strip->addWidget(ComboBox2);
    // The stretch keeps the controls packed to the left.
    strip->addStretch(1);
    layout->addLayout(strip);
    RichEdit2 = MakeView("RichEdit2", page);
    RichEdit2->setFollowNewest(true);
    layout->addWidget(RichEdit2, 1);
    connect(palindromesplay, &QToolButton::clicked, this, &TForm1::palindromesplayClick);
    return page;
}

// Jumble puts its inputs in a left column and JumbleStats to the right of it, instead of the usual
// strip on top.
QWidget* TForm1::buildJumblePage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* inputs = new QVBoxLayout;
    inputs->setSpacing(2);
    JumblePlay = makePlayButton("JumblePlay", page);
    inputs->addWidget(JumblePlay);
    connect(JumblePlay, &QToolButton::clicked, this, &TForm1::JumblePlayClick);

    // Pointers to the named members let one loop fill them all; each box also goes into
    // jumbleBoxes_, so both refer to the same widgets.
    QCheckBox** named[4][6] = {{&w1c1c, &w1c2c, &w1c3c, &w1c4c, &w1c5c, &w1c6c},
                               {&w2c1c, &w2c2c, &w2c3c, &w2c4c, &w2c5c, &w2c6c},
                               {&w3c1c, &w3c2c, &w3c3c, &w3c4c, &w3c5c, &w3c6c},
                               {&w4c1c, &w4c2c, &w4c3c, &w4c4c, &w4c5c, &w4c6c}};
    QLineEdit** words[4] = {&word1, &word2, &word3, &word4};
    const char* captions[4] = {"First Word", "Second Word", "Third Word", "Fourth Word"};
    for (std::size_t k = 0; k < 4; ++k) {
        // k runs 0 to 3, giving "word1" to "word4", the same names as the members set below.
        const QString name = QString("word%1").arg(k + 1);
        // The Latin-1 bytes live only until the end of this statement, and MakeField uses them
        // within it.
        QLineEdit* word = MakeField(name.toLatin1().constData(), QString(), page);
        word->setFixedWidth(150);
        *words[k] = word;
        jumbleWords_[k] = word;
        // 2 pixels before the first caption and 6 before each later one, to separate the word
        // groups.
        inputs->addSpacing(k == 0 ? 2 : 6);
        inputs->addWidget(MakeLabel(captions[k], word, page));
        inputs->addWidget(word);

        // One box per letter position, 24 pixels apart, starting a little right of the field.
        auto* boxes = new QHBoxLayout;
        boxes->setSpacing(0);
        boxes->setContentsMargins(5, 0, 0, 0);
        for (std::size_t p = 0; p < 6; ++p) {
            // For k = 1 and p = 2 this gives "w2c3c", the name of the member filled through
            // named[1][2].
            const QString boxName = QString("w%1c%2c").arg(k + 1).arg(p + 1);
            QCheckBox* box = MakeCheckBox(boxName.toLatin1().constData(), QString(), page);
            box->setFixedWidth(24);
            QSizePolicy policy = box->sizePolicy();
            // A hidden box keeps its slot, so the boxes after it stay under the same letter
            // positions.
            policy.setRetainSizeWhenHidden(true);
            box->setSizePolicy(policy);
            *named[k][p] = box;
            jumbleBoxes_[k][p] = box;
            boxes->addWidget(box);
        }
        // The stretch keeps the six boxes packed to the left.
        boxes->addStretch(1);
        inputs->addLayout(boxes);
    }
    answerletters = MakeField("answerletters", QString(), page);
    answerletters->setFixedWidth(150);
    inputs->addSpacing(6);
    inputs->addWidget(MakeLabel("Letters Per Word In Answer", answerletters, page));
    inputs->addWidget(answerletters);
    // The stretch pushes every input to the top of the column.
    inputs->addStretch(1);

    layout->addLayout(inputs);
    JumbleStats = MakeView("JumbleStats", page);
    layout->addWidget(JumbleStats, 1);
    return page;
}

// Builds a strip with the kind list and the Open, Delete and Print buttons above FileList. No
// signals are connected here.
QWidget* TForm1::buildPreviousResultsPage() {
    auto* page = new QWidget;
    auto* layout = PageLayout(page);
    // The order of the kinds has to match the folder order that ResultsBrowser::KindFolder
    // indexes.
    ComboBox3 =
        MakePickList("ComboBox3", {"Anagrams", "Lexigrams", "Palindromes", "Phone Anagrams"}, page);
    auto makeButton = [page](const char* name, const char* caption) {
        auto* button = new QPushButton(caption, page);
        button->setObjectName(name);
        // No button becomes the default, so Enter in the list does not press Open, Delete or
        // Print.
        button->setAutoDefault(false);
        return button;
    };
    Button4 = makeButton("Button4", "Open");
    Button2 = makeButton("Button2", "Delete");
    Button3 = makeButton("Button3", "Print");
    auto* strip = new QHBoxLayout;
    strip->addWidget(MakeLabel("Type of files to list", ComboBox3, page));
    strip->addWidget(ComboBox3);
    strip->addWidget(Button4);
    strip->addWidget(Button2);
    strip->addWidget(Button3);
    strip->addStretch(1);
    layout->addLayout(strip);
    FileList = new QListWidget(page);
    FileList->setObjectName("FileList");
    // One file at a time: the Open, Print and Delete handlers act on the single selected name.
    FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(FileList, 1);
    return page;
}
