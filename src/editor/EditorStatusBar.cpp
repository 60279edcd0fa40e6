// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

namespace
{
// Lays out six label panels, takes their texts from the setters, and greys or lights the two lock
// panels by what m_readLocks returns. The lock reads all go through refreshLockStates: at once on
// construction, on window activation or showing and for a new reader, or a moment later through
// the single-shot timer. The three numbered panels also pass their events through eventFilter,
// which turns a double-click into panelDoubleClicked.
constexpr int LockRefreshDelay = 30; // ms after a key press: past its repaint, and unseen
} // namespace

EditorStatusBar::EditorStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    const QString texts[3] = {QStringLiteral("Line 1"), QStringLiteral("CAPS"), QStringLiteral("NUM")};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(texts[i], this);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_panels[i]->setMargin(1);
        // Only these three panels are watched, so a double-click on the column, format or problem
        // panel is not reported.
        m_panels[i]->installEventFilter(this);
        if (i == 0)
            addWidget(m_panels[i], 1);
        else
            addPermanentWidget(m_panels[i]);
    }
    m_column = new QLabel(QStringLiteral("Col 1"), this);
    m_column->setObjectName(QStringLiteral("panelColumn"));
    m_column->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_column->setMargin(1);
    insertWidget(1, m_column); // beside the line panel
    m_format = new QLabel(this);
    m_format->setObjectName(QStringLiteral("panelFormat"));
    m_format->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_format->setMargin(1);
    // Indexes count every panel, and the first permanent one can go no further left than after the
    // line and column panels.
    insertPermanentWidget(2, m_format); // after the line panel, before the lock keys
    m_problems = new QLabel(this);
    m_problems->setObjectName(QStringLiteral("panelProblems"));
    m_problems->setMargin(1);
    // Taking index 2 pushes the format panel to 3; the order from the left is line, column,
    // problems, format, CAPS, NUM.
    insertPermanentWidget(2, m_problems); // the first of the permanent panels
    m_lockTimer = new QTimer(this);
    m_lockTimer->setSingleShot(true);
    m_lockTimer->setInterval(LockRefreshDelay);
    connect(m_lockTimer, &QTimer::timeout, this, &EditorStatusBar::refreshLockStates);
    refreshLockStates();
}

void EditorStatusBar::setLineText(const QString &text)
{
    if (m_panels[0]->text() != text)
        m_panels[0]->setText(text);
}

void EditorStatusBar::setColumnText(const QString &text)
{
    if (m_column->text() != text)
        m_column->setText(text);
}

QString EditorStatusBar::columnText() const
{
    return m_column->text();
}

void EditorStatusBar::setFormatText(const QString &text)
{
    m_format->setText(text);
}

void EditorStatusBar::setProblemCount(int count)
{
    // Zero gives an empty text, 1 the singular, and 3 gives "3 problems".
    m_problems->setText(count == 0   ? QString()
                        : count == 1 ? QStringLiteral("1 problem")
                                     : QStringLiteral("%1 problems").arg(count));
}

QString EditorStatusBar::problemText() const
{
    return m_problems->text();
}

QString EditorStatusBar::formatText() const
{
    return m_format->text();
}

QString EditorStatusBar::lineText() const
{
    return m_panels[0]->text();
}

QLabel *EditorStatusBar::panel(int number) const
{
    // Numbers count from 1 as in the signal, so 1 is the line panel; 0 or 4 gives null.
    return number >= 1 && number <= 3 ? m_panels[number - 1] : nullptr;
}

void EditorStatusBar::refreshLockStates()
{
    const LockKeys::State state = m_readLocks();
    m_panels[1]->setEnabled(state.capsLock);
    m_panels[2]->setEnabled(state.numLock);
}

void EditorStatusBar::refreshLockStatesSoon()
{
    // A running timer is not restarted, or steady typing would keep putting the read off: presses
    // at 0 and 20 ms share the one read at about 30 ms.
    if (!m_lockTimer->isActive())
        m_lockTimer->start();
}

void EditorStatusBar::setLockKeysReader(std::function<LockKeys::State()> reader)
{
    // The reader is called at once by the refresh below, so it must hold a function; an empty one
    // cannot be called.
    m_readLocks = std::move(reader);
    refreshLockStates();
}

bool EditorStatusBar::event(QEvent *event)
{
    // The window active again, or this bar shown again (its editor window brought to the front).
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        refreshLockStates();
    return QStatusBar::event(event);
}

bool EditorStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 3; ++i)
            if (watched == m_panels[i])
                Q_EMIT panelDoubleClicked(i + 1);
    }
    // The base class's answer is returned even after a report, so the double-click is not
    // swallowed here.
    return QStatusBar::eventFilter(watched, event);
}
