/*
 * Tests the live wallpaper helpers and the wallpaper records in ".directory" files, in a GUI
 * application that has no windows, so no current screen exists and no per-screen record is ever
 * written. Before each test, init() removes the current and master theme configs, requires reset()
 * to succeed, builds a fresh LiveSettings and empties the logged window-manager commands. The
 * tests then compare the commands sent, the live settings values and the exact bytes of the record
 * files.
 */
#include "desktopfolders.h"
#include "failedwrites.h"
#include "wallpaperthemepart.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace DesktopFolders;

namespace {
// The single command that a per-desktop or per-screen apply sends for the colour #118bcc: the
// colour travels in double quotes, as quoted() stores it.
const QString colourCommand = QStringLiteral("PEXOWM_UPDATE_VAL WallPaperLocal \"#118bcc\"\n");

// Builds an unquoted command; for example, wmCommand("WallPaperPos", "Tile") gives
// "PEXOWM_UPDATE_VAL WallPaperPos Tile\n".
QString wmCommand(const char *key, const QString &value)
{
    return QStringLiteral("PEXOWM_UPDATE_VAL %1 %2\n").arg(QLatin1String(key), value);
}

// Returns 0 when stat fails; comparing inodes tells a replaced file (new inode) from one truncated
// and rewritten in place.
ino_t inode(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

// The live wallpaper helpers in an application without windows: no current screen.
class WallpaperRecordsTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test, and again in masterFixedKeys once the master file has been written.
    std::unique_ptr<LiveSettings> m_live;

private Q_SLOTS:
    // Every later expectation about screens rests on this: with no top-level window,
    // currentScreenName() returns nothing.
    void initTestCase()
    {
        QVERIFY(QGuiApplication::topLevelWindows().isEmpty());
    }

    // The theme configs go first, so the LiveSettings built afterwards starts without them.
    void init()
    {
        QFile::remove(ThemeDefaults::currentThemeConfigPath);
        QFile::remove(ThemeDefaults::masterThemeConfigPath);
        QVERIFY(reset());
        m_live.reset(new LiveSettings);
        PexoTest::takeWmCommands();
    }

    void cleanup()
    {
        m_live.reset();
    }

    // With neither flag set, the global WallPaper, WallPaperPos and WallPaperPeriod commands
    // precede the logo ones. With either flag set, one WallPaperLocal colour command takes the
    // place of all three.
    void applyOrder_data()
    {
        QTest::addColumn<bool>("forCurrentDesktop");
        QTest::addColumn<bool>("forCurrentScreen");
        QTest::addColumn<QStringList>("commands");
        const QString logo = wmCommand("LogoPixmap", QStringLiteral("/opt/logo.svg"));
        const QString logoPosition = wmCommand("LogoPosition", QStringLiteral("TopLeft"));
        QTest::newRow("no flag") << false << false
                                 << QStringList({wmCommand("WallPaper", QStringLiteral("#118bcc")),
                                                 wmCommand("WallPaperPos", QStringLiteral("Tile")),
                                                 wmCommand("WallPaperPeriod", QStringLiteral("9")),
                                                 logo,
                                                 logoPosition});
        QTest::newRow("per desktop") << true << false << QStringList({colourCommand, logo, logoPosition});
        QTest::newRow("per screen") << false << true << QStringList({colourCommand, logo, logoPosition});
    }

    void applyOrder()
    {
        QFETCH(bool, forCurrentDesktop);
        QFETCH(bool, forCurrentScreen);
        QFETCH(QStringList, commands);
        WallpaperThemePart part;
        part.setWallpaper(QStringLiteral("#118bcc"));
        part.setLogo(QStringLiteral("/opt/logo.svg"));
        part.setWallpaperStyle(QStringLiteral("Tile"));
        part.setLogoPosition(QStringLiteral("TopLeft"));
        part.setForCurrentDesktop(forCurrentDesktop);
        part.setForCurrentScreen(forCurrentScreen);
        part.setSlideShowPeriod(9);
        // Applies through the live helper, so both the commands and the live settings writes are
        // observable.
        part.apply(&m_live->applyHelper);

        QCOMPARE(PexoTest::takeWmCommands(), commands);
        QCOMPARE(liveValue("WallPaperForCurrentDesktop"), forCurrentDesktop ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(liveValue("WallPaperForCurrentScreen"), forCurrentScreen ? QStringLiteral("true") : QStringLiteral("false"));
        // When either flag is set, the global WallPaper key is not written at all; "<absent>" is
        // what liveValue reports for an unset key.
        QCOMPARE(liveValue("WallPaper"), forCurrentDesktop || forCurrentScreen ? QStringLiteral("<absent>") : QStringLiteral("#118bcc"));
        // Without a screen the per-screen flag writes no record.
        QCOMPARE(read("Desktop1").contains("Monitor::"), false);
        // The X-PEXO-WallPaper record follows the per-desktop flag only; the per-screen flag has
        // no screen to record.
        QCOMPARE(read("Desktop1").contains("X-PEXO-WallPaper"), forCurrentDesktop);
        QCOMPARE(m_live->readHelper.readWallpaperForCurrentDesktop(), forCurrentDesktop);
        if (!forCurrentDesktop && !forCurrentScreen) {
            // The global value is read back only when no flag diverts it.
            QCOMPARE(m_live->readHelper.readWallpaper(), QStringLiteral("#118bcc"));
        }
    }

    // Keys fixed in the master file refuse writes: the period apply returns false, sends nothing
    // and leaves the live key absent, while a key that is not fixed (the position) still applies
    // and sends its command.
    void masterFixedKeys()
    {
        // The old instance is dropped before the master file is written; a new one is built once
        // the file exists.
        m_live.reset();
        QVERIFY(PexoTest::writeFile(ThemeDefaults::masterThemeConfigPath, "[Variables]\nWallPaperPeriod=5\nWallPaperForCurrentDesktop=false\n"));
        m_live.reset(new LiveSettings);
        QVERIFY(!m_live->applyHelper.applyWallpaperPeriod(7));
        QVERIFY(m_live->applyHelper.applyWallpaperPosition(QStringLiteral("Fit")));
        QCOMPARE(PexoTest::takeWmCommands(), QStringList{wmCommand("WallPaperPos", QStringLiteral("Fit"))});
        // The record and the command do not depend on the flag's write.
        QVERIFY(!m_live->applyHelper.applyWallpaperForCurrentDesktop(true, QStringLiteral("#118bcc")));
        QCOMPARE(PexoTest::takeWmCommands(), QStringList{colourCommand});
        QVERIFY(read("Desktop1").contains("X-PEXO-WallPaper=\"#118bcc\""));
        QCOMPARE(liveValue("WallPaperPeriod"), QStringLiteral("<absent>"));
    }

    // A colour is stored quoted, while a path is stored bare as its UTF-8 bytes; the non-ASCII
    // path checks that no other encoding slips in.
    void setDesktopRecord_data()
    {
        QTest::addColumn<QString>("wallpaper");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("colour") << QStringLiteral("#118bcc") << QByteArray("\"#118bcc\"");
        const QString path = QDir::homePath() + QStringLiteral("/Bilder/Över älven.jpg");
        QTest::newRow("utf-8 path") << path << path.toUtf8();
    }

    void setDesktopRecord()
    {
        QFETCH(QString, wallpaper);
        QFETCH(QByteArray, stored);
        // Only the path row needs a real image file on disk.
        QVERIFY(wallpaper.startsWith(QLatin1Char('#')) || PexoTest::writeFile(wallpaper, QByteArray("jpeg")));
        // The lower-case key and the trailing [Trash] group check that the key is replaced in
        // place and that other groups survive.
        const QByteArray before("[Desktop Entry]\nIcon=user-desktop\nx-pexo-wallpaper=/old.jpg\n\n[Trash]\nHidden=true\n");
        QVERIFY(PexoTest::writeFile(record("Desktop1"), before));
        const ino_t oldInode = inode(record("Desktop1"));

        QVERIFY(m_live->applyHelper.applyWallpaperForCurrentDesktop(true, wallpaper));
        // The key is matched without regard to case; the file is replaced, not truncated.
        QCOMPARE(read("Desktop1"), "[Desktop Entry]\nIcon=user-desktop\nx-pexo-wallpaper=" + stored + "\n\n\n[Trash]\nHidden=true\n");
        QVERIFY(inode(record("Desktop1")) != oldInode);
        // Only ".directory" remains in the folder, so the replacement leaves no temporary file
        // behind.
        QCOMPARE(QDir(desktops() + QStringLiteral("/Desktop1")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral(".directory")});
        // Only the current folder's record is set; another folder keeps its bytes.
        QCOMPARE(read("Desktop2"), QByteArray("[Desktop Entry]\nIcon=user-desktop\n"));
        // The command carries exactly the stored form of the value.
        QCOMPARE(PexoTest::takeWmCommands(), QStringList{wmCommand("WallPaperLocal", QString::fromUtf8(stored))});
        QVERIFY(m_live->readHelper.readWallpaperForCurrentDesktop());
    }

    // A record file that cannot take the record, full or no usable file,
    // is left as it is and counts as a failed write.
    void fullDiskKeepsTheRecordFile()
    {
        // A record that already exists, so the write would change the file's size.
        const QByteArray before("[Desktop Entry]\nIcon=user-desktop\nX-PEXO-WallPaper=/old.jpg\n");
        QVERIFY(PexoTest::writeFile(record("Desktop1"), before));
        // Its files() is read after the failing write below.
        const FailedWrites failed;
        {
            // A 16-byte limit is smaller than the rewritten content, so the replace fails; the
            // limit ends with this scope.
            PexoTest::FileSizeLimit fullDisk(16);
            // No settings: only the record file is written.
            CurrentWallpaperApplyHelper(nullptr).applyWallpaperForCurrentDesktop(true, QStringLiteral("#118bcc"));
        }
        QCOMPARE(read("Desktop1"), before);
        QCOMPARE(failed.files(), QStringList{record("Desktop1")});

        // A FIFO is no plain settings file: load() fails, and because the path exists and
        // setRecord passes noteUnloadable, the path is noted as failed.
        QVERIFY(QFile::remove(record("Desktop1")) && ::mkfifo(QFile::encodeName(record("Desktop1")).constData(), 0600) == 0);
        const FailedWrites fifo;
        CurrentWallpaperApplyHelper(nullptr).applyWallpaperForCurrentDesktop(true, QStringLiteral("#118bcc"));
        QCOMPARE(fifo.files(), QStringList{record("Desktop1")});
        QVERIFY(QFile::remove(record("Desktop1")));
    }

    // A missing record file is never created, yet the apply still succeeds, sends its command and
    // writes the live flag.
    void setDesktopRecordWithoutFile()
    {
        QVERIFY(QFile::remove(record("Desktop1")));
        QVERIFY(m_live->applyHelper.applyWallpaperForCurrentDesktop(true, QStringLiteral("#118bcc")));
        QVERIFY(!QFileInfo::exists(record("Desktop1")));
        QCOMPARE(PexoTest::takeWmCommands(), QStringList{colourCommand});
        QCOMPARE(liveValue("WallPaperForCurrentDesktop"), QStringLiteral("true"));
    }

    // Turning the per-desktop flag off removes the Desktop Entry record from every "Desktop*"
    // folder. Folder names match without regard to case ("desktop7"), and Monitor groups are kept.
    void clearDesktopRecords()
    {
        const QByteArray withRecord("[Desktop Entry]\nX-PEXO-WallPaper=\"#118bcc\"\n\n\n[Monitor::A]\nX-PEXO-WallPaper=/a.jpg\n");
        const QByteArray untouched("[Desktop Entry]\nIcon = folder\n");
        for (const char *folder : {"Desktop1", "desktop7", "Other"}) {
            QVERIFY(PexoTest::writeFile(record(folder), withRecord));
        }
        QVERIFY(PexoTest::writeFile(record("Desktop2"), untouched));
        // KDE's nested groups, which the INI library cannot keep: left whole.
        const QByteArray nested("[Desktop Entry]\nX-PEXO-WallPaper=\"#118bcc\"\n[Nested][Sub]\nDeep=1\n[Nested]\nShallow=2\n");
        // The library would lose entries that are not among the allowed removals, so
        // SettingsReplace refuses the write.
        QVERIFY(PexoTest::writeFile(record("Desktop5"), nested));

        // Clearing sends no window-manager command.
        QVERIFY(m_live->applyHelper.applyWallpaperForCurrentDesktop(false, QStringLiteral("#118bcc")));
        // The emptied Desktop Entry group stays, followed by the blank lines the library writes
        // between groups.
        const QByteArray cleared("[Desktop Entry]\n\n\n[Monitor::A]\nX-PEXO-WallPaper=/a.jpg\n");
        QCOMPARE(read("Desktop1"), cleared);
        QCOMPARE(read("desktop7"), cleared);
        QCOMPARE(read("Desktop2"), untouched); // held no key: not rewritten
        QCOMPARE(read("Desktop5"), nested);
        QCOMPARE(read("Other"), withRecord); // not a "Desktop*" folder
        // A folder with no record file gets none.
        QVERIFY(!QFileInfo::exists(record("Desktop4")));
        QVERIFY(PexoTest::takeWmCommands().isEmpty());
        QCOMPARE(liveValue("WallPaperForCurrentDesktop"), QStringLiteral("false"));
    }

    // Turning the per-screen flag off removes every group whose name starts with "Monitor::" from
    // each "Desktop*" folder, and sends nothing.
    void clearScreenRecords()
    {
        const QByteArray onlyScreen("[Monitor::VGA-1]\nX-PEXO-WallPaper=/a.jpg\n");
        // "[monitor::b]" differs from the prefix only in letter case, which tests the
        // case-sensitive match.
        const QByteArray mixed("[Desktop "
                               "Entry]\nIcon=folder\n\n[Monitor::A]\nX-PEXO-WallPaper=/a.jpg\n[monitor::b]\nX-PEXO-WallPaper=/"
                               "b.jpg\n[Monitor::C]\nX-PEXO-WallPaper=\"#000000\"\n");
        const QByteArray noScreen("[Desktop Entry]\nIcon = folder\n[Trash]\nHidden=true\n");
        QVERIFY(PexoTest::writeFile(record("Desktop1"), onlyScreen));
        QVERIFY(PexoTest::writeFile(record("Desktop2"), mixed));
        QVERIFY(PexoTest::writeFile(record("desktop7"), noScreen));
        QVERIFY(PexoTest::writeFile(record("Other"), onlyScreen));

        QVERIFY(m_live->applyHelper.applyWallpaperForCurrentScreen(false, QStringLiteral("/a.jpg")));
        // A file whose only group is a screen group is cleared too.
        QCOMPARE(read("Desktop1"), QByteArray());
        // The prefix is compared with its letter case.
        QCOMPARE(read("Desktop2"), QByteArray("[Desktop Entry]\nIcon=folder\n\n\n[monitor::b]\nX-PEXO-WallPaper=/b.jpg\n"));
        QCOMPARE(read("desktop7"), noScreen); // nothing removed: not rewritten
        // "Other" is not a "Desktop*" folder, so it is never touched.
        QCOMPARE(read("Other"), onlyScreen);
        QVERIFY(PexoTest::takeWmCommands().isEmpty());
        QCOMPARE(liveValue("WallPaperForCurrentScreen"), QStringLiteral("false"));
    }

    // A record that is absent or empty falls back to the live flag; a usable record reads as true
    // and an unusable one as false, whatever the flag says. Each row's liveFlag is set opposite to
    // the record's verdict wherever the record decides.
    void readRecords_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no record file
        QTest::addColumn<bool>("liveFlag");
        QTest::addColumn<bool>("expected");
        // Encoded the way the record file would hold a local path.
        const QByteArray existing = QFile::encodeName(QDir::homePath() + QStringLiteral("/wall.jpg"));

        QTest::newRow("no file, flag on") << QByteArray() << true << true;
        QTest::newRow("no record") << QByteArray("[Desktop Entry]\nIcon=folder\n") << true << true;
        QTest::newRow("empty record") << QByteArray("[Desktop Entry]\nX-PEXO-WallPaper=\n") << true << true;
        QTest::newRow("quoted colour") << QByteArray("[Desktop Entry]\nX-PEXO-WallPaper=\"#118bcc\"\n") << false << true;
        // The group name is matched without regard to case, and a colour without quotes still
        // counts.
        QTest::newRow("bare colour") << QByteArray("[desktop entry]\nX-PEXO-WallPaper=#118bcc\n") << false << true;
        QTest::newRow("bad colour") << QByteArray("[Desktop Entry]\nX-PEXO-WallPaper=\"#11zz\"\n") << true << false;
        QTest::newRow("missing file") << QByteArray("[Desktop Entry]\nX-PEXO-WallPaper=/nowhere/wall.jpg\n") << true << false;
        // The spaces around the path are trimmed before the existence check.
        QTest::newRow("existing file") << QByteArray("[Desktop Entry]\nX-PEXO-WallPaper= " + existing + " \n") << false << true;
    }

    void readRecords()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, liveFlag);
        QFETCH(bool, expected);
        // Written again for every row, so the "existing file" row has its target on disk.
        QVERIFY(PexoTest::writeFile(QDir::homePath() + QStringLiteral("/wall.jpg"), QByteArray("jpeg")));
        if (content.isNull()) {
            QVERIFY(QFile::remove(record("Desktop1")));
        } else {
            // A Monitor group is appended to every file; with no current screen it must not sway
            // either result.
            QVERIFY(PexoTest::writeFile(record("Desktop1"), content + "[Monitor::A]\nX-PEXO-WallPaper=\"#118bcc\"\n"));
        }
        // A return of 0 is taken to mean the flag was written.
        QCOMPARE(m_live->settings.write(QStringLiteral("WallPaperForCurrentDesktop"), liveFlag), 0);
        QCOMPARE(m_live->readHelper.readWallpaperForCurrentDesktop(), expected);
        // Without a screen the per-screen flag comes from the settings alone.
        QCOMPARE(m_live->settings.write(QStringLiteral("WallPaperForCurrentScreen"), liveFlag), 0);
        QCOMPARE(m_live->readHelper.readWallpaperForCurrentScreen(), liveFlag);
    }
};

// QTEST_MAIN builds a QGuiApplication here, which currentScreenName() needs before it looks for
// windows.
QTEST_MAIN(WallpaperRecordsTest)

#include "wallpaperrecordstest.moc"
