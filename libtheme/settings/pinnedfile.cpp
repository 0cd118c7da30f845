#include "pinnedfile.h"

#include <QHash>

namespace {
// The scopes open on this thread, by path.
thread_local QHash<QString, int> pinned;
} // namespace

PinnedFile::PinnedFile(const QString &path)
    : m_path(path)
{
    ++pinned[m_path];
}

PinnedFile::~PinnedFile()
{
    if (--pinned[m_path] == 0) {
        pinned.remove(m_path);
    }
}

bool PinnedFile::isPinned(const QString &path)
{
    return pinned.contains(path);
}
