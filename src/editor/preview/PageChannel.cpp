// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/PageChannel.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>

PageChannel::PageChannel(QWebEngineView *view, QObject *parent) : QObject(parent), m_view(view)
{
    m_silence = new QTimer(this);
    m_silence->setObjectName(QStringLiteral("answerDeadline"));
    m_silence->setSingleShot(true);
    m_silence->setInterval(AnswerTime);
    connect(m_silence, &QTimer::timeout, this, &PageChannel::onSilence);
}

void PageChannel::setPageSize(qint64 bytes)
{
    // In proportion: a page of a few hundred kilobytes is slow on a busy machine too.
    const qint64 added = std::max<qint64>(0, bytes) * AnswerTimePerMegabyte >> 20;
    m_silence->setInterval(int(std::min<qint64>(AnswerTime + added, LongestAnswerTime)));
}

int PageChannel::allowance() const
{
    return m_silence->interval();
}

void PageChannel::ask(const QString &script, quint32 world, std::function<void(const QVariant &)> answer)
{
    // A discarded page (nobody sees it) has nothing to answer with.
    if (m_detached || !m_view || m_view->page()->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        return;
    const int question = ++m_asked;
    if (!m_silence->isActive())
        m_silence->start();
    QPointer<PageChannel> self(this);
    const int generation = m_generation;
    m_view->page()->runJavaScript(script, world, [self, generation, question, answer](const QVariant &result) {
        if (!self || self->m_detached || generation != self->m_generation)
            return;
        self->heard(question);
        if (answer)
            answer(result);
    });
}

void PageChannel::heard(int question)
{
    // A page runs the questions in the order they were asked: an answer means the questions before
    // it are done too (some answers the engine never gives, for a page that went meanwhile). Any
    // answer shows the page alive; the questions after it get a fresh allowance.
    m_answered = std::max(m_answered, question);
    m_pinged = false;
    if (m_answered < m_asked)
        m_silence->start();
    else
        m_silence->stop();
}

void PageChannel::onSilence()
{
    if (m_detached || m_answered >= m_asked)
        return;
    if (!m_pinged) {
        // Perhaps merely late (this process was busy, or the question is a long one): one more
        // allowance, with a question that takes no time to answer.
        m_pinged = true;
        m_silence->start();
        ask(QStringLiteral("1"), QWebEngineScript::ApplicationWorld, nullptr);
        return;
    }
    forget();
    Q_EMIT hung();
}

void PageChannel::forget()
{
    ++m_generation;
    m_asked = m_answered = 0;
    m_pinged = false;
    m_silence->stop();
}

void PageChannel::detach()
{
    forget();
    m_detached = true;
}
