#ifndef PLACEMENTPLANNER_H
#define PLACEMENTPLANNER_H

#include <QString>
#include <QStringList>

#include <memory>

class KArchiveFile;
class PlacementPlannerPrivate;
class SafeExtractor;

// Decides, before anything is placed, where the archive's files that one
// theme names go. A file already there is never replaced: the very same
// file at the path the theme names is used, the very same file already
// there or planned there for the theme is placed once, and any other file
// goes under a free name.
class PlacementPlanner
{
public:
    explicit PlacementPlanner(const SafeExtractor &extractor);
    ~PlacementPlanner();

    struct Place
    {
        enum Kind {
            Present, // the very same file is at the path the theme names, or where a link there points
            New, // to be placed at path, unless the very same file is there
            Nowhere,
        };
        Kind kind;
        QString path;
        // Whether the theme is to name path instead of its own.
        bool renamed;
    };
    // Where the archive's file for the file the theme names at path goes:
    // at that path when it is free in one of dirs and writable, else in
    // fallbackDir under the first name of numberedName() that is free or
    // holds the very same file. Nowhere only when no such name is left,
    // as when the folder fills while it looks.
    Place plan(const KArchiveFile *file, const QString &path, const QStringList &dirs, const QString &fallbackDir);

    // fileName for n = 1, "NAME-n.SUFFIX" for n > 1, shortened to the
    // bytes a file system takes in a name: the base name loses letters
    // from its end, the suffix is kept.
    static QString numberedName(const QString &fileName, int n);

    // fileName without the dots that hide it; empty when nothing else is left.
    static QString visibleName(const QString &fileName);

    // Whether anything holds path, a dangling link too.
    static bool isTaken(const QString &path);

private:
    std::unique_ptr<PlacementPlannerPrivate> const d;
};

#endif
