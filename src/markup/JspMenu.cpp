/*
 * Fills an editor window's JSP menu through two local helpers, one that makes an entry and one
 * that makes a submenu. An entry's object name doubles as the key of its fragment: the fragment is
 * looked up once while the menu is built, and triggering the action inserts it into the target
 * text box. Shortcuts are also collected in the caller's list. The target is held as a plain
 * pointer, so it has to live as long as the actions can be triggered.
 */
#include "markup/JspMenu.h"

#include "markup/JspFragments.h"

#include <QAction>
#include <QMenu>

void BuildJspMenu(QMenu *mnuJSP, TextBox *target, QList<QKeySequence> &ownKeys)
{
    // The default empty key gives an action without a shortcut and adds nothing to ownKeys.
    auto item = [&](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {}) {
        auto *a = new QAction(caption, menu);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        if (!key.isEmpty())
            ownKeys.append(key);
        // A new entry needs a name that JspFragmentFor knows, because the pointer is dereferenced
        // on trigger without a test.
        const JspFragment *fragment = JspFragmentFor(a->objectName());
        // Target and fragment are captured by value since this helper's locals are gone by the
        // time of a click; with the menu as context, the connection ends with it.
        QObject::connect(a, &QAction::triggered, menu, [target, fragment] { InsertJspFragment(target, *fragment); });
        menu->addAction(a);
    };
    auto submenu = [mnuJSP](const char *name, const QString &caption) {
        QMenu *menu = mnuJSP->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        return menu;
    };

    item(mnuJSP, "mnuJSPImport", QStringLiteral("I&mport Package"), QKeySequence(Qt::CTRL | Qt::Key_M));
    item(mnuJSP, "mnuJSPprintln", QStringLiteral("out.&println()"), QKeySequence(Qt::CTRL | Qt::Key_P));
    item(mnuJSP, "mnuJSPGet", QStringLiteral(".&getAttribute()"), QKeySequence(Qt::CTRL | Qt::Key_G));
    item(mnuJSP, "mnuJSPSet", QStringLiteral(".se&tAttribute()"), QKeySequence(Qt::CTRL | Qt::Key_T));
    item(mnuJSP, "mnuJSPEncode", QStringLiteral("response.&encodeURL()"), QKeySequence(Qt::CTRL | Qt::Key_E));
    item(mnuJSP, "mnuJSPInclude", QStringLiteral("&Include Page"));

    QMenu *cookies = submenu("mnuJSPCookie", QStringLiteral("&Cookies"));
    item(cookies, "mnuJSPCookieSet", QStringLiteral("&Set Cookie"));
    item(cookies, "mnuJSPCookieRead", QStringLiteral("&Read Cookies"));

    QMenu *files = submenu("mnuJSPFile", QStringLiteral("&File I/O"));
    item(files, "mnuJSPFileRead", QStringLiteral("&Read"));
    item(files, "mnuJSPFileWrite", QStringLiteral("&Write"));
    item(files, "mnuJSPFileAppend", QStringLiteral("&Append"));

    QMenu *database = submenu("mnuJSPDatabase", QStringLiteral("&Database Access/SQL"));
    item(database, "mnuJSPDatabaseRegistered", QStringLiteral("&Registered ODBC"));
    item(database, "mnuJSPDatabaseUnregistered", QStringLiteral("&Unregistered ODBC"));
    item(database, "mnuJSPDatabaseFormat", QStringLiteral("&Format String for SQL"));

    QMenu *beans = submenu("mnuJSPBean", QStringLiteral("Java&Beans"));
    item(beans, "mnuJSPBeanUse", QStringLiteral("&useBean"));
    item(beans, "mnuJSPBeanGet", QStringLiteral("&getProperty"));
    item(beans, "mnuJSPBeanSet", QStringLiteral("&setProperty"));
}
