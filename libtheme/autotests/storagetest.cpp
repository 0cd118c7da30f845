// Read and write rules of the two settings storages on real files.

#include "colorutils.h"
#include "comptoncompositorconfig.h"
#include "configfile.h"
#include "configsync.h"
#include "failedwrites.h"
#include "kconfigstorage.h"
#include "leftbehind.h"
#include "sessionlock.h"
#include "settingsreplace.h"
#include "ulvarstorage.h"
#include "wallpaperrecords.h"

#include <pexotestsupport.h>

#include <KConfig>
#include <KConfigGroup>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

class StorageTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &name) const
    {
        return QDir(QDir::homePath()).filePath(QStringLiteral("storage/%1").arg(name));
    }

    QString writeRc(const QString &name, const QByteArray &body) const
    {
        const QString file = path(name);
        PexoTest::writeFile(file, body);
        return file;
    }

    // Answers each opening that the watch (fanotify, permission events)
    // reports until the thread has ended or the time is up, letting the
    // opener go on once the opened file was handed to the function.
    static void answerOpens(int watch, const QThread &thread, const QDeadlineTimer &ends, const std::function<void(int fd)> &opened)
    {
        while (!thread.isFinished() && !ends.hasExpired()) {
            pollfd event{watch, POLLIN, 0};
            if (::poll(&event, 1, 10) <= 0) {
                continue;
            }
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t length = ::read(watch, buffer, sizeof(buffer));
            auto *metadata = reinterpret_cast<fanotify_event_metadata *>(buffer);
            for (ssize_t left = length; FAN_EVENT_OK(metadata, left); metadata = FAN_EVENT_NEXT(metadata, left)) {
                opened(metadata->fd);
                const fanotify_response allow{metadata->fd, FAN_ALLOW};
                if (::write(watch, &allow, sizeof(allow)) != ssize_t(sizeof(allow))) {
                    qWarning("an opening could not be answered");
                }
                ::close(metadata->fd);
            }
        }
    }

    // From now on, link() fails on this thread ("too many links"), as on a
    // file system without hard links. Qt's temporary files, which are given
    // their names with linkat(), are left alone.
    static bool forbidHardLinks()
    {
#ifdef __NR_link
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EMLINK),
        };
        const sock_fprog program{sizeof(filter) / sizeof(filter[0]), filter};
        return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
        return false;
#endif
    }

    // Holds the file or folder at the path (flock) from the process, as a
    // writer holds what it leaves for a while, until the process ends.
    static bool hold(QProcess &holder, const QString &path)
    {
        holder.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import fcntl, os, sys, time\n"
                                     "fcntl.flock(os.open(sys.argv[1], os.O_RDONLY), fcntl.LOCK_SH)\n"
                                     "print('held', flush=True)\n"
                                     "time.sleep(60)\n"),
                      path});
        return holder.waitForReadyRead(PexoTest::patienceMs);
    }

    // Makes the calling thread one whom files' permissions hold, as a user.
    static bool heldByPermissions()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capget, &header, data) != 0) {
            return false;
        }
        const quint32 overrides = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);
        data[0].effective &= ~overrides;
        data[0].permitted &= ~overrides;
        return ::syscall(SYS_capset, &header, data) == 0;
    }

private Q_SLOTS:
    void kconfigRead_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("quoted letter") << QByteArray("K=\"a\"") << QVariant(QString()) << QVariant(QStringLiteral("a"));
        QTest::newRow("two quotes") << QByteArray("K=\"\"") << QVariant(QStringLiteral("x")) << QVariant(QString());
        QTest::newRow("one quote") << QByteArray("K=\"") << QVariant(QString()) << QVariant(QStringLiteral("\""));
        QTest::newRow("quote at one end") << QByteArray("K=\"abc") << QVariant(QString()) << QVariant(QStringLiteral("\"abc"));
        QTest::newRow("one pair only") << QByteArray("K=\"\"a\"\"") << QVariant(QString()) << QVariant(QStringLiteral("\"a\""));
        QTest::newRow("empty value is present") << QByteArray("K=") << QVariant(QStringLiteral("default")) << QVariant(QString());
        QTest::newRow("absent, text default") << QByteArray("Other=1") << QVariant(QStringLiteral("Bottom")) << QVariant(QStringLiteral("Bottom"));
        QTest::newRow("absent, bool default as text") << QByteArray("Other=1") << QVariant(true) << QVariant(QStringLiteral("true"));
        QTest::newRow("number as text") << QByteArray("K=600") << QVariant(0) << QVariant(QStringLiteral("600"));
    }

    void kconfigRead()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, expected);

        const QString file = writeRc(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')), "[Variables]\n" + stored + "\n");
        KConfigStorage storage(file);
        const QVariant value = storage.read(QStringLiteral("K"), defaultValue);
        QCOMPARE(value.userType(), int(QMetaType::QString));
        QCOMPARE(value, expected);
    }

    void kconfigPresenceAndRemoval()
    {
        const QString file = writeRc(QStringLiteral("presence"), "[Variables]\nEmpty=\nFull=1\n[Other]\nOutside=1\n");
        KConfigStorage storage(file);
        QVERIFY(storage.contains(QStringLiteral("Empty")));
        QVERIFY(!storage.contains(QStringLiteral("Outside"))); // only the group "Variables" counts
        QVERIFY(storage.keys().isEmpty());
        storage.removeKey(QStringLiteral("Full"));
        QVERIFY(!storage.contains(QStringLiteral("Full")));
        QVERIFY(storage.sync());
        QVERIFY(!PexoTest::readFile(file).contains("Full"));
        QCOMPARE(storage.filePath(), file);

        // A change made past the settings writer is not written, nor is one
        // noted after it, and the write is reported.
        const QByteArray synced = PexoTest::readFile(file);
        for (const bool noted : {false, true}) {
            const auto config = std::make_shared<KConfig>(file, KConfig::SimpleConfig);
            KConfigGroup group(config.get(), QStringLiteral("Variables"));
            group.writeEntry("Empty", "x");
            if (noted) {
                ConfigSync::write(group, QStringLiteral("Noted"), QStringLiteral("y"));
            }
            const FailedWrites failed;
            QVERIFY(!ConfigSync::sync(config));
            QCOMPARE(failed.files(), QStringList{file});
            QCOMPARE(PexoTest::readFile(file), synced);
        }
    }

    // The settings writer writes what KConfig itself would write for the
    // same calls, merged into the file as another program left it
    // meanwhile: a value that kdeglobals holds, or one read with expansion,
    // is written all the same; one that the file holds already is not.
    void kconfigWritesAsKConfig_data()
    {
        QTest::addColumn<QByteArray>("globals");
        QTest::addColumn<QByteArray>("local");
        // "KEY=VALUE" writes, "-KEY" removes.
        QTest::addColumn<QByteArrayList>("calls");
        QTest::addColumn<QByteArray>("meanwhile");
        QTest::newRow("a value kdeglobals holds, after a change")
            << QByteArray("[G]\nA=1\n") << QByteArray("[G]\nB=1\n") << QByteArrayList{"B=2", "A=1"} << QByteArray();
        QTest::newRow("a value read with expansion, after a change")
            << QByteArray() << QByteArray("[G]\nA[$e]=$HOME/x\nB=1\n") << QByteArrayList{"B=2", "A=" + QFile::encodeName(QDir::homePath()) + "/x"}
            << QByteArray();
        QTest::newRow("a value the file holds, changed meanwhile")
            << QByteArray() << QByteArray("[G]\nA=1\nB=1\n") << QByteArrayList{"B=2", "A=1"} << QByteArray("[G]\nA=3\nB=1\n");
        QTest::newRow("a removal, added meanwhile") << QByteArray() << QByteArray("[G]\nB=1\n") << QByteArrayList{"B=2", "-C"} << QByteArray("[G]\nB=1\nC=1\n");
    }

    void kconfigWritesAsKConfig()
    {
        QFETCH(QByteArray, globals);
        QFETCH(QByteArray, local);
        QFETCH(QByteArrayList, calls);
        QFETCH(QByteArray, meanwhile);
        const QString kdeglobals = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals");
        QVERIFY(globals.isNull() || PexoTest::writeFile(kdeglobals, globals));
        auto removeGlobals = qScopeGuard([&kdeglobals] {
            QFile::remove(kdeglobals);
        });
        QByteArray written[2];
        for (const bool noted : {false, true}) {
            const QString file = writeRc(QStringLiteral("askconfig%1").arg(noted), local);
            const auto config = std::make_shared<KConfig>(file, KConfig::FullConfig);
            KConfigGroup group(config.get(), QStringLiteral("G"));
            for (const QByteArray &call : std::as_const(calls)) {
                const QString key = QString::fromUtf8(call.startsWith('-') ? call.mid(1) : call.left(call.indexOf('=')));
                const QString value = QString::fromUtf8(call.mid(call.indexOf('=') + 1));
                if (call.startsWith('-')) {
                    noted ? ConfigSync::remove(group, key) : group.deleteEntry(key);
                } else {
                    noted ? ConfigSync::write(group, key, value) : group.writeEntry(key, value);
                }
            }
            QVERIFY(meanwhile.isNull() || PexoTest::writeFile(file, meanwhile));
            QVERIFY(noted ? ConfigSync::sync(config) : config->sync());
            written[noted] = PexoTest::readFile(file);
        }
        QCOMPARE(written[true], written[false]);
    }

    void kconfigMissingFileIsCreatedOnWrite()
    {
        const QString file = path(QStringLiteral("new/dir/themerc"));
        KConfigStorage storage(file);
        QVERIFY(!storage.contains(QStringLiteral("K")));
        QCOMPARE(storage.read(QStringLiteral("K"), QStringLiteral("d")).toString(), QStringLiteral("d"));
        QVERIFY(!QFile::exists(file));
        // Removing what is not there makes no file, as KConfig makes none.
        storage.removeKey(QStringLiteral("K"));
        QVERIFY(storage.sync());
        QVERIFY(!QFile::exists(file));
        QVERIFY(storage.write(QStringLiteral("K"), true));
        QVERIFY(PexoTest::readFile(file).contains("[Variables]\nK=true"));
    }

    // A file reached through a linked folder (a linked ~/.config), or named
    // by a link to a file not made yet, is written where the links lead, by
    // every writer, each lock taken once; the links stay.
    void linkedPaths_data()
    {
        QTest::addColumn<QByteArray>("writer");
        QTest::addColumn<bool>("dangling");
        for (const QByteArray writer : {"KConfig", "Qt's settings", "written whole"}) {
            QTest::addRow("%s, linked folder", writer.constData()) << writer << false;
            QTest::addRow("%s, link to no file yet", writer.constData()) << writer << true;
        }
    }

    void linkedPaths()
    {
        QFETCH(QByteArray, writer);
        QFETCH(bool, dangling);
        const QString dir = path(QStringLiteral("linked-%1").arg(QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '))));
        const QString real = dir + QStringLiteral("/real/themerc");
        QVERIFY(PexoTest::writeFile(dangling ? real + QStringLiteral(".other") : real, "[Variables]\nK=1\n"));
        const QString file = dangling ? dir + QStringLiteral("/themerc") : dir + QStringLiteral("/link/themerc");
        QVERIFY(dangling ? QFile::link(real, file) : QFile::link(dir + QStringLiteral("/real"), dir + QStringLiteral("/link")));
        QElapsedTimer took;
        took.start();
        bool written = false;
        if (writer == "KConfig") {
            written = KConfigStorage(file).write(QStringLiteral("K"), QStringLiteral("2"));
        } else if (writer == "Qt's settings") {
            written = SettingsReplace::unreplaceable({file}).isEmpty() && SettingsReplace::store(file, QStringLiteral("Variables"), {{QStringLiteral("K"), 2}});
        } else {
            written = SettingsReplace::write(file, "[Variables]\nK=2\n");
        }
        QVERIFY(written);
        QVERIFY2(took.elapsed() < PexoTest::patienceMs / 2, "the writer waited for a lock of its own");
        QCOMPARE(PexoTest::readFile(real), QByteArray("[Variables]\nK=2\n"));
        QVERIFY(QFileInfo(dangling ? file : dir + QStringLiteral("/link")).isSymLink());
        QCOMPARE(QDir(dir + QStringLiteral("/real")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral("themerc.")),
                 dangling ? QStringList{QStringLiteral("themerc.other")} : QStringList());
    }

    void kconfigSharesOneConfiguration()
    {
        const QString file = writeRc(QStringLiteral("shared"), "[Variables]\n");
        KConfigStorage first(file);
        KConfigStorage second(file);
        QVERIFY(first.write(QStringLiteral("K"), QStringLiteral("v")));
        QCOMPARE(second.read(QStringLiteral("K"), QString()).toString(), QStringLiteral("v"));

        // A storage ending on another thread leaves that thread's shared
        // configuration of the same file in place.
        const QString threads = writeRc(QStringLiteral("threads"), "[Variables]\nK=v\n");
        auto *mainStorage = new KConfigStorage(threads);
        QVERIFY(mainStorage->contains(QStringLiteral("K")));
        bool seen = true;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            KConfigStorage here(threads);
            here.removeKey(QStringLiteral("K")); // not synced: only a shared configuration shows it
            delete mainStorage;
            seen = KConfigStorage(threads).contains(QStringLiteral("K"));
        }));
        thread->start();
        QVERIFY(thread->wait(PexoTest::patienceMs));
        QVERIFY(!seen);
    }

    void kconfigImmutableVersusUnwritable()
    {
        const QString immutable = writeRc(QStringLiteral("immutable"), "[$i]\n[Variables]\nK=1\n");
        QVERIFY(KConfigStorage(immutable).isReadOnly());

        // A locked group or entry refuses the write instead of dropping it silently.
        const QString lockedGroup = writeRc(QStringLiteral("lockedgroup"), "[Variables][$i]\nK=1\n");
        KConfigStorage groupStorage(lockedGroup);
        QVERIFY(!groupStorage.write(QStringLiteral("K"), QStringLiteral("2")));
        QCOMPARE(groupStorage.read(QStringLiteral("K"), QString()).toString(), QStringLiteral("1"));
        const QString lockedEntry = writeRc(QStringLiteral("lockedentry"), "[Variables]\nK[$i]=1\nOther=1\n");
        KConfigStorage entryStorage(lockedEntry);
        QVERIFY(!entryStorage.write(QStringLiteral("K"), QStringLiteral("2")));
        QVERIFY(entryStorage.write(QStringLiteral("Other"), QStringLiteral("2")));
        QVERIFY(PexoTest::readFile(lockedEntry).contains("K[$i]=1"));

        // A file on a read-only mount cannot be written, but is not marked read-only.
        const QString dir = path(QStringLiteral("rodir"));
        const QString unwritable = dir + QStringLiteral("/themerc");
        PexoTest::writeFile(unwritable, "[Variables]\nK=1\n");
        QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), dir, dir}), 0);
        QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), dir}), 0);
        KConfigStorage storage(unwritable);
        QVERIFY(!storage.isReadOnly());
        QVERIFY(!storage.write(QStringLiteral("K"), QStringLiteral("2")));
        QCOMPARE(PexoTest::readFile(unwritable), QByteArray("[Variables]\nK=1\n"));
    }

    // A write that cannot reach the file, not even its lock (no blocks or
    // no inodes left), fails at once, as does every one after it, and the
    // value is not taken for stored; the room check sees it coming. Once
    // there is room, writes work again, also for a configuration whose own
    // write failed.
    void kconfigFullDisk_data()
    {
        QTest::addColumn<bool>("noInodes");
        QTest::newRow("no blocks") << false;
        QTest::newRow("no inodes") << true;
    }

    void kconfigFullDisk()
    {
        QFETCH(bool, noInodes);
        const QString file = writeRc(QStringLiteral("full%1/themerc").arg(noInodes), "[Variables]\nK=1\n");
        const QString directory = QFileInfo(file).path();
        std::unique_ptr<PexoTest::FullDisk> disk;
        QStringList fillers;
        if (noInodes) {
            QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                                       {QStringLiteral("-t"),
                                        QStringLiteral("tmpfs"),
                                        QStringLiteral("-o"),
                                        QStringLiteral("size=1m,nr_inodes=8"),
                                        QStringLiteral("tmpfs"),
                                        directory}),
                     0);
            QVERIFY(PexoTest::writeFile(file, "[Variables]\nK=1\n"));
            for (int i = 0; PexoTest::writeFile(directory + QStringLiteral("/filler%1").arg(i), QByteArray()); ++i) {
                fillers << directory + QStringLiteral("/filler%1").arg(i);
            }
        } else {
            disk = std::make_unique<PexoTest::FullDisk>(directory);
            QVERIFY(disk->isFull());
        }
        auto unmount = qScopeGuard([&] {
            if (noInodes) {
                QProcess::execute(QStringLiteral("umount"), {directory});
            }
        });
        QCOMPARE(SettingsReplace::unreplaceable({file}), QStringList{file});
        bool results[7] = {true, true, true, false, false, true, true};
        QString afterFailure;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            KConfigStorage storage(file);
            results[0] = storage.write(QStringLiteral("K"), QStringLiteral("2"));
            results[1] = storage.write(QStringLiteral("K"), QStringLiteral("3"));
            results[2] = storage.sync();
            afterFailure = storage.read(QStringLiteral("K"), QString()).toString();
            if (disk) {
                disk->makeRoom();
            }
            for (const QString &filler : std::as_const(fillers)) {
                QFile::remove(filler);
            }
            results[3] = storage.write(QStringLiteral("K"), QStringLiteral("4"));
            results[4] = KConfigStorage(file).read(QStringLiteral("K"), QString()).toString() == QLatin1String("4");
            // Past a file size limit, with room enough. Qt's file sees the
            // failure of a write past its buffer, the second one.
            const auto config = std::make_shared<KConfig>(file, KConfig::SimpleConfig);
            KConfigGroup group(config.get(), QStringLiteral("Variables"));
            ConfigSync::write(group, QStringLiteral("K"), QString(20000, QLatin1Char('x')));
            ConfigSync::write(group, QStringLiteral("L"), QString(20000, QLatin1Char('x')));
            {
                const PexoTest::FileSizeLimit limit(1024);
                results[5] = ConfigSync::sync(config);
            }
            ConfigSync::write(group, QStringLiteral("K"), QStringLiteral("5"));
            results[6] = ConfigSync::sync(config);
        }));
        thread->start();
        QVERIFY2(thread->wait(PexoTest::patienceMs), "a write after a failed one does not return");
        QCOMPARE(QList<bool>(std::begin(results), std::end(results)), QList<bool>({false, false, false, true, true, false, true}));
        QCOMPARE(afterFailure, QStringLiteral("1"));
        QCOMPARE(PexoTest::readFile(file), QByteArray("[Variables]\nK=5\n"));
    }

    // A disk with room for the lock file but not for the new content: the
    // writers would put a short file in place of the old one (KConfig writes
    // a file of another user in place). Where the file system reports no
    // sizes (room -1), the write is not refused; a key that Qt writes back
    // escaped is not taken for a lost one.
    void nearlyFullDisk_data()
    {
        QTest::addColumn<bool>("qsettings");
        QTest::addColumn<int>("roomKiB");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("othersFile");

        const QByteArray small = "[Variables]\nK=1\n";
        const QByteArray twoKiB = "[Variables]\nK=" + QByteArray(2000, 'y') + '\n';
        const QString text(14000, QLatin1Char('x'));
        QTest::newRow("KConfig, nearly full") << false << 4 << small << text << false << false;
        QTest::newRow("KConfig, nearly full, another user's file") << false << 4 << small << text << false << true;
        QTest::newRow("KConfig, room enough") << false << 64 << small << text << true << false;
        // Escaped, it takes four times the room it was reckoned to need.
        QTest::newRow("KConfig, larger than reckoned") << false << 16 << small << QString(3500, QChar(1)) << false << false;
        // The writer's lock file and the one that KConfig makes beside its copy take the third.
        QTest::newRow("KConfig, 2 KiB file in 3 blocks") << false << 12 << twoKiB << QStringLiteral("v") << true << false;
        QTest::newRow("KConfig, no sizes") << false << -1 << small << text << true << false;
        QTest::newRow("QSettings, nearly full") << true << 4 << small << text << false << false;
        QTest::newRow("QSettings, room enough") << true << 64 << small << text << true << false;
        // Its writer's lock file and the one that Qt's class makes beside its copy take the third.
        QTest::newRow("QSettings, 2 KiB file in 3 blocks") << true << 12 << twoKiB << QStringLiteral("v") << true << false;
        QTest::newRow("QSettings, no sizes") << true << -1 << small << text << true << false;
        QTest::newRow("QSettings, escaped keys") << true << 64 << QByteArray("[Variables]\nsome key=1\n\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87=2\n") << text << true
                                                 << false;
    }

    void nearlyFullDisk()
    {
        QFETCH(bool, qsettings);
        QFETCH(int, roomKiB);
        QFETCH(QByteArray, old);
        QFETCH(QString, value);
        QFETCH(bool, written);
        QFETCH(bool, othersFile);

        const QString file = path(QStringLiteral("nearlyfull%1/themerc").arg(QLatin1String(QTest::currentDataTag())).remove(QLatin1Char(' ')));
        const QString directory = QFileInfo(file).path();
        QVERIFY(QDir().mkpath(directory));
        std::unique_ptr<PexoTest::FullDisk> disk;
        if (roomKiB < 0) {
            // A tmpfs without a size limit reports 0 blocks, as some FUSE
            // file systems do.
            QCOMPARE(QProcess::execute(
                         QStringLiteral("mount"),
                         {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=0"), QStringLiteral("tmpfs"), directory}),
                     0);
            QVERIFY(PexoTest::writeFile(file, old));
        } else {
            QVERIFY(PexoTest::writeFile(file, old));
            disk = std::make_unique<PexoTest::FullDisk>(directory, roomKiB * 1024);
            QVERIFY(disk->isFull());
        }
        if (othersFile && ::chown(QFile::encodeName(file).constData(), 4321, 4321) != 0) {
            QSKIP("no other user here");
        }
        auto unmount = qScopeGuard([&] {
            if (roomKiB < 0) {
                QProcess::execute(QStringLiteral("umount"), {directory});
            }
        });
        const FailedWrites failed;
        if (qsettings) {
            QCOMPARE(SettingsReplace::store(file, QStringLiteral("Variables"), {{QStringLiteral("Big"), value}}), written);
            QSettings settings(file, QSettings::IniFormat);
            QCOMPARE(settings.value(QStringLiteral("Variables/Big")).isValid(), written);
        } else {
            QCOMPARE(KConfigStorage(file).write(QStringLiteral("Big"), value), written);
        }
        QCOMPARE(failed.files(), written ? QStringList() : QStringList{file});
        if (written) {
            QCOMPARE(KConfig(file, KConfig::SimpleConfig).group(QStringLiteral("Variables")).readEntry(QStringLiteral("Big"), QString()), value);
        } else {
            QCOMPARE(PexoTest::readFile(file), old);
        }
        QStringList left{QStringLiteral("themerc")};
        if (disk) {
            left.prepend(QStringLiteral(".full"));
        }
        QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
    }

    // A rewrite that comes out short (it lost an entry that the old content
    // held or that it writes, or ends within a line) never takes the file's
    // place, whichever writer made it, also where no hard link can be made
    // (a file system without them, or a file at its link limit): the old
    // file stays whole, and the write is reported. The new content is cut as the check reads it.
    void shortRewrite_data()
    {
        QTest::addColumn<QByteArray>("writer");
        QTest::addColumn<bool>("withinLine");
        QTest::addColumn<bool>("hardLinks");
        QTest::addColumn<QByteArray>("old");
        const QByteArray old = "[Variables]\nK=1\n[Zed]\nLast=1\n";
        for (const QByteArray writer : {"KConfig", "Qt's settings", "written whole"}) {
            QTest::addRow("%s, an entry lost", writer.constData()) << writer << false << true << old;
            QTest::addRow("%s, ends within a line", writer.constData()) << writer << true << true << old;
            QTest::addRow("%s, an entry lost, no hard links", writer.constData()) << writer << false << false << old;
            // The entry written is the last line.
            QTest::addRow("%s, the entry written lost", writer.constData()) << writer << false << true << QByteArray("[Variables]\nA=1\n");
        }
    }

    void shortRewrite()
    {
        QFETCH(QByteArray, writer);
        QFETCH(bool, withinLine);
        QFETCH(bool, hardLinks);
        QFETCH(QByteArray, old);
#ifndef __NR_link
        if (!hardLinks) {
            QSKIP("link() is no system call of its own here");
        }
#endif
        const QString file = writeRc(QStringLiteral("short-%1/themerc").arg(QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '))), old);
        const QString dir = QFileInfo(file).path();
        struct stat original;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &original), 0);
        const int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (watch < 0) {
            QSKIP("no fanotify here");
        }
        auto closeWatch = qScopeGuard([watch] {
            ::close(watch);
        });
        QCOMPARE(::fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, QFile::encodeName(dir).constData()), 0);
        bool written = true;
        bool linksForbidden = hardLinks;
        QString message;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            linksForbidden = linksForbidden || forbidHardLinks();
            const FailedWrites failed;
            if (writer == "KConfig") {
                written = KConfigStorage(file).write(QStringLiteral("K"), QStringLiteral("2"));
            } else if (writer == "Qt's settings") {
                written = SettingsReplace::store(file, QStringLiteral("Variables"), {{QStringLiteral("K"), QStringLiteral("2")}});
            } else {
                written = SettingsReplace::write(file, old.contains("K=1") ? QByteArray(old).replace("K=1", "K=2") : old + "K=2\n");
            }
            message = failed.message();
        }));
        thread->start();
        // The new content, beside the file or in its place, opened once its
        // writer is done.
        const QRegularExpression newName(QStringLiteral("^(\\.themerc\\.copy-[0-9a-f]{8}|themerc)$"));
        bool cut = false;
        answerOpens(watch, *thread, QDeadlineTimer(PexoTest::patienceMs), [&](int fd) {
            char target[PATH_MAX];
            const ssize_t length = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof(target));
            const QString path = QFile::decodeName(QByteArray(target, int(std::max<ssize_t>(length, 0))));
            struct stat opened;
            if (cut || !newName.match(QFileInfo(path).fileName()).hasMatch() || ::fstat(fd, &opened) != 0 || opened.st_ino == original.st_ino ||
                opened.st_size == 0) {
                return;
            }
            QByteArray bytes(int(opened.st_size), '\0');
            if (::pread(fd, bytes.data(), size_t(bytes.size()), 0) == bytes.size()) {
                const int kept = withinLine ? bytes.size() - 2 : bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
                cut = ::truncate(QFile::encodeName(path).constData(), kept) == 0;
            }
        });
        // Openings of the test's own are not answered.
        closeWatch.dismiss();
        ::close(watch);
        QVERIFY(thread->wait(PexoTest::patienceMs));
        QVERIFY2(linksForbidden, "hard links could not be forbidden");
        QVERIFY2(cut, "no new content was read beside the file");
        QVERIFY(!written);
        QCOMPARE(message, QStringLiteral("Could not write %1").arg(file));
        QCOMPARE(PexoTest::readFile(file), old);
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("themerc")});
    }

    // The new content that writers killed during a save left beside a file,
    // and the old content that earlier ones kept there, go with its next
    // write; the copies of other files stay.
    void leftCopiesGoWithTheNextWrite()
    {
        const QString file = writeRc(QStringLiteral("left/themerc"), "[Variables]\nK=1\n");
        const QString dir = QFileInfo(file).path() + QLatin1Char('/');
        const QStringList stale{QStringLiteral(".themerc.kept-0000abcd"),
                                QStringLiteral(".themerc.kept-ffff0000"),
                                QStringLiteral(".themerc.copy-0000abcd"),
                                QStringLiteral(".themerc.copy-0000abcd.lock")};
        const QStringList kept{QStringLiteral(".other.kept-0000abcd"), QStringLiteral(".themerc.kept-notmine")};
        for (const QString &name : stale + kept) {
            QVERIFY(PexoTest::writeFile(dir + name, "[Variables]\nK=0\n"));
        }
        QVERIFY(KConfigStorage(file).write(QStringLiteral("K"), QStringLiteral("2")));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), kept + QStringList{QStringLiteral("themerc")});
    }

    // What a writer leaves for a while (the old content that earlier
    // settings writers kept, an import's hidden folder) goes once the
    // process holding it is killed, never while it lives; a link in its
    // place is neither followed nor removed.
    void leftBehind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("killed");
        QTest::newRow("kept copy of a killed writer") << QStringLiteral(".themerc.kept-0000abcd") << false << false << true;
        QTest::newRow("kept copy of a live writer") << QStringLiteral(".themerc.kept-0000abcd") << false << false << false;
        QTest::newRow("import folder of a killed import") << QStringLiteral(".pexo-import-Ab12Cd") << true << false << true;
        QTest::newRow("import folder of a live import") << QStringLiteral(".pexo-import-Ab12Cd") << true << false << false;
        QTest::newRow("link named as a kept copy") << QStringLiteral(".themerc.kept-0000abcd") << false << true << true;
        QTest::newRow("link named as an import folder") << QStringLiteral(".pexo-import-Ab12Cd") << true << true << true;
    }

    void leftBehind()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(bool, link);
        QFETCH(bool, killed);
        const QString dir = path(QStringLiteral("leftbehind"));
        const QString entry = dir + QLatin1Char('/') + name;
        const QString outside = path(QStringLiteral("outside"));
        PexoTest::removePath(dir);
        PexoTest::removePath(outside);
        QVERIFY(PexoTest::writeFile(outside + QStringLiteral("/file"), "kept"));
        if (link) {
            QVERIFY(QDir().mkpath(dir) && QFile::link(folder ? outside : outside + QStringLiteral("/file"), entry));
        } else if (folder) {
            // What it unpacked, and a link out of it.
            QVERIFY(PexoTest::writeFile(entry + QStringLiteral("/theme/themerc"), "[Variables]\n"));
            QVERIFY(QFile::link(outside, entry + QStringLiteral("/theme/out")));
        } else {
            QVERIFY(PexoTest::writeFile(entry, "[Variables]\nK=0\n"));
        }
        // Its writer holds it, killed or not by the time of the sweep.
        QProcess holder;
        if (!link) {
            QVERIFY(hold(holder, entry));
        }
        if (killed) {
            holder.kill();
            holder.waitForFinished(PexoTest::patienceMs);
        }

        LeftBehind::remove(dir, folder ? LeftBehind::Type::Folder : LeftBehind::Type::File, [&name](const QByteArray &found) {
            return found == QFile::encodeName(name);
        });
        holder.kill();
        holder.waitForFinished(PexoTest::patienceMs);
        QCOMPARE(QFileInfo(entry).exists() || QFileInfo(entry).isSymLink(), link || !killed);
        QCOMPARE(PexoTest::readFile(outside + QStringLiteral("/file")), QByteArray("kept"));
    }

    // What writers killed while Qt judged a lock for them left in the
    // temporary folder, or in the runtime folder when there is none, goes
    // with the next judge there; what a live one holds stays, and so do
    // other names and other users' folders.
    void judgeFolders_data()
    {
        QTest::addColumn<bool>("runtime");
        QTest::newRow("temporary folder") << false;
        QTest::newRow("runtime folder") << true;
    }

    void judgeFolders()
    {
        QFETCH(bool, runtime);
        const QString place = runtime ? qEnvironmentVariable("XDG_RUNTIME_DIR") : QDir::tempPath();
        const QStringList left{QStringLiteral("pexo-lock-Ab12Cd"), QStringLiteral("pexo-lock-aB34cD")};
        QStringList kept{QStringLiteral("pexo-lock-Ef56Gh"), QStringLiteral("pexo-lock-Ij78Kl"), QStringLiteral("pexo-lock-notmine")};
        const QStringList made = left + kept;
        QProcess holder;
        auto cleanUp = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished(PexoTest::patienceMs);
            for (const QString &name : made) {
                PexoTest::removePath(place + QLatin1Char('/') + name);
            }
        });
        const QByteArray copy = "999999\nkwriteconfig5\n" + QSysInfo::machineHostName().toUtf8() + '\n';
        for (const QString &name : made) {
            QVERIFY(PexoTest::writeFile(place + QLatin1Char('/') + name + QStringLiteral("/lock"), copy));
        }
        QVERIFY(hold(holder, place + QLatin1Char('/') + kept.first()));
        // Where the test may give a folder away.
        if (::chown(QFile::encodeName(place + QLatin1Char('/') + kept.at(1)).constData(), 1001, 1001) != 0) {
            kept.removeAt(1);
        }
        const QByteArray tmp = qgetenv("TMPDIR");
        auto restoreTmp = qScopeGuard([&tmp] {
            qputenv("TMPDIR", tmp);
        });
        if (runtime) {
            qputenv("TMPDIR", "/nonexistent");
        }

        const QString file = writeRc(QStringLiteral("judged"), "[Variables]\nK=1\n");
        QVERIFY(PexoTest::writeFile(file + QStringLiteral(".lock"), copy));
        KConfigStorage storage(file);
        QVERIFY(storage.write(QStringLiteral("K"), QStringLiteral("2")) && storage.sync());
        QVERIFY(PexoTest::readFile(file).contains("K=2"));
        QCOMPARE(QDir(place).entryList({QStringLiteral("pexo-lock-*")}, QDir::AllEntries | QDir::Hidden, QDir::Name), kept);
    }

    // Beside a copy that a killed writer left, what Qt's settings class
    // made for it goes too; names that only look like them stay.
    void leftBesideACopy()
    {
        const QString file = writeRc(QStringLiteral("Trolltech.conf"), "[Qt]\n");
        const QString dir = QFileInfo(file).path() + QLatin1Char('/');
        const QStringList left{QStringLiteral(".Trolltech.conf.copy-0000abcd"),
                               QStringLiteral(".Trolltech.conf.copy-0000abcd.lock"),
                               QStringLiteral(".Trolltech.conf.copy-0000abcd.Ab12Cd")};
        const QStringList kept{QStringLiteral(".Trolltech.conf.copy-0000abcd.notes"), QStringLiteral(".Trolltech.conf.copy-0000abcg.lock")};
        for (const QString &name : left + kept) {
            QVERIFY(PexoTest::writeFile(dir + name, "x"));
        }
        LeftBehind::removeBeside(file, "copy");
        for (const QString &name : left + kept) {
            QVERIFY2(QFileInfo::exists(dir + name) == kept.contains(name), qPrintable(name));
        }
    }

    // What stands in the place of the lock files that the writers take
    // beside a file, and that is no lock, is replaced: they would wait for
    // it for ever. A folder holding files is refused, named, before a write.
    // A lock that another program holds is waited for within a page's
    // patience, never taken: the write is refused, naming the holder. One
    // that Qt takes for stale goes, as Qt judges it: a process of another
    // program under the id named (ids are reused), or one that ended on
    // this machine under another host name, holds nothing; a live holder
    // does without any kernel lock, until its file is older than Qt's 30 s;
    // an flock() holds it whatever the file says, a POSIX lock nothing.
    // Qt's judgement needs no temporary folder. The lock of a stale lock's
    // removal holds nothing while no lock stands. A stale lock that a live
    // one replaces while the writer judges it, or removes it, stays.
    void lockPlaces_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("qsettings");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("written");
        for (const QByteArray kind : {"fifo", "dangling", "loop", "socket", "folder", "stale hard link", "left by a program that ended"}) {
            QTest::addRow("%s", kind.constData()) << kind << false << false << true;
        }
        QTest::newRow("naming a live process of another program") << QByteArray("reused") << false << false << true;
        QTest::newRow("naming an ended process of this machine, another host name") << QByteArray("renamed") << false << false << true;
        // Qt reads the first five lines whole, however long; past 4 MiB,
        // the file's time alone is asked about.
        QTest::newRow("naming an ended process elsewhere, a line over 1 MiB") << QByteArray("long line, elsewhere") << false << false << false;
        QTest::newRow("old, lines past 4 MiB") << QByteArray("longer lines, old") << false << false << true;
        QTest::newRow("held without a kernel lock") << QByteArray("held unlocked") << false << false << false;
        QTest::newRow("old, without a kernel lock") << QByteArray("held unlocked, old") << false << false << true;
        QTest::newRow("naming an ended process, held by the kernel") << QByteArray("held flock, ended") << false << false << false;
        QTest::newRow("naming an ended process, under a POSIX lock") << QByteArray("held posix, ended") << false << false << true;
        QTest::newRow("old, unreadable, under a POSIX lock") << QByteArray("held posix, ended, unreadable, old") << false << false << true;
        QTest::newRow("left by a program that ended, no temporary folder") << QByteArray("ended, no temporary folder") << false << false << true;
        QTest::newRow("left by a program that ended, no temporary or runtime folder")
            << QByteArray("ended, no temporary or runtime folder") << false << false << true;
        QTest::newRow("its removal's lock held, no lock") << QByteArray("rmlock held") << false << false << true;
        QTest::newRow("left by a program that ended, replaced as it is judged") << QByteArray("ended, replaced at open 1") << false << false << false;
        QTest::newRow("left by a program that ended, replaced as it is removed") << QByteArray("ended, replaced at open 2") << false << false << false;
        QTest::newRow("old, held by the kernel") << QByteArray("held, old") << false << false << false;
        QTest::newRow("held by another program") << QByteArray("held") << false << false << false;
        QTest::newRow("held by another program, Qt's settings") << QByteArray("held") << true << false << false;
        // The page's patience covers them all: the first one still held ends it.
        QTest::newRow("held by another program, seven more files too") << QByteArray("held, seven more") << false << false << false;
        // Taken by another program once the writer has found it free and
        // prepares its write: the writer holds it by then.
        QTest::newRow("taken meanwhile") << QByteArray("taken meanwhile") << false << false << true;
        QTest::newRow("taken meanwhile, Qt's settings") << QByteArray("taken meanwhile") << true << false << true;
        QTest::newRow("fifo, Qt's settings") << QByteArray("fifo") << true << false << true;
        // Qt's class takes the lock beside the name it is given.
        QTest::newRow("fifo, Qt's settings through a link") << QByteArray("fifo") << true << true << true;
        // Written through, the link kept, as Qt's save file writes.
        QTest::newRow("through a link to a file not made yet, Qt's settings") << QByteArray("not made") << true << true << true;
        QTest::newRow("folder holding files") << QByteArray("full folder") << false << false << false;
        QTest::newRow("folder holding files, Qt's settings") << QByteArray("full folder") << true << false << false;
        QTest::newRow("folder holding files, Qt's settings through a link") << QByteArray("full folder") << true << true << false;
    }

    void lockPlaces()
    {
        QFETCH(QByteArray, kind);
        QFETCH(bool, qsettings);
        QFETCH(bool, linked);
        QFETCH(bool, written);
        const QString target = writeRc(QStringLiteral("locked"), "[Variables]\nK=1\n");
        const QString file = linked ? path(QStringLiteral("link")) : target;
        const QString lock = file + QStringLiteral(".lock");
        PexoTest::removePath(lock);
        PexoTest::removePath(target + QStringLiteral(".lock"));
        if (linked) {
            PexoTest::removePath(file);
            QVERIFY(QFile::link(target, file));
        }
        const QString mine = writeRc(QStringLiteral("mine"), "my own\n");
        const QByteArray name = QFile::encodeName(lock);
        // A process of another program, under an id that a lock file names.
        QProcess sleeper;
        auto stopSleeper = qScopeGuard([&sleeper] {
            sleeper.kill();
            sleeper.waitForFinished();
        });
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(path(QStringLiteral("nothing")), lock));
        } else if (kind == "loop") {
            QVERIFY(QFile::link(lock, lock));
        } else if (kind == "socket") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            struct sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
            QCOMPARE(::bind(fd, reinterpret_cast<struct sockaddr *>(&address), sizeof(address)), 0);
            ::close(fd);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(lock));
        } else if (kind == "stale hard link") {
            QCOMPARE(::link(QFile::encodeName(mine).constData(), name.constData()), 0);
            QFile old(lock);
            QVERIFY(old.open(QIODevice::ReadOnly) && old.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        } else if (kind == "reused" || kind == "renamed" || kind.contains(", ended")) {
            if (kind == "reused") {
                sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
                QVERIFY(sleeper.waitForStarted());
            }
            const QByteArray pid = kind == "reused" ? QByteArray::number(sleeper.processId()) : QByteArray("999999");
            const QByteArray host = kind == "renamed" ? QByteArray("elsewhere") : QSysInfo::machineHostName().toUtf8();
            QVERIFY(PexoTest::writeFile(lock, pid + "\nkwriteconfig5\n" + host + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n'));
        } else if (kind == "left by a program that ended" || kind.startsWith("ended, ")) {
            QVERIFY(PexoTest::writeFile(lock, "999999\nended\n" + QSysInfo::machineHostName().toUtf8() + '\n'));
            QVERIFY(QFile::setPermissions(lock, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else if (kind.startsWith("long")) {
            const QByteArray blanks(kind == "long line, elsewhere" ? 1100 * 1024 : 4 * 1024 * 1024, ' ');
            QVERIFY(PexoTest::writeFile(
                lock, "999999\nkwriteconfig5" + blanks + "\nelsewhere\n0123456789abcdef0123456789abcdef\n" + QSysInfo::bootUniqueId() + '\n'));
        } else if (kind == "full folder") {
            QVERIFY(PexoTest::writeFile(lock + QStringLiteral("/held"), "kept\n"));
        } else if (kind == "not made") {
            PexoTest::removePath(target);
        }
        std::optional<PexoTest::HeldLock> holder;
        QStringList others;
        std::vector<std::unique_ptr<PexoTest::HeldLock>> otherHolders;
        if (kind.startsWith("held")) {
            holder.emplace(lock,
                           kind.startsWith("held unlocked")    ? PexoTest::HeldLock::Unlocked
                               : kind.startsWith("held flock") ? PexoTest::HeldLock::Flock
                               : kind.startsWith("held posix") ? PexoTest::HeldLock::Posix
                                                               : PexoTest::HeldLock::QtLock);
            QVERIFY(holder->isHeld());
        } else if (kind == "rmlock held") {
            holder.emplace(lock + QStringLiteral(".rmlock"), PexoTest::HeldLock::QtLock);
            QVERIFY(holder->isHeld());
        }
        if (kind.endsWith(", old")) {
            QFile old(lock);
            QVERIFY(old.open(QIODevice::ReadOnly) && old.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        if (kind.contains("unreadable")) {
            QVERIFY(QFile::setPermissions(lock, QFile::Permissions()));
        }
        QByteArray lockBytes = holder ? PexoTest::readFile(lock) : QByteArray();
        if (kind == "held, seven more") {
            for (int i = 0; i < 7; ++i) {
                others << writeRc(QStringLiteral("locked%1").arg(i), "[Variables]\nK=1\n");
                otherHolders.push_back(std::make_unique<PexoTest::HeldLock>(others.last() + QStringLiteral(".lock"), PexoTest::HeldLock::QtLock));
                QVERIFY(otherHolders.back()->isHeld());
            }
        }
        // The first time the writer opens the file's folder (to sweep what
        // killed writers left, once it has found the lock free), the test
        // takes the lock as another program would, before it goes on. Or,
        // once the writer has looked at the locks, the given time that it
        // opens the stale lock to write, the stale one goes and a live one
        // takes its place.
        const int replacedAt = kind.contains("replaced at open ") ? kind.right(1).toInt() : 0;
        int opens = 0;
        int watch = -1;
        auto closeWatch = qScopeGuard([&watch] {
            if (watch >= 0) {
                ::close(watch);
            }
        });
        if (kind == "taken meanwhile" || replacedAt) {
            watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
            if (watch < 0) {
                QSKIP("no fanotify here");
            }
        }
        if (kind == "taken meanwhile") {
            QCOMPARE(::fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ONDIR, AT_FDCWD, QFile::encodeName(QFileInfo(target).path()).constData()), 0);
        }
        // Nowhere to copy a lock file to but beside it.
        const QByteArray tmp = qgetenv("TMPDIR");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        auto restoreEnvironment = qScopeGuard([&] {
            qputenv("TMPDIR", tmp);
            qputenv("XDG_RUNTIME_DIR", runtime);
        });
        QLockFile other(lock);
        bool taken = false;
        QStringList refused;
        bool result = !written;
        QStringList failed;
        QElapsedTimer spent;
        spent.start();
        std::unique_ptr<QThread> thread(QThread::create([&] {
            // A page's patience.
            // As a user, who may not write the stale lock, or read it.
            if ((replacedAt || kind.contains("unreadable")) && !heldByPermissions()) {
                return;
            }
            const SessionLock session(SessionLock::Wait::Page);
            if (kind.contains("no temporary")) {
                qputenv("TMPDIR", "/nonexistent");
            }
            if (kind.contains("runtime folder")) {
                qputenv("XDG_RUNTIME_DIR", "/nonexistent");
            }
            refused = SettingsReplace::unreplaceable(QStringList{file} + others);
            if (replacedAt && ::fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, name.constData()) != 0) {
                return;
            }
            const FailedWrites failures;
            if (qsettings) {
                result = SettingsReplace::store(file, QStringLiteral("Variables"), {{QStringLiteral("K"), QStringLiteral("2")}});
            } else {
                KConfigStorage storage(file);
                result = storage.write(QStringLiteral("K"), QStringLiteral("2")) && storage.sync();
            }
            failed = failures.files();
        }));
        thread->start();
        // Whatever fails, the writer ends before what it uses goes.
        auto finish = qScopeGuard([&] {
            if (watch >= 0) {
                ::close(watch);
                watch = -1;
            }
            other.unlock();
            thread->wait();
        });
        const QDeadlineTimer ends(10000);
        if (watch >= 0) {
            answerOpens(watch, *thread, ends, [&](int) {
                if (!replacedAt) {
                    taken = taken || other.tryLock(0);
                } else if (++opens == replacedAt && ::unlink(name.constData()) == 0) {
                    holder.emplace(lock, PexoTest::HeldLock::QtLock);
                    lockBytes = PexoTest::readFile(lock);
                }
            });
        }
        // A writer that waits for a lock waits far longer.
        QVERIFY2(thread->wait(int(std::max<qint64>(ends.remainingTime(), 0))), "a writer waits for a lock");
        // A page gives up within its 2 s, whatever it waits for.
        QVERIFY2(spent.elapsed() < 3500, qPrintable(QString::number(spent.elapsed())));
        QVERIFY2(!taken, "another program took the lock while the writer prepared its write");
        QVERIFY(opens >= replacedAt && (!replacedAt || holder));
        // Openings of the test's own are not answered.
        if (watch >= 0) {
            ::close(watch);
            watch = -1;
        }
        // A held one is named with its holder.
        const QString held = holder          ? QStringLiteral("%1 (its lock is held by lockholder, process %2)").arg(file).arg(holder->pid())
            : kind == "long line, elsewhere" ? QStringLiteral("%1 (its lock is held by kwriteconfig5, process 999999 on elsewhere)").arg(file)
                                             : lock;
        if (holder && !written) {
            // Named by its real holder, whatever the file says; untouched.
            QCOMPARE(refused, replacedAt ? QStringList() : QStringList{held});
            QCOMPARE(PexoTest::readFile(lock), lockBytes);
            QVERIFY2(holder->release(), "the lock was taken from its holder");
        } else {
            QCOMPARE(refused, written ? QStringList() : QStringList{held});
            // A stale one went; the lock of a removal stays with its holder.
            QVERIFY(!holder || holder->release() == (kind == "rmlock held"));
        }
        QCOMPARE(result, written);
        QCOMPARE(PexoTest::readFile(file).contains("K=2"), written);
        QCOMPARE(QFileInfo(file).isSymLink(), linked);
        // Nothing is left of the copies that Qt judged.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList({QStringLiteral(".*.judge-*")}, QDir::AllEntries | QDir::Hidden), QStringList());
        QCOMPARE(QDir(QString::fromLocal8Bit(tmp)).entryList({QStringLiteral("pexo-lock-*")}, QDir::AllEntries | QDir::Hidden), QStringList());
        QCOMPARE(failed.contains(held), !written);
        QCOMPARE(PexoTest::readFile(mine), QByteArray("my own\n"));
        // What a kernel lock's holder made stays.
        struct stat status;
        QCOMPARE(::lstat(name.constData(), &status) == 0, !written && (!holder || kind.startsWith("held flock")));
        if (kind == "full folder") {
            QCOMPARE(PexoTest::readFile(lock + QStringLiteral("/held")), QByteArray("kept\n"));
        }
    }

    // A page's write outside a change (the colour page's copy of the
    // user's scheme) waits 2 s in all for the file's locks, by whichever
    // name it is written: here the file's own lock is let go after 1.9 s,
    // while the one beside the link stays held.
    void oneWaitForAllNames()
    {
        const QString target = path(QStringLiteral("names/User.colors"));
        const QString link = path(QStringLiteral("names-link/User.colors"));
        QVERIFY(QDir().mkpath(QFileInfo(target).path()) && QDir().mkpath(QFileInfo(link).path()) && QFile::link(target, link));
        PexoTest::HeldLock own(target + QStringLiteral(".lock"), PexoTest::HeldLock::QtLock);
        PexoTest::HeldLock beside(link + QStringLiteral(".lock"), PexoTest::HeldLock::QtLock);
        QVERIFY(own.isHeld() && beside.isHeld());
        bool written = true;
        QElapsedTimer spent;
        spent.start();
        std::unique_ptr<QThread> thread(QThread::create([&] {
            SessionLock::markWindowThread();
            written = SettingsReplace::write(link, "[General]\n");
        }));
        thread->start();
        QThread::msleep(1900);
        QVERIFY(own.release());
        QVERIFY(thread->wait(PexoTest::patienceMs));
        QVERIFY2(spent.elapsed() < 3500, qPrintable(QString::number(spent.elapsed())));
        QVERIFY(!written);
        QVERIFY(beside.release());
        QVERIFY(!QFileInfo::exists(target));
    }

    // A writer that makes a file's new content from its old one reads it
    // once it holds the file's lock: another program that holds the lock
    // meanwhile, and rewrites the file half a second later, keeps its write.
    void readsUnderTheLock_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<QByteArrayList>("after");
        const QString home = QDir::homePath();
        QTest::newRow("a desktop folder's record") << home + QStringLiteral("/Desktops/Desktop1/.directory") << QByteArray("[Desktop Entry]\nIcon=folder\n")
                                                   << QByteArray("[Desktop Entry]\nIcon=folder\nOther=yes\n")
                                                   << QByteArrayList{"Other=yes", "X-PEXO-WallPaper=\"#555555\""};
        QTest::newRow("the compositor's file") << home + QStringLiteral("/.config/picom.conf") << QByteArray("shadow = false;\n")
                                               << QByteArray("shadow = false;\nother = 1;\n") << QByteArrayList{"other = 1;", "shadow = true;"};
        // Copied only where there is none.
        QTest::newRow("the user's colour scheme") << home + QStringLiteral("/.local/share/color-schemes/User.colors") << QByteArray()
                                                  << QByteArray("[General]\nName=Mine\n") << QByteArrayList{"[General]\nName=Mine\n"};
    }

    void readsUnderTheLock()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, other);
        QFETCH(QByteArrayList, after);
        PexoTest::removePath(file);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        if (!before.isNull()) {
            QVERIFY(PexoTest::writeFile(file, before));
        }
        QVERIFY(PexoTest::writeFile(QStringLiteral("/usr/share/pexo/color-schemes/User.colors"), "[General]\nName=User\n"));
        QProcess holder;
        holder.start(QStringLiteral("bash"),
                     {QStringLiteral("-c"),
                      QStringLiteral("lockholder \"$1.lock\" < <(sleep 0.5; printf %s \"$2\" > \"$1\")"),
                      QStringLiteral("bash"),
                      file,
                      QString::fromUtf8(other)});
        QVERIFY(holder.waitForReadyRead(PexoTest::patienceMs));
        QCOMPARE(holder.readLine(), QByteArray("locked\n"));
        const QByteArray tag = QTest::currentDataTag();
        std::unique_ptr<QThread> thread(QThread::create([&tag] {
            if (tag.contains("record")) {
                WallpaperRecords::setDesktopRecord(QStringLiteral("\"#555555\""));
            } else if (tag.contains("compositor")) {
                ComptonCompositorConfig().setShadowEnabled(true);
            } else {
                ColorUtils::copyUserScheme();
            }
        }));
        thread->start();
        QVERIFY(thread->wait(PexoTest::patienceMs));
        QVERIFY(PexoTest::waitForExit(holder));
        const QByteArray written = PexoTest::readFile(file);
        for (const QByteArray &line : std::as_const(after)) {
            QVERIFY2(written.contains(line), written.constData());
        }
    }

    void kconfigSpecialFilesAreNeitherReadNorWritten()
    {
        // Reading either would block or never end.
        const QString fifo = path(QStringLiteral("fifo"));
        QDir().mkpath(QFileInfo(fifo).path());
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString device = path(QStringLiteral("device"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));
        for (const QString &file : {fifo, device}) {
            KConfigStorage storage(file);
            QCOMPARE(storage.read(QStringLiteral("K"), QStringLiteral("d")).toString(), QStringLiteral("d"));
            QVERIFY(!storage.write(QStringLiteral("K"), QStringLiteral("v")));
            QVERIFY(!storage.sync());
        }
        QVERIFY(QFileInfo(fifo).isReadable() && !QFileInfo(fifo).isFile());
        QCOMPARE(QFileInfo(device).symLinkTarget(), QStringLiteral("/dev/zero"));

        // A file that turned into a link to a fifo after it was read is not
        // replaced through the link.
        const QString turned = writeRc(QStringLiteral("turned"), "[G]\nK=v\n");
        const auto config = std::make_shared<KConfig>(turned, KConfig::SimpleConfig);
        KConfigGroup group(config.get(), QStringLiteral("G"));
        ConfigSync::write(group, QStringLiteral("K"), QStringLiteral("w"));
        QVERIFY(QFile::remove(turned) && QFile::link(fifo, turned));
        const FailedWrites failed;
        QVERIFY(!ConfigSync::sync(config));
        QCOMPARE(failed.files(), QStringList{fifo});
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }

    // The configuration reader's warnings are off while a file is parsed,
    // and as the logging rules make them again once the last parse is done.
    void quietParseEnds()
    {
        const PexoTest::ReaderWarnings warnings;
        const QString file = writeRc(QStringLiteral("escapes"), "[G]\nK=\\q\n");
        const auto parse = [&file] {
            KConfig(file, KConfig::SimpleConfig).group("G").readEntry("K");
        };
        ConfigFile::parse([&] {
            ConfigFile::open(file)->group("G").readEntry("K");
            parse();
        });
        QCOMPARE(warnings.count(), 0);
        parse();
        QCOMPARE(warnings.count(), 1);
    }

    void ulvarStorage()
    {
        const QString file = writeRc(QStringLiteral("ulvar"), "Empty=\nFull=\"x\"\n");
        UlvarStorage storage(file, true);
        QVERIFY(!storage.contains(QStringLiteral("Empty")));
        QVERIFY(storage.contains(QStringLiteral("Full")));
        QCOMPARE(storage.read(QStringLiteral("Full"), QString()).toString(), QStringLiteral("\"x\"")); // no quote stripping
        QCOMPARE(storage.read(QStringLiteral("Missing"), 7).toInt(), 7);
        QVERIFY(storage.isReadOnly());
        QVERIFY(storage.write(QStringLiteral("New"), QStringLiteral("v"))); // the flag is enforced one level up
        QVERIFY(PexoTest::readFile(file).contains("New=v\n"));
        QVERIFY(storage.keys().isEmpty());

        const QString broken = writeRc(QStringLiteral("broken"), "no separator here\n");
        UlvarStorage unparsed(broken, false);
        QVERIFY(!unparsed.write(QStringLiteral("K"), QStringLiteral("v")));
        QCOMPARE(PexoTest::readFile(broken), QByteArray("no separator here\n"));
    }
};

QTEST_GUILESS_MAIN(StorageTest)

#include "storagetest.moc"
