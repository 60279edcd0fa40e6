// SPDX-License-Identifier: GPL-3.0-or-later
// Help while markup is typed into the text box: the end tag written after a start tag's ">" (when
// the page's balance wants it: EndTagBalance) and after "</", the list of names that fit where the
// caret stands (elements, attributes, values, entities, server-page directives, the files beside
// the page or under the site's root), and the indentation on Enter and "</" in the page's own
// unit (Indentation.h). What fits where is core/MarkupContext's; this class reads the text before
// the caret within its reach, shows QScintilla's list and writes what was chosen. What it wrote is
// typed over when the user goes on to type it anyway, rather than written twice: an end tag it
// wrote carries a hidden mark, so an end tag typed on a later line takes its place. Beside TextBox
// and the colouring, it is the one other class that speaks QScintilla's messages (the list's).
#pragma once

#include "core/html/EndTagBalance.h"
#include "core/html/MarkupContext.h"
#include "core/html/TagCase.h"
#include "core/text/Indentation.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class SettingsStore;
class QKeyEvent;
class QTimer;
class TextBox;
struct LinkChoice;

class MarkupCompletion : public QObject
{
    Q_OBJECT
public:
    // pageFolder gives the folder of the document's file, or the empty text for an untitled one.
    explicit MarkupCompletion(TextBox *box, std::function<QString()> pageFolder = {});
    void setPageFolder(std::function<QString()> pageFolder);
    // The root "/" paths lead from (Program::siteRootOf), none when the page has none.
    void setSiteRoot(std::function<std::optional<QString>()> siteRoot);
    // The document's file, whose .editorconfig settings apply; the empty text for an untitled one.
    void setPageFile(std::function<QString()> pageFile);

    // Before the Tab key: what it inserts follows the page's indent unit (spaces or a tab).
    void beforeTab();

    // "Complete and close tags as I type", the tag case and the default folder (for untitled pages).
    void applyOptions(const SettingsStore &settings);
    bool isOn() const { return m_on && m_markup; }
    // A style sheet or a script holds no markup: nothing is offered or closed there.
    void setMarkup(bool markup);

    // Opens the list for the caret's place, as Ctrl+Space does; false when nothing fits there.
    bool offer();

Q_SIGNALS:
    // The files of a folder were listed and are shown (tests wait for it).
    void filesShown();

public:
    // How many folders have been asked to be listed (a key that offers no files asks none).
    int listings() const { return m_listings; }
    // Whether the list for the last key is still to be shown (it follows the key's repaint).
    bool listDue() const { return m_listDue; }
    // Whether the page, as it stands, is read for the end tags' balance.
    bool pageRead() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void charAdded(int c);
    // The list of what fits at the caret is no part of the key's repaint: it is shown once the text
    // box has painted (or before the next key reaches it), so that the key shows at once. dueList
    // asks for it, listNow shows it while the caret and the text are still as the key left them,
    // dropList gives it up (a click, the focus gone, the help turned off or asked for anew).
    void dueList();
    void listNow();
    void dropList();
    void chosen(const char *selection, int position);
    // Shows what fits at the caret. onDemand: element names right after "<" too.
    bool show(bool onDemand);
    void showList(const QByteArray &typed, const QStringList &items);
    void listFiles(const QString &folder, bool imagesFirst);
    void filesListed();
    // The text before the caret within the context's reach, and the rest of the caret's line.
    QByteArray before() const;
    QByteArray restOfLine() const;
    // Writes text before the caret and after it (the caret between) as one step of its own for undo.
    void write(const QByteArray &beforeCaret, const QByteArray &afterCaret = {});
    // The `typed` bytes before the caret began the end tag written for the user right after it,
    // `length` bytes long: they go (one step for undo) and the caret goes past the end tag.
    void typeOverEndTag(qsizetype typed, qsizetype length);
    void keepIndentation();
    // The indentation unit of the page: its .editorconfig's, else its own lines'.
    IndentUnit indentUnit();
    // The unit the page's .editorconfig files give, read once per page file and focus.
    const std::optional<IndentUnit> &editorConfigUnit();
    // "</" was typed and is completed with `completion`: where an end tag written for the user
    // follows with only white space between, it goes (the one typed takes its place); at the start
    // of a line, the line moves to the indentation of the start tag's line.
    void completeEndTag(const MarkupContext::EndTagStart &completion);
    // The end of the end tag of `name` written for the user that stands after the caret past white
    // space only; -1 when there is none.
    qsizetype writtenEndTagAhead(QByteArrayView name) const;
    void markWritten(qsizetype from, qsizetype to);
    // Typing over what was written for the user. A key that repeats it is taken (true) instead of
    // typed; any other key, a click or a change elsewhere ends the typing over.
    bool typeOver(const QKeyEvent &key);
    void textModified(int position, int type, int length);
    void readBalance();
    void balanceRead();
    // What was written for the user stands before the caret from `from` and after it up to `to`;
    // `kept`, written earlier, still follows it.
    void wrote(qsizetype from, qsizetype to, const QByteArray &kept);
    bool aheadHolds() const;
    void forget();

    TextBox *m_box;
    std::function<QString()> m_pageFolder;
    std::function<std::optional<QString>()> m_siteRoot;
    std::function<QString()> m_pageFile;
    EndTagBalance m_balance;
    QTimer *m_warm = nullptr; // reads a page for the balance ahead of its first ">"
    QFutureWatcher<EndTagBalance> *m_reading = nullptr;
    bool m_readingPage = false;
    // The changes made to the page since the copy being read was taken, in order.
    struct Change {
        qsizetype position, removed, inserted;
    };
    std::vector<Change> m_since;
    static constexpr size_t MaxChangesWhileReading = 4096;
    // The .editorconfig unit read for m_configFor, read again once the text box has had the focus away.
    std::optional<IndentUnit> m_configUnit;
    std::optional<QString> m_configFor;
    bool m_on = true;
    bool m_markup = true;
    TagCase m_tagCase = TagCase::Lower;
    QString m_defaultFolder;
    MarkupContext::Offer m_shown; // what the list shows
    QFutureWatcher<QList<LinkChoice>> *m_files = nullptr;
    qint64 m_filesAt = -1; // the caret position the files are being listed for
    int m_listings = 0;
    QTimer *m_listTimer = nullptr; // shows the list due, right after the paint or if none comes
    bool m_listDue = false;
    qsizetype m_listCaret = -1;  // where the caret was for the list due
    qsizetype m_listLength = -1; // and the text's length then
    // What was written for the user while the caret stays at m_at (a byte position), moved only by
    // typing there: m_behind, what of it before the caret has not been typed over yet ("p>" of a
    // "</" completed); m_ahead, what of it stands right after the caret (end tags, a closing quote),
    // through which the user types the element's content. m_at is -1 when there is none.
    QByteArray m_behind;
    QByteArray m_ahead;
    qsizetype m_at = -1;
    bool m_writing = false; // the text changes by this class's own writing
};
