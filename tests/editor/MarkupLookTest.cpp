// SPDX-License-Identifier: GPL-3.0-or-later
// How the text box shows markup: the colours of each part of a page, on light and dark palettes,
// the line-number margin, the marks of the pairs around the caret, folding, and the two options
// that switch colouring and line numbers for every window.
#include "editor/text/LongLines.h"
#include "editor/text/MarkupColouring.h"
#include "editor/text/MarkupCompletion.h"
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"
#include "options/frmOptions.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace
{
using Role = MarkupRole;

// Tests find their places here by the first occurrence of a snippet, so text added further up can
// move a place to another part. The page is ASCII throughout, which makes byte offsets and caret
// positions the same.
const QByteArray Page = "<!DOCTYPE html>\r\n"
                        "<html>\r\n"
                        "<head>\r\n"
                        "<title>Caf&eacute;</title>\r\n"
                        "<style type=\"text/css\">\r\n"
                        "body { color: #333; } /* quiet */\r\n"
                        "</style>\r\n"
                        "<script type=\"text/javascript\">\r\n"
                        "var greeting = \"hello\"; // hi\r\n"
                        "</script>\r\n"
                        "</head>\r\n"
                        "<body class=\"main\">\r\n"
                        "<!-- plain comment -->\r\n"
                        "<!--#include virtual=\"/header.html\" -->\r\n"
                        "<%@ page import=\"java.util.*\" %>\r\n"
                        "<% int count = 3; %>\r\n"
                        "<p>A &amp; B <%= count %></p>\r\n"
                        "</body>\r\n"
                        "</html>\r\n";

// A place in the page: the character at offset in the first occurrence of the snippet.
struct Place {
    // offset steps from the start of the snippet to the character meant: "<title>" with 1 looks at
    // the "t" of the name, not at the bracket.
    const char *name;
    const char *snippet;
    int offset;
    Role role;
};

// The order matters: tests refer to rows 1, 5, 6, 7, 8 and 17 by index, as tag, text, comment,
// include directive, script keyword and JSP keyword. New rows belong at the end.
const Place Places[] = {
    {"doctype", "DOCTYPE", 0, Role::Tag},
    {"tag", "<title>", 1, Role::Tag},
    {"attribute", "class=", 0, Role::Attribute},
    {"attribute_value", "\"main\"", 1, Role::Value},
    {"entity", "&amp;", 1, Role::Entity},
    {"text", "A &amp;", 0, Role::Text},
    {"comment", "plain comment", 0, Role::Comment},
    {"include_directive", "#include", 1, Role::Directive},
    {"script_keyword", "var greeting", 0, Role::Keyword},
    {"script_string", "\"hello\"", 1, Role::Value},
    {"script_comment", "// hi", 3, Role::Comment},
    {"style_selector", "body {", 0, Role::Tag},
    {"style_property", "color:", 0, Role::Attribute},
    {"style_value", "#333", 1, Role::Value},
    {"style_comment", "/* quiet", 3, Role::Comment},
    {"jsp_directive", "page import", 0, Role::Directive},
    {"jsp_block_start", "<% int", 0, Role::Server},
    {"jsp_keyword", "int count", 0, Role::Keyword},
    {"jsp_expression_start", "<%= count", 0, Role::Server},
};

// The snippet must occur in Page, as a missing one would count as -1. "<title>" starts at 33,
// after three lines of 17, 8 and 8 bytes, so the row "tag" gives 34.
int PositionOf(const Place &place)
{
    return int(Page.indexOf(place.snippet)) + place.offset;
}

// WCAG's contrast ratio of two colours.
double Contrast(const QColor &a, const QColor &b)
{
    // The gamma of each sRGB channel is undone before the three are weighted, green most and blue
    // least, so the result is 0 for black and 1 for white.
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21, two equal colours 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::Text, QColor(0xdc, 0xdc, 0xdc));
    p.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x6e, 0xa8));
    return p;
}

// A text box of its own, shown, with the page in it.
class MarkupLook : public ::testing::Test
{
protected:
    // Switches both options on itself instead of relying on defaults, and returns once the late
    // colours are there, so tests can look at any place straight away.
    void SetUp() override
    {
        box.resize(900, 700);
        box.show();
        box.colouring().setMarkupColouring(true);
        box.colouring().setLineNumbers(true);
        box.setAllBytes(Page);
        waitForOverlays();
    }
    // The style sheet and the directive are coloured once the text has settled.
    void waitForOverlays()
    {
        // One CSS property stands for all that is coloured late. If it does not come in five
        // seconds, the failed ASSERT within SetUp keeps the test body from running.
        const int css = int(Page.indexOf("color:"));
        ASSERT_TRUE(Within(5000, [&] { return box.colouring().lookAt(css).role == Role::Attribute; }));
    }
    TextBox box;
};
} // namespace

TEST_F(MarkupLook, EachPartOfAPageHasItsColour)
{
    // The plain text of the page is the measure for the other places: they must share its font
    // and, except for text itself, differ from it in colour.
    const TextLook plain = box.colouring().lookAt(PositionOf(Places[5]));
    for (const Place &place : Places) {
        SCOPED_TRACE(place.name);
        const TextLook look = box.colouring().lookAt(PositionOf(place));
        EXPECT_EQ(int(look.role), int(place.role));
        // The font stays the text box's monospace one.
        EXPECT_EQ(look.family, plain.family);
        EXPECT_EQ(look.pointSize, plain.pointSize);
        EXPECT_FALSE(look.italic);
        if (place.role != Role::Text) {
            EXPECT_NE(look.foreground, plain.foreground);
        }
    }
    EXPECT_EQ(plain.family, box.font().family());
    // A directive is set apart from a comment, and server code from the page around it.
    EXPECT_NE(box.colouring().lookAt(PositionOf(Places[7])).foreground,
              box.colouring().lookAt(PositionOf(Places[6])).foreground);
    // The JSP keyword has a background of its own, while the script keyword, though the same role,
    // stays on the paper of the page.
    EXPECT_NE(box.colouring().lookAt(PositionOf(Places[17])).paper, plain.paper);
    EXPECT_EQ(box.colouring().lookAt(PositionOf(Places[8])).paper, plain.paper);
    // Colouring changed nothing of the text.
    EXPECT_EQ(box.bytes(), Page);
}

// Looks at the colours right after the palette is set, without waiting, so a new palette has to
// take effect at once on text already coloured.
TEST_F(MarkupLook, EveryColourReadsOnLightAndDarkPalettes)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The two colours given to QPalette are those of buttons and windows, not text and base.
        // Qt derives the rest from them, and a white window gives black text on a white base.
        box.setPalette(dark ? DarkPalette() : QPalette(Qt::black, Qt::white));
        const QColor base = box.palette().color(QPalette::Base);
        for (const Place &place : Places) {
            SCOPED_TRACE(place.name);
            const TextLook look = box.colouring().lookAt(PositionOf(place));
            // The paper may be tinted but must stay close to the palette's base: with a base of
            // lightness 30 it may reach 69, with white it may not go below 216.
            EXPECT_LT(std::abs(look.paper.lightness() - base.lightness()), 40);
            // 4.5 is the least contrast WCAG's level AA asks of text of normal size.
            EXPECT_GE(Contrast(look.foreground, look.paper), 4.5)
                << look.foreground.name().toStdString() << " on " << look.paper.name().toStdString();
        }
    }
}

TEST_F(MarkupLook, WithoutColouringTheTextShowsInOneStyle)
{
    box.colouring().setMarkupColouring(false);
    const TextLook first = box.colouring().lookAt(0);
    EXPECT_EQ(int(first.role), int(Role::Text));
    // ASSERT stops at the first position that differs, where EXPECT could report one failure for
    // each byte of the page.
    for (int position = 0; position < Page.size(); ++position)
        ASSERT_EQ(box.colouring().lookAt(position), first) << "at " << position;
    EXPECT_TRUE(box.colouring().pairMarks().isEmpty());
    EXPECT_EQ(box.bytes(), Page);
    // And on again, the colours come back.
    box.colouring().setMarkupColouring(true);
    // The tags are not the last to be coloured again, so the test waits for the late parts here
    // too before it ends with a look at one.
    waitForOverlays();
    EXPECT_EQ(int(box.colouring().lookAt(PositionOf(Places[1])).role), int(Role::Tag));
}

// A line too long to lay out at a key's pace is drawn only around the cursor, plain, with a note;
// the text stays whole, and the colouring comes back once no line is that long.
TEST_F(MarkupLook, ALineTooLongToLayOutIsDrawnAroundTheCursor)
{
    using Sci = QsciScintillaBase;
    const QByteArray line = "<p>" + QByteArray(LongLines::Limit + 200000, 'x') + "</p>";
    const QByteArray text = Page + line + "\r\n<p>end</p>";
    box.setAllBytes(text);
    const long start = long(Page.size());
    const long lineNumber = box.SendScintilla(Sci::SCI_LINEFROMPOSITION, start);
    const auto drawn = [this](long byte) {
        box.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
        return box.SendScintilla(Sci::SCI_STYLEGETVISIBLE, box.SendScintilla(Sci::SCI_GETSTYLEAT, byte)) != 0;
    };
    const long far = start + long(line.size()) - 1000;
    EXPECT_TRUE(drawn(start));
    EXPECT_FALSE(drawn(far));
    EXPECT_TRUE(drawn(long(text.size()) - 2)); // the short line after it
    EXPECT_EQ(int(box.colouring().lookAt(PositionOf(Places[1])).role), int(Role::Text));
    EXPECT_GT(box.SendScintilla(Sci::SCI_ANNOTATIONGETLINES, lineNumber), 0);
    box.viewport()->repaint();

    // The cursor taken far along the line: the text around it is drawn, the line's start no longer.
    box.SendScintilla(Sci::SCI_GOTOPOS, far);
    ASSERT_TRUE(Within(5000, [&] { return drawn(far); }));
    EXPECT_FALSE(drawn(start + 10));
    // Typed there, it stays drawn; nothing else of the text changed.
    box.replaceSelection(QStringLiteral("yz"));
    EXPECT_TRUE(drawn(far) && drawn(far + 1));
    QByteArray typed = text;
    typed.insert(far, "yz");
    EXPECT_TRUE(box.bytes() == typed);
    box.viewport()->repaint();

    // The line broken into short ones: colouring, all of it drawn, and no note.
    box.SendScintilla(Sci::SCI_GOTOPOS, start + 100000);
    box.replaceSelection(QStringLiteral("\r\n"));
    box.SendScintilla(Sci::SCI_GOTOPOS, start + 100000 + long(LongLines::Limit / 2));
    box.replaceSelection(QStringLiteral("\r\n"));
    ASSERT_TRUE(Within(5000, [&] { return box.colouring().lookAt(PositionOf(Places[1])).role == Role::Tag; }));
    EXPECT_EQ(box.SendScintilla(Sci::SCI_ANNOTATIONGETLINES, lineNumber), 0);
    for (long byte : {start, far, far - long(LongLines::Limit / 2)})
        EXPECT_NE(box.SendScintilla(Sci::SCI_STYLEGETVISIBLE, box.SendScintilla(Sci::SCI_GETSTYLEAT, byte)), 0);

    // With the colouring off, a long line is drawn around the cursor all the same, and turning the
    // colouring on meanwhile keeps it so.
    box.colouring().setMarkupColouring(false);
    box.setAllBytes(text);
    EXPECT_FALSE(drawn(far));
    box.colouring().setMarkupColouring(true);
    EXPECT_FALSE(drawn(far));
    EXPECT_EQ(int(box.colouring().lookAt(PositionOf(Places[1])).role), int(Role::Text));
    EXPECT_TRUE(box.bytes() == text);
}

TEST_F(MarkupLook, TheNumberMarginIsAsWideAsTheLastNumberNeeds)
{
    const QFontMetrics metrics(box.font());
    struct Row {
        int lines;
        // Filled in by the loop and compared between the rows after it.
        int width = 0;
    } rows[] = {{9}, {99}, {10000}, {200000}};
    for (Row &row : rows) {
        SCOPED_TRACE(row.lines);
        QByteArray text;
        // Starts at 1 because the text after the last break is a line too: eight breaks make nine
        // lines.
        for (int line = 1; line < row.lines; ++line)
            text += "<p>\r\n";
        box.setAllBytes(text);
        ASSERT_EQ(box.lines(), row.lines);
        row.width = box.colouring().lineNumberWidth();
        EXPECT_GT(row.width, metrics.horizontalAdvance(QString::number(row.lines)));
    }
    EXPECT_EQ(rows[0].width, rows[1].width); // room for three digits from the start
    EXPECT_LT(rows[1].width, rows[2].width);
    EXPECT_LT(rows[2].width, rows[3].width);
    // A page that shrinks gets its narrow margin back, and no numbers take none.
    box.setAllBytes("<p>");
    // Shrinking matters as much as growing: after 200000 lines the margin has to come back to the
    // width it had for nine.
    EXPECT_EQ(box.colouring().lineNumberWidth(), rows[0].width);
    box.colouring().setLineNumbers(false);
    EXPECT_EQ(box.colouring().lineNumberWidth(), 0);
}

TEST_F(MarkupLook, ThePairsAroundTheCaretAreMarked)
{
    const QByteArray text = "<div>\r\n<p class=\"x\">a (b) c</p>\r\n</div>";
    box.setAllBytes(text);
    // A mark as pairMarks() gives it, start and length. The opening tag of p starts at 7, after
    // "<div>\r\n", and is 13 long.
    auto span = [&](const char *part) { return QPair<int, int>(int(text.indexOf(part)), int(qstrlen(part))); };
    // The marks are listed in the order of the text, since the lists are compared as they stand. A
    // bracket counts with the caret on either side of it: "(" is at 22 and its caret at 23, ")" is
    // at 24 and its caret there as well. The caret at 31, just past "</p>", belongs to div again.
    const struct {
        const char *name;
        int caret;
        QList<QPair<int, int>> marks;
    } rows[] = {
        {"in_the_text_of_p", int(text.indexOf("a (")), {span("<p class=\"x\">"), span("</p>")}},
        {"after_a_bracket", int(text.indexOf("(")) + 1, {span("<p class=\"x\">"), span("("), span(")"), span("</p>")}},
        {"before_a_bracket", int(text.indexOf(")")), {span("<p class=\"x\">"), span("("), span(")"), span("</p>")}},
        {"between_p_and_div", int(text.indexOf("</p>")) + 4, {span("<div>"), span("</div>")}},
        {"on_the_end_tag_of_div", int(text.indexOf("</div>")) + 2, {span("<div>"), span("</div>")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        box.setSelStart(row.caret);
        // The marks may follow the caret with a delay, so they are polled for. Caret and text are
        // checked afterwards, when the marking is done and could have disturbed them.
        EXPECT_TRUE(Within(5000, [&] { return box.colouring().pairMarks() == row.marks; }))
            << "marks: " << box.colouring().pairMarks().size();
        EXPECT_EQ(box.selStart(), row.caret);
        EXPECT_EQ(box.bytes(), text);
    }
}

TEST_F(MarkupLook, AFoldedElementOpensWhereTheCaretIsPutInIt)
{
    auto shown = [&](int line) { return box.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, line) != 0; };
    const int body = int(Page.indexOf("<body"));
    const int bodyLine = box.lineFromPosition(body);
    const int inside = int(Page.indexOf("count = 3"));
    // The position put to use below must be on a line that folding hides, or the test would show
    // nothing.
    ASSERT_GT(box.lineFromPosition(inside), bodyLine);
    // A click on the fold margin beside <body> folds it.
    box.setSelStart(body);
    // The height of the click is worked out from the first visible line, so the line of <body> has
    // to be in view, and the scrolling done, before it is read.
    box.ensureCursorVisible();
    QCoreApplication::processEvents();
    const int lineHeight = box.textHeight(bodyLine);
    const int y = (bodyLine - box.firstVisibleLine()) * lineHeight + lineHeight / 2;
    // Margin 0 holds the line numbers and margin 2 the fold marks. The widths of the two margins
    // before it plus half its own lead to its middle.
    const int x = box.colouring().lineNumberWidth() + box.marginWidth(1) + box.marginWidth(2) / 2;
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ASSERT_TRUE(Within(2000, [&] { return !shown(bodyLine + 1); }));
    EXPECT_EQ(box.bytes(), Page);
    // Find and Go To put the caret into it: its lines show again, the position stays.
    box.setSelStart(inside);
    box.setSelLength(5);
    EXPECT_TRUE(shown(box.lineFromPosition(inside)));
    EXPECT_EQ(box.selStart(), inside);
    EXPECT_EQ(box.selText(), QStringLiteral("count"));
    // Colouring off shows every line.
    box.setSelStart(body);
    // Folds the element once more at the same point, so that there are hidden lines for the switch
    // below to bring back.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ASSERT_TRUE(Within(2000, [&] { return !shown(bodyLine + 1); }));
    box.colouring().setMarkupColouring(false);
    for (int line = 0; line < box.lines(); ++line)
        EXPECT_TRUE(shown(line)) << "line " << line;
}

// The two options in the Options dialog: stored, read back, applied to every open window at OK
// and taken up by a new one; the documents are not changed by it.
class TextOptions : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prepareEmptyDocuments();
    }
    // Opens the dialog, sets the boxes for which a value is given and presses the button of that
    // object name. A box without a value stays as the dialog read it from the settings.
    void options(std::optional<bool> colour, std::optional<bool> numbers, const char *button = "cmdOK")
    {
        frmOptions dialog(*program);
        if (colour)
            Child<QCheckBox>(&dialog, QStringLiteral("chkColourMarkup"))->setChecked(*colour);
        if (numbers)
            Child<QCheckBox>(&dialog, QStringLiteral("chkLineNumbers"))->setChecked(*numbers);
        dialog.findChild<QPushButton *>(QLatin1String(button))->click();
    }
    // Gives colouring and line numbers, in this order, and checks on the way that the margin
    // really has a width exactly when the numbers are said to be on.
    static std::pair<bool, bool> shownAs(frmNotePad *w)
    {
        EXPECT_EQ(w->Text1->colouring().lineNumbers(), w->Text1->colouring().lineNumberWidth() > 0);
        return {w->Text1->colouring().markupColouring(), w->Text1->colouring().lineNumbers()};
    }
};

TEST_F(TextOptions, StoredReadBackAndAppliedToEveryOpenWindow)
{
    // Two windows, so that an option applied to the active one alone would be noticed.
    NewDocument(*program);
    NewDocument(*program);
    const QList<frmNotePad *> windows = editors();
    ASSERT_EQ(windows.size(), 2);
    for (frmNotePad *w : windows)
        EXPECT_EQ(shownAs(w), std::make_pair(true, true));
    {
        frmOptions dialog(*program);
        EXPECT_TRUE(Child<QCheckBox>(&dialog, QStringLiteral("chkColourMarkup"))->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(&dialog, QStringLiteral("chkLineNumbers"))->isChecked());
        EXPECT_EQ(Child<QCheckBox>(&dialog, QStringLiteral("chkColourMarkup"))->text(),
                  QStringLiteral("Colour the markup"));
        EXPECT_EQ(Child<QCheckBox>(&dialog, QStringLiteral("chkLineNumbers"))->text(),
                  QStringLiteral("Show line numbers"));
    }

    // Each row changes at least one option from the state the row before left, starting from both
    // on. The last row turns both on again, which the check of Cancel below relies on.
    const struct {
        const char *name;
        bool colour;
        bool numbers;
    } rows[] = {{"colours_off", false, true},
                {"both_off", false, false},
                {"numbers_off", true, false},
                {"both_on", true, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        options(row.colour, row.numbers);
        EXPECT_EQ(store->LoadSetting(Key::Settings, Key::ColourMarkup), BoolText(row.colour));
        EXPECT_EQ(store->LoadSetting(Key::Settings, Key::LineNumbers), BoolText(row.numbers));
        for (frmNotePad *w : windows) {
            EXPECT_EQ(shownAs(w), std::make_pair(row.colour, row.numbers));
            // Restyling a text must not count as an edit, or closing the window would ask to save
            // it.
            EXPECT_FALSE(modified(w));
        }
        // A new dialog reads the settings again, so this checks the way back from the store and
        // not the boxes just clicked.
        frmOptions again(*program);
        EXPECT_EQ(Child<QCheckBox>(&again, QStringLiteral("chkColourMarkup"))->isChecked(), row.colour);
        EXPECT_EQ(Child<QCheckBox>(&again, QStringLiteral("chkLineNumbers"))->isChecked(), row.numbers);
    }

    // Cancel stores and applies nothing.
    options(false, false, "cmdCancel");
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::ColourMarkup), QStringLiteral("True"));
    for (frmNotePad *w : windows)
        EXPECT_EQ(shownAs(w), std::make_pair(true, true));
}

TEST_F(TextOptions, ANewWindowComesUpWithTheStoredOptions)
{
    // The two windows get opposite pairs of options, and neither pair is the default of both on.
    // One comes from a new document and the other from an opened file, so both ways are covered.
    store->StoreSetting(Key::Settings, Key::ColourMarkup, BoolText(false));
    store->StoreSetting(Key::Settings, Key::LineNumbers, BoolText(true));
    NewDocument(*program);
    EXPECT_EQ(shownAs(active()), std::make_pair(false, true));
    store->StoreSetting(Key::Settings, Key::ColourMarkup, BoolText(true));
    store->StoreSetting(Key::Settings, Key::LineNumbers, BoolText(false));
    OpenDocument(*program, writeFile(QStringLiteral("page.html"), Page));
    EXPECT_EQ(shownAs(active()), std::make_pair(true, false));
    EXPECT_EQ(active()->Text1->bytes(), Page.chopped(2)); // the file's last line break is not text
    EXPECT_FALSE(modified(active()));
}

namespace
{
class DocumentKinds : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Stored before the main window is asked for, so that documents opened by the tests find
        // the preview switched on. Its absence for style sheets and scripts then comes from their
        // kind.
        store->StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("1")); // beside the text
        mainWindow();
    }
};
} // namespace

// Opens each file, checks that nothing meant for pages is at work, then saves the same document
// under a page's name and checks that all of it comes on in the window already open.
TEST_F(DocumentKinds, StyleSheetsAndScriptsAreColouredAsSuchAndShowNoPreview)
{
    const struct {
        const char *name;
        const char *file;
        QByteArray text;
        // Unlike Places, these snippets are looked up in the text of their own case. The script's
        // string holds "<p>" on purpose: it must have the colour of a value, not of a tag.
        Place places[3];
    } cases[] = {
        {"style sheet",
         "site.css",
         "body {\r\n  color: #333; /* quiet */\r\n}\r\n",
         {{"selector", "body", 0, Role::Tag},
          {"property", "color", 1, Role::Attribute},
          {"comment", "quiet", 0, Role::Comment}}},
        {"script",
         "site.js",
         "var greeting = \"<p>hello</p>\"; // hi\r\nfunction f() { return 3; }\r\n",
         {{"keyword", "function", 0, Role::Keyword},
          {"string", "<p>hello", 1, Role::Value},
          {"comment", "// hi", 3, Role::Comment}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument(*program, writeFile(QLatin1String(c.file), c.text));
        frmNotePad *w = active();
        ASSERT_NE(w, nullptr);
        TextBox *box = w->Text1;
        for (const Place &place : c.places) {
            const int at = int(c.text.indexOf(place.snippet)) + place.offset;
            EXPECT_TRUE(Within(2000, [&] { return box->colouring().lookAt(at).role == place.role; })) << place.name;
        }
        // No markup pairs, no folding, and the text takes the whole window.
        box->setSelStart(int(c.text.indexOf('{')) + 1);
        processEvents();
        EXPECT_TRUE(box->colouring().pairMarks().isEmpty());
        EXPECT_EQ(box->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 2), 0);
        EXPECT_EQ(box->width(), box->parentWidget()->width());
        // The timer stands for the preview: it must be idle after opening and, below, after an
        // edit as well.
        EXPECT_FALSE(w->tmrUpdate->isEnabled());
        box->replaceSelection(QStringLiteral(" "));
        EXPECT_FALSE(w->tmrUpdate->isEnabled());
        // "a<b>c" in a script is no element: nothing is closed for the user.
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("<b>"));
        EXPECT_FALSE(box->allText().contains(QStringLiteral("</b>")));
        EXPECT_FALSE(box->completion().isOn());

        // Saved as a page, it is one: coloured as markup, with its preview beside it.
        prompts.files = {dir.filePath(QLatin1String(c.file) + QStringLiteral(".html"))};
        SaveDocumentAs(*program);
        EXPECT_EQ(box->colouring().kind(), DocumentKind::Page);
        EXPECT_TRUE(w->tmrUpdate->isEnabled());
        // Less than three quarters of the width shows that the text has made room for the preview,
        // without fixing where exactly the split lies.
        EXPECT_LT(box->width(), box->parentWidget()->width() * 3 / 4);
        EXPECT_GT(box->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 2), 0);
        EXPECT_TRUE(box->completion().isOn());
    }
}
