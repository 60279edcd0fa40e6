// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/SettingsStore.h"

#include "platform/Folders.h"

#include <QCollator>
#include <QFile>
#include <QSettings>
#include <cmath>

// Keeps the program's options as text in one INI file and converts them on the way out. Loads and
// stores open their own QSettings on m_path, so the path is the only state an object carries. The
// typed readers pass their default as text through LoadSetting, convert the result with ParseBool
// or ParseWholeNumber, and use the default again if that fails. The named option readers add only
// a key and a default to these.
QString Key::RecentFile(int position)
{
    return QStringLiteral("RecentFile%1").arg(position);
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> ParseBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number != 0.0;
}

// Goes through double, so "12.0" and "1e3" count as whole numbers too. Text that is no number, or
// one out of range, gives nothing rather than a clamped value.
std::optional<qint64> ParseWholeNumber(const QString &text, qint64 min, qint64 max)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // 2.5 becomes 2 and 3.5 becomes 4. The range is checked after rounding, so with a maximum of
    // 32767 the text "32767.4" passes and "32767.5" does not.
    const double rounded = std::nearbyint(number); // default rounding: halves to even
    if (rounded < double(min) || rounded > double(max))
        return std::nullopt;
    return qint64(rounded);
}

// The default path is worked out once, here; later calls keep using it.
SettingsStore::SettingsStore() : m_path(defaultPath()) {}

SettingsStore::SettingsStore(const QString &iniPath) : m_path(iniPath) {}

QString SettingsStore::defaultPath()
{
    return Folders::configFolder() + QStringLiteral("/Tagsmith.ini");
}

namespace
{
// A fresh QSettings object per call; sync() makes it pick up what other processes wrote.
QString groupKey(const QString &section, const QString &key)
{
    // QSettings takes the part before the slash as the INI section, so "Settings/FirstRun" is the
    // key FirstRun under [Settings].
    return section + QLatin1Char('/') + key;
}

// The settings name the files the user worked on: for the user alone (a rewrite keeps the mode).
void KeepPrivate(const QString &path)
{
    constexpr QFileDevice::Permissions Private = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFile::exists(path) && QFile::permissions(path) != Private)
        QFile::setPermissions(path, Private);
}
} // namespace

QString SettingsStore::LoadSetting(const QString &section, const QString &key, const QString &defaultValue) const
{
    QSettings s(m_path, QSettings::IniFormat);
    s.sync();
    const QVariant v = s.value(groupKey(section, key));
    // Only a missing key gives the default; a key stored with an empty value returns the empty
    // text.
    if (!v.isValid())
        return defaultValue;
    // A hand-edited value with a comma reads back as a list; take it as the text it was.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void SettingsStore::StoreSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings s(m_path, QSettings::IniFormat);
    s.setValue(groupKey(section, key), value);
    // Written out at once, so that other processes can read the value and the file exists when
    // KeepPrivate sets its mode.
    s.sync();
    KeepPrivate(m_path);
}

void SettingsStore::EraseSetting(const QString &section, const QString &key)
{
    QSettings s(m_path, QSettings::IniFormat);
    s.remove(groupKey(section, key));
    s.sync();
    KeepPrivate(m_path);
}

QList<QPair<QString, QString>> SettingsStore::LoadSection(const QString &section) const
{
    QSettings s(m_path, QSettings::IniFormat);
    s.sync();
    // Inside the group childKeys gives the bare key names, and value(k) below must be read while
    // the group is still open.
    s.beginGroup(section);
    QStringList keys = s.childKeys();
    // The file keeps no creation order; numeric order gives RecentFile1 … RecentFile5 as listed.
    QCollator collator;
    // Compares digits by their value: RecentFile10 sorts after RecentFile9, not after RecentFile1.
    collator.setNumericMode(true);
    std::sort(keys.begin(), keys.end(), collator);
    QList<QPair<QString, QString>> result;
    for (const QString &k : keys)
        result.append({k, s.value(k).toString()});
    return result;
}

bool SettingsStore::loadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default is needed twice: as text for a missing key, and in value_or for a text that is
    // no Boolean.
    return ParseBool(LoadSetting(section, key, BoolText(defaultValue))).value_or(defaultValue);
}

qint16 SettingsStore::loadInt16(const QString &section, const QString &key, qint16 defaultValue) const
{
    // The range is that of qint16, so the cast below cannot wrap: a stored 40000 reads as the
    // default.
    const auto v = ParseWholeNumber(LoadSetting(section, key, QString::number(defaultValue)), -32768, 32767);
    return v ? qint16(*v) : defaultValue;
}

qint32 SettingsStore::loadInt32(const QString &section, const QString &key, qint32 defaultValue) const
{
    const auto v = ParseWholeNumber(LoadSetting(section, key, QString::number(defaultValue)),
                                    std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    return v ? qint32(*v) : defaultValue;
}

bool SettingsStore::firstRun() const
{
    // A missing key counts as a first run, so this stays true until a false value is stored.
    return loadBool(Key::Settings, Key::FirstRun, true);
}

bool SettingsStore::lowercaseTags() const
{
    return loadBool(Key::Settings, Key::Lowercase, true);
}

TagCase SettingsStore::tagCase() const
{
    return lowercaseTags() ? TagCase::Lower : TagCase::Upper;
}

QString SettingsStore::defaultDirectory() const
{
    return LoadSetting(Key::Settings, Key::DefaultDirectory, Folders::homeFolder());
}

QString SettingsStore::splitScreenText() const
{
    // This and the next two methods read the same key in three forms. Their defaults agree and
    // must change together: a missing key gives "2", 2 and true, a stored "0" gives "0", 0 and
    // false.
    return LoadSetting(Key::Settings, Key::SplitScreen, QStringLiteral("2"));
}

int SettingsStore::splitScreenIndex() const
{
    return loadInt16(Key::Settings, Key::SplitScreen, 2);
}

bool SettingsStore::previewEnabled() const
{
    return loadBool(Key::Settings, Key::SplitScreen, true);
}

bool SettingsStore::colourMarkup() const
{
    return loadBool(Key::Settings, Key::ColourMarkup, true);
}

bool SettingsStore::lineNumbers() const
{
    return loadBool(Key::Settings, Key::LineNumbers, true);
}

bool SettingsStore::followCaret() const
{
    return loadBool(Key::Settings, Key::FollowCaret, true);
}

bool SettingsStore::completeTags() const
{
    return loadBool(Key::Settings, Key::CompleteTags, true);
}

bool SettingsStore::serverPages() const
{
    return loadBool(Key::Settings, Key::ServerPages, true);
}

bool SettingsStore::serverPagesEverywhere() const
{
    return loadBool(Key::Settings, Key::ServerPagesEverywhere, false);
}

bool SettingsStore::checkPage() const
{
    return loadBool(Key::Settings, Key::CheckPage, true);
}

bool SettingsStore::problemsClosed() const
{
    return loadBool(Key::Settings, Key::ProblemsClosed, false);
}
