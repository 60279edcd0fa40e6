// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the preview and the text in step. When the caret comes to rest in the text box, the
// preview scrolls the element whose start tag holds or precedes the caret into view and marks it
// for a moment (PreviewMark); a double-click on an element of the preview puts the caret at the
// start of its start tag. A server page's preview is matched against what its processing made, so
// that an element an include put in is never taken for the document's own; a double-click on one
// asks for the included file. Which element a tag became is ElementMatch's rule; this class asks the
// page for its elements. It asks in a script world of its own, so the page's scripts and style
// sheets see nothing of it: no element, attribute or variable of theirs changes.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class PageChannel;
struct ProcessedPreview;
class PreviewMark;
class PreviewPane;
class SettingsStore;
class TextBox;
class QWebEngineView;

class PreviewFollower : public QObject
{
    Q_OBJECT
public:
    PreviewFollower(TextBox *text, PreviewPane *pane, const SettingsStore &settings, QObject *parent);

    // How long the caret has to stay put before the preview follows it.
    static constexpr int RestTime = 300;
    // Start tags read past the caret's, so that the match there sees what follows it.
    static constexpr qsizetype TagsPastTheCaret = 64;

Q_SIGNALS:
    // The preview showed the element at the caret (the answer to the page's last question came).
    void followed();
    // A double-click on an element that a server page's include put in: its start tag is at byte
    // offset of file (a canonical path).
    void includedTagPicked(const QString &file, qsizetype offset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the processing of a server page made of the preview's text; none for a page shown as it is.
    std::optional<ProcessedPreview> served() const;
    void caretMoved();
    void rest();
    void follow(bool mark);
    void show(int question, qsizetype element, bool mark);
    void onLoadFinished(bool ok);
    void onScroll(const QPointF &position);
    void pick(const QPoint &at);
    void watch(QObject *child);

    TextBox *m_text;
    QPointer<QWebEngineView> m_view;
    QPointer<PageChannel> m_channel; // asks the page, under the guard against hung pages
    QPointer<PreviewMark> m_mark;
    const SettingsStore &m_settings;
    class QTimer *m_rest = nullptr;
    bool m_armed = false;     // the user has moved the caret (a key, a click): from now on it is followed
    bool m_stale = false;     // the text changed since the page was last loaded
    bool m_loading = false;   // the page is loading: its elements are not all there yet
    bool m_waiting = false;   // the caret rested meanwhile: followed once the page is loaded again
    bool m_afterLoad = false; // the caret moved since the last load: the next one follows it again
    int m_question = 0;       // answers to older questions are dropped
    QPointF m_scroll;         // the page's scroll position when the mark was placed
};
