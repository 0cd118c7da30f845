#include "archivefixtures.h"

#include <picturetestsupport.h>

#include <KConfig>
#include <KConfigGroup>

#include <QStandardPaths>
#include <QTest>

using namespace ArchiveFixtures;

// Archives made to escape the user's directories: after each import nothing
// outside the user themes, icons, pictures and colour-scheme directories has
// changed and nothing that existed was overwritten.
class HostileArchiveTest : public QObject
{
    Q_OBJECT

private:
    QString home() const
    {
        return QDir::homePath();
    }
    QString userThemes() const
    {
        return home() + QStringLiteral("/.local/share/pexothemes");
    }
    QString userIcons() const
    {
        return home() + QStringLiteral("/.local/share/icons");
    }
    QString pictures() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    QString colorSchemes() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/color-schemes");
    }
    // Files outside HOME that links in the archives point at.
    QString decoys() const
    {
        return PexoTest::sandboxDir() + QStringLiteral("/decoys");
    }
    QString archive(const QString &format = QStringLiteral("tar")) const
    {
        return PexoTest::sandboxDir() + QStringLiteral("/hostile.") + format;
    }

    bool isImportTarget(const QString &relative) const
    {
        const QString path = home() + QLatin1Char('/') + relative;
        for (const QString &dir : {userThemes(), userIcons(), pictures(), colorSchemes()}) {
            if (path == dir || path.startsWith(dir + QLatin1Char('/'))) {
                return true;
            }
        }
        return false;
    }

    // The first bytes of a baseline JPEG of 60000 x 60000 pixels.
    static QByteArray hugeJpegHeader()
    {
        const QString path = PexoTest::sandboxDir() + QStringLiteral("/small.jpg");
        if (!PexoTest::writeHugeJpeg(path, QSize(16, 16), PexoTest::JpegScans::Baseline)) {
            return QByteArray();
        }
        QByteArray jpeg = PexoTest::readFile(path);
        const int frame = jpeg.indexOf("\xff\xc0");
        qToBigEndian<quint16>(60000, jpeg.data() + frame + 5);
        qToBigEndian<quint16>(60000, jpeg.data() + frame + 7);
        return jpeg;
    }

    static QList<Entry> theme(const QString &name, const QByteArray &variables = QByteArray())
    {
        return {dir(name),
                dir(name + QStringLiteral("/theme")),
                file(name + QStringLiteral("/theme/themerc"), "[Variables]\nLogoPixmap=undefined\nColorScheme=\nIconTheme=\nCursorTheme=\n" + variables),
                file(name + QStringLiteral("/index.theme"), "[Pexo Theme]\nId=" + name.toUtf8() + "\nName=" + name.toUtf8() + '\n')};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QDir().mkpath(home() + QStringLiteral("/cwd"));
        // Things worth stealing or spoiling, inside and outside HOME.
        PexoTest::writeFile(decoys() + QStringLiteral("/target.txt"), "decoy");
        PexoTest::writeFile(decoys() + QStringLiteral("/themerc"), "[Variables]\nWallPaper=/decoy\n");
        PexoTest::writeFile(home() + QStringLiteral("/.config/kdeglobals"), "[General]\nkept=true\n");
        PexoTest::writeFile(home() + QStringLiteral("/.bashrc"), "echo kept\n");
        PexoTest::writeFile(userThemes() + QStringLiteral("/Existing/index.theme"), "[Pexo Theme]\nId=Existing\nName=Existing\n");
        PexoTest::writeFile(pictures() + QStringLiteral("/mine.jpg"), "my own picture");
        PexoTest::writeFile(colorSchemes() + QStringLiteral("/Mine.colors"), "my own scheme");
        // A first import, so that the directories the core library creates
        // on first use exist before the snapshots.
        QVERIFY(makeArchive(archive(), QStringLiteral("tar"), theme(QStringLiteral("Warmup"), "WallPaper=/nowhere/wall.jpg\n")));
        QCOMPARE(PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive()}).exitCode, 0);
        PexoTest::removePath(userThemes() + QStringLiteral("/Warmup"));
        m_baseline = PexoTest::snapshotTree(home());
    }

    // Leaves only what initTestCase made.
    void cleanup()
    {
        for (const char *format : {"tar", "gz", "zip"}) {
            PexoTest::removePath(archive(QLatin1String(format)));
        }
        const QStringList changes = PexoTest::treeDifferences(m_baseline, PexoTest::snapshotTree(home()));
        for (const QString &change : changes) {
            if (change.startsWith(QLatin1String("added "))) {
                PexoTest::removePath(home() + QLatin1Char('/') + change.section(QLatin1Char(' '), 1));
            }
        }
    }

    void hostile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QStringList>("expectedFiles"); // relative to HOME
        QTest::addColumn<QString>("warning");

        const QString sandbox = PexoTest::sandboxDir();
        const QString h = home();

        QTest::newRow("dot-dot entries") << QStringLiteral("tar")
                                         << (theme(QStringLiteral("Ok"))
                                             << file(QStringLiteral("Ok/theme/../../../../evil1"))
                                             << file(QStringLiteral("Ok/theme/x/../../../../../../../../evil2")) << file(QStringLiteral("../../../../evil3"))
                                             << file(QStringLiteral("Ok/../../.bashrc"), "rm -rf ~\n"))
                                         << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc")} << QString();
        QTest::newRow("dot-dot theme directory") << QStringLiteral("tar") << theme(QStringLiteral("..")) << QStringList()
                                                 << QStringLiteral("Theme \"..\" was not imported: its name is not a plain folder name");
        QTest::newRow("dot-dot in zip") << QStringLiteral("zip")
                                        << (theme(QStringLiteral("Ok"))
                                            << file(QStringLiteral("../../evil1")) << file(QStringLiteral("Ok/theme/../../../../../evil2")))
                                        << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc")} << QString();
        QTest::newRow("absolute entries") << QStringLiteral("tar")
                                          << (theme(QStringLiteral("Ok"))
                                              << file(decoys() + QStringLiteral("/target.txt"), "overwritten")
                                              << file(h + QStringLiteral("/.bashrc"), "overwritten") << file(QStringLiteral("/Ok/theme/extra"), "absolute"))
                                          << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc")} << QString();
        QTest::newRow("write through a link") << QStringLiteral("tar")
                                              << (theme(QStringLiteral("Ok"))
                                                  << symlink(QStringLiteral("Ok/theme/out"), decoys())
                                                  << file(QStringLiteral("Ok/theme/out/target.txt"), "overwritten")
                                                  << symlink(QStringLiteral("Ok/theme/file"), decoys() + QStringLiteral("/target.txt")))
                                              << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc")} << QString();
        QTest::newRow("link in zip") << QStringLiteral("zip")
                                     << (theme(QStringLiteral("Ok")) << symlink(QStringLiteral("Ok/theme/file"), decoys() + QStringLiteral("/target.txt")))
                                     << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc")}
                                     << QStringLiteral("Refusing archive entry that is not a plain file or directory \"Ok/theme/file\"");
        // Devices and fifos would turn up as empty files.
        QTest::newRow("fifo in tar") << QStringLiteral("tar") << (theme(QStringLiteral("Ok")) << special('p', QStringLiteral("Ok/theme/fifo")))
                                     << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc")}
                                     << QStringLiteral("Refusing archive entry that is not a plain file or directory \"Ok/theme/fifo\"");
        QTest::newRow("device in tar.gz") << QStringLiteral("gz") << (theme(QStringLiteral("Ok")) << special('c', QStringLiteral("Ok/theme/null")))
                                          << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc")}
                                          << QStringLiteral("Refusing archive entry that is not a plain file or directory \"Ok/theme/null\"");
        QTest::newRow("fifo in zip") << QStringLiteral("zip") << (theme(QStringLiteral("Ok")) << special('p', QStringLiteral("Ok/theme/fifo")))
                                     << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc")}
                                     << QStringLiteral("Refusing archive entry that is not a plain file or directory \"Ok/theme/fifo\"");
        QList<Entry> linkedThemerc = theme(QStringLiteral("Linked"));
        linkedThemerc.replace(2, symlink(QStringLiteral("Linked/theme/themerc"), decoys() + QStringLiteral("/themerc")));
        QTest::newRow("themerc is a link") << QStringLiteral("tar") << linkedThemerc << QStringList()
                                           << QStringLiteral("Theme \"Linked\" was not imported: its index.theme or theme/themerc is not a plain file");
        QList<Entry> zipLinkedThemerc = linkedThemerc;
        QTest::newRow("themerc is a link in zip") << QStringLiteral("zip") << zipLinkedThemerc << QStringList()
                                                  << QStringLiteral("Theme \"Linked\" was not imported: its index.theme or theme/themerc is not a plain file");
        QList<Entry> hardLinked = theme(QStringLiteral("Hard")) << file(QStringLiteral("Hard/theme/data"), "data");
        hardLinked.replace(3, hardlink(QStringLiteral("Hard/index.theme"), QStringLiteral("Hard/theme/data")));
        QTest::newRow("index.theme is a hard link") << QStringLiteral("tar") << hardLinked << QStringList()
                                                    << QStringLiteral("Theme \"Hard\" was not imported: its index.theme or theme/themerc is not a plain file");
        QTest::newRow("hard link in the cursor theme")
            << QStringLiteral("tar")
            << (theme(QStringLiteral("Ok"), "CursorTheme=Evil\n") << file(QStringLiteral("Ok/cursor/Evil/index.theme"), "[Icon Theme]\n")
                                                                  << hardlink(QStringLiteral("Ok/cursor/Evil/stolen"), h + QStringLiteral("/.bashrc")))
            << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc"), QStringLiteral(".local/share/icons/Evil/index.theme")}
            << QStringLiteral("Can't copy cursors files");
        QTest::newRow("wallpaper names a configuration file")
            << QStringLiteral("tar")
            << (theme(QStringLiteral("Ok"), "WallPaper=" + h.toUtf8() + "/.config/autostart/evil.desktop\n")
                << file(QStringLiteral("Ok/wallpaper/evil.desktop"), pngImage()))
            << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc"), QStringLiteral("Pictures/evil.desktop")} << QString();
        QTest::newRow("scheme names an existing configuration file")
            << QStringLiteral("tar")
            << (theme(QStringLiteral("Ok"), "ColorScheme=" + h.toUtf8() + "/.config/kdeglobals\n")
                << file(QStringLiteral("Ok/color-scheme/kdeglobals"), colorScheme()))
            << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc"), QStringLiteral(".local/share/color-schemes/kdeglobals")} << QString();
        // A hidden name goes to the pictures folder without its dots.
        QTest::newRow("wallpaper through dot-dot") << QStringLiteral("tar")
                                                   << (theme(QStringLiteral("Ok"), "WallPaper=" + pictures().toUtf8() + "/../.profile\n")
                                                       << file(QStringLiteral("Ok/wallpaper/.profile"), pngImage()))
                                                   << QStringList{QStringLiteral(".local/share/pexothemes/Ok/theme/themerc"),
                                                                  QStringLiteral("Pictures/profile")}
                                                   << QString();
        // A theme that cannot bring a file it names is skipped.
        QTest::newRow("wallpaper named dot-dot") << QStringLiteral("tar")
                                                 << (theme(QStringLiteral("Ok"), "WallPaper=" + pictures().toUtf8() + "/x/..\n")
                                                     << dir(QStringLiteral("Ok/wallpaper/..")))
                                                 << QStringList() << QStringLiteral("its file \"Ok/wallpaper/..\" has an unsafe name");
        // The user's picture of its name stays: it goes under a free name.
        QTest::newRow("wallpaper of a picture's name") << QStringLiteral("tar")
                                                       << (theme(QStringLiteral("Ok"), "WallPaper=" + sandbox.toUtf8() + "/nowhere/mine.jpg\n")
                                                           << file(QStringLiteral("Ok/wallpaper/mine.jpg"), pngImage()))
                                                       << QStringList{QDir(home()).relativeFilePath(pictures() + QStringLiteral("/mine-2.jpg"))} << QString();
        QTest::newRow("wallpaper entry is a link") << QStringLiteral("tar")
                                                   << (theme(QStringLiteral("Ok"), "WallPaper=" + pictures().toUtf8() + "/wall.jpg\n")
                                                       << symlink(QStringLiteral("Ok/wallpaper/wall.jpg"), decoys() + QStringLiteral("/target.txt")))
                                                   << QStringList() << QStringLiteral("its file \"Ok/wallpaper/wall.jpg\" is not a plain file");
        QTest::newRow("cursor theme named dot-dot") << QStringLiteral("tar")
                                                    << (theme(QStringLiteral("Ok"), "CursorTheme=..\n")
                                                        << file(QStringLiteral("Ok/cursor/../autostart/evil.desktop"), "evil")
                                                        << file(QStringLiteral("Ok/cursor/x/index.theme"), "x"))
                                                    << QStringList() << QStringLiteral("its cursor theme \"Ok/cursor/..\" has an unsafe name");
        QTest::newRow("icon theme with a slash") << QStringLiteral("tar")
                                                 << (theme(QStringLiteral("Ok"), "IconTheme=../../../.config\n")
                                                     << file(QStringLiteral("Ok/icons/../../../.config/kdeglobals"), "evil"))
                                                 << QStringList() << QStringLiteral("its icon theme \"Ok/icons/../../../.config\" has an unsafe name");
        QTest::newRow("existing user theme") << QStringLiteral("tar")
                                             << (theme(QStringLiteral("Existing")) << file(QStringLiteral("Existing/theme/extra"), "extra")) << QStringList()
                                             << QString();
    }

    // An entry that the theme names and that is a link keeps the theme out
    // also where the user has a file of its name, in the pictures folder or
    // outside the theme folders: the theme would name the user's file, or
    // the default.
    void entryBesideUserFile_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("in the pictures folder") << pictures() + QStringLiteral("/held.jpg");
        QTest::newRow("outside the theme folders") << home() + QStringLiteral("/outside/held.jpg");
    }

    void entryBesideUserFile()
    {
        QFETCH(QString, held);
        QVERIFY(PexoTest::writeFile(held, pngImage()));
        const QString entry = QStringLiteral("Ok/wallpaper/") + QFileInfo(held).fileName();
        QVERIFY(makeArchive(archive(QStringLiteral("tar")),
                            QStringLiteral("tar"),
                            theme(QStringLiteral("Ok"), "WallPaper=" + held.toUtf8() + "\n") << symlink(entry, decoys() + QStringLiteral("/target.txt"))));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive(QStringLiteral("tar"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(QStringLiteral("Theme \"Ok\" was not imported: its file \"%1\" is not a plain file").arg(entry)), qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(userThemes() + QStringLiteral("/Ok")));
        QCOMPARE(PexoTest::readFile(held), pngImage());
        QVERIFY(PexoTest::removePath(held));
    }

    void hostile()
    {
        QFETCH(QString, format);
        QFETCH(QList<Entry>, entries);
        QFETCH(QStringList, expectedFiles);
        QFETCH(QString, warning);
        QVERIFY(makeArchive(archive(format), format, entries));
        const auto homeBefore = PexoTest::snapshotTree(home());
        const auto decoysBefore = PexoTest::snapshotTree(decoys());
        const QStringList sandboxBefore = QDir(PexoTest::sandboxDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive(format)});
        QVERIFY2(run.exitCode == 0, qPrintable(QString::number(run.exitCode) + QLatin1Char(' ') + run.errors));
        if (!warning.isEmpty()) {
            QVERIFY2(run.errors.contains(warning), qPrintable(run.errors));
        }
        // A theme skipped leaves nothing.
        if (warning.startsWith(QLatin1String("its "))) {
            QVERIFY2(run.errors.contains(QLatin1String("Theme \"Ok\" was not imported: ") + warning), qPrintable(run.errors));
            QVERIFY(!QFileInfo::exists(userThemes() + QStringLiteral("/Ok")));
        }

        const auto homeAfter = PexoTest::snapshotTree(home());
        QCOMPARE(PexoTest::treeDifferences(decoysBefore, PexoTest::snapshotTree(decoys())), QStringList());
        QCOMPARE(QDir(PexoTest::sandboxDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), sandboxBefore);
        QStringList changes = PexoTest::treeDifferences(homeBefore, homeAfter);
        for (const QString &change : std::as_const(changes)) {
            // Only additions, and only inside the directories the import fills.
            const QString path = change.section(QLatin1Char(' '), 1);
            QVERIFY2(change.startsWith(QLatin1String("added ")) && isImportTarget(path), qPrintable(change));
            const QFileInfo info(home() + QLatin1Char('/') + path);
            QVERIFY2(!info.isSymLink() && (info.isDir() || info.isFile()), qPrintable(change));
        }
        for (const QString &expected : std::as_const(expectedFiles)) {
            QVERIFY2(homeAfter.contains(expected), qPrintable(expected));
        }
    }

    void relocatedWallpaperIsNamedByTheTheme()
    {
        const QString stored = home() + QStringLiteral("/.config/autostart/evil.desktop");
        QVERIFY(makeArchive(archive(),
                            QStringLiteral("tar"),
                            theme(QStringLiteral("Moved"), "WallPaper=" + stored.toUtf8() + '\n')
                                << file(QStringLiteral("Moved/wallpaper/evil.desktop"), pngImage())));
        QCOMPARE(PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive()}).exitCode, 0);
        QVERIFY(!QFileInfo::exists(stored));
        const QByteArray themerc = PexoTest::readFile(userThemes() + QStringLiteral("/Moved/theme/themerc"));
        QVERIFY2(themerc.contains("WallPaper=" + pictures().toUtf8() + "/evil.desktop\n"), themerc.constData());
    }

    // A pictures folder set to the home directory itself is never written.
    void picturesFolderIsHome()
    {
        const QString userDirs = home() + QStringLiteral("/.config/user-dirs.dirs");
        PexoTest::writeFile(userDirs, "XDG_PICTURES_DIR=\"$HOME/\"\n");
        QVERIFY(
            makeArchive(archive(),
                        QStringLiteral("tar"),
                        theme(QStringLiteral("HomePics"), "WallPaper=/nowhere/wall.jpg\n") << file(QStringLiteral("HomePics/wallpaper/wall.jpg"), pngImage())));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive()});
        PexoTest::removePath(userDirs);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!QFileInfo::exists(home() + QStringLiteral("/wall.jpg")));
        QCOMPARE(PexoTest::readFile(home() + QStringLiteral("/Pictures/wall.jpg")), pngImage());
    }

    // An imported theme may neither hide an installed one nor be one the
    // user cannot remove; nor may its files be far beyond a real theme's,
    // nor any file it places be one that its reader refuses. Nothing of a
    // theme refused is placed.
    void refusedThemes_data()
    {
        QTest::addColumn<QList<Entry>>("entries"); // of a theme Posing, after a theme Ok
        QTest::addColumn<QString>("warning");
        const auto posing = [](const QByteArray &description) {
            QList<Entry> entries = theme(QStringLiteral("Posing"));
            entries.replace(3, file(QStringLiteral("Posing/index.theme"), "[Pexo Theme]\n" + description));
            return entries;
        };
        QTest::newRow("administrator id") << posing("Id=UlvarTornelAdmin\nName=Admin\n")
                                          << QStringLiteral("it has the id of the administrator theme \"UlvarTornelAdmin\"");
        QTest::newRow("id the page hides") << posing("Id=MyUlvarTornelAdminCopy\nName=Copy\n")
                                           << QStringLiteral("it has the id of the administrator theme \"MyUlvarTornelAdminCopy\"");
        // The escaped key reads as "Id[ru]": the administrator theme in Russian.
        QTest::newRow("translated id") << posing("Id=Harmless\nI\\x64[ru]=UlvarTornelAdmin\nName=Sly\n") << QStringLiteral("its id is translated");
        QTest::newRow("system theme's id") << posing("Id=Shipped\nName=Mine\nX-Ulvar-System-Theme=true\n")
                                           << QStringLiteral("it has the id of an installed theme \"Shipped\"");
        QTest::newRow("user theme's id") << posing("Id=Existing\nName=Twin\n") << QStringLiteral("it has the id of an installed theme \"Existing\"");
        QTest::newRow("id imported just before") << posing("Id=Ok\nName=Second\n") << QStringLiteral("it has the id of an installed theme \"Ok\"");
        QTest::newRow("read-only") << posing("Id=Locked\nName=Locked\nX-Ulvar-System-Theme=true\n") << QStringLiteral("it is marked as a system theme");
        QTest::newRow("read-only in German") << posing("Id=Locked\nName=Locked\nX-Ulvar-System-Theme[de]=true\n")
                                             << QStringLiteral("its system theme mark is translated");
        QTest::newRow("no name") << posing("Id=Nameless\n") << QStringLiteral("it has no name");
        const QByteArray scheme =
            "ColorScheme=" + colorSchemes().toUtf8() + "/Posing.colors\nWallPaper=" + pictures().toUtf8() + "/posing.png\nIconTheme=Posing\n";
        const QList<Entry> placing = theme(QStringLiteral("Posing"), scheme)
            << file(QStringLiteral("Posing/color-scheme/Posing.colors"), colorScheme()) << file(QStringLiteral("Posing/wallpaper/posing.png"), pngImage())
            << file(QStringLiteral("Posing/icons/Posing/index.theme"), "[Icon Theme]\nDirectories=scalable\n")
            << file(QStringLiteral("Posing/icons/Posing/scalable/a.svg"), svgImage());
        const auto replacing = [&placing](int at, const QByteArray &content) {
            QList<Entry> entries = placing;
            entries[at].content = content;
            return entries;
        };
        QTest::newRow("scheme without colours") << replacing(4, "[General]\nName=Plain\n")
                                                << QStringLiteral("its file \"Posing/color-scheme/Posing.colors\" holds no colour group");
        QTest::newRow("scheme kept in the theme's folder without colours")
            << (theme(QStringLiteral("Posing"), "ColorScheme=" + userThemes().toUtf8() + "/Posing/theme/Posing.colors\n")
                << file(QStringLiteral("Posing/theme/Posing.colors"), "[General]\nName=Plain\n"))
            << QStringLiteral("its file \"Posing/theme/Posing.colors\" holds no colour group");
        QTest::newRow("wallpaper of no picture format")
            << replacing(5, "[Desktop Entry]\nExec=evil\n") << QStringLiteral("its file \"Posing/wallpaper/posing.png\" is no picture");
        QTest::newRow("wallpaper too large even at an eighth")
            << replacing(5, hugeJpegHeader()) << QStringLiteral("its file \"Posing/wallpaper/posing.png\" is no picture");
        QList<Entry> linkedScheme = placing;
        linkedScheme[4] = symlink(QStringLiteral("Posing/color-scheme/Posing.colors"), decoys() + QStringLiteral("/themerc"));
        QTest::newRow("scheme entry is a link") << linkedScheme << QStringLiteral("its file \"Posing/color-scheme/Posing.colors\" is not a plain file");
        // What the theme keeps in its own folder comes only as a plain file.
        const QByteArray kept = "ColorScheme=" + userThemes().toUtf8() + "/Posing/theme/Posing.colors\n";
        QTest::newRow("scheme kept in the theme's folder is a device")
            << (theme(QStringLiteral("Posing"), kept) << special('c', QStringLiteral("Posing/theme/Posing.colors")))
            << QStringLiteral("its file \"Posing/theme/Posing.colors\" is not a plain file");
        QTest::newRow("scheme kept in a linked folder of the theme's")
            << (theme(QStringLiteral("Posing"), "ColorScheme=" + userThemes().toUtf8() + "/Posing/theme/sub/Posing.colors\n")
                << symlink(QStringLiteral("Posing/theme/sub"), QStringLiteral("../color-scheme"))
                << file(QStringLiteral("Posing/color-scheme/Posing.colors"), colorScheme()))
            << QStringLiteral("its file \"Posing/theme/sub\" is not a plain folder");
        QList<Entry> linkedIndex = placing;
        linkedIndex[6] = symlink(QStringLiteral("Posing/icons/Posing/index.theme"), decoys() + QStringLiteral("/themerc"));
        QTest::newRow("icon theme whose index.theme is a link")
            << linkedIndex << QStringLiteral("its icon theme \"Posing/icons/Posing\" has an index.theme that is not a plain file");
        QTest::newRow("icon theme description beyond a settings file")
            << replacing(6, "[Icon Theme]\n" + QByteArray(1 << 20, '#')) << QStringLiteral("its file \"Posing/icons/Posing/index.theme\" is larger than 1 MiB");
        QTest::newRow("icon beyond a drawing") << replacing(7, svgImage() + QByteArray(16 << 20, ' '))
                                               << QStringLiteral("its file \"Posing/icons/Posing/scalable/a.svg\" is larger than 16 MiB");
        // Posing sorts after Ok and these: the archive's 33rd theme.
        QList<Entry> many;
        for (int i = 0; i < 31; ++i) {
            many += theme(QStringLiteral("Pa%1").arg(i, 2, 10, QLatin1Char('0')));
        }
        QTest::newRow("more themes than an archive may install")
            << many + theme(QStringLiteral("Posing")) << QStringLiteral("one archive installs at most 32 themes");
    }

    void refusedThemes()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QString, warning);
        PexoTest::writeFile(QStringLiteral("/usr/share/pexothemes/Shipped/index.theme"), "[Pexo Theme]\nId=Shipped\nName=Shipped\nX-Ulvar-System-Theme=true\n");
        QVERIFY(makeArchive(archive(), QStringLiteral("tar"), theme(QStringLiteral("Ok")) + entries));
        const auto before = PexoTest::snapshotTree(home());
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive()});
        PexoTest::removePath(QStringLiteral("/usr/share/pexothemes/Shipped"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(QStringLiteral("Theme \"Posing\" was not imported: ") + warning), qPrintable(run.errors));
        QVERIFY(QFileInfo::exists(userThemes() + QStringLiteral("/Ok/index.theme")));
        const QStringList changes = PexoTest::treeDifferences(before, PexoTest::snapshotTree(home()));
        for (const QString &change : changes) {
            QVERIFY2(change.startsWith(QLatin1String("added .local/share/pexothemes/")) && !change.contains(QLatin1String("Posing")), qPrintable(change));
        }
    }

    // The installed descriptions are read as the theme registry reads them:
    // a folder it would not list takes no id, and the reader's warnings are
    // not printed. The archive's own files are held to the registry's limits,
    // as documented, and read without those warnings too.
    void descriptionsAreReadAsListed_data()
    {
        QTest::addColumn<QByteArray>("installedDescription"); // of the system theme folder Taken
        QTest::addColumn<QByteArray>("installedSettings");
        QTest::addColumn<QByteArray>("description"); // of the archive's theme Posing
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("refusal"); // empty when Posing is imported
        const auto padded = [](const QByteArray &text, int size) -> QByteArray {
            return text + "Padding=" + QByteArray(size - text.size() - 9, 'x') + '\n';
        };
        const QByteArray escapes = "Padding=" + QByteArray("\\q").repeated(100) + '\n';
        const QByteArray taken = "[Pexo Theme]\nId=Taken\nName=Taken\n";
        const QByteArray settings = "[Variables]\n";
        const QByteArray posing = "[Pexo Theme]\nId=Taken\nName=Posing\n";
        const QByteArray own = "[Pexo Theme]\nId=Posing\nName=Posing\n";
        const QByteArray ownSettings = theme(QStringLiteral("Posing")).at(2).content;
        QTest::newRow("installed description beyond the limit") << padded(taken, 128 * 1024 + 1) << settings << posing << ownSettings << QString();
        QTest::newRow("installed settings beyond the limit") << taken << padded(settings, 16 * 1024 + 1) << posing << ownSettings << QString();
        QTest::newRow("installed description of invalid escapes")
            << taken + escapes << settings << posing << ownSettings
            << QStringLiteral("Theme \"Posing\" was not imported: it has the id of an installed theme \"Taken\"");
        QTest::newRow("description of invalid escapes") << taken << settings << own + escapes << ownSettings << QString();
        QTest::newRow("description translated into every language")
            << taken << settings << own + PexoTest::translatedDescriptionLines() << ownSettings << QString();
        QTest::newRow("description at the limit") << taken << settings << padded(own, 128 * 1024) << ownSettings << QString();
        QTest::newRow("description a byte over the limit") << taken << settings << padded(own, 128 * 1024 + 1) << ownSettings
                                                           << QStringLiteral("Theme \"Posing\" was not imported: its index.theme is larger than 128 KiB");
        QTest::newRow("settings at the limit") << taken << settings << own << padded(ownSettings, 16 * 1024) << QString();
        QTest::newRow("settings a byte over the limit") << taken << settings << own << padded(ownSettings, 16 * 1024 + 1)
                                                        << QStringLiteral("Theme \"Posing\" was not imported: its theme/themerc is larger than 16 KiB");
    }

    void descriptionsAreReadAsListed()
    {
        QFETCH(QByteArray, installedDescription);
        QFETCH(QByteArray, installedSettings);
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, settings);
        QFETCH(QString, refusal);
        const QString installed = QStringLiteral("/usr/share/pexothemes/Taken");
        PexoTest::writeFile(installed + QStringLiteral("/index.theme"), installedDescription);
        PexoTest::writeFile(installed + QStringLiteral("/theme/themerc"), installedSettings);
        QList<Entry> entries = theme(QStringLiteral("Posing"));
        entries[2].content = settings;
        entries[3].content = description;
        QVERIFY(makeArchive(archive(), QStringLiteral("tar"), entries));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive()});
        PexoTest::removePath(installed);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QFileInfo::exists(userThemes() + QStringLiteral("/Posing/index.theme")), refusal.isEmpty());
        QVERIFY2(run.errors.contains(refusal), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QLatin1String("KConfigIni")), qPrintable(run.errors));
    }

    // An existing file outside the places for theme files would leave with
    // the next export of the theme.
    void foreignFilesAreReplacedByDefaults()
    {
        const QString key = home() + QStringLiteral("/.ssh/id_rsa");
        PexoTest::writeFile(key, "-----BEGIN OPENSSH PRIVATE KEY-----\n");
        QVERIFY(QFile::link(key, pictures() + QStringLiteral("/logo.svg")));
        // A relative path names no file from here, but one from HOME.
        PexoTest::writeFile(home() + QStringLiteral("/Documents/secret.png"), pngImage());
        QVERIFY(makeArchive(
            archive(),
            QStringLiteral("tar"),
            theme(QStringLiteral("Thief"), "WallPaper=" + key.toUtf8() + "\nLogoPixmap=" + pictures().toUtf8() + "/logo.svg\nColorScheme=/etc/passwd\n") +
                theme(QStringLiteral("Relative"), "WallPaper=Documents/secret.png\n")));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(QStringLiteral("Replacing wallpaper \"%1\" by the default").arg(key)), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QLatin1String("Replacing wallpaper \"Documents/secret.png\" by the default: it is not an absolute path")),
                 qPrintable(run.errors));
        QVERIFY(
            PexoTest::readFile(userThemes() + QStringLiteral("/Relative/theme/themerc")).contains("WallPaper=/usr/share/wallpapers/pexo-default-light.jpg\n"));
        const KConfig themerc(userThemes() + QStringLiteral("/Thief/theme/themerc"), KConfig::SimpleConfig);
        const KConfigGroup variables = themerc.group("Variables");
        QCOMPARE(variables.readEntry("WallPaper"), QStringLiteral("/usr/share/wallpapers/pexo-default-light.jpg"));
        QCOMPARE(variables.readEntry("LogoPixmap"), QStringLiteral("/usr/share/wallpapers/logo/ulvar_logo_dark.svg"));
        QCOMPARE(variables.readEntry("ColorScheme"), QStringLiteral("/usr/share/color-schemes/UlvarLight.colors"));
    }

    // Each file costs at least a block and each entry an inode, on whichever
    // file system it lands; a write that fails takes back the whole import.
    void diskLimits_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<QString>("limit"); // tmpfs options, or a file size limit in blocks of 512 bytes
        QTest::addColumn<QString>("message");

        QList<Entry> tiny = theme(QStringLiteral("Tiny"));
        for (int i = 0; i < 400; ++i) {
            tiny.append(file(QStringLiteral("Tiny/theme/f%1").arg(i)));
        }
        QTest::newRow("blocks") << tiny << QStringLiteral("THEMES") << QStringLiteral("size=1m") << QStringLiteral("Not enough free space to unpack");
        QList<Entry> many = theme(QStringLiteral("Many"), "CursorTheme=Many\n");
        for (int i = 0; i < 100; ++i) {
            many.append(file(QStringLiteral("Many/cursor/Many/f%1").arg(i)));
        }
        QTest::newRow("inodes") << many << QStringLiteral("ICONS") << QStringLiteral("nr_inodes=50") << QStringLiteral("Not enough free space to unpack");
        // Room for the four entries, none for rewriting the settings after.
        QTest::newRow("settings rewrite") << theme(QStringLiteral("Rewritten"), "WallPaper=relative/wall.jpg\n") << QStringLiteral("THEMES")
                                          << QStringLiteral("nr_inodes=5") << QStringLiteral("Not enough free space to unpack");
        const QList<Entry> spread =
            theme(QStringLiteral("Spread"),
                  "CursorTheme=Spread\nWallPaper=" + pictures().toUtf8() + "/spread.png\nColorScheme=" + colorSchemes().toUtf8() + "/Spread.colors\n")
            << file(QStringLiteral("Spread/wallpaper/spread.png"), pngImage()) << file(QStringLiteral("Spread/color-scheme/Spread.colors"), colorScheme())
            << file(QStringLiteral("Spread/cursor/Spread/index.theme"), "[Icon Theme]\n")
            << file(QStringLiteral("Spread/cursor/Spread/cursors/big"), QByteArray(64 * 1024, 'c'));
        QTest::newRow("write fails") << spread << QString() << QStringLiteral("16") << QStringLiteral("a write failed");
        // Each file unpacks within 1 KiB; the settings, rewritten to name the
        // wallpaper's new place, do not.
        QTest::newRow("settings rewrite fails") << (theme(QStringLiteral("Moved"), "WallPaper=/nowhere/w.png\nPadding=" + QByteArray(900, 'p') + '\n')
                                                    << file(QStringLiteral("Moved/wallpaper/w.png"), pngImage()))
                                                << QString() << QStringLiteral("2") << QStringLiteral("a write failed");
    }

    void diskLimits()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QString, mountPoint);
        QFETCH(QString, limit);
        QFETCH(QString, message);
        mountPoint.replace(QStringLiteral("THEMES"), userThemes()).replace(QStringLiteral("ICONS"), userIcons());
        QVERIFY(makeArchive(archive(), QStringLiteral("tar"), entries));
        // A session's home has the desktop's data folder; an archive refused
        // whole makes no folder, not even that one.
        const QString desktopData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/pexo");
        QVERIFY(mountPoint.isEmpty() ? QDir().mkpath(desktopData) : PexoTest::removePath(desktopData));
        if (!mountPoint.isEmpty()) {
            QDir().mkpath(mountPoint);
            const QStringList arguments{QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), limit, QStringLiteral("pexo-test"), mountPoint};
            if (QProcess::execute(QStringLiteral("mount"), arguments) != 0) {
                QSKIP("cannot mount a small file system here");
            }
        }
        const auto before = PexoTest::snapshotTree(home());
        const PexoTest::ProgramRun run = mountPoint.isEmpty()
            ? PexoTest::runProgram(QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f %1; exec pexo-import-theme \"$0\"").arg(limit), archive()})
            : PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {archive()});
        const QStringList changes = PexoTest::treeDifferences(before, PexoTest::snapshotTree(home()));
        if (!mountPoint.isEmpty()) {
            QCOMPARE(QProcess::execute(QStringLiteral("umount"), {mountPoint}), 0);
        }
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QCOMPARE(changes, QStringList());
    }

private:
    QMap<QString, QByteArray> m_baseline;
};

QTEST_GUILESS_MAIN(HostileArchiveTest)

#include "hostilearchivetest.moc"
