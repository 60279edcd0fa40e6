// SPDX-License-Identifier: GPL-3.0-or-later
// When a big page's preview and check may start: the browser building a page of megabytes and the
// check's helper parsing it each keep a core busy for seconds, so for a page from Size on they wait
// until its text has been shown and the window has been idle for a moment, and the check waits for
// the preview's load to end, so that the two run one after the other. What an update does is the
// editor window's (frmNotePad::UpdatePreview); this class only says when.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTimer;
class QWebEngineView;
class PreviewPane;

class QuietStart : public QObject
{
    Q_OBJECT
public:
    QuietStart(QWidget *text, PreviewPane *pane, QObject *parent);

    // Pages from this size (their text, in bytes) wait. Measured: the check of a 1 MB table takes
    // 0.07 s, of a 10.5 MB one 0.78 s, and the preview's load of a big page seconds and more.
    static constexpr qint64 Size = qint64(1) << 20;

    // Runs work once the text has been painted and the window has been idle for a moment; a later
    // call takes the place of a waiting one.
    void whenIdle(std::function<void()> work);
    // Runs work once the preview's load now under way ends (at once when none is to come).
    void afterLoad(std::function<void()> work);
    bool waiting() const;
    // Nothing waiting runs (the window goes).
    void cancel();

private:
    void tick();
    void loaded();

    PreviewPane *m_pane;
    bool m_painted = false; // the text has been painted once
    QTimer *m_tick = nullptr;
    QTimer *m_loadLimit = nullptr; // a load that never ends holds the check back no longer than this
    QElapsedTimer m_since, m_waitBegan;
    int m_quietTicks = 0;
    double m_threadMs = 0; // the UI thread's processor time when the tick began
    std::function<void()> m_idleWork, m_loadWork;
};
