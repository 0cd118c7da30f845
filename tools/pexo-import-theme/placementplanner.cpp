#include "placementplanner.h"
#include "safeextractor.h"

#include <KArchive>
#include <KArchiveFile>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <climits>

namespace {
// True when dir is, after resolving links, one of the given directories.
bool isOneOf(const QString &dir, const QStringList &allowed)
{
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    if (canonical.isEmpty()) {
        return false;
    }
    for (const QString &candidate : allowed) {
        if (!candidate.isEmpty() && QFileInfo(candidate).canonicalFilePath() == canonical) {
            return true;
        }
    }
    return false;
}

int nameBytes(const QString &name)
{
    return QFile::encodeName(name).size();
}

// The longest start of text within bytes, never cut within a letter.
QString startWithin(const QString &text, int bytes)
{
    int kept = 0;
    int used = 0;
    while (kept < text.size()) {
        const int length = text.at(kept).isHighSurrogate() && kept + 1 < text.size() && text.at(kept + 1).isLowSurrogate() ? 2 : 1;
        used += nameBytes(text.mid(kept, length));
        if (used > bytes) {
            break;
        }
        kept += length;
    }
    return text.left(kept);
}

// One key for one place, however its folder is reached: through a link,
// as the pictures folder may be, or by its own path.
QString placeKey(const QString &target)
{
    const QFileInfo info(target);
    const QString dir = QFileInfo(info.path()).canonicalFilePath();
    return dir.isEmpty() ? target : dir + QLatin1Char('/') + info.fileName();
}
} // namespace

class PlacementPlannerPrivate
{
public:
    explicit PlacementPlannerPrivate(const SafeExtractor &extractor)
        : extractor(extractor)
    {
    }

    // Whether file may go to target: it is free, or the very same file is
    // there or planned there.
    bool takes(const QString &target, const KArchiveFile *file) const
    {
        const auto it = planned.constFind(placeKey(target));
        if (it != planned.cend()) {
            return SafeExtractor::sameContent(*it, file);
        }
        return !PlacementPlanner::isTaken(target) || extractor.sameContent(target, file);
    }

    const SafeExtractor &extractor;
    // The files planned so far, by placeKey() of their targets.
    QHash<QString, const KArchiveFile *> planned;
};

PlacementPlanner::PlacementPlanner(const SafeExtractor &extractor)
    : d(new PlacementPlannerPrivate(extractor))
{
}

PlacementPlanner::~PlacementPlanner() = default;

PlacementPlanner::Place PlacementPlanner::plan(const KArchiveFile *file, const QString &path, const QStringList &dirs, const QString &fallbackDir)
{
    // The theme names what a link there points to, as where it was made;
    // anything but a plain file is never taken for the file.
    const QString existing = QFileInfo(path).canonicalFilePath();
    if (!existing.isEmpty() && d->extractor.sameContent(existing, file)) {
        return {Place::Present, path, false};
    }
    const QFileInfo stored(path);
    const QString storedDir = stored.absolutePath();
    // Hidden names are how login scripts and settings look: such a file
    // goes under its name without the dots.
    // A link there may name a file of dots alone: the archive's name then.
    QString fileName = visibleName(stored.fileName());
    if (fileName.isEmpty() && file) {
        fileName = visibleName(file->name());
    }
    Place place{Place::Nowhere, QString(), false};
    if (fileName.isEmpty()) {
        return place;
    }
    if (fileName == stored.fileName() && nameBytes(fileName) <= NAME_MAX && isOneOf(storedDir, dirs) && QFileInfo(storedDir).isWritable()) {
        const QString target = QFileInfo(storedDir).canonicalFilePath() + QLatin1Char('/') + fileName;
        if (!isTaken(target) && d->takes(target, file)) {
            place = {Place::New, target, false};
        }
    }
    // In the fallback folder, under a free name when another file holds
    // its own: a picture of one name from two folders, the user's own
    // picture of that name. Each n gives another name, but one numbered
    // name shortened to the bytes a name holds may be the first again: of
    // two more names than the folder holds and the theme plans one is
    // free. A folder that cannot be listed is looked through until one is.
    qsizetype names = -1;
    for (int n = 1; place.kind == Place::Nowhere && !fallbackDir.isEmpty() && (names < 0 || n <= names + 2); ++n) {
        const QString target = fallbackDir + QLatin1Char('/') + numberedName(fileName, n);
        if (d->takes(target, file)) {
            place = {Place::New, target, true};
        } else if (names < 0) {
            // Unlisted, as many as n can count to.
            const QDir dir(fallbackDir);
            names = dir.isReadable() ? dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size() + d->planned.size()
                                     : INT_MAX - 3;
        }
    }
    if (place.kind == Place::New) {
        d->planned.insert(placeKey(place.path), file);
    }
    return place;
}

QString PlacementPlanner::numberedName(const QString &fileName, int n)
{
    if (n == 1 && nameBytes(fileName) <= NAME_MAX) {
        return fileName;
    }
    const QFileInfo info(fileName);
    QString base = info.completeBaseName();
    QString end = n == 1 ? QString() : QLatin1Char('-') + QString::number(n);
    // A suffix that leaves no room for a letter of the name is part of it.
    constexpr int longestLetter = 4;
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    if (nameBytes(end + suffix) > NAME_MAX - longestLetter) {
        base = fileName;
    } else {
        end += suffix;
    }
    return startWithin(base, NAME_MAX - nameBytes(end)) + end;
}

QString PlacementPlanner::visibleName(const QString &fileName)
{
    qsizetype dots = 0;
    while (dots < fileName.size() && fileName.at(dots) == QLatin1Char('.')) {
        ++dots;
    }
    return fileName.mid(dots);
}

bool PlacementPlanner::isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
