// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user store of every option, the main window's placement, the recent files and the
// single-instance hand-off. Every call reads or writes the INI file afresh, so a value stored by
// one process is what the next load in another process returns. Keys and defaults live here once.
#pragma once

#include "core/html/TagCase.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace Key
{
// Sections.
inline const QString Settings = QStringLiteral("Settings");
inline const QString AppInstance = QStringLiteral("AppInstance");
inline const QString RecentFiles = QStringLiteral("Recent Files");
inline const QString Sites = QStringLiteral("Sites");
inline const QString RecentSites = QStringLiteral("Recent Sites");

// Section Settings.
inline const QString FirstRun = QStringLiteral("FirstRun");
inline const QString WindowState = QStringLiteral("WindowState");
inline const QString WindowWidth = QStringLiteral("WindowWidth");
inline const QString WindowHeight = QStringLiteral("WindowHeight");
inline const QString WindowLeft = QStringLiteral("WindowLeft");
inline const QString WindowTop = QStringLiteral("WindowTop");
inline const QString DefaultDirectory = QStringLiteral("Default Directory");
inline const QString Lowercase = QStringLiteral("lowercase");
inline const QString SplitScreen = QStringLiteral("splitscreen");
inline const QString ColourMarkup = QStringLiteral("ColourMarkup");
inline const QString LineNumbers = QStringLiteral("LineNumbers");
inline const QString FollowCaret = QStringLiteral("FollowCaret");
inline const QString CompleteTags = QStringLiteral("CompleteTags");
inline const QString ServerPages = QStringLiteral("ServerPages");
inline const QString ServerPagesEverywhere = QStringLiteral("ServerPagesEverywhere");
inline const QString CheckPage = QStringLiteral("CheckPage");
inline const QString ProblemsClosed = QStringLiteral("ProblemsClosed");

// Section AppInstance.
inline const QString LastHandle = QStringLiteral("LastHandle");
inline const QString FileToOpen = QStringLiteral("FileToOpen");
inline const QString FlashWindow = QStringLiteral("FlashWindow");

// Section Sites: Site1 onwards, the open sites; section Recent Sites: RecentSite1 to RecentSite5.
inline const QString SitePrefix = QStringLiteral("Site");
inline const QString RecentSitePrefix = QStringLiteral("RecentSite");
inline const QString SitePanel = QStringLiteral("SitePanel"); // in Settings: the main window's docks

// Section Recent Files: RecentFile1 (the most recent) to RecentFile5.
QString RecentFile(int position);
} // namespace Key

// Texts of Booleans as stored.
QString BoolText(bool value);

// Reading a stored text as a Boolean: "True"/"False" (any letter case) or a decimal number, true
// unless 0. Anything else is not a Boolean.
std::optional<bool> ParseBool(const QString &text);
// A decimal number rounded to the nearest integer (halves to even) if it fits in [min, max].
std::optional<qint64> ParseWholeNumber(const QString &text, qint64 min, qint64 max);

class SettingsStore
{
public:
    // The store in the standard per-user place: $XDG_CONFIG_HOME/Tagsmith/Tagsmith.ini.
    SettingsStore();
    explicit SettingsStore(const QString &iniPath);

    static QString defaultPath();
    const QString &path() const { return m_path; }

    QString LoadSetting(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    void StoreSetting(const QString &section, const QString &key, const QString &value);
    void EraseSetting(const QString &section, const QString &key);
    // Every key of the section with its value; the recent-file keys come back in list order.
    QList<QPair<QString, QString>> LoadSection(const QString &section) const;

    // Typed readers: a stored text that does not convert reads as the default.
    bool loadBool(const QString &section, const QString &key, bool defaultValue) const;
    qint16 loadInt16(const QString &section, const QString &key, qint16 defaultValue) const;
    qint32 loadInt32(const QString &section, const QString &key, qint32 defaultValue) const;

    // The options the rest of the program reads, each with its default.
    bool firstRun() const;
    bool lowercaseTags() const;
    TagCase tagCase() const; // the case generated tags come in
    QString defaultDirectory() const;
    QString splitScreenText() const;    // the layout compares this text with "0", "1", "2"
    int splitScreenIndex() const;       // the Options dialog's selection
    bool previewEnabled() const;        // splitscreen taken as a Boolean: "0" off, other numbers on
    bool colourMarkup() const;          // the text box colours the markup, marks pairs and folds
    bool lineNumbers() const;           // the text box numbers its lines
    bool followCaret() const;           // the preview shows the element at the caret
    bool completeTags() const;          // end tags written and names offered as markup is typed
    bool serverPages() const;           // previews show server pages as their server would send them
    bool serverPagesEverywhere() const; // .html and .htm pages count as server-parsed too
    bool checkPage() const;             // the page's problems are looked for as the preview updates
    bool problemsClosed() const;        // the user closed the Problems panel

private:
    QString m_path;
};
