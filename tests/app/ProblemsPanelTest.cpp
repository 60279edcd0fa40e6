// SPDX-License-Identifier: GPL-3.0-or-later
// The page's problems as the user sees them: the Problems panel below the windows, the count in
// the status bar, the margin, F8 and Shift+F8, Enter and a double-click on an entry; the panel
// closed stays closed; with the checker crashing the editor goes on.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "app/ProblemsPanel.h"
#include "documents/DocumentCommands.h"
#include "editor/EditorStatusBar.h"
#include "editor/problems/ProblemList.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QTest>

namespace
{
// Problems on lines 4 (an unclosed <div>) and 6 (a duplicate id); the preview is off, so the
// check runs on the update timer alone.
const QString Page = QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head>\r\n<body>\r\n<div>\r\n"
                                    "<p id=\"a\">1</p>\r\n<p id=\"a\">2</p>\r\n</body></html>\r\n");

class ProblemsShown : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        program->checkerProgram = QStringLiteral(TAGSMITH_BINARY);
        prepareEmptyDocuments();
    }
    frmNotePad *typed(const QString &text)
    {
        NewDocument(*program);
        frmNotePad *w = active();
        w->Text1->replaceSelection(text);
        return w;
    }
    ProblemsPanel *panel() { return mainWindow().problemsPanel(); }
    QStringList listed()
    {
        QStringList entries;
        for (int i = 0; i < panel()->list()->count(); ++i)
            entries << panel()->list()->item(i)->text();
        return entries;
    }
    void trigger(frmNotePad *w, const char *name) { w->action(QLatin1String(name))->trigger(); }
    // A double-click as the mouse makes it: a click, then the second press.
    static void doubleClick(QListWidget *list, int row)
    {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(ProblemsShown, ListedWithTheirLinesCountedAndReachedFromTheListAndKeys)
{
    frmNotePad *w = typed(Page);
    ASSERT_TRUE(Within(20000, [&] { return listed().size() == 2; })) << listed().join(u'|').toStdString();
    EXPECT_EQ(listed(), QStringList({QStringLiteral("4: missing </div>"),
                                     QStringLiteral("6: <p> anchor \"a\" already defined")}));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(w->StatusBar->problemText(), QStringLiteral("2 problems"));

    w->Text1->setSelStart(0);
    trigger(w, "mnuToolsNextProblem");
    EXPECT_EQ(w->Text1->caretLine(), 3);
    trigger(w, "mnuToolsNextProblem");
    EXPECT_EQ(w->Text1->caretLine(), 5);
    trigger(w, "mnuToolsNextProblem"); // round to the first
    EXPECT_EQ(w->Text1->caretLine(), 3);
    trigger(w, "mnuToolsPreviousProblem");
    EXPECT_EQ(w->Text1->caretLine(), 5);
    EXPECT_EQ(w->action(QStringLiteral("mnuToolsNextProblem"))->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(w->action(QStringLiteral("mnuToolsPreviousProblem"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));

    QListWidget *list = panel()->list();
    w->Text1->setSelStart(0);
    doubleClick(list, 1);
    EXPECT_EQ(w->Text1->caretLine(), 5);
    list->setCurrentRow(0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(w->Text1->caretLine(), 3);

    // Mended, the page has none.
    w->Text1->setSelStart(w->Text1->textLength());
    w->Text1->selectAll();
    w->Text1->replaceSelection(QStringLiteral("<!DOCTYPE html>\r\n<title>t</title>\r\n<p>fine</p>\r\n"));
    ASSERT_TRUE(Within(20000, [&] { return listed().isEmpty(); }));
    EXPECT_EQ(w->StatusBar->problemText(), QString());
}

TEST_F(ProblemsShown, AnEntryInAnIncludedFileOpensThatFileOnItsLine)
{
    // The header opens a <div> the page closes, and leaves a <span> open on its line 3.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("inc")));
    const QString header =
        writeFile(QStringLiteral("inc/header.html"), "<div class=\"top\">\r\n<p>menu</p>\r\n<span>\r\n");
    OpenDocument(*program, writeFile(QStringLiteral("index.shtml"),
                                     "<!DOCTYPE html>\r\n<title>t</title>\r\n<!--#include virtual=\"/inc/header.html\" "
                                     "-->\r\n<p>text</p>\r\n</div>\r\n"));
    frmNotePad *page = active();
    const QStringList entries{QStringLiteral("header.html 3: missing </span> before <p>")};
    ASSERT_TRUE(Within(20000, [&] { return listed() == entries; })) << listed().join(u'|').toStdString();

    processEvents(); // the panel laid out, as it has just shown itself
    QListWidget *list = panel()->list();
    doubleClick(list, 0);
    frmNotePad *opened = active();
    ASSERT_NE(opened, page);
    EXPECT_EQ(opened->caption(), header);
    EXPECT_EQ(opened->Text1->caretLine(), 2);

    // Its window open, Enter on the page's entry brings that window to the front.
    opened->Text1->setSelStart(0);
    mainWindow().activateEditor(page);
    ASSERT_TRUE(Within(20000, [&] { return listed() == entries; })) << listed().join(u'|').toStdString();
    list->setCurrentRow(0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(active(), opened);
    EXPECT_EQ(editors().size(), 2);
    EXPECT_EQ(opened->Text1->caretLine(), 2);
}

TEST_F(ProblemsShown, ThePanelClosedStaysClosedUntilTheToolsMenuShowsIt)
{
    frmNotePad *w = typed(Page);
    ASSERT_TRUE(Within(20000, [&] { return panel()->isVisible(); }));
    panel()->close();
    EXPECT_TRUE(store->problemsClosed());
    w->Text1->replaceSelection(QStringLiteral("<span>"));
    ASSERT_TRUE(Within(20000, [&] { return listed().size() == 3; }));
    EXPECT_FALSE(panel()->isVisible());
    trigger(w, "mnuToolsProblems");
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_FALSE(store->problemsClosed());
}

TEST_F(ProblemsShown, NoneWhenCheckingIsOff)
{
    store->StoreSetting(Key::Settings, Key::CheckPage, BoolText(false));
    frmNotePad *w = typed(Page);
    QTest::qWait(2500);
    EXPECT_TRUE(w->problems->problems().isEmpty());
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(ProblemsShown, ACheckerThatCrashesLeavesTheEditorGoingOn)
{
    const QString crashing = writeFile(QStringLiteral("crash.sh"), "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(crashing, QFile::ReadOwner | QFile::ExeOwner);
    program->checkerProgram = crashing;
    frmNotePad *w = typed(Page);
    // The list says the check did not finish, and the editor goes on.
    ASSERT_TRUE(Within(30000, [&] { return !w->problems->problems().isEmpty(); }));
    ASSERT_EQ(w->problems->problems().size(), 1);
    EXPECT_EQ(w->problems->problems()[0].message, ProblemList::StoppedCheck);
    w->Text1->replaceSelection(QStringLiteral("more"));
    EXPECT_TRUE(w->Text1->allText().endsWith(QStringLiteral("more")));
    EXPECT_TRUE(w->tmrUpdate->isActive());
}
} // namespace
