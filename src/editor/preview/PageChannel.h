// SPDX-License-Identifier: GPL-3.0-or-later
// Every script the program runs in a previewed page goes through here, under one guard. A page is
// busy while it parses, runs its own scripts or answers a question over all its elements, and a
// big page is busy for long: that is not hanging. A page hangs when it answers nothing at all: a
// question left unanswered for a while (longer for a bigger page) is followed by a ping, and a page
// that answers neither through a second while is reported hung. Answers to questions asked before
// forget() are dropped, so that no answer reaches a page's successor or a closed window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QTimer;
class QWebEngineView;

class PageChannel : public QObject
{
    Q_OBJECT
public:
    PageChannel(QWebEngineView *view, QObject *parent);

    // How long a small page may stay silent with a question before it is pinged, what each megabyte
    // of it adds (parsing and walking the elements grow with the page), and the most a page is
    // given. A page of ten megabytes of paragraphs was measured silent for 20 s as it loaded on a
    // busy machine: a megabyte is given three times what it took there.
    static constexpr int AnswerTime = 1000;
    static constexpr int AnswerTimePerMegabyte = 3000;
    static constexpr int LongestAnswerTime = 180000;
    // The page the questions go to is this large (its source, in bytes).
    void setPageSize(qint64 bytes);
    int allowance() const;

    // Runs the script in the script world; answer, if any, gets its result.
    void ask(const QString &script, quint32 world, std::function<void(const QVariant &)> answer);
    // The questions asked so far are answered no more (the page is being ended or replaced).
    void forget();
    // As the window goes: no question is asked or answer taken any more.
    void detach();

Q_SIGNALS:
    // The page answered nothing through two allowances in a row; its questions are forgotten.
    void hung();

private:
    void heard(int question);
    void onSilence();

    QPointer<QWebEngineView> m_view;
    QTimer *m_silence = nullptr;
    int m_generation = 0; // answers of an older generation are dropped
    int m_asked = 0;      // questions of this generation, numbered from 1
    int m_answered = 0;   // the last of them answered
    bool m_pinged = false;
    bool m_detached = false;
};
