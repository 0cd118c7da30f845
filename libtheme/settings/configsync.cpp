#include "configsync.h"
#include "configfile.h"
#include "failedwrites.h"
#include "localfile.h"
#include "pexothemelog.h"
#include "settingsreplace.h"

#include <KConfig>
#include <KConfigGroup>

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <functional>
#include <optional>
#include <utility>

namespace {
// By address: an object made later at the same address goes on counting.
thread_local QHash<const KConfig *, quint64> forgotten;
// The changes of each configuration not synced yet.
thread_local QHash<const KConfig *, SettingsReplace::ConfigChanges> noted;
// Configurations that held changes made past write() and remove() when
// the first change of theirs was noted.
thread_local QSet<const KConfig *> unnoted;

// The path of the configuration's file, as given to KConfig.
QString localPath(const KConfig &config)
{
    const QString name = config.name();
    return QDir::isAbsolutePath(name) ? name : QStandardPaths::writableLocation(config.locationType()) + QLatin1Char('/') + name;
}

// The entry of the key in the group: a nested group named with its parents.
ConfigEntry::Key entryKey(const KConfigGroup &group, const QString &key)
{
    QStringList names{group.name()};
    for (KConfigGroup parent = group.parent(); names.first() != ConfigEntry::topGroup() && parent.name() != ConfigEntry::topGroup(); parent = parent.parent()) {
        names.prepend(parent.name());
    }
    return ConfigEntry::key(names, key);
}

// Whether the change dirties the entry, as KConfig judges it: then KConfig
// would write it. A configuration that was clean tells itself; an entry
// noted since is dirty; else the change is made on a clean copy of the
// configuration's entries. A value that the configuration holds already
// may dirty it all the same: one read from kdeglobals, or with expansion.
bool dirties(KConfig &config, const ConfigEntry::Key &entry, const std::function<void(KConfigGroup &group)> &change)
{
    const auto known = noted.constFind(&config);
    if (known != noted.cend() && known->contains(entry)) {
        return true;
    }
    KConfig copy(QString(), KConfig::SimpleConfig);
    config.copyTo(QString(), &copy);
    copy.markAsClean();
    KConfigGroup group(&copy, QString::fromUtf8(entry.first));
    change(group);
    const bool dirty = copy.isDirty();
    copy.markAsClean();
    return dirty;
}

// Makes the change and notes it where KConfig would write it. A
// configuration that was clean holds no change: what was noted for an
// object that was at its address before goes. One that was changed with
// nothing noted was changed past write() and remove().
void change(KConfigGroup &group, const QString &key, const std::optional<QVariant> &value)
{
    KConfig &config = *group.config();
    const ConfigEntry::Key entry = entryKey(group, key);
    const auto make = [&key, &value](KConfigGroup &target) {
        if (value) {
            target.writeEntry(key, *value);
        } else {
            target.deleteEntry(key);
        }
    };
    bool noting = false;
    if (!config.isDirty()) {
        noted.remove(&config);
        unnoted.remove(&config);
        make(group);
        noting = config.isDirty();
    } else {
        if (!noted.contains(&config)) {
            unnoted.insert(&config);
        }
        noting = dirties(config, entry, make);
        make(group);
    }
    if (noting) {
        noted[&config].insert(entry, value);
    }
}

// The changes go: the configuration holds what its file holds. One that
// is no usable file any more is not read.
bool forget(KConfig &config, const QString &file)
{
    config.markAsClean();
    if (LocalFile::isMissingOrUsable(file, LocalFile::Kind::Settings)) {
        ConfigFile::reparse(config);
    }
    ++forgotten[&config];
    FailedWrites::note(file);
    return false;
}

bool syncConfig(KConfig &config)
{
    const SettingsReplace::ConfigChanges changes = noted.take(&config);
    const bool changedPast = unnoted.remove(&config);
    if (!config.isDirty()) {
        return true;
    }
    if (config.name().isEmpty()) {
        return config.sync();
    }
    const QString path = localPath(config);
    const QString file = SettingsReplace::resolved(path);
    if (changes.isEmpty() || changedPast) {
        qCWarning(PEXO_THEME_LOG) << "Changes to" << file << "were made past the settings writer: not written";
        return forget(config, file);
    }
    if (SettingsReplace::sync(path, changes) != SettingsReplace::Result::Replaced) {
        return forget(config, file);
    }
    config.markAsClean();
    return true;
}
} // namespace

void ConfigSync::write(KConfigGroup &group, const QString &key, const QVariant &value)
{
    change(group, key, value);
}

void ConfigSync::remove(KConfigGroup &group, const QString &key)
{
    change(group, key, std::nullopt);
}

bool ConfigSync::sync(const std::shared_ptr<KConfig> &config)
{
    return syncConfig(*config);
}

bool ConfigSync::sync(const KSharedConfigPtr &config)
{
    return syncConfig(*config);
}

quint64 ConfigSync::failures(const KConfig &config)
{
    return forgotten.value(&config);
}
