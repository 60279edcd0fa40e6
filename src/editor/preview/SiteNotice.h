// SPDX-License-Identifier: GPL-3.0-or-later
// The bar across the top of a preview that offers a site: a page outside any open site names a "/"
// path or a ".." path that its root does not hold but a folder above it does, and the bar asks
// before that folder is trusted as the site ("Open Site" or "Not Now", remembered while the program
// runs). The preview's context menu says which root the page's "/" paths resolve against, and why.
#pragma once

#include <QFrame>

class QLabel;
class QWebEngineView;
struct Program;

class SiteNotice : public QFrame
{
    Q_OBJECT
public:
    SiteNotice(Program &program, QWebEngineView *view);

    // Looks at the page's text (UTF-8) from pageFolder: shows the bar when a site is to be offered,
    // hides it when none is.
    void check(const QByteArray &utf8, const QString &pageFolder);
    QString offeredFolder() const { return m_folder; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void showMenu(const QPoint &at);

    Program &m_program;
    QWebEngineView *m_view;
    QLabel *m_text = nullptr;
    QString m_folder;     // the folder offered
    QString m_pageFolder; // of the page last looked at
};
