// SPDX-License-Identifier: GPL-3.0-or-later
// The preview follows the caret: the element at the caret scrolls into view and is marked, a
// double-click on an element of the preview brings the caret to its start tag, and the page itself
// sees none of it. Every place and answer is read from the engine.
#include "support/CaseNames.h"
#include "support/PageScript.h"
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/EditorStatusBar.h"
#include "editor/preview/PreviewFollower.h"
#include "editor/preview/PreviewMark.h"
#include "editor/preview/PreviewPane.h"
#include "options/frmOptions.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace
{
class PreviewFollow : public ProgramFixture
{
protected:
    // The page opened and shown in the preview.
    frmNotePad *open(const QByteArray &text, const QString &name = QStringLiteral("page.html"))
    {
        mainWindow();
        OpenDocument(*program, writeFile(name, text));
        frmNotePad *w = active();
        EXPECT_TRUE(firstPreviewCame(w));
        // The preview file's own document, not the empty one before it, done loading.
        EXPECT_TRUE(Within(15000, [&] {
            return answer(w, QStringLiteral("document.readyState+' '+document.URL")) ==
                   QLatin1String("complete ") + w->browser->url().toString();
        }));
        return w;
    }
    // A script's answer from the page's own world, as text.
    static QString answer(frmNotePad *w, const QString &script)
    {
        const auto value = RunScript(w->browser->page(), script, 2000);
        return value ? value->toString() : QStringLiteral("(no answer)");
    }
    // The caret put there by a key, as the user would move it.
    static void caretTo(frmNotePad *w, int position)
    {
        w->Text1->setSelStart(position - 1);
        QTest::keyClick(w->Text1, Qt::Key_Right);
        ASSERT_EQ(w->Text1->selStart(), position);
    }
    // Where the element with this id is in the view, as the mark would outline it.
    static QRect placeOf(frmNotePad *w, const QString &id)
    {
        const auto value = RunScript(
            w->browser->page(), QStringLiteral("(function(){var r=document.getElementById('%1')"
                                               ".getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()")
                                    .arg(id));
        const QVariantList r = value ? value->toList() : QVariantList();
        if (r.size() != 4)
            return {};
        const double zoom = w->browser->zoomFactor();
        return QRectF(r[0].toDouble() * zoom, r[1].toDouble() * zoom, r[2].toDouble() * zoom, r[3].toDouble() * zoom)
            .toAlignedRect();
    }
    static bool inView(frmNotePad *w, const QString &id)
    {
        return answer(w, QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                        "return String(r.top>=0&&r.bottom<=window.innerHeight);})()")
                             .arg(id)) == QLatin1String("true");
    }
    static PreviewMark *mark(frmNotePad *w) { return w->browser->findChild<PreviewMark *>(); }
    // Whether the mark is showing, around the element with this id.
    static bool marked(frmNotePad *w, const QString &id)
    {
        return Within(10000, [&] {
            const QRect place = placeOf(w, id);
            return mark(w)->isVisible() && place.isValid() && mark(w)->markedRect() == place;
        });
    }
    // A double-click on the middle of the element with this id, where the engine takes its input.
    static void doubleClick(frmNotePad *w, const QString &id)
    {
        QWidget *input = w->browser->focusProxy();
        ASSERT_NE(input, nullptr);
        const QPoint at = input->mapFrom(w->browser, placeOf(w, id).center());
        QMouseEvent press(QEvent::MouseButtonPress, at, input->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, input->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(input, &press);
        QApplication::sendEvent(input, &twice);
    }
};

QByteArray Paragraphs(int count)
{
    QByteArray page = "<!DOCTYPE html>\r\n<html><body>\r\n";
    for (int k = 1; k <= count; ++k)
        page += "<p id=\"p" + QByteArray::number(k) + "\">Paragraph " + QByteArray::number(k) + "</p>\r\n";
    return page + "</body></html>\r\n";
}
} // namespace

// The caret in paragraph 150 of 200: the preview scrolls it into view and marks it. Then 100
// paragraphs are added above it: the update that shows them keeps it in view.
TEST_F(PreviewFollow, CaretInParagraph150OfTwoHundred)
{
    frmNotePad *w = open(Paragraphs(200));
    ASSERT_FALSE(inView(w, QStringLiteral("p150")));
    caretTo(w, w->Text1->allText().indexOf(QLatin1String("Paragraph 150")) + 3);
    EXPECT_TRUE(Within(10000, [&] { return inView(w, QStringLiteral("p150")); }));
    EXPECT_TRUE(marked(w, QStringLiteral("p150")));

    // Before the first tag (the DOCTYPE is none): the top of the page; then back to paragraph 150.
    const int in150 = w->Text1->selStart();
    w->Text1->setSelStart(1);
    QTest::keyClick(w->Text1, Qt::Key_Home);
    EXPECT_TRUE(Within(10000, [&] { return answer(w, QStringLiteral("String(window.scrollY)")) == "0"; }));
    caretTo(w, in150);
    EXPECT_TRUE(Within(10000, [&] { return inView(w, QStringLiteral("p150")); }));

    QByteArray more;
    for (int k = 1; k <= 100; ++k)
        more += "<p id=\"new" + QByteArray::number(k) + "\">New " + QByteArray::number(k) + "</p>\r\n";
    const int before = w->Text1->selStart();
    w->Text1->insertAt(QString::fromLatin1(more), 2, 0);
    ASSERT_EQ(w->Text1->selStart(), before + more.size()); // the caret stayed in paragraph 150
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(Within(15000, [&] { return !updates.isEmpty(); }));
    EXPECT_TRUE(Within(10000, [&] {
        return answer(w, QStringLiteral("String(!!document.getElementById('new100'))")) == QLatin1String("true");
    }));
    EXPECT_TRUE(Within(10000, [&] { return inView(w, QStringLiteral("p150")); }));
    EXPECT_TRUE(marked(w, QStringLiteral("p150")));
}

namespace
{
// A page with "|" for the caret and id="t" on the element the caret is in.
struct PageCase {
    const char *name;
    const char *page;
};

class FollowedElement : public PreviewFollow, public ::testing::WithParamInterface<PageCase>
{
};
} // namespace

// The caret's element is marked, and a double-click on it brings the caret to its start tag, however
// the parser built the page around it.
TEST_P(FollowedElement, CaretFindsTheElementAndADoubleClickFindsTheTag)
{
    QByteArray page = GetParam().page;
    const int caret = int(page.indexOf('|'));
    page.remove(caret, 1);
    frmNotePad *w = open(page);
    ASSERT_EQ(w->Text1->bytes(), page.chopped(2));
    caretTo(w, caret);
    EXPECT_TRUE(marked(w, QStringLiteral("t")));

    const int startTag = int(page.lastIndexOf('<', page.indexOf("id=\"t\"")));
    caretTo(w, 1);
    w->browser->setFocus();
    doubleClick(w, QStringLiteral("t"));
    EXPECT_TRUE(Within(10000, [&] { return w->Text1->selStart() == startTag; }))
        << "caret at " << w->Text1->selStart() << ", the tag at " << startTag;
    EXPECT_TRUE(w->Text1->hasFocus());
}

const PageCase PageCases[] = {
    {"table_without_tbody", "<!DOCTYPE html>\r\n<table><tr><td>a</td><td id=\"t\">|b</td></tr></table><p>c</p>\r\n"},
    {"cells_without_rows", "<table><td>a<td>b<tr><td id=\"t\">c|d</table>\r\n"},
    {"unclosed_paragraphs", "<!DOCTYPE html>\r\n<p>a\r\n<p id=\"t\">b|b\r\n<p>c\r\n"},
    {"unclosed_items", "<!DOCTYPE html>\r\n<ul><li>a\r\n<li id=\"t\">|b\r\n<li>c\r\n</ul><p>d\r\n"},
    {"server_block_and_include_directive_between",
     "<!DOCTYPE html>\r\n<p>a</p><% if (true) { %>\r\n<!--#include virtual=\"menu.html\" -->\r\n"
     "<div id=\"t\">|b</div><% } %><p>c</p>\r\n"},
    {"comment_holding_tags", "<!DOCTYPE html>\r\n<p>a</p><!-- <p>x</p><div>y</div> -->\r\n<p id=\"t\">b|</p><p>c\r\n"},
    {"caret_in_the_start_tag", "<!DOCTYPE html>\r\n<h1>a</h1><h2 id=\"t\" cl|ass=\"x\">b</h2><h3>c</h3>\r\n"},
    {"caret_after_an_end_tag", "<!DOCTYPE html>\r\n<div><b id=\"t\">a</b>|</div><p>c</p>\r\n"},
    {"script_writes_elements", "<!DOCTYPE html>\r\n<p>a</p><script>document.write('<div><p>w</p></div>')</script>\r\n"
                               "<p id=\"t\">|b</p><h2>c</h2>\r\n"},
    {"script_adds_elements_above",
     "<!DOCTYPE html>\r\n<h1>a</h1><p>b</p><p id=\"t\">|c</p><h2>d</h2>\r\n<script>var u=document.createElement('ul');"
     "for(var k=0;k<5;++k)u.appendChild(document.createElement('li')).textContent='x';"
     "document.body.insertBefore(u,document.body.firstChild);</script>\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Page, FollowedElement, ::testing::ValuesIn(PageCases),
                         [](const auto &info) { return CaseName(info.param.name); });

// What the page's own scripts can see (its elements and their attributes, its globals, its
// layout, and every change its own observer noticed) is the same before and after following.
TEST_F(PreviewFollow, ThePageSeesNothingOfIt)
{
    frmNotePad *w =
        open("<!DOCTYPE html>\r\n<script>var changes=0;new MutationObserver(function(l){changes+=l.length;})"
             ".observe(document,{attributes:true,childList:true,subtree:true,characterData:true});"
             "</script>\r\n<style>p{margin:40px}</style>\r\n" +
             Paragraphs(120).mid(17));
    const QString look = QStringLiteral(
        "(function(){var seen=[];for(var e of document.getElementsByTagName('*')){var a=[];"
        "for(var x of e.attributes)a.push(x.name+'='+x.value);seen.push(e.localName+'['+a.join(',')+']');}"
        "return [seen.join(' '),changes,Object.keys(window).join(','),document.styleSheets.length,"
        "document.documentElement.scrollHeight,document.documentElement.outerHTML].join('\\n');})()");
    const QString before = answer(w, look);
    ASSERT_TRUE(before.contains(QLatin1String("p[id=p100]")));

    caretTo(w, w->Text1->allText().indexOf(QLatin1String("Paragraph 100")));
    EXPECT_TRUE(marked(w, QStringLiteral("p100")));
    doubleClick(w, QStringLiteral("p100"));
    EXPECT_TRUE(Within(10000, [&] { return w->Text1->selStart() == w->Text1->allText().indexOf("<p id=\"p100\""); }));
    EXPECT_EQ(answer(w, look), before);
}

// A server page whose included header holds paragraphs as its own do: the caret in an own paragraph
// marks that one, never the header's paragraph of the same rank; a double-click on the header's
// paragraph opens the header with the caret at its start tag, one on an own paragraph comes back.
TEST_F(PreviewFollow, ElementsAnIncludePutInAreNeverTheDocumentsOwn)
{
    QByteArray header, page = "<!DOCTYPE html>\r\n<html><body>\r\n<!--#include file=\"header.html\" -->\r\n";
    for (int k = 1; k <= 60; ++k) {
        header += "<p id=\"h" + QByteArray::number(k) + "\">Header " + QByteArray::number(k) + "</p>\r\n";
        page += "<p id=\"own" + QByteArray::number(k) + "\">Own " + QByteArray::number(k) + "</p>\r\n";
    }
    writeFile(QStringLiteral("header.html"), header);
    frmNotePad *w = open(page + "</body></html>\r\n", QStringLiteral("page.shtml"));
    ASSERT_EQ(answer(w, QStringLiteral("String(document.querySelectorAll('p').length)")), QStringLiteral("120"));

    caretTo(w, w->Text1->allText().indexOf(QLatin1String("Own 40")) + 2);
    EXPECT_TRUE(marked(w, QStringLiteral("own40")));

    answer(w, QStringLiteral("document.getElementById('h30').scrollIntoView({block:'center'})"));
    doubleClick(w, QStringLiteral("h30"));
    ASSERT_TRUE(
        Within(10000, [&] { return active() != w && active()->caption().endsWith(QLatin1String("/header.html")); }));
    EXPECT_EQ(active()->Text1->selStart(), header.indexOf("<p id=\"h30\""));
    EXPECT_TRUE(Within(5000, [&] { return active()->StatusBar->lineText() == QLatin1String("Line 30"); }));

    // Back in front, the page (let go while the header's window covered it) is shown again and put
    // back where it was, by the engine's own reload of it and then by the preview's load when that
    // one ends later: own10 is scrolled into view until it stays there.
    PreviewPane *pane = w->findChild<PreviewPane *>();
    QSignalSpy shown(pane, &PreviewPane::shown);
    mainWindow().activateEditor(w);
    ASSERT_TRUE(Within(15000, [&] {
        if (shown.isEmpty() || pane->placing())
            return false;
        answer(w, QStringLiteral("document.getElementById('own10').scrollIntoView({block:'center'})"));
        QTest::qWait(300);
        return !pane->placing() &&
               answer(w, QStringLiteral("(function(){var r=document.getElementById('own10').getBoundingClientRect();"
                                        "return document.readyState+' '+(r.top>=0&&r.bottom<=innerHeight);})()")) ==
                   QLatin1String("complete true");
    }));
    doubleClick(w, QStringLiteral("own10"));
    EXPECT_TRUE(Within(10000, [&] { return w->Text1->selStart() == w->Text1->allText().indexOf("<p id=\"own10\""); }));
}

// "Preview follows the caret" is on by default and kept in the settings store; off, the preview
// stays where it is while the caret moves.
TEST_F(PreviewFollow, OptionTurnsItOff)
{
    {
        frmOptions dialog(*program);
        EXPECT_EQ(Child<QCheckBox>(&dialog, QStringLiteral("chkFollowCaret"))->text(),
                  QStringLiteral("Preview follows the caret"));
        EXPECT_TRUE(Child<QCheckBox>(&dialog, QStringLiteral("chkFollowCaret"))->isChecked());
        Child<QCheckBox>(&dialog, QStringLiteral("chkFollowCaret"))->setChecked(false);
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    }
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::FollowCaret), QStringLiteral("False"));
    frmOptions again(*program);
    EXPECT_FALSE(Child<QCheckBox>(&again, QStringLiteral("chkFollowCaret"))->isChecked());

    frmNotePad *w = open(Paragraphs(200));
    auto *follower = w->findChild<PreviewFollower *>();
    ASSERT_NE(follower, nullptr);
    QSignalSpy followed(follower, &PreviewFollower::followed);
    caretTo(w, w->Text1->allText().indexOf(QLatin1String("Paragraph 150")));
    QTest::qWait(PreviewFollower::RestTime * 3);
    EXPECT_TRUE(followed.isEmpty());
    EXPECT_EQ(answer(w, QStringLiteral("String(window.scrollY)")), QStringLiteral("0"));

    // On again: the next rest is followed.
    store->StoreSetting(Key::Settings, Key::FollowCaret, BoolText(true));
    caretTo(w, w->Text1->allText().indexOf(QLatin1String("Paragraph 160")));
    EXPECT_TRUE(Within(10000, [&] { return inView(w, QStringLiteral("p160")); }));
}
