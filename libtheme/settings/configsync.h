/*
    Internal: the one way this library and its users write a KDE
    configuration object to its file.

    KConfig tells nobody which of its entries were changed, and merges only
    those into its file as it is when it writes it. So every change of a
    configuration that is synced here goes through write() or remove(),
    which note it where KConfig would write it (a value that the
    configuration holds already is noted where KConfig would write it all
    the same: one read from kdeglobals, or with expansion); sync() makes
    them again on a copy of the file, under the file's lock (see
    SettingsReplace), and the configuration is then clean: it never writes
    its file itself. Changes made past write() and remove() are a fault.
    Those that the configuration holds when the first change since its last
    sync is noted are seen (KConfig says it was changed already): it is not
    written, and that is logged. Those made after a noted change are not
    seen: they are neither written nor reported.

    A configuration that could not be written forgets its changes (it holds
    what its file holds, and its destructor writes nothing); the file is
    noted in the open FailedWrites collections. The same goes for a
    configuration whose file the settings writer refuses (no usable file,
    one the user cannot write, no room) or that came out short.
*/
#ifndef CONFIGSYNC_H
#define CONFIGSYNC_H

#include "pexotheme_export.h"

#include <KSharedConfig>

#include <memory>

class KConfig;
class KConfigGroup;

namespace ConfigSync {
// Writes the entry (persistently) and notes the change for the next sync.
PEXOTHEME_EXPORT void write(KConfigGroup &group, const QString &key, const QVariant &value);
// Removes the entry (persistently) and notes the change for the next sync.
PEXOTHEME_EXPORT void remove(KConfigGroup &group, const QString &key);

// True when the changes reached the file, or when there were none.
PEXOTHEME_EXPORT bool sync(const std::shared_ptr<KConfig> &config);
PEXOTHEME_EXPORT bool sync(const KSharedConfigPtr &config);

// How many times the configuration forgot its changes; a holder that saw
// the count change knows that something it wrote was not written.
PEXOTHEME_EXPORT quint64 failures(const KConfig &config);
} // namespace ConfigSync

#endif
