// SPDX-License-Identifier: GPL-3.0-or-later
// Errors of the page's own scripts in the preview, as problems on the document's lines: uncaught
// errors only (not console.error), also those that come after the page loaded; a flood of them
// neither holds up the program nor grows the list without end.
#include "support/PageScript.h"
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"
#include "editor/EditorStatusBar.h"
#include "editor/problems/ProblemList.h"
#include "editor/text/TextBox.h"

#include <QWebEngineView>

namespace
{
class ScriptErrors : public ProgramFixture
{
};

TEST_F(ScriptErrors, UncaughtErrorsAreProblemsOnTheDocumentsLines)
{
    program->checkerProgram = QStringLiteral(TAGSMITH_BINARY);
    mainWindow().show();
    cancelNewPageDialogs();
    NewDocument(*program);
    frmNotePad *w = active();
    w->Text1->replaceSelection(
        QStringLiteral("<!DOCTYPE html>\r\n<title>t</title>\r\n<script>\r\nconsole.error('said');\r\n"
                       "nope();\r\n</script>\r\n<script>setTimeout(function () { late(); }, 50);"
                       "</script>\r\n"));
    auto messages = [&] {
        QStringList texts;
        for (const PageProblem &p : w->problems->problems())
            texts << ProblemText(p);
        return texts;
    };
    ASSERT_TRUE(Within(30000, [&] { return messages().size() == 2; })) << messages().join(u'|').toStdString();
    EXPECT_EQ(messages(), QStringList({QStringLiteral("5: Uncaught ReferenceError: nope is not defined"),
                                       QStringLiteral("7: Uncaught ReferenceError: late is not defined")}));
}

// A page that throws thousands of different errors: the list keeps the first ones and says how many
// more there were, and the program goes on answering: another window's preview follows its typing.
TEST_F(ScriptErrors, AFloodOfErrorsHoldsUpNothing)
{
    program->checkerProgram = QStringLiteral(TAGSMITH_BINARY);
    mainWindow().show();
    cancelNewPageDialogs();
    NewDocument(*program);
    frmNotePad *flooded = active();
    const int thrown = ProblemList::MaxScriptErrors + 3000;
    flooded->Text1->replaceSelection(
        QStringLiteral("<!DOCTYPE html>\r\n<title>t</title>\r\n<script>\r\nfor (var i = 0; i < %1; ++i) "
                       "setTimeout(function (n) { throw new Error('number ' + n); }, 0, i);\r\n</script>\r\n")
            .arg(thrown));
    const QString more = QStringLiteral("%1 more script errors").arg(thrown - ProblemList::MaxScriptErrors);
    // Every error counted in the status bar, once the list has been shown after the last of them.
    const auto counted = [&] {
        const QList<PageProblem> all = flooded->problems->problems();
        if (all.isEmpty() || all.last().message != more)
            return false;
        const qsizetype checked = all.size() - 1 - ProblemList::MaxScriptErrors;
        return flooded->StatusBar->problemText() == QStringLiteral("%1 problems").arg(thrown + checked);
    };
    ASSERT_TRUE(Within(120000, counted)) << flooded->problems->problems().size() << " listed, "
                                         << flooded->StatusBar->problemText().toStdString();
    int scripts = 0;
    for (const PageProblem &p : flooded->problems->problems())
        scripts += p.message.startsWith(QLatin1String("Uncaught Error: number ")) ? 1 : 0;
    EXPECT_EQ(scripts, ProblemList::MaxScriptErrors);

    NewDocument(*program);
    frmNotePad *other = active();
    other->Text1->replaceSelection(QStringLiteral("<!DOCTYPE html>\r\n<p id=\"p\">typed</p>\r\n"));
    EXPECT_TRUE(Within(30000, [&] {
        const auto text = RunScript(other->browser->page(),
                                    QStringLiteral("(function(){var e=document.getElementById('p');"
                                                   "return e?e.textContent:'';})()"),
                                    500);
        return text && text->toString() == QStringLiteral("typed");
    }));
}
} // namespace
