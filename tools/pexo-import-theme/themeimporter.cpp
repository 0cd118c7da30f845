#include "themeimporter.h"
#include "placementplanner.h"
#include "safeextractor.h"
#include "stagingdir.h"
#include "storedfilepath.h"
#include "themepackage.h"

#include "localfile.h"
#include "localimage.h"

#include "basesettingsprovider.h"
#include "colorsthemepart.h"
#include "colorutils.h"
#include "configfile.h"
#include "cursorthemepart.h"
#include "diskroom.h"
#include "iconthemepart.h"
#include "ithemesettings.h"
#include "theme.h"
#include "themedefaults.h"
#include "themedescriptions.h"
#include "wallpaperthemepart.h"

#include <KArchive>
#include <KArchiveDirectory>
#include <KArchiveFile>
#include <KConfigGroup>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <optional>

namespace {
QString userDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString picturesDir()
{
    // The user's pictures folder may be set to the home directory itself;
    // files from an archive never go there.
    const QString home = QDir::homePath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString canonical = QFileInfo(pictures).canonicalFilePath();
    if (pictures.isEmpty() || QDir::cleanPath(pictures) == QDir::cleanPath(home) ||
        (!canonical.isEmpty() && canonical == QFileInfo(home).canonicalFilePath())) {
        return home + QStringLiteral("/Pictures");
    }
    return pictures;
}

QString colorSchemesDir()
{
    return userDataDir() + QStringLiteral("/color-schemes");
}

// The desktop's folder of converted wallpapers. Naming it makes its parent.
QString convertedWallpapersDir()
{
    return QString::fromUtf8(GetPexoDir(PexoUserDataDir).c_str()) + QStringLiteral("/Wallpapers");
}

QStringList pictureDirs()
{
    return {picturesDir(), userDataDir() + QStringLiteral("/wallpapers"), convertedWallpapersDir()};
}

// The system data directories, without the user's own.
QStringList systemDataDirs()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    dirs.removeAll(userDataDir());
    return dirs;
}

// The keys the description translates ("Id[xx]"): a reader in that
// language would take the translation for the key. Keys may be escaped: a
// translated key with an escape, which might be any key, is given as "\\".
QSet<QByteArray> translatedKeys(const QByteArray &description)
{
    QSet<QByteArray> keys;
    const char *const end = description.constData() + description.size();
    for (const char *line = description.constData(); line < end;) {
        const char *const lineEnd = std::find(line, end, '\n');
        const char *const equals = std::find(line, lineEnd, '=');
        const QByteArray key = equals == lineEnd ? QByteArray() : QByteArray(line, int(equals - line));
        line = lineEnd + 1;
        const int bracket = key.indexOf('[');
        // "[$i]" and the like are flags, any other bracket a language.
        if (bracket < 0 || key.count('[') == key.count("[$")) {
            continue;
        }
        const QByteArray base = key.left(bracket).trimmed();
        keys.insert(base.contains('\\') ? QByteArrayLiteral("\\") : base);
    }
    return keys;
}

// The ids of the themes installed for the user and the system: those the
// theme registry lists.
QSet<QString> installedThemeIds()
{
    QSet<QString> ids;
    for (const auto &installed : ThemeDescriptions::installed()) {
        ids.insert(installed.first);
    }
    return ids;
}

// A file the theme names: its part, where its path is kept or placed, how
// to change the theme's path, and the archive's file to place, found
// before anything is placed.
struct ThemeFile
{
    enum Content { Picture, ColorScheme };

    QString part;
    QString path;
    QString stored; // the value as written in the settings
    QString defaultPath;
    QStringList allowedDirs;
    QString fallbackDir;
    std::function<void(const QString &)> setPath;
    const char *failure;
    Content content;
    // Null when nothing is placed: refused tells whether it failed.
    const KArchiveFile *archived = nullptr;
    bool refused = false;
    // Where the archive's file goes, and whether the theme's path is to
    // name it there.
    QString target{};
    bool renamed = false;
    // Why the archive's entry for it, named entry below the theme's
    // folder, can be placed nowhere, when it holds one.
    QString unplaceable{};
    QString entry{};
    // The archive's file that the theme names in its own folder, placed
    // with it, and its path in that folder.
    const KArchiveFile *inTheme = nullptr;
    QString inThemePath{};

    // What it is, as a user reads it.
    QString what() const
    {
        return content == ColorScheme ? QStringLiteral("colour scheme") : part;
    }
};

// A cursor or icons theme the theme names, found before anything is placed.
struct IconTree
{
    QString name;
    bool cursor = false;
    // Whether it is to be placed; tree is null when the archive lacks it.
    bool wanted = false;
    const KArchiveDirectory *tree = nullptr;
    QString path;
    // Why what the archive holds for it can be placed nowhere.
    QString unplaceable{};

    // The archive's folder of such themes.
    QString part() const
    {
        return cursor ? QStringLiteral("cursor") : QStringLiteral("icons");
    }
};

// "1 MiB", "16 KiB".
QString sizeText(qint64 bytes)
{
    constexpr qint64 MiB = 1024 * 1024;
    return bytes % MiB == 0 ? QStringLiteral("%1 MiB").arg(bytes / MiB) : QStringLiteral("%1 KiB").arg(bytes / 1024);
}

QString largerThan(LocalFile::Kind kind)
{
    return QStringLiteral("is larger than ") + sizeText(LocalFile::sizeLimit(kind));
}

// Why a theme is skipped, as its message says it.
QString notPlaced(const QString &what, const QString &path, const QString &why)
{
    const QFileInfo info(path);
    return QStringLiteral("its %1 \"%2\" could not be placed in \"%3\": %4").arg(what, info.fileName(), info.path(), why);
}

QString notUnpacked(const QString &entry, const QString &why)
{
    return QStringLiteral("its file \"%1\" could not be unpacked: %2").arg(entry, why);
}
} // namespace

class ThemeImporterPrivate
{
public:
    explicit ThemeImporterPrivate(const KArchive *archive)
        : extractor(archive)
    {
    }

    // Where themes' files live: an existing file the theme names elsewhere
    // (a private key, say) would leave with the next export of the theme.
    QStringList themeFileDirs() const
    {
        return systemDataDirs() + pictureDirs() + QStringList{colorSchemesDir(), userIconsDir};
    }
    // Finds the archive's file for the file the theme names: none when the
    // user's file is there and the archive holds no other. Returns true
    // when the theme's path was replaced by the default.
    bool findThemeFile(const KArchiveDirectory *source, ThemeFile &file) const;
    // Sets where the archive's file goes; false when it can go nowhere.
    static bool planPlace(PlacementPlanner &planner, ThemeFile &file);
    // Puts the archive's file where planPlace() set; why it could not, or
    // nothing.
    QString placeThemeFile(const ThemeFile &file) const;
    // Finds the archive's file that the theme names when it lies in the
    // part of the theme's own folder that is unpacked with it: source's
    // settings folder, unpacked below target.
    void findInTheme(const KArchiveDirectory *source, const QString &target, ThemeFile &file) const;
    IconTree findIconTheme(const KArchiveDirectory *source, const QString &name, bool cursor) const;
    // Places the tree; why the theme is skipped when it could not be, or
    // nothing. Entries refused in it are named and left out; one that cannot
    // be unpacked skips the theme.
    QString importIconTheme(const QString &label, const IconTree &theme) const;
    // Why a file to be placed is one that its reader in this system would
    // refuse, or one the theme names that the archive holds but that can be
    // placed nowhere; nothing when there is none. For each, the reader's own rule.
    QString unreadable(const QString &label, const QList<ThemeFile> &files, const QList<IconTree> &trees) const;
    QString unreadableIn(const KArchiveDirectory *tree, const QString &label, bool top) const;
    // Moves a complete staged directory to path, unless a write failed;
    // false when it is not there.
    bool moveIntoPlace(const QString &staged, const char *kind, const QString &name, const QString &path) const;
    static void alreadyInstalled(const char *kind, const QString &name, const QString &path);
    // The directories an import writes to, but the converted wallpapers':
    // naming that one makes it.
    QStringList importDirs() const
    {
        return {userThemesDir, userIconsDir, colorSchemesDir(), picturesDir(), userDataDir() + QStringLiteral("/wallpapers")};
    }
    // Why the theme just unpacked may not be installed, or nothing.
    QString refusal(const Theme &theme, const QString &indexPath);

    const SafeExtractor extractor;
    // Ids taken by the themes installed before the first theme of the
    // archive was unpacked and by those imported since.
    std::optional<QSet<QString>> takenIds;
    bool settingsWriteFailed = false;
    const KArchiveDirectory *root = nullptr;
    const QString userThemesDir = ThemeDefaults::userThemesDir;
    const QString userIconsDir = QDir::homePath() + QStringLiteral("/.local/share/icons");
    const QString systemIconsDir = QStringLiteral("/usr/share/icons");
};

bool ThemeImporterPrivate::findThemeFile(const KArchiveDirectory *source, ThemeFile &file) const
{
    // Resolved against the working directory, it could name any file.
    if (isRelativeFilePath(file.stored)) {
        qWarning() << "Replacing" << qUtf8Printable(file.part) << file.stored << "by the default: it is not an absolute path";
        file.setPath(file.defaultPath);
        return true;
    }
    // Empty values and plain colours name no file.
    if (!QDir::isAbsolutePath(file.path)) {
        return false;
    }
    // The archive holds it by the name the theme gives it (by the name a
    // link there led to, where older exports stored it so).
    // A hidden name is placed without its dots; one of dots alone is refused.
    const auto isSafe = [](const QString &name) {
        return SafeExtractor::isSafeName(name) && !PlacementPlanner::visibleName(name).isEmpty();
    };
    const KArchiveDirectory *partDir = SafeExtractor::directory(source->entry(file.part));
    const auto holds = [&](const QString &name) {
        return partDir && isSafe(name) && partDir->entry(name);
    };
    QString fileName = QFileInfo(file.stored).fileName();
    if (const QString linked = QFileInfo(file.path).fileName(); !holds(fileName) && holds(linked)) {
        fileName = linked;
    }
    const bool safe = isSafe(fileName);
    const KArchiveEntry *entry = partDir ? partDir->entry(fileName) : nullptr;
    file.archived = safe ? extractor.regularFile(entry) : nullptr;
    // What the archive holds for it can come from nowhere else, whatever
    // stands at the path.
    if (entry && !file.archived) {
        file.refused = true;
        file.unplaceable = safe ? QStringLiteral("is not a plain file") : QStringLiteral("has an unsafe name");
        file.entry = file.part + QLatin1Char('/') + fileName;
        return false;
    }
    // A file outside the folders for theme files is never named: the
    // archive's own goes to the fallback folder, else the default is named.
    if (QFileInfo::exists(file.path) && !isBelowOneOf(file.path, themeFileDirs())) {
        if (!file.archived || file.fallbackDir.isEmpty()) {
            qWarning() << "Replacing" << qUtf8Printable(file.part) << file.path << "by the default: it lies outside the directories for theme files";
            file.setPath(file.defaultPath);
            file.archived = nullptr;
            return true;
        }
        file.path = file.fallbackDir + QLatin1Char('/') + fileName;
        file.setPath(file.path);
    }
    // The user's file there stays; the archive's, when it holds one, is
    // compared with it as it is planned.
    if (QFileInfo::exists(file.path)) {
        return false;
    }
    if (!safe) {
        file.unplaceable = QStringLiteral("has an unsafe name");
        file.entry = file.part + QLatin1Char('/') + fileName;
    }
    file.refused = !file.archived;
    return false;
}

bool ThemeImporterPrivate::planPlace(PlacementPlanner &planner, ThemeFile &file)
{
    const PlacementPlanner::Place place = planner.plan(file.archived, file.path, file.allowedDirs, file.fallbackDir);
    switch (place.kind) {
    case PlacementPlanner::Place::Present:
        file.archived = nullptr;
        return true;
    case PlacementPlanner::Place::New:
        file.target = place.path;
        file.renamed = place.renamed;
        return true;
    case PlacementPlanner::Place::Nowhere:
        break;
    }
    file.unplaceable = QStringLiteral("cannot be placed: every name for it in \"%1\" is taken").arg(file.fallbackDir);
    file.entry = file.part + QLatin1Char('/') + file.archived->name();
    return false;
}

QString ThemeImporterPrivate::placeThemeFile(const ThemeFile &file) const
{
    if (!file.archived) {
        if (file.refused) {
            qWarning() << file.failure;
        }
        return QString();
    }
    // Never overwrite; the very same file already there will do.
    if (!extractor.makePath(QFileInfo(file.target).absolutePath())) {
        return extractor.errorString();
    }
    if (PlacementPlanner::isTaken(file.target)) {
        if (!extractor.sameContent(file.target, file.archived)) {
            return qt_error_string(EEXIST);
        }
    } else if (!extractor.placeNewFile(file.target, file.archived)) {
        return extractor.errorString();
    }
    if (file.renamed) {
        file.setPath(file.target);
    }
    return QString();
}

void ThemeImporterPrivate::findInTheme(const KArchiveDirectory *source, const QString &target, ThemeFile &file) const
{
    const QString cleaned = QDir::cleanPath(file.path);
    if (!cleaned.startsWith(target + QStringLiteral("/theme/"))) {
        return;
    }
    file.inThemePath = cleaned.mid(target.size() + 1);
    const QStringList names = file.inThemePath.split(QLatin1Char('/'));
    const KArchiveEntry *entry = source;
    for (int i = 0; entry && i + 1 < names.size(); ++i) {
        const KArchiveDirectory *dir = SafeExtractor::directory(entry);
        entry = dir ? dir->entry(names.at(i)) : nullptr;
        // A link or a file where a folder should be: it is refused as it is unpacked.
        if (entry && !SafeExtractor::directory(entry)) {
            file.unplaceable = QStringLiteral("is not a plain folder");
            file.entry = names.mid(0, i + 1).join(QLatin1Char('/'));
            return;
        }
    }
    entry = entry ? static_cast<const KArchiveDirectory *>(entry)->entry(names.last()) : nullptr;
    file.inTheme = extractor.regularFile(entry);
    if (entry && !file.inTheme) {
        file.unplaceable = QStringLiteral("is not a plain file");
        file.entry = file.inThemePath;
    }
}

IconTree ThemeImporterPrivate::findIconTheme(const KArchiveDirectory *source, const QString &name, bool cursor) const
{
    IconTree theme;
    theme.name = name;
    theme.cursor = cursor;
    if (name.isEmpty()) {
        return theme;
    }
    if (!SafeExtractor::isSafeName(name)) {
        theme.unplaceable = QStringLiteral("has an unsafe name");
        return theme;
    }
    const QString systemPath = systemIconsDir + QLatin1Char('/') + name;
    if (QFileInfo(systemPath).isDir()) {
        if (cursor) {
            qWarning() << "Cursor theme found in system icons; skipping copy:" << systemPath;
        } else {
            qWarning() << "Icons theme found in system icons; skipping copy:" << systemPath;
        }
        return theme;
    }
    theme.path = userIconsDir + QLatin1Char('/') + name;
    if (PlacementPlanner::isTaken(theme.path)) {
        alreadyInstalled(cursor ? "Cursor theme" : "Icons theme", name, theme.path);
        return theme;
    }
    theme.wanted = true;
    const KArchiveDirectory *partDir = SafeExtractor::directory(source->entry(theme.part()));
    const KArchiveEntry *entry = partDir ? partDir->entry(name) : nullptr;
    theme.tree = SafeExtractor::directory(entry);
    if (entry && !theme.tree) {
        theme.unplaceable = QStringLiteral("is not a plain folder");
    }
    // Without it the folder is no theme of its kind.
    const KArchiveEntry *index = theme.tree ? theme.tree->entry(QStringLiteral("index.theme")) : nullptr;
    if (index && !extractor.regularFile(index)) {
        theme.unplaceable = QStringLiteral("has an index.theme that is not a plain file");
    }
    return theme;
}

QString ThemeImporterPrivate::importIconTheme(const QString &label, const IconTree &theme) const
{
    const char *const failure = theme.cursor ? "Can't copy cursors files" : "Can't copy icons files";
    if (!theme.wanted) {
        return QString();
    }
    // One the archive does not hold keeps no theme out.
    if (!theme.tree) {
        qWarning() << failure;
        return QString();
    }
    const QString what = theme.cursor ? QStringLiteral("cursor theme") : QStringLiteral("icon theme");
    if (!extractor.makePath(userIconsDir)) {
        qWarning() << "Cannot create user icons directory:" << userIconsDir;
        return notPlaced(what, theme.path, extractor.errorString());
    }
    const QString staged = extractor.makeStagedDir(theme.path);
    if (staged.isEmpty()) {
        return notPlaced(what, theme.path, extractor.errorString());
    }
    QString broken;
    switch (extractor.extractTree(theme.tree, label + QLatin1Char('/') + theme.part() + QLatin1Char('/') + theme.name, staged, &broken)) {
    case SafeExtractor::Extracted::Whole:
        break;
    case SafeExtractor::Extracted::Refused:
        qWarning() << failure;
        break;
    case SafeExtractor::Extracted::Failed: {
        const QString why = notUnpacked(broken, extractor.errorString());
        extractor.removeStaged(staged);
        return why;
    }
    }
    // One placed meanwhile by another program is the user's.
    moveIntoPlace(staged, theme.cursor ? "Cursor theme" : "Icons theme", theme.name, theme.path);
    return QString();
}

QString ThemeImporterPrivate::unreadable(const QString &label, const QList<ThemeFile> &files, const QList<IconTree> &trees) const
{
    for (const ThemeFile &file : files) {
        const KArchiveFile *const archived = file.archived ? file.archived : file.inTheme;
        // The theme would name a file that is not there.
        if (!file.unplaceable.isEmpty()) {
            return QStringLiteral("file \"%1/%2\" ").arg(label, file.entry) + file.unplaceable;
        }
        if (!archived) {
            continue;
        }
        const QString name = file.archived ? QStringLiteral("file \"%1/%2/%3\" ").arg(label, file.part, archived->name())
                                           : QStringLiteral("file \"%1/%2\" ").arg(label, file.inThemePath);
        // A scheme is read whole, by the colour page's list of every scheme too.
        const LocalFile::Kind kind = file.content == ThemeFile::Picture ? LocalFile::Kind::Image : LocalFile::Kind::Settings;
        const qint64 limit = LocalFile::sizeLimit(kind);
        if (archived->size() > limit) {
            return name + largerThan(kind);
        }
        const std::unique_ptr<QIODevice> device(archived->createDevice());
        // As the pages take a picture: decoded or not, whatever its size.
        if (file.content == ThemeFile::Picture && !(device && LocalImage::size(device.get()).isValid())) {
            return name + QStringLiteral("is no picture that the pages take (its format, its header or its data)");
        }
        // A zip entry may unpack to more than it declares.
        if (file.content == ThemeFile::ColorScheme) {
            switch (ColorUtils::schemeContent(device ? device->read(limit + 1) : QByteArray())) {
            case ColorUtils::SchemeContent::TooLarge:
                return name + largerThan(kind);
            case ColorUtils::SchemeContent::NoColorGroup:
                return name + QStringLiteral("holds no colour group");
            case ColorUtils::SchemeContent::ColorScheme:
                break;
            }
        }
    }
    for (const IconTree &theme : trees) {
        if (!theme.unplaceable.isEmpty()) {
            return (theme.cursor ? QStringLiteral("cursor theme \"%1/%2/%3\" ") : QStringLiteral("icon theme \"%1/%2/%3\" "))
                       .arg(label, theme.part(), theme.name) +
                theme.unplaceable;
        }
        if (theme.tree) {
            const QString refused = unreadableIn(theme.tree, label + QLatin1Char('/') + theme.part() + QLatin1Char('/') + theme.name, true);
            if (!refused.isEmpty()) {
                return refused;
            }
        }
    }
    return QString();
}

// The theme's description is read as a settings file, its icons by the
// kind their names tell: a file beyond its reader's limit would only
// fill the disk. Whether an icon decodes is left to its reader.
QString ThemeImporterPrivate::unreadableIn(const KArchiveDirectory *tree, const QString &label, bool top) const
{
    const QStringList names = tree->entries();
    for (const QString &name : names) {
        const KArchiveEntry *entry = tree->entry(name);
        const QString entryLabel = label + QLatin1Char('/') + name;
        if (!SafeExtractor::isSafeName(name)) {
            continue;
        }
        if (const KArchiveDirectory *dir = SafeExtractor::directory(entry)) {
            const QString refused = unreadableIn(dir, entryLabel, false);
            if (!refused.isEmpty()) {
                return refused;
            }
        } else if (const KArchiveFile *file = extractor.regularFile(entry)) {
            const std::optional<LocalFile::Kind> kind = top && name == QLatin1String("index.theme") ? LocalFile::Kind::Settings : LocalFile::iconFileKind(name);
            if (kind && file->size() > LocalFile::sizeLimit(*kind)) {
                return QStringLiteral("file \"") + entryLabel + QStringLiteral("\" ") + largerThan(*kind);
            }
        }
    }
    return QString();
}

bool ThemeImporterPrivate::moveIntoPlace(const QString &staged, const char *kind, const QString &name, const QString &path) const
{
    if (extractor.writeFailed()) {
        return false;
    }
    if (extractor.moveIntoPlace(staged, path)) {
        return true;
    }
    if (!extractor.writeFailed()) {
        alreadyInstalled(kind, name, path);
        extractor.removeStaged(staged);
    }
    return false;
}

void ThemeImporterPrivate::alreadyInstalled(const char *kind, const QString &name, const QString &path)
{
    qWarning() << kind << name << "is already installed:" << path;
}

QString ThemeImporterPrivate::refusal(const Theme &theme, const QString &indexPath)
{
    // The theme page hides every id holding the administrator theme's; a
    // user theme with that very id would stand in for the system one in
    // every administrator session.
    const QString quotedId = QLatin1Char('"') + theme.id() + QLatin1Char('"');
    if (theme.id().contains(ThemeDefaults::adminThemeId)) {
        return QStringLiteral("it has the id of the administrator theme ") + quotedId;
    }
    const std::optional<QByteArray> description = LocalFile::read(indexPath, LocalFile::Kind::Settings);
    const QSet<QByteArray> translated = description ? translatedKeys(*description) : QSet<QByteArray>{QByteArrayLiteral("\\")};
    if (translated.contains(QByteArrayLiteral("Id")) || translated.contains(QByteArrayLiteral("\\"))) {
        return QStringLiteral("its id is translated");
    }
    if (translated.contains(QByteArrayLiteral("X-Ulvar-System-Theme"))) {
        return QStringLiteral("its system theme mark is translated");
    }
    // Ids are read untranslated; the first theme with an id hides the others.
    if (takenIds->contains(theme.id())) {
        return QStringLiteral("it has the id of an installed theme ") + quotedId;
    }
    // The user could never remove it.
    if (theme.isReadOnly()) {
        return QStringLiteral("it is marked as a system theme");
    }
    // The registry lists it by its id, the page shows no row for it.
    if (!theme.id().isEmpty() && !theme.isValid()) {
        return QStringLiteral("it has no name");
    }
    return QString();
}

ThemeImporter::ThemeImporter(const KArchive *archive)
    : d(new ThemeImporterPrivate(archive))
{
    d->root = archive->directory();
}

ThemeImporter::~ThemeImporter() = default;

ThemeImporter::Room ThemeImporter::roomFor(const ThemePackage &package) const
{
    // Rewriting a theme's settings takes a lock file and a temporary file,
    // and the hidden folder things are unpacked into a directory.
    const qint64 settingsRewrites = 2 * themeDirectories().size() + 1;
    const auto roomOn = [&](const QString &dir) {
        bool tooLarge = false;
        const bool room = DiskRoom::hasRoom(dir, [&](const DiskRoom::Space &space) {
            ThemePackage::DiskUse use = package.diskUse(space.blockSize);
            use.blocks += settingsRewrites;
            use.inodes += settingsRewrites;
            tooLarge = use.blocks > ThemePackage::maxUnpackedSize / space.blockSize;
            return DiskRoom::Need{use.blocks, use.inodes};
        });
        return tooLarge ? TooLarge : room ? Enough : NotEnough;
    };
    // The directories may lie on different file systems: each must take all.
    const QStringList dirs = d->importDirs();
    for (const QString &dir : dirs) {
        const Room room = roomOn(dir);
        if (room != Enough) {
            return room;
        }
    }
    // Last, as naming this one makes its folder: a refused archive makes none.
    return roomOn(convertedWallpapersDir());
}

QStringList ThemeImporter::themeDirectories() const
{
    QStringList themes;
    const QStringList names = d->root->entries();
    for (const QString &name : names) {
        const KArchiveEntry *entry = d->root->entry(name);
        if (entry && entry->isDirectory()) {
            const auto *dir = static_cast<const KArchiveDirectory *>(entry);
            if (dir->entry(QStringLiteral("index.theme")) && dir->entry(QStringLiteral("theme"))) {
                themes.append(name);
            }
        }
    }
    // The archive gives them in no set order. Of two with one id the first
    // is imported: the one whose name sorts first, as the registry takes it.
    themes.sort(Qt::CaseInsensitive);
    return themes;
}

void ThemeImporter::importTheme(const QString &name)
{
    if (!SafeExtractor::isSafeName(name)) {
        notImported(name, QStringLiteral("its name is not a plain folder name"));
        return;
    }
    const SafeExtractor &extractor = d->extractor;
    const KArchiveDirectory *source = SafeExtractor::directory(d->root->entry(name));
    const KArchiveDirectory *settingsDir = source ? SafeExtractor::directory(source->entry(QStringLiteral("theme"))) : nullptr;
    const KArchiveFile *index = source ? extractor.regularFile(source->entry(QStringLiteral("index.theme"))) : nullptr;
    const KArchiveFile *themerc = settingsDir ? extractor.regularFile(settingsDir->entry(QStringLiteral("themerc"))) : nullptr;
    if (!index || !themerc) {
        notImported(name, QStringLiteral("its index.theme or theme/themerc is not a plain file"));
        return;
    }
    using ThemeDescriptions::File;
    for (const auto &[file, kind] : {std::pair(index, File::Description), std::pair(themerc, File::Settings)}) {
        if (file->size() > ThemeDescriptions::sizeLimit(kind)) {
            notImported(name, ThemeDescriptions::tooLarge(kind));
            return;
        }
    }

    const QString target = d->userThemesDir + QLatin1Char('/') + name;
    if (PlacementPlanner::isTaken(target)) {
        ThemeImporterPrivate::alreadyInstalled("Theme", name, target);
        return;
    }
    // Taken before the first theme of the archive is unpacked.
    if (!d->takenIds) {
        d->takenIds = installedThemeIds();
    }
    // A theme skipped leaves nothing: what was made for it goes again. After
    // a failed write the whole import is taken back.
    const int made = extractor.createdCount();
    QString staged;
    const auto skip = [&](const QString &reason) {
        if (!extractor.writeFailed()) {
            if (!staged.isEmpty()) {
                extractor.removeStaged(staged);
            }
            extractor.removeCreated(made);
            if (!reason.isEmpty()) {
                notImported(name, reason);
            }
        }
    };
    // Made whole in a hidden folder, with its settings rewritten, and only
    // then moved into place: the settings name the final paths of its files.
    staged = extractor.makePath(d->userThemesDir) ? extractor.makeStagedDir(target) : QString();
    if (staged.isEmpty() || !extractor.makeDir(staged + QStringLiteral("/theme"))) {
        skip(QStringLiteral("its folder could not be made in \"%1\": %2").arg(d->userThemesDir, extractor.errorString()));
        return;
    }
    // Entries refused on purpose are named and left out, as in any tree.
    QString broken;
    if (extractor.extractTree(settingsDir, name + QStringLiteral("/theme"), staged + QStringLiteral("/theme"), &broken) == SafeExtractor::Extracted::Failed) {
        skip(notUnpacked(broken, extractor.errorString()));
        return;
    }
    const QString indexPath = staged + QStringLiteral("/index.theme");
    if (!extractor.writeNewFile(indexPath, index)) {
        skip(QStringLiteral("its index.theme could not be unpacked: ") + extractor.errorString());
        return;
    }

    const std::shared_ptr<KConfig> config = ConfigFile::open(indexPath);
    const auto provider = std::make_shared<BaseSettingsProvider>(QFileInfo(indexPath).absolutePath() + QStringLiteral("/theme/themerc"));
    Theme theme(config, provider);
    const QString refused = d->refusal(theme, indexPath);
    if (!refused.isEmpty()) {
        skip(refused);
        return;
    }
    if (!theme.isValid()) {
        qWarning() << "\tInvalid" << target + QStringLiteral("/index.theme");
        if (!d->moveIntoPlace(staged, "Theme", name, target)) {
            skip(QString());
        }
        return;
    }
    theme.read();

    const auto wallpaperPart = theme.wallpaperThemePart();
    const auto colorsPart = theme.colorsThemePart();
    const auto stored = [&](const ThemeDefaults::Entry &entry) {
        return provider->settings()->read(entry.key, entry.defaultValue).toString();
    };
    const QString wallpaper = wallpaperPart->wallpaper();
    QString logo = wallpaperPart->logo();
    const QString storedLogo = stored(ThemeDefaults::LogoPixmap);
    // The part reads a logo whose file is missing as "": keep the stored
    // path, or a later apply() would erase it.
    if (logo.isEmpty() && storedLogo != QLatin1String("undefined")) {
        logo = storedLogo;
        wallpaperPart->setLogo(logo);
    }
    const QString colorScheme = colorsPart->colorSchemePath();
    const QString cursorTheme = theme.cursorThemePart()->currentTheme();
    const QString iconTheme = theme.iconThemePart()->currentTheme();

    QList<ThemeFile> files{
        {QStringLiteral("wallpaper"),
         wallpaper,
         stored(ThemeDefaults::WallPaper),
         ThemeDefaults::WallPaper.defaultValue,
         pictureDirs(),
         picturesDir(),
         [&](const QString &path) {
             wallpaperPart->setWallpaper(path);
         },
         "Can't copy wallpaper file",
         ThemeFile::Picture},
        {QStringLiteral("logo"),
         logo,
         storedLogo,
         ThemeDefaults::LogoPixmap.defaultValue,
         pictureDirs(),
         picturesDir(),
         [&](const QString &path) {
             wallpaperPart->setLogo(path);
         },
         "Can't copy logo file",
         ThemeFile::Picture},
        {QStringLiteral("color-scheme"),
         colorScheme,
         stored(ThemeDefaults::ColorScheme),
         ThemeDefaults::ColorScheme.defaultValue,
         {colorSchemesDir()},
         colorSchemesDir(),
         [&](const QString &path) {
             colorsPart->setColorSchemePath(path);
         },
         "Can't copy colorscheme file",
         ThemeFile::ColorScheme},
    };
    // A replaced path is written even when the part held the default already.
    bool replaced = false;
    PlacementPlanner planner(extractor);
    for (ThemeFile &file : files) {
        // Kept in the theme's own folder, it comes with the theme's tree.
        d->findInTheme(source, target, file);
        if (!file.inTheme && file.unplaceable.isEmpty()) {
            replaced |= d->findThemeFile(source, file);
        }
        if (file.archived && !ThemeImporterPrivate::planPlace(planner, file)) {
            break;
        }
    }
    const QList<IconTree> trees{d->findIconTheme(source, cursorTheme, true), d->findIconTheme(source, iconTheme, false)};
    // A file its reader refuses, placed, would only cost, and one missing
    // would leave the theme naming nothing: nothing of the theme is placed.
    const QString unreadable = d->unreadable(name, files, trees);
    if (!unreadable.isEmpty()) {
        skip(QStringLiteral("its ") + unreadable);
        return;
    }
    for (const ThemeFile &file : std::as_const(files)) {
        const QString why = d->placeThemeFile(file);
        if (!why.isEmpty()) {
            skip(notPlaced(file.what(), file.target, why));
            return;
        }
    }
    for (const IconTree &tree : trees) {
        const QString why = d->importIconTheme(name, tree);
        if (!why.isEmpty()) {
            skip(why);
            return;
        }
    }

    if (!extractor.writeFailed() && (replaced || theme.hasChanges())) {
        // Settings not rewritten would name files where none were placed.
        QObject::connect(&theme, &Theme::error, [this](const QString &message) {
            qWarning().noquote() << message;
            d->settingsWriteFailed = true;
        });
        theme.apply();
    }
    if (d->settingsWriteFailed) {
        return;
    }
    if (d->moveIntoPlace(staged, "Theme", name, target)) {
        d->takenIds->insert(theme.id());
    } else {
        skip(QString());
    }
}

void ThemeImporter::notImported(const QString &name, const QString &reason)
{
    qWarning().nospace() << "Theme " << name << " was not imported: " << qUtf8Printable(reason);
}

void ThemeImporter::removeLeftBehind() const
{
    const QStringList dirs = d->importDirs();
    for (const QString &dir : dirs) {
        d->extractor.removeLeftBehind(dir);
    }
}

bool ThemeImporter::writeFailed() const
{
    return d->extractor.writeFailed() || d->settingsWriteFailed;
}

void ThemeImporter::removeWritten() const
{
    d->extractor.removeCreated();
}
