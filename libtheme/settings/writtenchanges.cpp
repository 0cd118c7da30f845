/*
 * Each live WrittenChanges registers its private data in a thread-local list from construction to
 * destruction, and note() merges every write into all registered records, so nested records each
 * see the writes made while they are open.
 */
#include "writtenchanges.h"

#include <algorithm>
#include <vector>

class WrittenChangesPrivate
{
public:
    WrittenChanges::Files files;
};

namespace {
thread_local std::vector<WrittenChangesPrivate *> openRecords;
} // namespace

WrittenChanges::WrittenChanges()
    : d(new WrittenChangesPrivate)
{
    openRecords.push_back(d.get());
}

WrittenChanges::~WrittenChanges()
{
    openRecords.erase(std::remove(openRecords.begin(), openRecords.end(), d.get()), openRecords.end());
}

const WrittenChanges::Files &WrittenChanges::files() const
{
    return d->files;
}

bool WrittenChanges::isOpen()
{
    return !openRecords.empty();
}

void WrittenChanges::note(const QString &file, const File &write)
{
    for (WrittenChangesPrivate *record : openRecords) {
        const auto known = record->files.constFind(file);
        // A file new to the record takes this write's before content; a known one keeps its first
        // before and only its written content moves on. Example: writes A to B, then B to C, leave
        // before A and written C.
        File written = known == record->files.cend() ? File{write.before, {}, {}} : *known;
        written.written = write.written;
        for (auto it = write.entries.cbegin(); it != write.entries.cend(); ++it) {
            // What it held before the first write stays.
            const auto noted = written.entries.find(it.key());
            if (noted == written.entries.end()) {
                written.entries.insert(it.key(), *it);
            } else {
                noted->written = it->written;
            }
        }
        record->files.insert(file, written);
    }
}
