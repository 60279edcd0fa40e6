// SPDX-License-Identifier: GPL-3.0-or-later
// Help while markup is typed into the text box, from pictures of the caret: the text before "|"
// and after it, the keys typed, and the picture after them. Keys in braces are named keys.
#include "editor/text/MarkupCompletion.h"
#include "support/ProgramFixture.h"

#include "core/preview/PreviewPlan.h"
#include "documents/DocumentCommands.h"
#include "options/frmOptions.h"

#include <QAccessible>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace
{
// A modifier is part of the name itself, so "Ctrl+Z" is one entry matched as a whole and not put
// together from its parts.
struct Key {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// The names type() accepts between braces, compared exactly and with case. A name used in a row
// has to be added here first, or type() fails on it.
const Key NamedKeys[] = {{"Enter", Qt::Key_Return},
                         {"Tab", Qt::Key_Tab},
                         {"Esc", Qt::Key_Escape},
                         {"Down", Qt::Key_Down},
                         {"Left", Qt::Key_Left},
                         {"Right", Qt::Key_Right},
                         {"Backspace", Qt::Key_Backspace},
                         {"Delete", Qt::Key_Delete},
                         {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
                         {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
                         {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
                         {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier}};

// Each test gets a fresh box and settings of its own, but the rows of one test share them. So
// set() replaces the text, caret and undo history for each row, and run() closes any list left
// open.
class Typing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box.resize(600, 300);
        box.show();
        // The completion list waits for the box to paint, so the box has to be on screen before
        // any key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // The settings file is new, so this applies the defaults. A test that stores another value
        // has to call applyOptions again for the box to follow it.
        box.completion().applyOptions(settings);
    }

    // Loads a picture such as "ab|c": the caret is the index of the first "|", here 2, and the
    // text is what remains, "abc". The picture must hold a "|", since the caret's index is used
    // unchecked to cut the text in two.
    void set(QByteArrayView picture)
    {
        const qsizetype caret = picture.indexOf('|');
        box.setAllBytes(picture.first(caret).toByteArray() + picture.sliced(caret + 1).toByteArray());
        // The index counts bytes of the picture, while picture() turns the box's position into
        // bytes with toByte. The two agree as long as the text before the caret is ASCII, as it is
        // in these tests.
        box.setSelStart(int(caret));
        // Without this, a {Ctrl+Z} among the keys could reach back past them and undo the loading
        // of the picture.
        box.emptyUndoBuffer();
    }
    // The reverse of set(): the box's bytes with "|" put in at the caret. It marks the selection's
    // start, so a selection looks the same as a bare caret there.
    QByteArray picture() const
    {
        QByteArray text = box.bytes();
        return text.insert(box.toByte(box.selStart()), '|');
    }
    // Keys typed one at a time, the event loop run after each; atOnce: none run between them, as
    // keys come faster than the text box paints.
    void type(QByteArrayView keys, QWidget *into = nullptr, bool atOnce = false)
    {
        if (!into)
            into = &box;
        for (qsizetype at = 0; at < keys.size(); ++at) {
            // A "{" always opens a named key, so the character itself can't be typed by these
            // tests. For "{Enter}b" the brace closes at 6, the name is the 5 bytes from 1, and
            // after at = end the loop goes on with "b" at 7.
            if (keys[at] == '{') {
                const qsizetype end = keys.indexOf('}', at);
                const QByteArrayView name = keys.sliced(at + 1, end - at - 1);
                const auto key = std::find_if(std::begin(NamedKeys), std::end(NamedKeys),
                                              [&](const Key &k) { return name == k.name; });
                // A failed ASSERT leaves type() alone, not the test that called it, so the rest of
                // the row still runs after an unknown name.
                ASSERT_NE(key, std::end(NamedKeys)) << name.toByteArray().toStdString();
                QTest::keyClick(into, Qt::Key(key->key), key->modifiers);
                at = end;
            } else {
                // One byte of the keys is one character: "\xe9" is typed as U+00E9 with the key
                // code of its capital, U+00C9, and the UTF-8 box stores it as two bytes.
                const QChar typed = QLatin1Char(keys[at]);
                // QTest names only ASCII keys; a Latin-1 letter's key code is its capital's code point.
                QTest::sendKeyEvent(QTest::Click, into, Qt::Key(typed.toUpper().unicode()), QString(typed),
                                    Qt::NoModifier);
            }
            if (!atOnce)
                QCoreApplication::processEvents();
        }
        // The list for the last key follows the repaint that shows the key.
        QElapsedTimer t;
        t.start();
        // This watches the fixture's box even when the keys went to another widget. The time limit
        // turns a list that stays due into a failure below instead of a test that hangs.
        while (box.completion().listDue() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(box.completion().listDue());
    }
    bool listShown() const { return box.SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }
    // The name goes into the failure message. The other three are the picture before, the keys,
    // and the picture after them.
    struct Row {
        const char *name;
        const char *picture;
        const char *keys;
        const char *expected;
    };
    // Takes the array by reference so that its length comes with it. A row that differs is
    // reported and the rows after it still run, each from its own picture.
    template <size_t N> void run(const Row (&rows)[N], bool atOnce = false)
    {
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            set(row.picture);
            type(row.keys, nullptr, atOnce);
            EXPECT_EQ(picture().toStdString(), row.expected);
            // A list still open would take the next row's {Enter} or {Tab} for itself, so it is
            // closed before the row ends.
            type("{Esc}");
        }
    }

    // Declared before the settings because their path is made from it. Members go in reverse
    // order, so the box and the settings are gone before the folder is removed.
    QTemporaryDir folder; // the test's own settings
    SettingsStore settings{folder.filePath(QStringLiteral("Tagsmith.ini"))};
    TextBox box;
};

} // namespace

// The notices of changes to the text (SCN_MODIFIED) a text box gives while keys are typed, each
// with the whole text as it stands when told, and how many times textChanged came.
class Notices
{
public:
    // Listens from here until destroyed, so it is made after the text is loaded and the loading is
    // not among the notices.
    explicit Notices(QsciScintilla &box) : m_box(box)
    {
        // The connection has no receiver object that would end it, and the lambda holds this, so
        // the handle is kept for the destructor to disconnect.
        m_told = QObject::connect(&box, &QsciScintillaBase::SCN_MODIFIED,
                                  [this](int position, int type, const char *text, int length, int linesAdded) {
                                      told(position, type, text, length, linesAdded);
                                  });
        m_changed = QObject::connect(&box, &QsciScintilla::textChanged, [this] { ++m_textChanged; });
    }
    // The box outlives this object. Left connected, its next change would call into an object that
    // is gone.
    ~Notices()
    {
        QObject::disconnect(m_told);
        QObject::disconnect(m_changed);
    }
    // Adds the textChanged count to a copy, so it can be called at any time without altering what
    // was gathered. The result has at least one entry even if nothing was told.
    std::vector<std::string> list() const
    {
        std::vector<std::string> all = m_notices;
        all.push_back("textChanged x" + std::to_string(m_textChanged));
        return all;
    }

private:
    void told(int position, int type, const char *text, int length, int linesAdded)
    {
        using Sci = QsciScintillaBase;
        // SCN_MODIFIED also comes for changes that leave the text alone, such as styling. Those
        // are dropped, so the lists compare text changes and nothing else.
        if (!(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
            return;
        // The pointer is into Scintilla's own buffer and holds good just until the text changes
        // again, so the bytes are copied at once, with their length.
        const char *whole = reinterpret_cast<const char *>(m_box.SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
        const QByteArray now(whole, m_box.SendScintilla(Sci::SCI_GETLENGTH));
        // A change carries a flag for undo or redo when it comes from one. Anything else counts as
        // the user's, text written by the completion included.
        const char *by = type & Sci::SC_PERFORMED_UNDO ? "undo" : type & Sci::SC_PERFORMED_REDO ? "redo" : "user";
        m_notices.push_back(std::string(type & Sci::SC_MOD_INSERTTEXT ? "insert" : "delete") + " by " + by + " at " +
                            std::to_string(position) + " \"" + QByteArray(text, length).toStdString() + "\" lines " +
                            std::to_string(linesAdded) + ", then \"" + now.toStdString() + "\"");
    }

    QsciScintilla &m_box;
    QMetaObject::Connection m_told;
    QMetaObject::Connection m_changed;
    std::vector<std::string> m_notices;
    int m_textChanged = 0;
};

// Sends the same keys to both boxes and compares the full lists of notices, so the order,
// positions, text at each notice and number of textChanged signals must all agree.
TEST_F(Typing, ChangesAreToldOfAsQScintillaTellsThem)
{
    // A bare QScintilla box of the same kind is told of the same keys by QScintilla itself.
    QsciScintilla bare;
    // UTF-8 and Windows line ends match the fixture's box. Otherwise "\xe9" or {Enter} would
    // insert different bytes and the notices would differ for that reason alone.
    bare.setUtf8(true);
    bare.setEolMode(QsciScintilla::EolWindows);
    bare.resize(600, 300);
    bare.show();
    // The fixture's rows, their picture after the keys left out: the bare box's notices stand for it.
    const Row rows[] = {
        // Plain text, where nothing is written for the user.
        {"a_letter", "ab|c", "x"},
        {"a_letter_of_two_bytes", "caf|", "\xe9"},
        {"a_line_break", "a|b", "{Enter}"},
        {"a_line_break_deleted", "a\r\n|b", "{Backspace}"},
        {"deleted_forward", "a|bc", "{Delete}"},
        {"typed_over_a_selection", "ab|c", "{Shift+Left}x"},
        {"taken_back_and_done_again", "x|", "ab{Ctrl+Z}{Ctrl+Y}"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        set(row.picture);
        const QByteArray text = box.bytes();
        bare.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        // The length is passed along, so the bytes are taken as they are, without looking for a
        // closing zero.
        bare.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()),
                           text.constData());
        // SCI_GOTOPOS counts bytes, so the box's caret is converted first.
        bare.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(box.toByte(box.selStart())));
        // Comes last in the loading, so that {Ctrl+Z} in a row can't undo the clearing or
        // appending above.
        bare.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        std::vector<std::string> ours;
        std::vector<std::string> theirs;
        {
            // Each listener lives in a block of its own, so it is disconnected before the other
            // box is typed into and before the next row's text is loaded.
            Notices notices(box);
            type(row.keys);
            ours = notices.list();
        }
        {
            Notices notices(bare);
            type(row.keys, &bare);
            theirs = notices.list();
        }
        // The textChanged count is one entry by itself, so more than one means that a text change
        // was told. Without this check two silent boxes would pass as equal.
        EXPECT_GT(ours.size(), 1u);
        EXPECT_EQ(ours, theirs);
        // The box is told of changes made any other way again.
        EXPECT_EQ(box.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK), QsciScintillaBase::SC_MODEVENTMASKALL);
    }
    // With no assistive technology listening, the box's accessible is a plain one, not QScintilla's,
    // which counts the characters before the caret at every move.
    ASSERT_FALSE(QAccessible::isActive());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->textInterface(), nullptr);
    EXPECT_NE(QAccessible::queryAccessibleInterface(&bare)->textInterface(), nullptr);
}

TEST_F(Typing, WhatIsWrittenForTheUserIsToldOfInItsPlace)
{
    set("|");
    // Made after set(), so position 0 below is the first key and the loading is not listed.
    Notices notices(box);
    type("<p>");
    // Three keys give four insertions: the end tag is a change of its own at 3, told after the ">"
    // that caused it is in the text. Each of the four brings its own textChanged.
    const std::vector<std::string> expected = {
        "insert by user at 0 \"<\" lines 0, then \"<\"",
        "insert by user at 1 \"p\" lines 0, then \"<p\"",
        "insert by user at 2 \">\" lines 0, then \"<p>\"",
        "insert by user at 3 \"</p>\" lines 0, then \"<p></p>\"",
        "textChanged x4",
    };
    EXPECT_EQ(notices.list(), expected);
}

TEST_F(Typing, EndTagsNamesAndIndentation)
{
    // After "<p>a" the keys "</" give "</p>" with the caret behind it, so a typed "p>" adds
    // nothing. With {Left}{Right} in between that ends, and the same keys give "</p>p>". An end
    // tag written after a start tag is different: the caret stays before it, and it is still typed
    // over after the caret has moved away and back.
    const Row rows[] = {
        {"end_tag_written", "|", "<section>", "<section>|</section>"},
        {"undo_takes_back_the_end_tag_only", "|", "<section>{Ctrl+Z}", "<section>|"},
        {"void_element", "|", "<br>", "<br>|"},
        {"end_tag_follows_already", "|</p>", "<p>", "<p>|</p>"},
        {"end_tag_completed", "<ul><li>a<li>b|", "</", "<ul><li>a<li>b</li>|"},
        {"undo_takes_back_the_completion_only", "<p>a|", "</{Ctrl+Z}", "<p>a</|"},
        {"element_taken_with_enter", "|", "<sec{Enter}", "<section|"},
        {"element_taken_with_tab", "|", "<blockq{Tab}", "<blockquote|"},
        {"list_items_first_in_a_list", "<ul>|", "<{Ctrl+Space}{Enter}", "<ul><li|"},
        {"next_in_the_list", "<ul>|", "<{Ctrl+Space}{Down}{Enter}", "<ul><a|"},
        {"escape_closes_the_list", "|", "<sec{Esc}{Enter}", "<sec\r\n|"},
        {"attribute_with_its_quotes", "<a|", " hr{Enter}", "<a href=\"|\""},
        {"boolean_attribute_alone", "<input|", " disa{Enter}", "<input disabled|"},
        {"attribute_then_its_values", "<input|", " ty{Enter}ch{Enter}", "<input type=\"checkbox|\""},
        {"value_in_quotes_typed", "<form|", " method=\"p{Enter}", "<form method=\"post|"},
        {"entity_with_its_semicolon", "caf|", "&eac{Enter}", "caf&eacute;|"},
        {"entity_in_a_link", "<a href=\"a?x=1|\"", "&am{Enter}", "<a href=\"a?x=1&amp;|\""},
        {"jsp_directive_then_attributes", "|", "<%@ pa{Enter}im{Enter}", "<%@ page import=\"|\""},
        {"jsp_action", "|", "<jsp:useB{Enter}", "<jsp:useBean|"},
        {"include_directive", "|", "<!--#inc{Enter}vi{Enter}", "<!--#include virtual=\"|\""},
        {"nothing_in_a_comment", "<!-- |", "<sec{Enter}", "<!-- <sec\r\n|"},
        {"nothing_in_a_script", "<script>|</script>", "a<b{Enter}", "<script>a<b\r\n|</script>"},
        {"nothing_in_text", "<p>|", "sec{Ctrl+Space}{Enter}", "<p>sec\r\n|"},
        {"indentation_kept", "\t<p>a|", "{Enter}b", "\t<p>a\r\n\tb|"},
        {"one_step_in_an_open_element", "\t<ul>|</ul>", "{Enter}", "\t<ul>\r\n\t\t|\r\n\t</ul>"},
        {"undo_takes_back_the_indentation_at_once", "  <ul>|</ul>", "{Enter}{Ctrl+Z}", "  <ul>\r\n|</ul>"},
        // What was written for the user and is then typed anyway is typed over, not written twice.
        {"completed_end_tag_typed_over", "<p>a|", "</p>", "<p>a</p>|"},
        {"completed_end_tag_typed_over_in_any_case", "<P>a|", "</p>", "<P>a</P>|"},
        {"written_end_tag_typed_by_hand", "|", "<b>text</b>", "<b>text</b>|"},
        {"written_end_tags_typed_by_hand_inside_out", "|", "<b><i>x</i> y</b>", "<b><i>x</i> y</b>|"},
        {"written_end_tag_typed_after_a_correction", "|", "<b>tx{Backspace}ext</b>", "<b>text</b>|"},
        {"another_key_ends_the_typing_over", "<p>a|", "</px", "<p>a</p>x|"},
        {"a_caret_moved_away_ends_it", "<p>a|", "</{Left}{Right}p>", "<p>a</p>p>|"},
        {"a_caret_moved_away_and_back_still_types_over", "|", "<b>x{Left}{Right}</b>", "<b>x</b>|"},
        {"undo_after_typing_over", "<p>a|", "</p{Ctrl+Z}", "<p>a</|"},
        {"undo_after_the_end_tag_typed_by_hand", "|", "<b>x</{Ctrl+Z}", "<b>x</|</b>"},
        {"nothing_typed_over_after_undo", "<p>a|", "</{Ctrl+Z}p>", "<p>a</p>|"},
        {"closing_quote_typed_over", "<input|", " ty{Enter}ch{Enter}\">", "<input type=\"checkbox\">|"},
        {"chosen_name_typed_on", "|", "<sec{Enter}tion>", "<section>|</section>"},
        {"chosen_entity_typed_on", "caf|", "&eac{Enter}ute;", "caf&eacute;|"},
    };
    run(rows);
}

// The list a key opens is no part of the key's repaint: the text box paints the key first and
// shows the list after. A key that comes before that finds the list as it would have found it had
// the list come with the key before it, so keys typed faster than the box paints give the same text.
TEST_F(Typing, TheListFollowsTheKeysRepaint)
{
    set("|");
    // type() waits for the due list, so the list for "<se" is open before the one key that is
    // measured.
    type("<se");
    ASSERT_TRUE(listShown());
    int paints = 0;
    bool dueWhilePainting = false;
    // The first paint after the key is the one that shows it, so the state is recorded there and
    // later paints leave it alone.
    const QMetaObject::Connection painted = QObject::connect(&box, &QsciScintillaBase::SCN_PAINTED, [&] {
        if (paints++ == 0)
            dueWhilePainting = box.completion().listDue();
    });
    // Sent directly because type() runs the event loop and waits until no list is due, which would
    // hide the state checked next.
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_C, QStringLiteral("c"), Qt::NoModifier);
    EXPECT_TRUE(box.completion().listDue());
    QElapsedTimer t;
    t.start();
    // Waits for both the paint and the list. Either alone could end the loop before the other has
    // come.
    while ((paints == 0 || box.completion().listDue()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The lambda refers to locals of this test, and the rows below go on painting the same box.
    QObject::disconnect(painted);
    EXPECT_GT(paints, 0);
    EXPECT_TRUE(dueWhilePainting);
    ASSERT_TRUE(listShown());
    // Scintilla copies the selected item here, so the buffer must have room for the longest item
    // expected and its closing zero.
    char item[64] = {};
    box.SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void *>(item));
    EXPECT_STREQ(item, "section");
    type("{Esc}");

    // Rows from the test above with the same expected pictures, now run without the event loop
    // between keys. A key such as {Enter} then comes while the list for the key before it is still
    // due.
    const Row rows[] = {
        {"element_taken_with_enter", "|", "<sec{Enter}", "<section|"},
        {"attribute_then_its_values", "<input|", " ty{Enter}ch{Enter}", "<input type=\"checkbox|\""},
        {"entity_with_its_semicolon", "caf|", "&eac{Enter}", "caf&eacute;|"},
        {"escape_closes_the_list", "|", "<sec{Esc}{Enter}", "<sec\r\n|"},
        {"chosen_name_typed_on", "|", "<sec{Enter}tion>", "<section>|</section>"},
        {"written_end_tag_typed_by_hand", "|", "<b>text</b>", "<b>text</b>|"},
    };
    run(rows, true);
}

TEST_F(Typing, NamesInTheTagCaseOfOptionsValuesAsTheyAre)
{
    // The fixture has already applied the defaults, so the changed setting takes effect with the
    // second applyOptions.
    settings.StoreSetting(Key::Settings, Key::Lowercase, BoolText(false));
    box.completion().applyOptions(settings);
    // The upper case goes to HTML element and attribute names taken from the list. Values,
    // entities and JSP names keep their own spelling, where case matters for the last two, and a
    // written end tag copies the start tag as typed: "<Section>" gets "</Section>".
    const Row rows[] = {
        {"element_in_upper_case", "|", "<sec{Enter}", "<SECTION|"},
        {"attribute_in_upper_case", "<INPUT|", " ty{Enter}ch{Enter}", "<INPUT TYPE=\"checkbox|\""},
        {"entity_as_it_is", "|", "&Eac{Enter}", "&Eacute;|"},
        {"jsp_action_as_it_is", "|", "<jsp:useB{Enter}", "<jsp:useBean|"},
        {"end_tag_as_typed", "|", "<Section>", "<Section>|</Section>"},
    };
    run(rows);
}

TEST_F(Typing, OffLeavesTheIndentationOnly)
{
    settings.StoreSetting(Key::Settings, Key::CompleteTags, BoolText(false));
    box.completion().applyOptions(settings);
    // Besides lists and end tags, the option governs the outdent and the Tab key: in a page
    // indented by two spaces {Tab} puts in a real tab here, where it gives two spaces with the
    // option on. A new line still copies the indentation of the line before it.
    const Row rows[] = {
        {"no_end_tag", "|", "<section>", "<section>|"},
        {"no_completion", "<p>a|", "</", "<p>a</|"},
        {"no_list", "|", "<sec{Enter}", "<sec\r\n|"},
        {"no_list_on_demand", "|", "<{Ctrl+Space}{Enter}", "<\r\n|"},
        {"indentation_kept", "\t<p>a|", "{Enter}b", "\t<p>a\r\n\tb|"},
        {"no_outdent", "<p>\r\n\t|", "</p>", "<p>\r\n\t</p>|"},
        {"no_end_tag_by_the_balance", "<section>X\r\n|</section>", "<section>", "<section>X\r\n<section>|</section>"},
        {"tab_is_a_tab", "<div>\r\n  <p>a</p>\r\n|", "{Tab}x", "<div>\r\n  <p>a</p>\r\n\tx|"},
    };
    run(rows);
}

// A page typed line by line as in a plain editor, end tags typed by hand each on its own line:
// the end tags written for the user give way to the typed ones, and every line takes the page's
// indentation.
TEST_F(Typing, APageTypedLineByLine)
{
    // Every end tag is typed in full. Each has to take the place of the one written for its start
    // tag, or the page would end up with both.
    const QByteArray keys = "<html>{Enter}<head>{Enter}<title>Shop</title>{Enter}</head>{Enter}<body>{Enter}"
                            "<main>{Enter}<ul>{Enter}<li>a</li>{Enter}<li>b</li>{Enter}</ul>{Enter}</main>{Enter}"
                            "</body>{Enter}</html>";
    // The first row shows that html, head and body add no step, while main and ul add one each, so
    // "<li>" stands at two tabs. In the row with spaces in a tab page the new line holds ten
    // spaces: the two before "<div>" and eight for the step. An end tag that was in the picture
    // from the start is not typed over, so typing "</p>" before it leaves two.
    const Row rows[] = {
        {"tabs_on_a_new_page", "|", keys.constData(),
         "<html>\r\n<head>\r\n<title>Shop</title>\r\n</head>\r\n<body>\r\n<main>\r\n\t<ul>\r\n\t\t<li>a</li>\r\n"
         "\t\t<li>b</li>\r\n\t</ul>\r\n</main>\r\n</body>\r\n</html>|"},
        {"nested_elements_of_one_name", "|", "<section>X{Enter}<section>Y",
         "<section>X\r\n<section>Y|</section></section>"},
        {"end_tag_typed_over_on_a_later_line", "|", "<p>{Enter}x{Enter}</p>", "<p>\r\n\tx\r\n</p>|"},
        {"end_tag_completed_over_on_a_later_line", "|", "<div>{Enter}x{Enter}</", "<div>\r\n\tx\r\n</div>|"},
        {"undo_brings_the_written_end_tag_back", "|", "<p>{Enter}x{Enter}</{Ctrl+Z}", "<p>\r\n\tx\r\n\t</|\r\n</p>"},
        {"an_end_tag_typed_by_the_user_stays", "<p>\r\n|\r\n</p>", "</p>", "<p>\r\n</p>|\r\n</p>"},
        {"two_spaces_of_the_page", "<div>\r\n  <p>a</p>\r\n|", "<ul>{Enter}x",
         "<div>\r\n  <p>a</p>\r\n<ul>\r\n  x|\r\n</ul>"},
        {"tabs_of_the_page", "<div>\r\n\t<p>a</p>\r\n|", "<ul>{Enter}x",
         "<div>\r\n\t<p>a</p>\r\n<ul>\r\n\tx|\r\n</ul>"},
        {"no_indentation_in_the_page", "<p>a</p>\r\n|", "<ul>{Enter}x", "<p>a</p>\r\n<ul>\r\n\tx|\r\n</ul>"},
        {"spaces_typed_in_a_tab_page_stay_spaces", "\t<p>a</p>\r\n|", "  <div>{Enter}x",
         "\t<p>a</p>\r\n  <div>\r\n          x|\r\n  </div>"},
        {"outdent_to_the_start_tag", "<ul>\r\n\t<li>a</li>\r\n\t|", "</", "<ul>\r\n\t<li>a</li>\r\n</ul>|"},
        {"tab_key_in_a_two_space_page", "<div>\r\n  <p>a</p>\r\n|", "{Tab}{Tab}x", "<div>\r\n  <p>a</p>\r\n    x|"},
        {"tab_key_in_a_tab_page", "\t<p>a</p>\r\n|", "{Tab}x", "\t<p>a</p>\r\n\tx|"},
    };
    run(rows);
}

// A big page is read for the end tags' balance aside while the text keeps changing (a paste, a
// replace, keys): once read, it answers each ">" as reading the page anew would.
TEST_F(Typing, ABigPageIsReadAsideWhileItChanges)
{
    // Big enough that reading it takes many turns of the event loop, which leaves time for changes
    // to land while it is being read.
    QByteArray page = "<html>\r\n<body>\r\n<table>\r\n";
    for (int i = 0; i < 40000; ++i) // about 2 MB
        page += "<tr><td>" + QByteArray::number(i) + "</td><td><div>cell <b>x</b></div></td></tr>\r\n";
    set(page + "</table>\r\n</body>\r\n</html>\r\n|");
    // A fixed seed gives the same sequence of edits in each run, though how many of them are made
    // depends on how long the reading takes.
    QRandomGenerator random(7);
    const char *edits[] = {"<div>", "</div>", "<section>", "</section>", "x"};
    QElapsedTimer t;
    t.start();
    int changes = 0;
    while (!box.completion().pageRead() && t.elapsed() < 30000) {
        const QByteArray edit = edits[random.bounded(int(std::size(edits)))];
        // A byte offset can be used directly, since the page and the edits are all ASCII and no
        // character can be split.
        const long at = random.bounded(int(box.byteLength()));
        // About one change in three deletes a single byte, which can break a tag open. The others
        // insert a whole tag or a letter, often in the middle of existing markup.
        if (random.bounded(3) == 0)
            box.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, at, 1L);
        else
            box.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, at, edit.constData());
        ++changes;
        // Gives the reading a short turn between changes, so that the two are interleaved.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    ASSERT_TRUE(box.completion().pageRead());
    // Shows that the page was in fact changed many times during the reading. If it were read at
    // once, the comparison below would prove little.
    EXPECT_GT(changes, 20);
    // Each typed where the page was changed around it, the first on the balance as read aside.
    for (const char *tag : {"<div>", "<section>", "<b>"})
        for (int part = 1; part < 4; ++part) {
            SCOPED_TRACE(std::string(tag) + " at " + std::to_string(part) + "/4");
            // Taken anew each time, because the tags typed in earlier passes are still in the
            // page.
            const QByteArray text = box.bytes();
            // The tag goes right before a "<tr>". An end tag found just after it must therefore
            // have been written for the user, as the page's own text there starts with "<tr>".
            const qsizetype at = text.indexOf("<tr>", text.size() * part / 4);
            // A new balance that knows nothing of the edits reads the whole changed page, and its
            // answer is the measure for the box's own.
            EndTagBalance fresh;
            QByteArray typed = text;
            typed.insert(at, tag);
            // The first argument hands out the bytes from one offset up to, not including,
            // another. The position asked about is just behind the tag's ">", and OpenedBy gives
            // the element's name.
            const bool wanted = fresh.endTagWanted(
                [&](qsizetype from, qsizetype to) { return QByteArrayView(typed).sliced(from, to - from); },
                typed.size(), at + qstrlen(tag), MarkupContext::OpenedBy(tag));
            box.setSelStart(int(at));
            type(tag);
            type("{Esc}");
            const QByteArray after = box.bytes().sliced(at + qstrlen(tag));
            // Checked both ways: the end tag has to be there when it is wanted and must be absent
            // when it is not.
            EXPECT_EQ(after.startsWith(QByteArray("</") + MarkupContext::OpenedBy(tag) + '>'), wanted);
        }
}

// The site's .editorconfig sets the unit: two spaces, as the site had, whatever the page holds.
TEST_F(Typing, IndentationOfTheEditorConfig)
{
    QTemporaryDir site;
    ASSERT_TRUE(site.isValid());
    QFile config(site.filePath(QStringLiteral(".editorconfig")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The section covers *.html, so the page file named below has to end in .html for it to apply.
    // "root = true" stops the search there, so an .editorconfig above the temporary folder has no
    // say.
    config.write("root = true\n[*.html]\nindent_style = space\nindent_size = 2\n");
    // Closed before the first key, so that the content is on disk when the file is looked up.
    config.close();
    box.completion().setPageFile([&] { return site.filePath(QStringLiteral("index.html")); });
    // The second page is indented with a tab, yet "<li>" gets two spaces: the configured unit goes
    // before the one found in the page.
    const Row rows[] = {
        {"an_indented_element", "|", "  <div>{Enter}x", "  <div>\r\n    x|\r\n  </div>"},
        {"over_the_pages_tabs", "\t<p>a</p>\r\n|", "<ul>{Enter}<li>a</li>{Enter}</ul>",
         "\t<p>a</p>\r\n<ul>\r\n  <li>a</li>\r\n</ul>|"},
    };
    run(rows);
}

TEST_F(Typing, EntitiesShowTheirCharacterOrItsCodePoint)
{
    // The same entity is typed under three encodings. Where the page's encoding has no euro sign,
    // the item names the code point instead of showing a character that could not be saved.
    const struct {
        const char *name;
        const char *encoding;
        const char *item;
    } rows[] = {
        {"utf8_shows_the_character", "UTF-8", "euro \u20ac"},
        {"koi8_cannot_show_the_euro", "koi8-r", "euro U+20AC"},
        {"windows_1252_can", "windows-1252", "euro \u20ac"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto encoding = Encoding::fromLabel(row.encoding);
        ASSERT_TRUE(encoding);
        // Set before the entity is typed, since the list's items depend on the encoding.
        box.setEncoding(*encoding);
        set("|");
        type("&eur");
        ASSERT_TRUE(listShown());
        char item[64] = {};
        box.SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void *>(item));
        EXPECT_STREQ(item, row.item);
        type("{Esc}");
    }
}

TEST_F(Typing, FilesBesideThePage)
{
    QTemporaryDir site;
    ASSERT_TRUE(site.isValid());
    // The names cover a space, which has to be escaped in a link, a hidden file, and a folder with
    // a file in it.
    for (const char *name : {"index.html", "a b.gif", ".secret.html", "sub/inner.html"}) {
        QDir().mkpath(QFileInfo(site.filePath(QString::fromUtf8(name))).path());
        QFile file(site.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    box.completion().setPageFolder([&] { return site.path(); });
    // The listing may arrive after the key has been handled, so the test goes by this signal and
    // not by the key alone.
    QSignalSpy shown(&box.completion(), &MarkupCompletion::filesShown);
    auto typeAndWait = [&](QByteArrayView keys) {
        const qsizetype before = shown.size();
        type(keys);
        // type() runs the event loop, so the signal may have come already. The count is compared
        // first, because wait() would then sit out its time for another one.
        ASSERT_TRUE(shown.size() > before || shown.wait(5000));
        ASSERT_TRUE(listShown());
    };

    set("|");
    typeAndWait("<img src=\"");
    type("{Enter}");
    EXPECT_EQ(picture().toStdString(), "<img src=\"a%20b.gif|"); // pictures first for an image

    set("|");
    typeAndWait("<a href=\"");
    type("{Enter}"); // the folder first, then its files
    // Taking the folder "sub/" opens a second list, which has to be there before the next {Enter}
    // can choose from it.
    ASSERT_TRUE(shown.wait(5000));
    type("{Enter}");
    EXPECT_EQ(picture().toStdString(), "<a href=\"sub/inner.html|");

    set("|");
    // The letter narrows the list to names that start with it, so index.html is taken although the
    // folder would otherwise come first.
    typeAndWait("<a href=\"i");
    type("{Enter}");
    EXPECT_EQ(picture().toStdString(), "<a href=\"index.html|");
}

// "/" paths from the site's root, ".." after any "/", and never the program's own preview files.
TEST_F(Typing, FilesFromTheSitesRoot)
{
    QTemporaryDir site;
    ASSERT_TRUE(site.isValid());
    for (const char *name : {"inc/header.html", "shop/cart.jsp", "shop/.draft.jsp", "img/logo.png"}) {
        QDir().mkpath(QFileInfo(site.filePath(QString::fromUtf8(name))).path());
        QFile file(site.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString preview = site.filePath(QStringLiteral("shop/cart.jsp.tmp"));
    QFile previewFile(preview);
    ASSERT_TRUE(previewFile.open(QIODevice::WriteOnly));
    // Written with the program's own preview header, so the file is a real preview and not just
    // one with a similar name.
    previewFile.write(PreviewFileBytes(PreviewHeader(preview), "<p>x</p>", Encoding::utf8()));
    previewFile.close();
    // The page's folder is one level below the site's root, so "../" and "/" lead to the same
    // three folders.
    box.completion().setPageFolder([&] { return site.filePath(QStringLiteral("shop")); });
    box.completion().setSiteRoot([&] { return std::optional<QString>(site.path()); });
    QSignalSpy shown(&box.completion(), &MarkupCompletion::filesShown);
    // Types the keys and returns the names offered for the last one, joined by spaces, or a note
    // in brackets when there is no list. None of the file names here holds a space, so the joined
    // text is unambiguous.
    auto listed = [&](QByteArrayView picture, QByteArrayView keys) {
        set(picture);
        // The list for the last key, not one for a key before it.
        type(keys.chopped(1));
        const qsizetype before = shown.size();
        // Counts the listings asked for. It tells a key that asks for none, which returns at once,
        // from one whose list is late.
        const int asked = box.completion().listings();
        type(keys.last(1));
        // A key that offers no files asks for no listing; one that does is waited for.
        if (box.completion().listings() == asked)
            return std::string("(no list)");
        if (shown.size() == before && !shown.wait(5000))
            return std::string("(no list shown)");
        QStringList items;
        // The list's items, read by walking it from its first.
        box.SendScintilla(QsciScintillaBase::SCI_AUTOCSELECT, 0UL, "");
        // {Down} on the last item stays there, so reading the same name twice marks the end. The
        // limit of 20 keeps the walk finite in any case.
        for (int i = 0; i < 20 && listShown(); ++i) {
            char item[256] = {};
            box.SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void *>(item));
            if (!items.isEmpty() && items.last() == QString::fromUtf8(item))
                break;
            items.append(QString::fromUtf8(item));
            type("{Down}");
        }
        type("{Esc}");
        return items.join(QLatin1Char(' ')).toStdString();
    };
    // The last two rows use the file= form of the include directive, which offers nothing for "/"
    // or "../", while virtual= with "/inc/" does.
    const struct {
        const char *name;
        const char *picture;
        const char *keys;
        const char *items;
    } rows[] = {
        {"the_root", "|", "<a href=\"/", "img/ inc/ shop/"},
        {"a_folder_from_the_root", "|", "<!--#include virtual=\"/inc/", "header.html"},
        {"up_after_a_slash", "|", "<img src=\"/inc/../img/", "logo.png"},
        {"beside_the_page_without_its_preview_or_hidden_files", "|", "<a href=\"", "cart.jsp"},
        {"parent_folder", "|", "<a href=\"../", "img/ inc/ shop/"},
        {"style_sheet_url", "<style>|</style>", "background: url(/img/", "logo.png"},
        {"jsp_include", "|", "<jsp:include page=\"/inc/", "header.html"},
        {"no_root_for_an_include_file", "|", "<!--#include file=\"/", "(no list)"},
        {"no_climbing_for_an_include_file", "|", "<!--#include file=\"../", "(no list)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(listed(row.picture, row.keys), row.items);
    }
    // Taken from the list, a folder opens its own.
    auto typeAndWait = [&](QByteArrayView keys, QByteArrayView last) {
        type(keys);
        const qsizetype before = shown.size();
        type(last);
        ASSERT_TRUE(shown.size() > before || shown.wait(5000));
    };
    set("|");
    // "/" lists img/, inc/ and shop/. {Down} moves to inc/, {Enter} takes it and opens its own
    // list, and the last {Enter} takes header.html.
    typeAndWait("<a href=\"", "/");
    typeAndWait("{Down}", "{Enter}");
    type("{Enter}");
    EXPECT_EQ(picture().toStdString(), "<a href=\"/inc/header.html|");
}

// The option in the Options dialog: on by default, stored, and applied to every open window.
class CompletionOption : public ProgramFixture
{
};

TEST_F(CompletionOption, StoredAndAppliedToOpenWindows)
{
    prepareEmptyDocuments();
    NewDocument(*program);
    // Opened before the option is changed and kept throughout, so the checks at the end of each
    // pass are about a window that was already open.
    frmNotePad *w = active();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Text1->completion().isOn());
    // Off first, because the option starts on. Each pass then changes the state, and the box must
    // show the value left by the pass before.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // A new dialog for each pass, so its check box has to be filled from the current setting
        // and can't just remember the last click.
        frmOptions dialog(*program);
        auto *box = Child<QCheckBox>(&dialog, QStringLiteral("chkCompleteTags"));
        EXPECT_EQ(box->text(), QStringLiteral("Complete and close tags as I type"));
        EXPECT_EQ(box->isChecked(), !on);
        box->setChecked(on);
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(store->LoadSetting(Key::Settings, Key::CompleteTags), BoolText(on));
        EXPECT_EQ(w->Text1->completion().isOn(), on);
    }
}
