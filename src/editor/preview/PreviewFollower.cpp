// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/PreviewFollower.h"

#include "core/html/ElementMatch.h"
#include "core/html/MarkupScan.h"
#include "core/state/SettingsStore.h"
#include "editor/preview/PageChannel.h"
#include "editor/preview/PageScripts.h"
#include "editor/preview/PreviewMark.h"
#include "editor/preview/PreviewPane.h"
#include "editor/preview/PreviewServer.h"
#include "editor/text/TextBox.h"

#include <QChildEvent>
#include <QFuture>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace
{
// The world the questions run in: the page's own scripts never see its variables or functions.
constexpr quint32 World = QWebEngineScript::ApplicationWorld;
} // namespace

PreviewFollower::PreviewFollower(TextBox *text, PreviewPane *pane, const SettingsStore &settings, QObject *parent)
    : QObject(parent), m_text(text), m_view(pane->view()), m_channel(pane->channel()), m_settings(settings)
{
    QWebEngineView *view = pane->view();
    m_mark = new PreviewMark(view);
    m_rest = new QTimer(this);
    m_rest->setSingleShot(true);
    m_rest->setInterval(RestTime);
    connect(m_rest, &QTimer::timeout, this, &PreviewFollower::rest);

    // The caret is followed from the first key or click on, not as a document is opened.
    connect(text, &TextBox::keyPressed, this, [this] { m_armed = true; });
    connect(text, &TextBox::mouseClicked, this, [this] { m_armed = true; });
    connect(text, &QsciScintilla::cursorPositionChanged, this, &PreviewFollower::caretMoved);
    connect(text, &QsciScintilla::selectionChanged, this, &PreviewFollower::caretMoved);
    connect(text, &QsciScintilla::textChanged, this, [this] {
        m_stale = true;
        caretMoved();
    });

    connect(view, &QWebEngineView::loadStarted, this, [this] {
        m_stale = false;
        m_loading = true;
    });
    connect(view, &QWebEngineView::loadFinished, this, &PreviewFollower::onLoadFinished);
    connect(view->page(), &QWebEnginePage::scrollPositionChanged, this, &PreviewFollower::onScroll);
    // Double-clicks reach the widget the engine draws the page in, which it makes (and makes again)
    // as a child of the view.
    view->installEventFilter(this);
    for (QObject *child : view->children())
        watch(child);
}

void PreviewFollower::watch(QObject *child)
{
    if (child->isWidgetType() && child != m_mark)
        child->installEventFilter(this);
}

bool PreviewFollower::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first: the view may be half destroyed as its children go, and is then no
    // longer a view to compare with.
    if (event->type() == QEvent::ChildAdded && watched == m_view)
        watch(static_cast<QChildEvent *>(event)->child());
    else if (event->type() == QEvent::MouseButtonDblClick && watched != m_view && m_view) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            pick(static_cast<QWidget *>(watched)->mapTo(m_view, mouse->position().toPoint()));
    }
    return QObject::eventFilter(watched, event);
}

void PreviewFollower::caretMoved()
{
    if (m_armed)
        m_rest->start();
}

void PreviewFollower::rest()
{
    if (!m_settings.followCaret())
        return;
    m_afterLoad = true;
    // The page shows older text than the box holds, or not all of it yet (a long page parses for a
    // while): its elements are matched once it is loaded.
    if (m_stale || m_loading)
        m_waiting = true;
    else
        follow(true);
}

void PreviewFollower::onLoadFinished(bool ok)
{
    m_loading = false;
    if (!ok || (!m_waiting && !m_afterLoad) || !m_settings.followCaret())
        return;
    follow(m_waiting);
    m_waiting = m_afterLoad = false;
}

std::optional<ProcessedPreview> PreviewFollower::served() const
{
    return m_view ? PreviewProcessed(PreviewFileOf(m_view->url())) : std::nullopt;
}

namespace
{
// Where the text starts in a server page's preview file (past its header line), when the file holds
// this very text; -1 otherwise (older text, or a document in another encoding than UTF-8, whose
// file holds other bytes: such a page is matched as it is).
qsizetype TextStartIn(const ProcessedPreview &served, const QByteArray &text)
{
    const qsizetype start = served.text.indexOf('\n') + 1;
    const bool same = start > 0 && served.text.size() == start + text.size() + 2 &&
                      QByteArrayView(served.text).sliced(start, text.size()) == text;
    return same ? start : -1;
}

// The start tags the page was parsed from, and which of them holds or precedes the caret (-1: none).
struct CaretTag {
    QList<StartTag> tags;
    qsizetype tag = -1;
};

CaretTag TagOfCaret(const QByteArray &text, int caret, const std::optional<ProcessedPreview> &served)
{
    const qsizetype start = served ? TextStartIn(*served, text) : -1;
    if (start < 0) {
        CaretTag found{MarkupScan::StartTags(text, caret + 1, PreviewFollower::TagsPastTheCaret), -1};
        found.tag = ElementMatch::TagAtCaret(found.tags, caret);
        return found;
    }
    // A server page: the page was parsed from what the processing made, and the caret's tag is
    // among the tags copied from the document itself, never one that an include put in.
    CaretTag found{MarkupScan::StartTags(served->html, served->html.size(), 0), -1};
    const PlacedTags own = TagsFromFile(found.tags, served->segments, served->top);
    const qsizetype tag = ElementMatch::TagAtCaret(own.tags, start + caret);
    found.tag = tag < 0 ? -1 : own.indices[tag];
    return found;
}
} // namespace

void PreviewFollower::follow(bool mark)
{
    if (!m_view || !m_channel || !m_view->isVisible())
        return;
    // The text is read in the background while the page lists its elements, and the two are
    // matched there too: a long page keeps no key waiting. Only the tags up to the caret (and a
    // few past it) are read.
    const int caret = m_text->toByte(m_text->selStart());
    const QByteArray text = m_text->bytes();
    const QFuture<CaretTag> tags = QtFuture::makeReadyFuture(text).then(
        QtFuture::Launch::Async,
        [caret, served = served()](const QByteArray &text) { return TagOfCaret(text, caret, served); });
    const int question = ++m_question;
    QPointer<PreviewFollower> self(this);
    m_channel->ask(
        PageScript("follow", {QStringLiteral("list"), question}), World,
        [self, question, tags, mark](const QVariant &v) {
            if (!self || question != self->m_question || v.typeId() != QMetaType::QString)
                return;
            const QByteArray names = v.toString().toLatin1();
            QFuture<CaretTag>(tags)
                .then(QtFuture::Launch::Async,
                      [names](const CaretTag &found) {
                          // A caret before every tag shows the page from its top.
                          if (found.tag < 0)
                              return qsizetype(0);
                          return ElementMatch::PageElementOf(
                              ElementMatch::Match(ElementMatch::NamesOf(found.tags), ElementMatch::SplitNames(names)),
                              found.tag);
                      })
                .then(self.data(), [self, question, mark](qsizetype element) {
                    if (self && question == self->m_question && element >= 0)
                        self->show(question, element, mark);
                });
        });
}

void PreviewFollower::show(int question, qsizetype element, bool mark)
{
    QPointer<PreviewFollower> self(this);
    if (!m_channel)
        return;
    m_channel->ask(PageScript("follow", {QStringLiteral("show"), question, qlonglong(element)}), World,
                   [self, question, mark](const QVariant &v) {
                       if (!self || question != self->m_question)
                           return;
                       // The view is looked at only with an answer in hand: without one the page may be going
                       // with its view, which is then no view any more.
                       const QVariantList place = v.toList();
                       if (place.size() == 7 && mark && !place[6].toBool() && self->m_mark && self->m_view) {
                           const double zoom = self->m_view->zoomFactor();
                           self->m_scroll = QPointF(place[4].toDouble(), place[5].toDouble());
                           self->m_mark->flash(QRectF(place[0].toDouble() * zoom, place[1].toDouble() * zoom,
                                                      place[2].toDouble() * zoom, place[3].toDouble() * zoom)
                                                   .toAlignedRect());
                       }
                       Q_EMIT self->followed();
                   });
}

void PreviewFollower::onScroll(const QPointF &position)
{
    if (!m_mark || !m_mark->isVisible() || !m_view)
        return;
    m_mark->shift(((m_scroll - position) * m_view->zoomFactor()).toPoint());
    m_scroll = position;
}

void PreviewFollower::pick(const QPoint &at)
{
    if (!m_channel)
        return;
    const double zoom = m_view->zoomFactor();
    const int question = ++m_question;
    QPointer<PreviewFollower> self(this);
    m_channel->ask(PageScript("follow", {QStringLiteral("pick"), at.x() / zoom, at.y() / zoom}), World,
                   [self, question](const QVariant &v) {
                       const QVariantList answer = v.toList();
                       if (!self || question != self->m_question || answer.size() != 2 || answer[0].toInt() < 0)
                           return;
                       const qsizetype element = answer[0].toInt();
                       const QByteArray names = answer[1].toString().toLatin1();
                       const QByteArray text = self->m_text->bytes();
                       QtFuture::makeReadyFuture(text)
                           .then(QtFuture::Launch::Async,
                                 [names, element, served = self->served()](const QByteArray &text) {
                                     const qsizetype start = served ? TextStartIn(*served, text) : -1;
                                     const QByteArray &parsed = start >= 0 ? served->html : text;
                                     const QList<StartTag> tags = MarkupScan::StartTags(parsed, parsed.size(), 0);
                                     const QList<qsizetype> matches = ElementMatch::Match(
                                         ElementMatch::NamesOf(tags), ElementMatch::SplitNames(names));
                                     const qsizetype tag = ElementMatch::SourceTagOf(matches, element);
                                     if (tag < 0)
                                         return SourcePlace{};
                                     if (start < 0)
                                         return SourcePlace{QString(), tags[tag].span.start};
                                     // The tag came from the document (past the preview file's header) or from
                                     // a file an include put in.
                                     const SourcePlace place = ProcessedPlace(served->segments, tags[tag].span.start);
                                     if (place.file != served->top)
                                         return place;
                                     return SourcePlace{QString(), place.offset < start ? -1 : place.offset - start};
                                 })
                           .then(self.data(), [self, question, text](const SourcePlace &place) {
                               if (!self || question != self->m_question || place.offset < 0)
                                   return;
                               if (!place.file.isEmpty()) {
                                   Q_EMIT self->includedTagPicked(place.file, place.offset);
                                   return;
                               }
                               const qsizetype start = place.offset;
                               // The text changed meanwhile: its tags are not where they were.
                               if (self->m_text->bytesIn(0, self->m_text->byteLength()) != text)
                                   return;
                               TextBox *box = self->m_text;
                               self->m_armed = true;
                               box->setSelStart(box->fromByte(int(start)));
                               box->ensureCursorVisible();
                               box->setFocus();
                           });
                   });
}
