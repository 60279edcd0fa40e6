// The insertion step, the tag case and the shared behaviours of the wizard boxes.
#include "markup/MarkupFixture.h"

#include "markup/Insertion.h"

#include <QClipboard>
#include <QLineEdit>

namespace
{
using Case = TagCase;

void SetCase(SettingsStore &store, Case c)
{
    SetTagCase(store, c);
}

// One row of the table below. The command is a plain function pointer, so one test body serves all
// the insertion commands. The marks "[", "]" and "|" are stripped wherever they occur, so the
// sample texts cannot contain them as ordinary characters.
struct InsertCase {
    const char *name;
    Case tagCase;
    void (*command)(TextBox *, const SettingsStore &);
    QString before; // the text, with [ and ] marking the selection
    QString after;  // the expected text, with | marking the caret
};

// GoogleTest finds this by its name and argument type, and then prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const InsertCase &c, std::ostream *os)
{
    *os << c.name;
}

class InsertionTest : public ProgramFixture, public ::testing::WithParamInterface<InsertCase>
{
};

TEST_P(InsertionTest, InsertsAndPlacesTheCaret)
{
    const InsertCase &c = GetParam();
    SetCase(*store, c.tagCase);
    TextBox box;
    const int start = int(c.before.indexOf(QLatin1Char('[')));
    // Less 1 because the "[" in front is removed as well. In "go [Home] now" the marks are at 3
    // and 8, so the selection runs from 3 to 7 and is 4 long.
    const int end = int(c.before.indexOf(QLatin1Char(']'))) - 1;
    box.setAllBytes(QString(c.before).remove(QLatin1Char('[')).remove(QLatin1Char(']')).toLatin1());
    box.setSelStart(start);
    box.setSelLength(end - start);

    c.command(&box, *store);

    EXPECT_EQ(box.allText(), QString(c.after).remove(QLatin1Char('|')));
    // Nothing else is marked in the expected text, so the bar's own index is the caret. For "go <a
    // href=\"|\">Home</a> now" that is 3 + 9 = 12, between the quotes.
    EXPECT_EQ(box.selStart(), c.after.indexOf(QLatin1Char('|')));
    EXPECT_EQ(box.selLength(), 0);
}

// A link wraps the selection and leaves its letters as they are, while an image or an include
// replaces it. With no setting stored the tags come out in lower case. The lambda at the end turns
// each name into a test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, InsertionTest,
    ::testing::Values(
        InsertCase{"LinkEmpty", Case::Lower, InsertHyperlink, "ab[]cd", "ab<a href=\"|\"></a>cd"},
        InsertCase{"LinkNoSetting", Case::Absent, InsertHyperlink, "[]", "<a href=\"|\"></a>"},
        InsertCase{"LinkWrapsHome", Case::Lower, InsertHyperlink, "go [Home] now", "go <a href=\"|\">Home</a> now"},
        InsertCase{"LinkUpperKeepsSelection", Case::Upper, InsertHyperlink, "[Home]", "<A HREF=\"|\">Home</A>"},
        InsertCase{"LinkWrapsLines", Case::Upper, InsertHyperlink, "x[a\r\nb]", "x<A HREF=\"|\">a\r\nb</A>"},
        InsertCase{"ImageReplacesSelection", Case::Lower, InsertImage, "1[old]2", "1<img src=\"|\">2"},
        InsertCase{"ImageUpper", Case::Upper, InsertImage, "[]", "<IMG SRC=\"|\">"},
        InsertCase{"IncludeLower", Case::Lower, InsertServerSideInclude, "a[]", "a<!--#include file=\"|\" -->"},
        InsertCase{"IncludeUpper", Case::Upper, InsertServerSideInclude, "[x]y", "<!--#INCLUDE FILE=\"|\" -->y"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MarkupFixture, MenuItemsAndToolbarButtonsInsert)
{
    frmNotePad *editor = openEditor();
    const struct {
        QString menuItem; // or empty
        int button;       // toolbar button, when no menu item
        QString expected; // | marks the caret
    } cases[] = {
        {"mnuInsertLink", 0, "<a href=\"|\"></a>"},
        {"mnuInsertImage", 0, "<img src=\"|\">"},
        {"mnuInsertSSI", 0, "<!--#include file=\"|\" -->"},
        {"", 15, "<a href=\"|\"></a>"},
        {"", 16, "<img src=\"|\">"},
    };
    for (const auto &c : cases) {
        // Each pass starts from an empty text. Otherwise the insertions would nest, and the caret
        // could not be compared with an index into the expected text alone.
        editor->Text1->setAllBytes(QByteArray());
        if (c.menuItem.isEmpty())
            mainWindow().toolbarButton(c.button)->trigger();
        else
            editor->action(c.menuItem)->trigger();
        EXPECT_EQ(editor->Text1->allText(), QString(c.expected).remove(QLatin1Char('|')))
            << c.menuItem.toStdString() << c.button;
        EXPECT_EQ(editor->Text1->selStart(), c.expected.indexOf(QLatin1Char('|')));
    }
}

TEST_F(ProgramFixture, TagCaseIsReadAfreshOnEveryCall)
{
    // No case has been stored by this test yet, and the result is lower case. The calls below
    // change the setting in between, so a value remembered from an earlier call would fail them.
    // The whole string is converted, attribute names included, and line breaks pass unchanged.
    EXPECT_EQ(ApplyTagCase(*store, QStringLiteral("<A Href=\"")), QStringLiteral("<a href=\""));
    SetCase(*store, Case::Upper);
    EXPECT_EQ(ApplyTagCase(*store, QStringLiteral("<a\r\nb>")), QStringLiteral("<A\r\nB>"));
    SetCase(*store, Case::Lower);
    EXPECT_EQ(ApplyTagCase(*store, QStringLiteral("</TD>")), QStringLiteral("</td>"));
}

// The folder keeps its closing slash, so a file name can be appended as it is. A caption without a
// slash, such as that of an untitled page, gives an empty folder.
TEST(CaptionFolder, TakesTheFolderUpToTheLastSlash)
{
    const struct {
        QString caption, folder;
    } cases[] = {
        {"/site/pages/index.html", "/site/pages/"},
        {"/a/b.htm", "/a/"},
        {"Untitled:3", ""},
        {"/a/b/", "/a/"}, // the last character does not count
        {"/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CaptionFolder(c.caption), c.folder) << c.caption.toStdString();
}

TEST_F(ProgramFixture, ActiveDocumentFolderFollowsTheActiveWindow)
{
    // With no editor window open the answer is an empty folder, not a failure.
    EXPECT_EQ(ActiveDocumentFolder(*program), QString());
    frmMDI &mdi = mainWindow();
    program->mdi = &mdi;
    frmNotePad *w = mdi.createEditorWindow(1);
    w->setCaption(QStringLiteral("Untitled:1"));
    w->show();
    mdi.activateEditor(w);
    EXPECT_EQ(ActiveDocumentFolder(*program), QString());
    // Only the caption changes and no file is opened or saved, so the folder must follow from the
    // caption of the active window.
    w->setCaption(QStringLiteral("/home/u/site/index.html"));
    EXPECT_EQ(ActiveDocumentFolder(*program), QStringLiteral("/home/u/site/"));
}

// The result is the code itself when the key may pass and 0 when it is to be discarded. Backspace,
// code 8, has to pass or a wrong digit could not be taken back by it.
TEST(FilterDigitKey, PassesDigitsAndBackspaceOnly)
{
    for (int code = 0; code < 256; ++code) {
        const bool passes = (code >= '0' && code <= '9') || code == 8;
        EXPECT_EQ(FilterDigitKey(code), passes ? code : 0) << code;
    }
}

TEST(AcceptDigitsOnly, DiscardsTypedNonDigitsButNotPaste)
{
    QLineEdit box;
    AcceptDigitsOnly(&box);
    box.show();
    Keys::Type(&box, QStringLiteral("1a- 2.x3"));
    EXPECT_EQ(box.text(), QStringLiteral("123"));
    Keys::Click(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    // Moves the cursor from the end of "12" to between the digits, so that Delete has the 2 to
    // remove. Both keys carry no text and must get through.
    Keys::Click(&box, Qt::Key_Left);
    Keys::Click(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    // Ctrl-key combinations are discarded as their control codes are; paste through the menu is not.
    QApplication::clipboard()->setText(QStringLiteral("-4x"));
    // Ctrl+V arrives with the control code 22, which is no digit, so the key is dropped and the
    // clipboard stays out of the box.
    Keys::Click(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    // paste() sends no key press, so the typing rule is not consulted. Code that reads such a box
    // must therefore cope with text like "1-4x".
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("1-4x"));
}

TEST(SelectAllOnFocus, SelectsTheWholeValue)
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *box = new QLineEdit(QStringLiteral("250"), &window);
    SelectAllOnFocus(box);
    window.show();
    // The other box takes the focus first, so that focusing box afterwards is a real change and
    // raises a focus event.
    other->setFocus();
    box->setCursorPosition(1);
    box->setFocus(Qt::MouseFocusReason);
    // The selection may be made from the event loop after the focus event, so pending events run
    // before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(box->selectedText(), QStringLiteral("250"));
    Keys::Type(box, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("7"));
}

// Reading stops at the first character that is not a digit, so "12x" gives 12. With no digit in
// front the value is 0: "-3" is not read as a negative number.
TEST(NumberBoxValue, ReadsTheLeadingDigits)
{
    const struct {
        QString text;
        int value;
    } cases[] = {{"", 0}, {"5", 5}, {"007", 7}, {"999", 999}, {"12x", 12}, {"-3", 0}, {"x1", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(NumberBoxValue(c.text), c.value) << c.text.toStdString();
}

TEST_F(ProgramFixture, BrowseGivesOnlyTheFileNameAndCancelRestoresTheLastChoice)
{
    const FileDialogRequest request{QStringLiteral("Open"), QStringLiteral("x (*.gif)"), QStringLiteral("/srv/"), {}};
    // The caller keeps the last choice and passes it to every call. A successful browse replaces
    // it, and a cancelled one returns it.
    QString last;
    // Cancel as the first action gives the empty text.
    EXPECT_EQ(BrowseFileName(prompts, request, last), QString());
    prompts.files.append(QStringLiteral("/home/u/pics/bg.gif"));
    EXPECT_EQ(BrowseFileName(prompts, request, last), QStringLiteral("bg.gif"));
    EXPECT_EQ(BrowseFileName(prompts, request, last), QStringLiteral("bg.gif")); // cancelled
    // A path without a slash is taken whole as the file name.
    prompts.files.append(QStringLiteral("plain.jpg"));
    EXPECT_EQ(BrowseFileName(prompts, request, last), QStringLiteral("plain.jpg"));
    ASSERT_EQ(prompts.asked.size(), 4);
    EXPECT_EQ(prompts.asked[0].folder, QStringLiteral("/srv/"));
}

TEST(FileDialogFilter, TurnsBarListsIntoDialogFilters)
{
    // The text is read as pairs of description and patterns, separated by bars. Semicolons between
    // patterns become spaces, and ";;" joins the filters, as Qt expects.
    EXPECT_EQ(FileDialogFilter(QStringLiteral("GIF and JPEG Images|*.gif;*.jpg;*.jpeg;*.jpe")),
              QStringLiteral("GIF and JPEG Images (*.gif *.jpg *.jpeg *.jpe)"));
    // These descriptions already end in a pattern list in brackets. It must not appear twice, so
    // "Wave Sound (*.wav)|*.wav" becomes "Wave Sound (*.wav)".
    EXPECT_EQ(FileDialogFilter(
                  QStringLiteral("Wave Sound (*.wav)|*.wav|MIDI Sequence (*.mid; *.midi; *.rmi)|*.mid;*.midi;*.rmi")),
              QStringLiteral("Wave Sound (*.wav);;MIDI Sequence (*.mid *.midi *.rmi)"));
}
} // namespace
