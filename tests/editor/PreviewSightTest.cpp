// SPDX-License-Identifier: GPL-3.0-or-later
// A preview nobody can see holds no page: its view is hidden and its page discarded while its
// window is covered by a maximised one, minimised, or laid out without a preview; it comes back
// with the current text, where it was scrolled to, when the window can be seen again.
#include "support/PageScript.h"
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/preview/PreviewPane.h"
#include "editor/preview/frmBrowser.h"

#include <QMdiArea>
#include <QSignalSpy>
#include <QWebEngineView>

#include <functional>

namespace
{
// The heading with id "h" is what the tests read to tell which text is loaded. The 300 paragraphs,
// numbered 0 to 299, make the page far taller than its pane, so a scroll to 400 can be reached
// instead of being cut short at the page's end.
QByteArray LongPage(const QByteArray &title)
{
    QByteArray page = "<!DOCTYPE html>\n<h1 id=\"h\">" + title + "</h1>\n";
    for (int i = 0; i < 300; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + "</p>\n";
    return page;
}

class PreviewSight : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        mainWindow();
    }
    frmNotePad *open(const QString &name, const QByteArray &text)
    {
        OpenDocument(*program, writeFile(name, text));
        return active();
    }
    // An empty optional means that no answer came. Callers ask again through Within, so a page
    // still loading costs one try and not the test.
    static std::optional<QVariant> ask(frmNotePad *w, const QString &script)
    {
        return RunScript(w->browser->page(), script, 500);
    }
    // A missing heading is answered with '' rather than a script error, so asking before the page
    // is built just counts as not yet.
    static bool shows(frmNotePad *w, const QString &expected)
    {
        return Within(20000, [&] {
            const auto text = ask(w, QStringLiteral("(function(){var e=document.getElementById('h');"
                                                    "return e?e.textContent:'';})()"));
            return text && text->toString() == expected;
        });
    }
    // With no answer the result is -1, which cannot be mistaken for the 400 the test waits for.
    static double scrolledTo(frmNotePad *w)
    {
        const auto y = ask(w, QStringLiteral("window.scrollY"));
        return y ? y->toDouble() : -1;
    }
    static bool holdsPage(frmNotePad *w)
    {
        return w->browser->isVisible() &&
               w->browser->page()->lifecycleState() == QWebEnginePage::LifecycleState::Active;
    }
    // Not the plain opposite of holdsPage(): a hidden view whose page is still active, or merely
    // frozen, satisfies neither.
    static bool discarded(frmNotePad *w)
    {
        return !w->browser->isVisible() &&
               w->browser->page()->lifecycleState() == QWebEnginePage::LifecycleState::Discarded;
    }
};

// One way for the preview of w to go out of sight, and the matching way back. Each step gets both
// windows and the store, and uses only what it needs.
struct Away {
    const char *name;
    std::function<void(frmNotePad *w, frmNotePad *other, SettingsStore &store)> hide, bringBack;
};

const Away Aways[] = {
    {"CoveredByAMaximisedWindow", [](frmNotePad *, frmNotePad *other, SettingsStore &) { other->showMaximized(); },
     [](frmNotePad *w, frmNotePad *, SettingsStore &) { w->mdiArea()->setActiveSubWindow(w); }},
    {"Minimised", [](frmNotePad *w, frmNotePad *, SettingsStore &) { w->showMinimized(); },
     [](frmNotePad *w, frmNotePad *, SettingsStore &) {
         w->showNormal();
         w->mdiArea()->setActiveSubWindow(w);
     }},
    {"LaidOutWithoutPreview",
     [](frmNotePad *w, frmNotePad *, SettingsStore &store) {
         // The setting is stored first, then layoutPanes() is called to lay this window out again;
         // bringBack keeps the same order.
         store.StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0"));
         w->layoutPanes();
     },
     [](frmNotePad *w, frmNotePad *, SettingsStore &store) {
         store.StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("2"));
         w->layoutPanes();
         w->restartPreview(true);
     }},
};
} // namespace

TEST_F(PreviewSight, PreviewNobodySeesIsDiscardedAndComesBackWithTheTextWhereItWas)
{
    for (const Away &away : Aways) {
        SCOPED_TRACE(away.name);
        frmNotePad *w = open(QStringLiteral("%1.html").arg(QLatin1String(away.name)), LongPage("first"));
        frmNotePad *other = open(QStringLiteral("other-%1.html").arg(QLatin1String(away.name)), LongPage("other"));
        mdi->tile();
        // Opening the second window made it the active one, so w is put in front again before it
        // is measured.
        mdi->area()->setActiveSubWindow(w);
        ASSERT_TRUE(shows(w, QStringLiteral("first")));
        ASSERT_TRUE(Within(5000, [&] { return holdsPage(w) && holdsPage(other); }));
        ask(w, QStringLiteral("window.scrollTo(0, 400)"));
        ASSERT_TRUE(Within(5000, [&] { return scrolledTo(w) == 400; }));
        // Read while the page is still active: once discarded, it has no renderer left to ask
        // about.
        const qint64 renderer = w->browser->page()->renderProcessPid();

        away.hide(w, other, *store);
        ASSERT_TRUE(Within(10000, [&] { return discarded(w); })) << "the preview nobody sees kept its page";
        // The /proc entry lasts until an ended process has been collected, so this waits for more
        // than the renderer's exit.
        EXPECT_TRUE(Within(10000, [&] { return !QFile::exists(QStringLiteral("/proc/%1").arg(renderer)); }))
            << "its renderer stayed";
        // Changed while away: the preview is not brought up to date until it can be seen.
        w->Text1->setText(QString::fromLatin1(LongPage("changed while away")));
        w->UpdatePreview();
        // Checked at once, without waiting: the explicit update just before must not have woken
        // the page.
        EXPECT_TRUE(discarded(w));

        away.bringBack(w, other, *store);
        ASSERT_TRUE(Within(10000, [&] { return holdsPage(w); }));
        EXPECT_TRUE(shows(w, QStringLiteral("changed while away")));
        // The changed page has the same 300 paragraphs, so 400 is still a valid place. It is
        // polled because the text can show before the scrolling is restored.
        EXPECT_TRUE(Within(5000, [&] { return scrolledTo(w) == 400; })) << "the preview lost its place";

        for (frmNotePad *window : {w, other}) {
            window->closeApproved();
            window->close();
        }
        // Deletions put off with deleteLater() are carried out here, so no closed window lingers
        // into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Among maximised windows only the one in front holds a page, and switching brings the one switched
// to back while the one left goes.
TEST_F(PreviewSight, OnlyTheMaximisedWindowInFrontHoldsAPage)
{
    frmNotePad *first = open(QStringLiteral("first.html"), LongPage("first"));
    frmNotePad *second = open(QStringLiteral("second.html"), LongPage("second"));
    second->showMaximized();
    ASSERT_TRUE(shows(second, QStringLiteral("second")));
    EXPECT_TRUE(Within(10000, [&] { return discarded(first); }));
    mdi->activateEditor(first);
    EXPECT_TRUE(first->isMaximized());
    EXPECT_TRUE(shows(first, QStringLiteral("first")));
    // Both are tested in one condition, so the two states must hold in the same try, not one after
    // the other.
    EXPECT_TRUE(Within(10000, [&] { return discarded(second) && holdsPage(first); }));
}

// View Page minimised holds no page either, and shows it again as it is restored.
TEST_F(PreviewSight, MinimisedViewPageHoldsNoPage)
{
    program->ViewPageURL = QUrl::fromLocalFile(writeFile(QStringLiteral("view.html"), LongPage("viewed"))).toString();
    auto *window = new frmBrowser(*program);
    window->show();
    auto heading = [&] {
        const auto text =
            RunScript(window->browser->page(), QStringLiteral("document.getElementById('h').textContent"), 500);
        return text ? text->toString() : QString();
    };
    ASSERT_TRUE(Within(15000, [&] { return heading() == QStringLiteral("viewed"); }));
    window->showMinimized();
    // Only the page's state is asked: Qt still counts a minimised top-level window as visible, so
    // isVisible() would tell nothing here.
    EXPECT_TRUE(Within(
        10000, [&] { return window->browser->page()->lifecycleState() == QWebEnginePage::LifecycleState::Discarded; }));
    window->showNormal();
    EXPECT_TRUE(Within(15000, [&] { return heading() == QStringLiteral("viewed"); }));
    window->close();
}
