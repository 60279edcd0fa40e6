// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's status bar: panel 1 shows the caret's line (its column beside it), panels 2
// and 3 the Caps Lock and Num Lock states, read again whenever the window is seen again: the locks
// may have changed while another window or program had the keys. A double-click on a panel is reported with the
// panel's number.
#pragma once

#include "desktop/LockKeys.h"

#include <QStatusBar>
#include <QUrl>

#include <functional>

class QLabel;
class QTimer;

class EditorStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit EditorStatusBar(QWidget *parent = nullptr);

    void setLineText(const QString &text);
    // The caret's column, in a panel beside the line panel.
    void setColumnText(const QString &text);
    QString columnText() const;
    // The document's encoding and line-break style, in a panel of their own.
    void setFormatText(const QString &text);
    QString formatText() const;
    // The count of the page's problems, in a panel of its own that is empty while there are none.
    void setProblemCount(int count);
    QString problemText() const;
    QString lineText() const;
    // Reads the lock states from the display server; the indicators grey out when off.
    void refreshLockStates();
    // The same a moment later, once for any number of calls meanwhile: what a key press asks, so
    // that the round trip to the display server is not made between the key and its repaint.
    void refreshLockStatesSoon();
    // Where the lock states are read from instead of the display server (for tests).
    void setLockKeysReader(std::function<LockKeys::State()> reader);
    QLabel *panel(int number) const;

Q_SIGNALS:
    void panelDoubleClicked(int number);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_panels[3];
    QLabel *m_format = nullptr;
    QLabel *m_column = nullptr;
    QLabel *m_problems = nullptr;
    QTimer *m_lockTimer = nullptr;
    std::function<LockKeys::State()> m_readLocks = LockKeys::current;
};
