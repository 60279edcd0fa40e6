// SPDX-License-Identifier: GPL-3.0-or-later
// The preview pane of an editor window: the browser view, and what it takes to keep it showing the
// preview file. Before each update the page reports its first node and scroll position (PreviewPlan
// decides between navigating and reloading); the scroll position is kept across updates of the same
// document. A page never stops the preview: one that answers nothing (PageChannel tells a hung page
// from a busy one), or whose renderer dies, has its renderer ended and the preview file shown
// afresh; one that hangs again right after its load is ended and a short notice shown until the
// next update. Each preview has a renderer of its own, so nothing a page does reaches another
// window's preview. A preview nobody can see (its window minimised, covered by a maximised window,
// or laid out without a preview) holds no page: its view is hidden and its page discarded, and it
// comes back with the preview file afresh, where it was scrolled to, when it can be seen again.
// A big page is built out of sight and drawn once it has loaded (drawn as it came in, it would be laid
// out again for every piece); loading again after a change takes seconds, and its last picture
// stands in for it meanwhile, until the new page is back where it was.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>

class PageChannel;
class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QTimer;
class QVariant;
class OutOfSightLoading;
class QWebEngineView;

class PreviewPane : public QObject
{
    Q_OBJECT
public:
    explicit PreviewPane(QWidget *parent);

    QWebEngineView *view() const { return m_view; }
    // The way every script the program runs in the page goes, under the guard against hung pages.
    PageChannel *channel() const { return m_channel; }

    // Shows the preview file at its address; navigatePending makes it a fresh navigation.
    void show(const QString &previewFile, const QUrl &address, bool navigatePending, const QString &header);
    // A style sheet, script or image of the page changed: the next show loads them afresh rather than
    // from the engine's cache.
    void refreshResources() { m_bypassCache = true; }
    // Before the window goes: no answer of the page is taken any more, and its load is ended.
    void settle();
    // As the window is destroyed (no waiting there): nothing the page does is heeded any more.
    void detach();

    // Whether the window's layout gives the preview a place (the layout None gives it none).
    void setInLayout(bool inLayout);
    // Whether the preview can be seen, and so holds a page.
    bool seen() const { return m_seen; }
    // Whether the last load is still to put the page back where it was scrolled.
    bool placing() const { return m_placePending; }
    // Whether a window of the area is seen: not minimised, and no maximised window above it.
    static bool WindowSeen(const QMdiSubWindow *window);
    // For the benchmark that measures what giving up covered pages costs: with keep, previews of
    // windows covered by a maximised one keep their pages, for the rest of the process.
    static void KeepCoveredPages(bool keep);
    // Pages from this size on (their source, in bytes) are built out of sight, and covered by their
    // last picture while they load again.
    static constexpr qint64 StandInSize = qint64(1) << 20;

Q_SIGNALS:
    // The browser was sent to the preview file (navigated) or reloaded.
    void shown(bool navigated);
    // A script of the page threw and nothing caught it (source: the script's address).
    void scriptError(const QString &message, int line, const QString &source);
    // A page that hung or whose renderer died was ended; the pane shows the preview again or a notice.
    void recovered();

private:
    void onHung();
    void load(bool navigate, bool checkAfterwards);
    void checkAlive();
    void endRenderer();
    void onRendererGone();
    void restoreScroll(bool ok);
    void scrollBack(int run, int tries, int loadingTries);
    void coverWhileLoading();
    void dropStandIn();
    void takePlace(const QVariant &probed);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void watchArea();
    void checkSight();
    void setSeen(bool seen);
    void discard();

    QWebEngineView *m_view = nullptr;
    PageChannel *m_channel = nullptr;
    QTimer *m_aliveCheck = nullptr;   // a moment after a load: does the page answer?
    bool m_checkingAfterLoad = false; // and it has not answered yet
    bool m_settled = false;

    QString m_file, m_header;
    QUrl m_address;
    QPointF m_scroll; // where the page was scrolled to, for m_scrollFile
    QString m_scrollFile;
    bool m_placePending = false;               // a load is under way that will scroll the page back to m_scroll
    bool m_bypassCache = false;                // the next load reads the page's files afresh
    qint64 m_pageSize = 0;                     // of the preview file last shown, in bytes
    int m_loads = 0;                           // loads begun, so that a look at an older one stops
    OutOfSightLoading *m_outOfSight = nullptr; // big pages are built out of sight
    int m_scrollBacks = 0;                     // puttings back begun, so that only the latest goes on
    qint64 m_loadStarted = 0;                  // when the latest load began (ms since the epoch)
    QLabel *m_standIn = nullptr;               // the page's last picture, while it loads again
    enum class Ending { None, ThenShowAgain, ThenNotice } m_ending = Ending::None;
    bool m_reloadedAfterCrash = false; // one reload after a renderer died by itself, per update

    QMdiSubWindow *m_window = nullptr; // the editor window the pane is in, if any
    // And the area that holds it, once it does; held as a plain object, since the pane may go while
    // the area is half destroyed (no longer an area) around it.
    QPointer<QObject> m_area;
    QTimer *m_sightCheck = nullptr; // whether the preview can be seen, once the windows have settled
    bool m_inLayout = true;
    bool m_seen = true;
    bool m_showOnReturn = false; // the preview file is to be shown afresh when it can be seen again
};
