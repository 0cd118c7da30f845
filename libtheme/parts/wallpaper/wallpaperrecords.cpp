/*
 * Reads and rewrites the X-PEXO-WallPaper records of the desktop folders' ".directory" files
 * through SimpleIni. Every write goes through change(), which loads the file and asks an edit
 * callback whether anything would change. Only then does it hand SettingsReplace a function that
 * parses the file as found under its lock, applies the same edit and saves, together with a
 * predicate naming the entries the edit may remove. Reads go through record(), which loads the
 * current folder's file afresh on each call.
 */
#include "wallpaperrecords.h"
#include "failedwrites.h"
#include "localfile.h"
#include "settingsreplace.h"
#include "themedefaults.h"
#include "utils.h"
#include "wallpaperpaths.h"
#include "x11support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <SimpleIni.h>

#include <pexodirs.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {
const std::string s_desktopRecordFile = GetPexoDir(PexoDesktopDir) + "/.directory";
const std::string s_desktopsDir = GetPexoDir(PexoHomeDir) + "/Desktops";

const char s_recordKey[] = "X-PEXO-WallPaper";
const char s_desktopGroup[] = "Desktop Entry";
// Matched case-sensitively by clearScreenRecords, while setRecord and record() look groups up
// through the case-insensitive CSimpleIniA.
const char s_screenGroupPrefix[] = "Monitor::";

QString currentRecordFile()
{
    // decodeName turns the local 8-bit file name encoding back into a QString.
    return QFile::decodeName(s_desktopRecordFile.c_str());
}

// The ".directory" files of the "Desktop*" folders, sorted by name.
QStringList desktopFolderRecordFiles()
{
    const QDir desktops(QFile::decodeName(s_desktopsDir.c_str()));
    // QDir name filters ignore case by default, so "desktop7" matches as well; the sort also
    // ignores case.
    const QFileInfoList folders = desktops.entryInfoList({QStringLiteral("Desktop*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QFileInfo &folder : folders) {
        // Paths are listed whether or not the file exists; change() and files() handle the missing
        // ones.
        files.append(desktops.absolutePath() + QLatin1Char('/') + folder.fileName() + QStringLiteral("/.directory"));
    }
    return files;
}

template<class Ini>
void configure(Ini &ini)
{
    // UTF-8 text, one value per key, no multi-line values, and keys saved as "key=value" without
    // spaces around '='.
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
}

template<class Ini>
bool parse(Ini &ini, const std::optional<QByteArray> &bytes)
{
    configure(ini);
    // A nullopt byte array (unreadable) and a negative SimpleIni error both count as not parsed.
    return bytes && ini.LoadData(bytes->constData(), size_t(bytes->size())) >= 0;
}

// Loads an existing file; a missing or unreadable one, or one that is no
// plain file of settings, counts as not loaded.
template<class Ini>
bool load(Ini &ini, const QString &path)
{
    return parse(ini, LocalFile::read(path, LocalFile::Kind::Settings));
}

// Changes an existing file, made again on the file as it is once its lock
// is held: edit tells whether it changed anything, removes which entries
// it removed (any other that the library drops or moves, such as those of
// KDE's nested groups, fails the write). One that holds nothing to change
// as read now is left alone, its lock never taken, and so is one that
// cannot be loaded: a failed write where noted says so. A missing one is
// never created.
template<class Ini>
void change(const QString &path,
            bool noteUnloadable,
            const std::function<bool(Ini &ini)> &edit,
            const SettingsReplace::Removes &removes = SettingsReplace::Removes())
{
    // The first pass over the file as read, without the lock, decides whether a write is needed at
    // all.
    Ini read;
    if (!load(read, path)) {
        // A missing file is never noted; only one that exists but does not load is.
        if (noteUnloadable && LocalFile::exists(path)) {
            FailedWrites::note(path);
        }
        return;
    }
    if (!edit(read)) {
        return;
    }
    // Called by SettingsReplace with the file's content as it is under the lock; nullopt content
    // means it could not be read.
    const auto made = [&](const std::optional<QByteArray> &content) -> std::optional<QByteArray> {
        Ini ini;
        if (!parse(ini, content)) {
            if (noteUnloadable && content) {
                FailedWrites::note(path);
            }
            return std::nullopt;
        }
        // The edit runs again on this fresh content; if it now finds nothing to change, nothing is
        // written.
        if (!edit(ini)) {
            return std::nullopt;
        }
        std::string data;
        // The false argument saves without a UTF-8 signature; a save error notes the path as
        // failed.
        if (ini.Save(data, false) < 0) {
            FailedWrites::note(path);
            return std::nullopt;
        }
        return QByteArray::fromStdString(data);
    };
    SettingsReplace::edit(path, SettingsReplace::Format::Ini, made, removes);
}

void setRecord(const QString &path, const QByteArray &group, const QByteArray &value)
{
    // The edit reports a change every time, even when the value is already there, so any loadable
    // record file is rewritten.
    change<CSimpleIniA>(path, true, [&](CSimpleIniA &ini) {
        // SetValue creates the group when it is missing.
        ini.SetValue(group.constData(), s_recordKey, value.constData());
        return true;
    });
}

std::optional<QString> record(const QByteArray &group)
{
    CSimpleIniA ini;
    if (!load(ini, currentRecordFile())) {
        return std::nullopt;
    }
    const char *value = ini.GetValue(group.constData(), s_recordKey, nullptr);
    // An empty value counts as no record, so callers fall back to the live settings, as the "empty
    // record" test row expects.
    if (!value || !*value) {
        return std::nullopt;
    }
    return QString::fromUtf8(value);
}

QByteArray screenGroup(const QString &screenName)
{
    // For example, the screen "VGA-1" gives the group "Monitor::VGA-1".
    return QByteArray(s_screenGroupPrefix) + screenName.toUtf8();
}
} // namespace

QString WallpaperRecords::quoted(const QString &wallpaper)
{
    // For example, "#118bcc" becomes "\"#118bcc\"", while a path is returned unchanged.
    if (wallpaper.startsWith(QLatin1Char('#'))) {
        return QLatin1Char('"') + wallpaper + QLatin1Char('"');
    }
    return wallpaper;
}

bool WallpaperRecords::isSafeValue(const QString &text)
{
    return PexoWm::isSafeText(text);
}

std::optional<QString> WallpaperRecords::currentScreenName()
{
    // A plain QCoreApplication has no screens, so it yields nothing rather than calling GUI
    // functions.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        return std::nullopt;
    }
    const QWindowList windows = QGuiApplication::topLevelWindows();
    // The first top-level window decides; no window, or one without a screen, yields nothing.
    if (windows.isEmpty() || !windows.first()->screen()) {
        return std::nullopt;
    }
    return windows.first()->screen()->name();
}

void WallpaperRecords::setDesktopRecord(const QString &value)
{
    setRecord(currentRecordFile(), s_desktopGroup, value.toUtf8());
}

void WallpaperRecords::clearDesktopRecords()
{
    const QStringList files = desktopFolderRecordFiles();
    for (const QString &path : files) {
        // The group stays, even when it becomes empty. Both are matched
        // without regard to case.
        change<CSimpleIniA>(
            path,
            false,
            [](CSimpleIniA &ini) {
                // The false argument keeps the emptied group; DeleteValue returns true only when a
                // value was removed, and that result drives change().
                return ini.DeleteValue(s_desktopGroup, s_recordKey, nullptr, false);
            },
            [](const QByteArray &group, const QByteArray &key) {
                // Only the record key in the Desktop Entry group may disappear, so any other entry
                // the library drops makes the write fail.
                return group.compare(s_desktopGroup, Qt::CaseInsensitive) == 0 && key.compare(s_recordKey, Qt::CaseInsensitive) == 0;
            });
    }
}

void WallpaperRecords::setScreenRecords(const QString &screenName, const QString &value, bool allFolders)
{
    const QByteArray group = screenGroup(screenName);
    const QByteArray bytes = value.toUtf8();
    // The current folder comes first, then each folder on its own; a failure is noted per file and
    // does not stop the rest.
    setRecord(currentRecordFile(), group, bytes);
    if (allFolders) {
        const QStringList files = desktopFolderRecordFiles();
        for (const QString &path : files) {
            setRecord(path, group, bytes);
        }
    }
}

void WallpaperRecords::clearScreenRecords()
{
    const size_t prefixLength = std::strlen(s_screenGroupPrefix);
    const QStringList files = desktopFolderRecordFiles();
    for (const QString &path : files) {
        std::vector<std::string> screenGroups;
        change<CSimpleIniCaseA>(
            path,
            false,
            [prefixLength, &screenGroups](CSimpleIniCaseA &ini) {
                CSimpleIniCaseA::TNamesDepend sections;
                ini.GetAllSections(sections);
                // The edit runs twice (on the first read, then under the lock), and the removes
                // predicate must see the list from the latest run.
                screenGroups.clear();
                for (const auto &section : sections) {
                    // strncmp compares letter case, and CSimpleIniCaseA keeps section names as
                    // written, so "monitor::b" is not removed.
                    if (std::strncmp(section.pItem, s_screenGroupPrefix, prefixLength) == 0) {
                        screenGroups.emplace_back(section.pItem);
                    }
                }
                for (const std::string &group : screenGroups) {
                    // A null key deletes the whole group with all its entries.
                    ini.Delete(group.c_str(), nullptr);
                }
                return !screenGroups.empty();
            },
            [&screenGroups](const QByteArray &group, const QByteArray &) {
                // Any entry of a removed group counts as an allowed removal.
                return std::find(screenGroups.cbegin(), screenGroups.cend(), group.toStdString()) != screenGroups.cend();
            });
    }
}

QStringList WallpaperRecords::files()
{
    QStringList usable;
    const QStringList candidates = QStringList{currentRecordFile()} + desktopFolderRecordFiles();
    for (const QString &path : candidates) {
        // A file is listed only when it exists as a usable settings file.
        if (LocalFile::isUsable(path, LocalFile::Kind::Settings)) {
            usable << path;
        }
    }
    return usable;
}

std::optional<QString> WallpaperRecords::desktopRecord()
{
    return record(s_desktopGroup);
}

std::optional<QString> WallpaperRecords::screenRecord(const QString &screenName)
{
    return record(screenGroup(screenName));
}

bool WallpaperRecords::isUsableRecord(const QString &value)
{
    // For example, " \"#118bcc\" " is trimmed and unquoted to "#118bcc", a colour;
    // "/nowhere/wall.jpg" fails the existence check below.
    const QString wallpaper = Utils::stripQuotes(value.trimmed());
    if (WallpaperPaths::isColor(wallpaper)) {
        return true;
    }
    return !wallpaper.isEmpty() && QFileInfo::exists(wallpaper);
}

void WallpaperRecords::sendLocalWallpaper(const QString &value)
{
    // An unsafe value is dropped without sending anything and without any error.
    if (!isSafeValue(value)) {
        return;
    }
    PexoWm::send(ThemeDefaults::wmUpdateVariableFormat.arg(QStringLiteral("WallPaperLocal"), value), PexoWm::LegacyChannel);
}
