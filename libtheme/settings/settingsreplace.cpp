#include "settingsreplace.h"
#include "configfile.h"
#include "diskroom.h"
#include "failedwrites.h"
#include "leftbehind.h"
#include "localfile.h"
#include "lockplaces.h"
#include "sessionlock.h"
#include "takenlock.h"

#include <KConfig>
#include <KConfigGroup>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// What a line takes beside its text: the "=", flags, escapes, the line break.
constexpr qint64 lineCost = 16;
// The old content of a file, which earlier versions of the writer kept
// beside it as ".NAME.kept-XXXXXXXX".
const char keptWhat[] = "kept";
// The new content of a file, ".NAME.copy-XXXXXXXX".
const char copyWhat[] = "copy";

using Visitor = std::function<void(const QStringList &groups, const QString &key, const QString &value)>;
// The bytes a new file takes, reckoned only where the room may not suffice.
using Size = std::function<qint64()>;

// Room beyond which no settings file is reckoned: far above what the
// reader takes of one.
constexpr qint64 plentyOfRoom = qint64(64) << 20;

qint64 textSize(const QString &text)
{
    return text.toUtf8().size();
}

// A value as text, or as a list.
qint64 valueSize(const QVariant &value)
{
    return textSize(value.toString()) + textSize(value.toStringList().join(QStringLiteral(", ")));
}

void visit(const KConfigGroup &group, const QStringList &groups, const Visitor &visitor)
{
    const QStringList keys = group.keyList();
    for (const QString &key : keys) {
        visitor(groups, key, group.readEntry(key, QString()));
    }
    const QStringList children = group.groupList();
    for (const QString &child : children) {
        visit(group.group(child), groups + QStringList{child}, visitor);
    }
}

void visit(const KConfig &config, const Visitor &visitor)
{
    // The entries before the first group, known by KConfig's name for them.
    const KConfigGroup top = config.group(ConfigEntry::topGroup());
    const QStringList keys = top.keyList();
    for (const QString &key : keys) {
        visitor({ConfigEntry::topGroup()}, key, top.readEntry(key, QString()));
    }
    const QStringList names = config.groupList();
    for (const QString &name : names) {
        visit(config.group(name), {name}, visitor);
    }
}

// The path in its real folder, links followed, and by its own name: where
// it really is. The nearest folder that is there stands for those missing.
QString realPlace(const QString &path)
{
    const QFileInfo info(path);
    QString folder = info.absolutePath();
    QString rest = info.fileName();
    for (;;) {
        const QString real = LocalFile::canonicalPath(folder);
        if (!real.isEmpty()) {
            return QDir(real).filePath(rest);
        }
        const QFileInfo up(folder);
        if (up.isRoot()) {
            return info.absoluteFilePath();
        }
        rest = up.fileName() + QLatin1Char('/') + rest;
        folder = up.absolutePath();
    }
}

// Where the writers of the file (resolved() of the path) take its lock,
// each place once: beside the file, and beside the name given (in its real
// folder), where Qt's settings class takes it for a link, and KConfig for a
// link to a file not made yet.
QStringList lockPlaces(const QString &file, const QString &path)
{
    const QString given = realPlace(path);
    return given == file ? QStringList{file} : QStringList{file, given};
}

// Whether the file system has room for a new file of the given size, which
// takes its blocks and an inode while the old file still holds its own,
// and for the lock files that its writer makes beside it meanwhile, a
// block and an inode each. A file system that reports no sizes (some FUSE
// ones) is not refused: the check of the written file still guards.
bool hasRoom(const QString &file, const Size &size, int lockFiles = 0)
{
    return DiskRoom::hasRoom(QFileInfo(file).absolutePath(), [&size, lockFiles](const DiskRoom::Space &space) {
        const qint64 block = space.blockSize;
        const qint64 bytes = space.blocks >= plentyOfRoom / block ? 0 : size();
        return DiskRoom::Need{(bytes + block - 1) / block + lockFiles, 1 + lockFiles};
    });
}

// Whether KConfig will get the lock beside the file: whether its lock file
// can be made and written as the lock makes it, without the flush the lock
// adds. KConfig 5.103 keeps an internal mutex locked when its lock cannot be
// made, and then waits for ever in the next sync of that object, the one its
// destructor makes included.
bool canLock(const QString &file)
{
    const QByteArray lock = QFile::encodeName(file + QStringLiteral(".lock"));
    const int fd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // What the lock writes, so that one left by a killed process is seen
    // as stale: the process, the program and the machine.
    const QByteArray contents = TakenLock::contents();
    const bool written = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    ::unlink(lock.constData());
    ::close(fd);
    return written;
}

qint64 sizeOf(const QString &file)
{
    const QFileInfo info(file);
    return info.exists() ? info.size() : 0;
}

// Whether the file belongs to another user: KConfig writes such a file in
// place, and a link of it too.
bool isOthersFile(const QString &file)
{
    struct stat status;
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 && status.st_uid != ::getuid();
}

// The entry's text as KConfig reads it; nothing where there is none.
std::optional<QString> entryText(const KConfig &config, const ConfigEntry::Key &entry)
{
    const KConfigGroup group(&config, QString::fromUtf8(entry.first));
    const QString key = QString::fromUtf8(entry.second);
    return group.hasKey(key) ? std::optional<QString>(group.readEntry(key, QString())) : std::nullopt;
}

// The content of a file once its lock is held, read when first asked: the
// old content, which stays in the file's place while the new one is made
// beside it.
class OldContent
{
public:
    explicit OldContent(const QString &file)
        : m_file(file)
    {
    }

    // Whether anything is there.
    bool exists() const
    {
        return LocalFile::exists(m_file);
    }

    // Nothing when there is no file, or when it cannot be read.
    const std::optional<QByteArray> &bytes()
    {
        if (!m_bytes) {
            m_bytes = LocalFile::read(m_file, LocalFile::Kind::Settings);
        }
        return *m_bytes;
    }

    // Whether a file that is there could not be read.
    bool isUnreadable()
    {
        return !bytes() && exists();
    }

private:
    QString m_file;
    std::optional<std::optional<QByteArray>> m_bytes;
};

// A file at a path beside another that starts as its link, or as a copy of
// it where no link can be made or a link will not do, and as nothing when
// there is no file or nothing is asked for: a writer replaces it, and it is
// renamed into the file's place. It goes with this object unless it was
// renamed. Only a writer holding the file's lock makes one, and the next
// one removes those that writers killed meanwhile left.
class Copy
{
public:
    enum class Start {
        Link,
        Copy,
        Nothing,
    };

    Copy(const QString &file, const QString &path, Start start)
    {
        if (start == Start::Nothing) {
            m_path = path;
            return;
        }
        const QByteArray name = QFile::encodeName(file);
        const QByteArray copy = QFile::encodeName(path);
        if (start == Start::Link) {
            if (::link(name.constData(), copy.constData()) == 0) {
                // What the file was meanwhile replaced by may be none: read only as one.
                struct stat status;
                if (::lstat(copy.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= LocalFile::sizeLimit(LocalFile::Kind::Settings)) {
                    m_path = path;
                    m_linked = true;
                } else {
                    ::unlink(copy.constData());
                }
                return;
            }
            if (errno == EEXIST) {
                return;
            }
        }
        if (::access(name.constData(), F_OK) != 0 && errno == ENOENT) {
            m_path = path;
            return;
        }
        const std::optional<QByteArray> bytes = LocalFile::read(file, LocalFile::Kind::Settings);
        if (bytes && LocalFile::writeNew(path, *bytes)) {
            m_path = path;
            QFile::setPermissions(path, QFileInfo(file).permissions());
        }
    }

    ~Copy()
    {
        if (!m_path.isEmpty()) {
            ::unlink(QFile::encodeName(m_path).constData());
        }
    }

    Copy(const Copy &) = delete;
    Copy &operator=(const Copy &) = delete;

    // Empty when none could be made.
    const QString &path() const
    {
        return m_path;
    }

    bool replace(const QString &file)
    {
        if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(file).constData()) != 0) {
            return false;
        }
        m_path.clear();
        return true;
    }

    // Whether it started as a link of the file.
    bool isLink() const
    {
        return m_linked;
    }

    // Renames it to another new name beside the file.
    bool moveAside(const QString &file)
    {
        const QString path = LeftBehind::besideName(file, copyWhat);
        if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(path).constData()) != 0) {
            return false;
        }
        m_path = path;
        return true;
    }

private:
    QString m_path;
    bool m_linked = false;
};

// Whether the new content ends with a whole line; one that cannot be read
// back is taken as written.
bool endsWithLine(const std::optional<QByteArray> &written)
{
    return !written || written->isEmpty() || written->endsWith('\n');
}

// A section and a key, viewed in the bytes of a file.
using LineKey = std::pair<std::string_view, std::string_view>;

std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The sections and keys of an INI file as written, sorted, viewed in the
// text, which must outlive them.
std::vector<LineKey> lineKeys(const QByteArray &text)
{
    std::vector<LineKey> keys;
    std::string_view section;
    std::string_view rest(text.constData(), size_t(text.size()));
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            section = line;
        } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            keys.emplace_back(section, trimmed(line.substr(0, equals)));
        }
    }
    // The configuration writer's files come sorted.
    if (!std::is_sorted(keys.cbegin(), keys.cend())) {
        std::sort(keys.begin(), keys.end());
    }
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The group's name as its line gives it, between the brackets.
QByteArray groupName(std::string_view section)
{
    if (section.size() >= 2 && section.front() == '[' && section.back() == ']') {
        section = section.substr(1, section.size() - 2);
    }
    return QByteArray(section.data(), int(section.size()));
}

// Whether the group and key lines of the old content are all still there
// as they were, but those removed on purpose.
bool holdsOldLines(const std::optional<QByteArray> &before,
                   const std::optional<QByteArray> &written,
                   const SettingsReplace::Removes &removes = SettingsReplace::Removes())
{
    const QByteArray old = before.value_or(QByteArray());
    const QByteArray after = written.value_or(QByteArray());
    const std::vector<LineKey> writtenKeys = lineKeys(after);
    std::vector<LineKey> oldKeys = lineKeys(old);
    if (removes) {
        oldKeys.erase(std::remove_if(oldKeys.begin(),
                                     oldKeys.end(),
                                     [&removes](const LineKey &key) {
                                         return removes(groupName(key.first), QByteArray(key.second.data(), int(key.second.size())));
                                     }),
                      oldKeys.end());
    }
    return std::includes(writtenKeys.cbegin(), writtenKeys.cend(), oldKeys.cbegin(), oldKeys.cend());
}

// Whether every entry of the file, which holds the old content, is in the
// written one, or was removed by the changes, as KConfig reads them.
bool holdsOldEntries(const QString &file, const QString &written, const SettingsReplace::ConfigChanges &changes)
{
    QSet<ConfigEntry::Key> entries;
    visit(*ConfigFile::open(written), [&entries](const QStringList &names, const QString &key, const QString &) {
        entries.insert(ConfigEntry::key(names, key));
    });
    bool holds = true;
    visit(*ConfigFile::open(file), [&](const QStringList &names, const QString &key, const QString &) {
        const ConfigEntry::Key entry = ConfigEntry::key(names, key);
        const auto change = changes.constFind(entry);
        holds = holds && (entries.contains(entry) || (change != changes.cend() && !*change));
    });
    return holds;
}

// Whether the written file reads back every changed entry as the
// configuration that wrote it holds it, untranslated: a line written may be
// lost too. The configuration reads its file again for it.
bool holdsChanges(KConfig &config, const SettingsReplace::ConfigChanges &changes)
{
    const auto text = [&config](const ConfigEntry::Key &entry) {
        const KConfigGroup group(&config, QString::fromUtf8(entry.first));
        const QString key = QString::fromUtf8(entry.second);
        return group.hasKey(key) ? std::optional<QString>(group.readEntryUntranslated(key, QString())) : std::nullopt;
    };
    const auto changed = changes.keys();
    std::vector<std::optional<QString>> wrote;
    wrote.reserve(changed.size());
    std::transform(changed.cbegin(), changed.cend(), std::back_inserter(wrote), text);
    ConfigFile::reparse(config);
    return std::equal(changed.cbegin(), changed.cend(), wrote.cbegin(), [&text](const ConfigEntry::Key &entry, const std::optional<QString> &value) {
        return text(entry) == value;
    });
}

// Whether the written INI file holds the values set in the group and, where
// asked, every key of the old content, as Qt read them. Qt's settings
// class keeps what it read of a file by the file's name: the copy is read
// under a new one.
bool holdsQtWrite(Copy &copy, const QString &file, const QStringList &keys, const QString &group, const QVariantMap &values)
{
    if (!copy.moveAside(file)) {
        return false;
    }
    QSettings settings(copy.path(), QSettings::IniFormat);
    const QStringList written = settings.allKeys();
    if (!QSet<QString>(written.cbegin(), written.cend()).contains(QSet<QString>(keys.cbegin(), keys.cend()))) {
        return false;
    }
    settings.beginGroup(group);
    // An empty list reads back as no value.
    return std::all_of(values.keyValueBegin(), values.keyValueEnd(), [&settings](const auto &value) {
        const QVariant stored = settings.value(value.first);
        return settings.contains(value.first) &&
            (value.second.userType() == QMetaType::QStringList ? stored.toStringList() == value.second.toStringList()
                                                               : stored.toString() == value.second.toString());
    });
}

// Whether the file may be replaced: nothing there yet (a dangling link
// included, whose target is then made), or a regular file (links
// followed) within the settings size that the user may read and write;
// and its folder (or the nearest one there, where folders are to be made)
// lets the user make a file and rename it into the file's place. A
// directory, a fifo, a device or a link loop is none. The one check
// before every write, of the file that resolved() gives.
bool isReplaceable(const QString &file)
{
    // The writers follow links: a fifo or a device would be replaced by a
    // regular file, a huge file was never read. They open the file
    // themselves, and read it before they write it. They write a new file
    // beside it and rename it into its place, making its folder first.
    const QByteArray name = QFile::encodeName(file);
    if (!LocalFile::isMissingOrLooksUsable(file, LocalFile::Kind::Settings) || (::access(name.constData(), R_OK | W_OK) != 0 && errno != ENOENT)) {
        return false;
    }
    const QString folder = LocalFile::nearestExisting(QFileInfo(file).absolutePath());
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// What a writer made of a file while its lock is held.
struct Outcome
{
    SettingsReplace::Result result = SettingsReplace::Result::Replaced;
    // The new content, checked: it takes the file's place.
    std::unique_ptr<Copy> copy;
    // The file goes instead.
    bool remove = false;
};

Outcome stopped(SettingsReplace::Result result)
{
    Outcome outcome;
    outcome.result = result;
    return outcome;
}

Outcome replacing(std::unique_ptr<Copy> copy)
{
    Outcome outcome;
    outcome.copy = std::move(copy);
    return outcome;
}

Outcome removing()
{
    Outcome outcome;
    outcome.remove = true;
    return outcome;
}

// Makes the new content beside the file (links followed) and checks it;
// nothing leaves the file as it is.
using Make = std::function<Outcome(const QString &file, OldContent &old)>;

// One write of the file at the path: once its locks are held and what
// killed writers left beside it is gone, the new content is made and
// checked, and takes the file's place. A failure is noted.
SettingsReplace::Result rewrite(const QString &path, const Make &make)
{
    const QString file = SettingsReplace::resolved(path);
    const SettingsReplace::Result result = [&]() -> SettingsReplace::Result {
        if (!isReplaceable(file)) {
            return SettingsReplace::Result::Refused;
        }
        std::vector<std::unique_ptr<TakenLock>> locks;
        // One wait for all of them.
        const QDeadlineTimer until = SessionLock::lockDeadline();
        for (const QString &place : lockPlaces(file, path)) {
            locks.push_back(LockPlaces::take(place, until));
            if (!locks.back()) {
                return SettingsReplace::Result::Refused;
            }
        }
        LeftBehind::removeBeside(file, keptWhat);
        LeftBehind::removeBeside(file, copyWhat);
        OldContent old(file);
        const Outcome outcome = make(file, old);
        if (outcome.result != SettingsReplace::Result::Replaced) {
            return outcome.result;
        }
        if (outcome.copy) {
            return outcome.copy->replace(file) ? SettingsReplace::Result::Replaced : SettingsReplace::Result::Failed;
        }
        if (outcome.remove && ::unlink(QFile::encodeName(file).constData()) != 0 && errno != ENOENT) {
            return SettingsReplace::Result::Failed;
        }
        return SettingsReplace::Result::Replaced;
    }();
    if (result != SettingsReplace::Result::Replaced) {
        FailedWrites::note(file);
    }
    return result;
}

// Whether the file system has room for the file with the changes made.
bool hasRoomFor(const QString &file, const SettingsReplace::ConfigChanges &changes)
{
    // A file that is not the user's own gets a copy of its own, which
    // takes room as well. KConfig makes a lock file beside the copy.
    const bool othersFile = isOthersFile(file);
    const auto bytes = [&file, &changes, othersFile] {
        qint64 bytes = sizeOf(file) * (othersFile ? 2 : 1);
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            bytes += it.key().first.size() + it.key().second.size() + (it.value() ? valueSize(*it.value()) : 0) + 2 * lineCost;
        }
        return bytes;
    };
    return hasRoom(file, bytes, othersFile ? 2 : 1);
}

// The changes made again on a configuration of a copy of the file, which
// KConfig merges into the copy as it reads it when it writes, and the copy
// checked against the old content.
Outcome replay(const QString &file, const SettingsReplace::ConfigChanges &changes, OldContent &old)
{
    if (old.isUnreadable()) {
        return stopped(SettingsReplace::Result::Failed);
    }
    // Opened before the copy is made, so that it reads nothing: it holds
    // the changes alone.
    const QString path = LeftBehind::besideName(file, copyWhat);
    std::unique_ptr<KConfig> config = ConfigFile::open(path);
    auto copy = std::make_unique<Copy>(file, path, isOthersFile(file) ? Copy::Start::Copy : Copy::Start::Link);
    if (copy->path().isEmpty() || !canLock(path)) {
        return stopped(SettingsReplace::Result::Failed);
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        KConfigGroup group(config.get(), QString::fromUtf8(it.key().first));
        if (it.value()) {
            group.writeEntry(it.key().second.constData(), *it.value());
        } else {
            group.deleteEntry(it.key().second.constData());
        }
    }
    if (!ConfigFile::sync(*config)) {
        // Its lock may be held for good: never synced or destroyed again.
        config->markAsClean();
        config.release();
        return stopped(SettingsReplace::Result::Failed);
    }
    // Read as written: a copy that is not there holds nothing.
    const std::optional<QByteArray> written = LocalFile::read(path, LocalFile::Kind::Settings);
    if (!endsWithLine(written) || !holdsChanges(*config, changes) || (!holdsOldLines(old.bytes(), written) && !holdsOldEntries(file, path, changes))) {
        return stopped(SettingsReplace::Result::CutShort);
    }
    // KConfig writes no file where it would be empty and there was none,
    // and removes one there.
    return QFileInfo::exists(path) ? replacing(std::move(copy)) : removing();
}

// Writes the bytes into a new file at the path, as Qt's save file writes
// its own: with the mode of the file that it is to replace (readable by
// the user alone until then), else as a new file, and flushed to disk.
bool writeNew(const QString &path, const QString &file, const QByteArray &bytes)
{
    struct stat status;
    const bool replaces = ::stat(QFile::encodeName(file).constData(), &status) == 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, replaces ? 0600 : 0666);
    if (fd < 0) {
        return false;
    }
    QFile output;
    if (!output.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const bool written = output.write(bytes) == bytes.size() && output.flush() && (!replaces || ::fchmod(fd, status.st_mode & 07777) == 0);
    // As Qt's save file, a file system that cannot sync is not refused.
    ::fsync(fd);
    return written;
}

// The bytes written beside the file and read back.
Outcome writeWhole(const QString &file, const QByteArray &bytes)
{
    if (!hasRoom(file, [&bytes] {
            return qint64(bytes.size());
        })) {
        return stopped(SettingsReplace::Result::Refused);
    }
    auto copy = std::make_unique<Copy>(file, LeftBehind::besideName(file, copyWhat), Copy::Start::Nothing);
    if (!writeNew(copy->path(), file, bytes)) {
        return stopped(SettingsReplace::Result::Failed);
    }
    if (LocalFile::read(copy->path(), LocalFile::Kind::Settings) != bytes) {
        return stopped(SettingsReplace::Result::CutShort);
    }
    return replacing(std::move(copy));
}

// What the changes changed, as the file held it and as the written copy
// (none where the file goes) holds it.
WrittenChanges::Entries writtenEntries(const QString &file, const QString &written, const SettingsReplace::ConfigChanges &changes)
{
    const std::unique_ptr<KConfig> before = ConfigFile::open(file);
    const std::unique_ptr<KConfig> after = written.isEmpty() ? nullptr : ConfigFile::open(written);
    WrittenChanges::Entries entries;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        entries.insert(it.key(), {entryText(*before, it.key()), after ? entryText(*after, it.key()) : std::nullopt});
    }
    return entries;
}

bool isSameValue(const QVariant &stored, const QVariant &value)
{
    if (!stored.isValid()) {
        return false;
    }
    if (value.userType() == QMetaType::QStringList) {
        return stored.toStringList() == value.toStringList();
    }
    return stored.toString() == value.toString();
}
} // namespace

QString SettingsReplace::resolved(const QString &path)
{
    const QString canonical = LocalFile::canonicalPath(path);
    if (!canonical.isEmpty()) {
        return canonical;
    }
    // A link to a file not made yet is written through, as Qt's save file
    // writes it; a loop of links is left as it is.
    constexpr int hops = 40;
    QFileInfo info(path);
    for (int hop = 0; hop < hops && info.isSymLink(); ++hop) {
        info.setFile(info.symLinkTarget());
    }
    return realPlace(info.isSymLink() ? path : info.absoluteFilePath());
}

QStringList SettingsReplace::unreplaceable(const QStringList &files)
{
    // A rewrite adds a few entries at most.
    constexpr qint64 growth = 4096;
    QStringList refused;
    QStringList targets;
    QList<QStringList> places;
    for (const QString &file : files) {
        targets << resolved(file);
        places << lockPlaces(targets.last(), file);
        QString blocked;
        for (const QString &place : std::as_const(places.last())) {
            blocked = blocked.isEmpty() ? LockPlaces::blocked(place) : blocked;
        }
        if (!isReplaceable(targets.last())) {
            refused << file;
        } else if (!blocked.isEmpty()) {
            refused << blocked;
        }
    }
    if (!refused.isEmpty()) {
        return refused;
    }
    // Reckoned against each file's file system, as if all lay on it.
    const auto size = [&targets] {
        qint64 total = 0;
        for (const QString &target : std::as_const(targets)) {
            total += sizeOf(target) + growth;
        }
        return total;
    };
    const bool room = std::all_of(targets.cbegin(), targets.cend(), [&size](const QString &target) {
        return hasRoom(target, size);
    });
    if (!room) {
        return files;
    }
    // Locks that other programs hold, waited for within the change's
    // patience, all of them: the first one still held then ends the wait.
    const QDeadlineTimer until = SessionLock::lockDeadline();
    for (const QStringList &filePlaces : std::as_const(places)) {
        for (const QString &place : filePlaces) {
            if (const QString held = LockPlaces::heldPast(place, until); !held.isEmpty()) {
                return {held};
            }
        }
    }
    return refused;
}

SettingsReplace::Result SettingsReplace::sync(const QString &path, const ConfigChanges &changes)
{
    const bool recorded = WrittenChanges::isOpen();
    WrittenChanges::File write;
    const Result result = rewrite(path, [&](const QString &file, OldContent &old) {
        if (!hasRoomFor(file, changes)) {
            return stopped(Result::Refused);
        }
        Outcome outcome = replay(file, changes, old);
        if (recorded && outcome.result == Result::Replaced) {
            const QString written = outcome.copy ? outcome.copy->path() : QString();
            write = {
                old.bytes(), written.isEmpty() ? std::nullopt : LocalFile::read(written, LocalFile::Kind::Settings), writtenEntries(file, written, changes)};
        }
        return outcome;
    });
    if (recorded && result == Result::Replaced) {
        WrittenChanges::note(path, write);
    }
    return result;
}

bool SettingsReplace::store(const QString &path, const QString &group, const QVariantMap &values)
{
    return store(path, group, [&values](const QVariantMap &) {
        return values;
    });
}

bool SettingsReplace::store(const QString &path, const QString &group, const Update &update)
{
    // Qt's class reads the file as it is made: it would wait on a fifo and
    // read a device for ever.
    return rewrite(path, [&](const QString &file, OldContent &old) {
               // Qt's class makes a lock file beside the copy while it
               // writes; the values count once they are known.
               const auto roomFor = [&file](qint64 bytes) {
                   return hasRoom(
                       file,
                       [bytes] {
                           return bytes;
                       },
                       1);
               };
               if (!roomFor(sizeOf(file))) {
                   return stopped(Result::Refused);
               }
               if (old.isUnreadable()) {
                   return stopped(Result::Failed);
               }
               // Written by Qt's class on a copy of its own while this
               // process holds the file's locks: it never waits for
               // another program's.
               auto copy = std::make_unique<Copy>(file, LeftBehind::besideName(file, copyWhat), Copy::Start::Link);
               if (copy->path().isEmpty()) {
                   return stopped(Result::Failed);
               }
               QStringList oldKeys;
               QVariantMap values;
               {
                   QSettings settings(copy->path(), QSettings::IniFormat);
                   // Replaced, never written through to the file it is a link of.
                   settings.setAtomicSyncRequired(true);
                   // Nothing is removed here: every key of the old content
                   // stays, as Qt read them from a copy that held it.
                   oldKeys = settings.allKeys();
                   if (!copy->isLink() && LocalFile::read(copy->path(), LocalFile::Kind::Settings) != old.bytes()) {
                       return stopped(Result::CutShort);
                   }
                   settings.beginGroup(group);
                   QVariantMap held;
                   const QStringList keys = settings.childKeys();
                   for (const QString &key : keys) {
                       held.insert(key, settings.value(key));
                   }
                   values = update(held);
                   qint64 bytes = sizeOf(file);
                   for (auto it = values.cbegin(); it != values.cend(); ++it) {
                       bytes += textSize(group) + textSize(it.key()) + valueSize(*it) + lineCost;
                   }
                   if (!roomFor(bytes)) {
                       return stopped(Result::Refused);
                   }
                   // Values that it holds already are not written again.
                   bool changed = false;
                   for (auto it = values.cbegin(); it != values.cend(); ++it) {
                       if (!isSameValue(settings.value(it.key()), *it)) {
                           settings.setValue(it.key(), *it);
                           changed = true;
                       }
                   }
                   if (!changed) {
                       return Outcome();
                   }
                   settings.sync();
                   if (settings.status() != QSettings::NoError) {
                       return stopped(Result::Failed);
                   }
               }
               const std::optional<QByteArray> written = LocalFile::read(copy->path(), LocalFile::Kind::Settings);
               if (!endsWithLine(written) || !holdsQtWrite(*copy, file, holdsOldLines(old.bytes(), written) ? QStringList() : oldKeys, group, values)) {
                   return stopped(Result::CutShort);
               }
               return replacing(std::move(copy));
           }) == Result::Replaced;
}

bool SettingsReplace::write(const QString &path, const QByteArray &bytes)
{
    return rewrite(path, [&](const QString &file, OldContent &) {
               return writeWhole(file, bytes);
           }) == Result::Replaced;
}

bool SettingsReplace::edit(const QString &path, Format format, const Edit &edit, const Removes &removes)
{
    return rewrite(path, [&](const QString &file, OldContent &old) {
               if (old.isUnreadable()) {
                   return stopped(Result::Failed);
               }
               const std::optional<QByteArray> bytes = edit(old.bytes());
               if (!bytes) {
                   return Outcome();
               }
               // An INI library that does not know the file's whole format
               // (KDE's nested groups) may drop or move what it did not read.
               if (format == Format::Ini && !holdsOldLines(old.bytes(), bytes, removes)) {
                   return stopped(Result::CutShort);
               }
               return writeWhole(file, *bytes);
           }) == Result::Replaced;
}

bool SettingsReplace::putBack(const WrittenChanges::Files &files)
{
    bool putBack = true;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const WrittenChanges::File &written = *it;
        const Result result = rewrite(it.key(), [&](const QString &file, OldContent &old) {
            if (old.isUnreadable()) {
                return stopped(Result::Failed);
            }
            // Nobody wrote it since: the file as it was.
            if (old.bytes() == written.written) {
                return written.before ? writeWhole(file, *written.before) : removing();
            }
            if (!old.exists()) {
                return Outcome();
            }
            // The entries that still hold what the writes left there, and
            // whether the file holds anything else.
            const std::unique_ptr<KConfig> now = ConfigFile::open(file);
            ConfigChanges back;
            for (auto entry = written.entries.cbegin(); entry != written.entries.cend(); ++entry) {
                if (entryText(*now, entry.key()) == entry->written) {
                    back.insert(entry.key(), entry->before ? std::optional<QVariant>(*entry->before) : std::nullopt);
                }
            }
            bool othersEntries = false;
            visit(*now, [&](const QStringList &names, const QString &key, const QString &value) {
                const auto entry = written.entries.constFind(ConfigEntry::key(names, key));
                othersEntries = othersEntries || entry == written.entries.cend() || entry->written != value;
            });
            // A file that the writes made goes where it holds nothing else.
            if (!written.before && !othersEntries) {
                return removing();
            }
            if (back.isEmpty()) {
                return Outcome();
            }
            if (!hasRoomFor(file, back)) {
                return stopped(Result::Refused);
            }
            return replay(file, back, old);
        });
        putBack = putBack && result == Result::Replaced;
    }
    return putBack;
}
