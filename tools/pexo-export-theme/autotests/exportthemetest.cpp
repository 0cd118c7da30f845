#include "archivefixtures.h"

#include <QTest>

#include <optional>

#include <sys/stat.h>

using namespace ArchiveFixtures;

// pexo-export-theme run as a process on themes stored in the sandbox's HOME.
class ExportThemeTest : public QObject
{
    Q_OBJECT

private:
    QString home() const
    {
        return QDir::homePath();
    }
    QString themeDir() const
    {
        return home() + QStringLiteral("/.local/share/pexothemes/mine");
    }
    QString archive(const QString &name = QStringLiteral("out.tar")) const
    {
        return home() + QStringLiteral("/archives/") + name;
    }
    QString userIcons() const
    {
        return home() + QStringLiteral("/.local/share/icons");
    }

    // A theme with a wallpaper, a logo, a scheme, a cursor and an icon theme.
    QString fullTheme(const QString &name = QStringLiteral("My Theme"))
    {
        PexoTest::writeFile(home() + QStringLiteral("/Pictures/wall.jpg"), pngImage());
        PexoTest::writeFile(home() + QStringLiteral("/Pictures/logo.svg"), svgImage());
        PexoTest::writeFile(home() + QStringLiteral("/.local/share/color-schemes/Mine.colors"), colorScheme());
        PexoTest::writeFile(userIcons() + QStringLiteral("/Pointers/index.theme"), "[Icon Theme]\n");
        PexoTest::writeFile(userIcons() + QStringLiteral("/Pointers/cursors/left_ptr"), "cursor");
        PexoTest::writeFile(userIcons() + QStringLiteral("/Shapes/16x16/apps/a.png"), "icon");
        return writeTheme(themeDir(),
                          QStringLiteral("mine"),
                          name,
                          {{QStringLiteral("WallPaper"), home() + QStringLiteral("/Pictures/wall.jpg")},
                           {QStringLiteral("LogoPixmap"), home() + QStringLiteral("/Pictures/logo.svg")},
                           {QStringLiteral("ColorScheme"), home() + QStringLiteral("/.local/share/color-schemes/Mine.colors")},
                           {QStringLiteral("CursorTheme"), QStringLiteral("Pointers")},
                           {QStringLiteral("IconTheme"), QStringLiteral("Shapes")}});
    }

    // A theme that names no file that exists and no cursor or icon theme.
    QString bareTheme()
    {
        return writeTheme(themeDir(),
                          QStringLiteral("mine"),
                          QStringLiteral("Bare"),
                          {{QStringLiteral("WallPaper"), home() + QStringLiteral("/missing.jpg")},
                           {QStringLiteral("LogoPixmap"), QStringLiteral("undefined")},
                           {QStringLiteral("ColorScheme"), home() + QStringLiteral("/missing.colors")},
                           {QStringLiteral("CursorTheme"), QString()},
                           {QStringLiteral("IconTheme"), QString()}});
    }

    static QStringList names(const QStringList &members)
    {
        QStringList result;
        for (const QString &member : members) {
            result.append(member.section(QLatin1Char(' '), 0, -3));
        }
        return result;
    }

private Q_SLOTS:
    void init()
    {
        PexoTest::removePath(home() + QStringLiteral("/.local/share/pexothemes"));
        PexoTest::removePath(home() + QStringLiteral("/archives"));
        PexoTest::removePath(home() + QStringLiteral("/Pictures"));
        PexoTest::removePath(userIcons());
        PexoTest::removePath(QStringLiteral("/usr/share/icons/Pointers"));
        QDir().mkpath(home() + QStringLiteral("/archives"));
    }

    void failuresBeforeTheArchive_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no argument") << QStringList() << 32 << QString();
        QTest::newRow("one argument") << QStringList{QStringLiteral("index.theme")} << 32 << QString();
        QTest::newRow("three arguments") << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")} << 32 << QString();
        QTest::newRow("empty description") << QStringList{QString(), QStringLiteral("ARCHIVE")} << 64 << QString();
        QTest::newRow("missing description") << QStringList{QStringLiteral("/nowhere/index.theme"), QStringLiteral("ARCHIVE")} << 64 << QString();
        QTest::newRow("theme without id") << QStringList{QStringLiteral("NOID"), QStringLiteral("ARCHIVE")} << 96 << QString();
        // Read as the registry reads it: without the reader's warnings, and
        // no theme when a file is larger than a theme's may be.
        QTest::newRow("theme without id, of invalid escapes") << QStringList{QStringLiteral("ESCAPES"), QStringLiteral("ARCHIVE")} << 96 << QString();
        QTest::newRow("description a byte over its size")
            << QStringList{QStringLiteral("LARGE/index.theme"), QStringLiteral("ARCHIVE")} << 96
            << QStringLiteral("Cannot export \"LARGE/index.theme\": its index.theme is larger than 128 KiB, the most a theme's description may hold");
        QTest::newRow("description beyond what any settings file may be")
            << QStringList{QStringLiteral("LARGE/index.theme"), QStringLiteral("ARCHIVE")} << 96
            << QStringLiteral("Cannot export \"LARGE/index.theme\": its index.theme is larger than 128 KiB, the most a theme's description may hold");
        QTest::newRow("settings a byte over their size")
            << QStringList{QStringLiteral("LARGE/index.theme"), QStringLiteral("ARCHIVE")} << 96
            << QStringLiteral("Cannot export \"LARGE/index.theme\": its theme/themerc is larger than 16 KiB, the most a theme's settings may hold");
    }

    void failuresBeforeTheArchive()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString noId = themeDir() + QStringLiteral("/index.theme");
        // Its invalid escape is read without a word.
        PexoTest::writeFile(noId, "[Pexo Theme]\nName=No id\nComment=\\q\n");
        PexoTest::writeFile(themeDir() + QStringLiteral("/theme/themerc"), "[Variables]\n");
        arguments.replaceInStrings(QStringLiteral("ARCHIVE"), archive());
        arguments.replaceInStrings(QStringLiteral("NOID"), noId);
        const QString escapes = themeDir() + QStringLiteral("-escapes/index.theme");
        PexoTest::writeFile(escapes, "[Pexo Theme]\nName=No id\n" + QByteArray("Padding=\\q\n").repeated(50));
        arguments.replaceInStrings(QStringLiteral("ESCAPES"), escapes);
        // One byte over the limits as documented.
        const QString large = themeDir() + QStringLiteral("-large");
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const bool settings = tag.startsWith(QLatin1String("settings"));
        const int descriptionSize = tag.contains(QLatin1String("any settings file")) ? 1024 * 1024 + 1 : 128 * 1024 + 1;
        const QByteArray description = "[Pexo Theme]\nId=large\nName=Large\n";
        const QByteArray themerc = "[Variables]\n";
        const auto padded = [](const QByteArray &text, int size) -> QByteArray {
            return text + "Padding=" + QByteArray(size - text.size() - 9, 'x') + '\n';
        };
        PexoTest::writeFile(large + QStringLiteral("/index.theme"), settings ? description : padded(description, descriptionSize));
        PexoTest::writeFile(large + QStringLiteral("/theme/themerc"), settings ? padded(themerc, 16 * 1024 + 1) : themerc);
        arguments.replaceInStrings(QStringLiteral("LARGE"), large);
        message.replace(QStringLiteral("LARGE"), large);

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.errors.trimmed(), message);
        QVERIFY(!QFileInfo::exists(archive()));
        QCOMPARE(QDir(home() + QStringLiteral("/archives")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void archiveNotWritable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing directory") << QStringLiteral("HOME/nowhere/out.tar");
        // Names of formats the tool does not write would get a plain tar.
        QTest::newRow("zip") << QStringLiteral("HOME/archives/out.zip");
        QTest::newRow("zstd") << QStringLiteral("HOME/archives/out.tar.zst");
        QTest::newRow("unknown suffix") << QStringLiteral("HOME/archives/out.theme");
        QTest::newRow("no suffix") << QStringLiteral("HOME/archives/out");
        // Written through, a link to /dev/full would be renamed over.
        QTest::newRow("fifo") << QStringLiteral("HOME/archives/fifo.tar");
        QTest::newRow("link to a fifo") << QStringLiteral("HOME/archives/link.tar");
        QTest::newRow("directory") << QStringLiteral("HOME/archives/dir.tar");
    }

    void archiveNotWritable()
    {
        QFETCH(QString, path);
        path.replace(QStringLiteral("HOME"), home());
        const QString fifo = archive(QStringLiteral("fifo.tar"));
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
        QVERIFY(QFile::link(fifo, archive(QStringLiteral("link.tar"))));
        QVERIFY(QDir().mkpath(archive(QStringLiteral("dir.tar"))));
        const QStringList before = QDir(archive(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {bareTheme(), path}, PexoTest::patienceMs);
        QCOMPARE(run.exitCode, 128);
        QVERIFY2(run.errors.contains(QLatin1String("Cannot open archive for writing")), qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(home() + QStringLiteral("/nowhere")));
        QCOMPARE(QDir(archive(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), before);
        struct stat status;
        QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    }

    void settingsUnreadable()
    {
        const QString index = bareTheme();
        PexoTest::removePath(themeDir() + QStringLiteral("/theme/themerc"));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()});
        QCOMPARE(run.exitCode, 160);
        QVERIFY(run.errors.contains(QLatin1String("Cannot open settings for theme")));
        // The directory entries were written before the failure.
        QCOMPARE(tarMembers(archive()).size(), 7);
    }

    void descriptionUnreadable()
    {
        // The settings read "link/../index.theme" with ".." cleaned away (a
        // valid theme); opened as given, the kernel resolves the link first
        // and finds a directory there.
        bareTheme();
        QDir().mkpath(home() + QStringLiteral("/elsewhere/index.theme"));
        QDir().mkpath(home() + QStringLiteral("/elsewhere/sub"));
        QVERIFY(QFile::link(home() + QStringLiteral("/elsewhere/sub"), themeDir() + QStringLiteral("/link")));
        const QString path = themeDir() + QStringLiteral("/link/../index.theme");
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {path, archive()});
        PexoTest::removePath(home() + QStringLiteral("/elsewhere"));
        QCOMPARE(run.exitCode, 192);
        QVERIFY2(run.errors.contains(QLatin1String("Cannot open \"") + path + QLatin1Char('"')), qPrintable(run.errors));
        QCOMPARE(names(tarMembers(archive())).last(), QStringLiteral("Bare/theme/themerc"));
    }

    void layoutOrderAndModes()
    {
        const QString index = fullTheme();
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());

        const QStringList members = tarMembers(archive());
        const QStringList fixed{
            QStringLiteral("My Theme d 40755"),
            QStringLiteral("My Theme/theme d 40755"),
            QStringLiteral("My Theme/color-scheme d 40755"),
            QStringLiteral("My Theme/wallpaper d 40755"),
            QStringLiteral("My Theme/logo d 40755"),
            QStringLiteral("My Theme/cursor d 40755"),
            QStringLiteral("My Theme/icons d 40755"),
            QStringLiteral("My Theme/theme/themerc f 100644"),
            QStringLiteral("My Theme/index.theme f 100644"),
            QStringLiteral("My Theme/wallpaper/wall.jpg f 100644"),
            QStringLiteral("My Theme/logo/logo.svg f 100644"),
            QStringLiteral("My Theme/color-scheme/Mine.colors f 100644"),
        };
        QCOMPARE(members.mid(0, fixed.size()).join(QLatin1Char('\n')), fixed.join(QLatin1Char('\n')));
        // The trees follow, cursor first, in walk order.
        QStringList trees = members.mid(fixed.size());
        QCOMPARE(trees.size(), 6);
        QVERIFY(trees.indexOf(QStringLiteral("My Theme/cursor/Pointers/cursors/left_ptr f 100644")) < 3);
        std::sort(trees.begin(), trees.end());
        QCOMPARE(trees,
                 (QStringList{
                     QStringLiteral("My Theme/cursor/Pointers/cursors d 40755"),
                     QStringLiteral("My Theme/cursor/Pointers/cursors/left_ptr f 100644"),
                     QStringLiteral("My Theme/cursor/Pointers/index.theme f 100644"),
                     QStringLiteral("My Theme/icons/Shapes/16x16 d 40755"),
                     QStringLiteral("My Theme/icons/Shapes/16x16/apps d 40755"),
                     QStringLiteral("My Theme/icons/Shapes/16x16/apps/a.png f 100644"),
                 }));

        QCOMPARE(tarMember(archive(), QStringLiteral("My Theme/wallpaper/wall.jpg")), pngImage());
        QCOMPARE(tarMember(archive(), QStringLiteral("My Theme/index.theme")), PexoTest::readFile(index));
        QCOMPARE(tarMember(archive(), QStringLiteral("My Theme/theme/themerc")), PexoTest::readFile(themeDir() + QStringLiteral("/theme/themerc")));
    }

    // A file the theme names through a link is stored under the name the
    // theme gives it, by which the import finds it.
    void linkedFileKeepsItsName()
    {
        const QString index = fullTheme();
        const QString wall = home() + QStringLiteral("/Pictures/wall.jpg");
        QVERIFY(PexoTest::writeFile(home() + QStringLiteral("/Pictures/sub/photo.png"), pngImage()));
        QVERIFY(QFile::remove(wall) && QFile::link(QStringLiteral("sub/photo.png"), wall));
        QCOMPARE(PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()}).exitCode, 0);
        QCOMPARE(tarMember(archive(), QStringLiteral("My Theme/wallpaper/wall.jpg")), pngImage());
    }

    void bareThemeHasOnlyTheFixedEntries()
    {
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {bareTheme(), archive()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(names(tarMembers(archive())),
                 (QStringList{QStringLiteral("Bare"),
                              QStringLiteral("Bare/theme"),
                              QStringLiteral("Bare/color-scheme"),
                              QStringLiteral("Bare/wallpaper"),
                              QStringLiteral("Bare/logo"),
                              QStringLiteral("Bare/cursor"),
                              QStringLiteral("Bare/icons"),
                              QStringLiteral("Bare/theme/themerc"),
                              QStringLiteral("Bare/index.theme")}));
    }

    void unsafeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("directory");
        QTest::newRow("slash") << QStringLiteral("Day/Night") << QStringLiteral("Day_Night");
        QTest::newRow("dot-dot") << QStringLiteral("..") << QStringLiteral("__");
        QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("_");
    }

    void unsafeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, directory);
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {fullTheme(name), archive()});
        QCOMPARE(run.exitCode, 0);
        const QStringList all = names(tarMembers(archive()));
        QCOMPARE(all.first(), directory);
        for (const QString &entry : all) {
            QVERIFY2(entry == directory || entry.startsWith(directory + QLatin1Char('/')), qPrintable(entry));
        }
    }

    void compressionByFileName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("magic");
        QTest::addColumn<int>("offset");
        QTest::newRow("tar") << QStringLiteral("t.tar") << QByteArray("ustar") << 257;
        QTest::newRow("gzip") << QStringLiteral("t.tar.gz") << QByteArray("\x1f\x8b") << 0;
        QTest::newRow("tgz") << QStringLiteral("t.tgz") << QByteArray("\x1f\x8b") << 0;
        QTest::newRow("bzip2") << QStringLiteral("t.tar.bz2") << QByteArray("BZh") << 0;
        QTest::newRow("xz") << QStringLiteral("t.tar.xz")
                            << QByteArray("\xfd"
                                          "7zXZ")
                            << 0;
    }

    void compressionByFileName()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, magic);
        QFETCH(int, offset);
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {fullTheme(), archive(fileName)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(PexoTest::readFile(archive(fileName)).mid(offset, magic.size()), magic);
        QCOMPARE(tarMembers(archive(fileName)).size(), 18);
    }

    void failureBits()
    {
        // A missing cursor theme, a logo that exists but cannot be read, and
        // a scheme named by a path relative to the tool's working directory.
        const QString index = fullTheme();
        PexoTest::removePath(userIcons() + QStringLiteral("/Pointers"));
        PexoTest::removePath(home() + QStringLiteral("/Pictures/logo.svg"));
        QDir().mkpath(home() + QStringLiteral("/Pictures/logo.svg"));
        const QString settings = themeDir() + QStringLiteral("/theme/themerc");
        PexoTest::writeFile(settings, PexoTest::readFile(settings).replace("ColorScheme=" + home().toUtf8(), "ColorScheme=.."));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()});
        QCOMPARE(run.exitCode, 0x08 | 0x04 | 0x02);
        QVERIFY2(run.errors.contains(QLatin1String("Not an absolute path \"../.local/share/color-schemes/Mine.colors\"")), qPrintable(run.errors));
        QVERIFY(run.errors.contains(QLatin1String("Cannot open \"") + home() + QLatin1String("/Pictures/logo.svg\"")));
        QVERIFY2(run.errors.contains(QStringLiteral("Cursor theme \"Pointers\" not found in \"%1\" or \"/usr/share/icons\"").arg(userIcons())),
                 qPrintable(run.errors));
        const QStringList all = names(tarMembers(archive()));
        QVERIFY(all.contains(QStringLiteral("My Theme/wallpaper/wall.jpg")));
        QVERIFY(all.contains(QStringLiteral("My Theme/icons/Shapes/16x16/apps/a.png")));
        QVERIFY(!all.contains(QStringLiteral("My Theme/logo/logo.svg")));
        QVERIFY(!all.contains(QStringLiteral("My Theme/color-scheme/Mine.colors")));
    }

    // Only images and colour schemes leave, whatever else the theme names,
    // and only those that the pages and the import take: a picture of a
    // broken header would make the import skip the theme.
    void onlyImagesAndSchemesAreStored()
    {
        const QString index = fullTheme();
        PexoTest::writeFile(home() + QStringLiteral("/Pictures/wall.jpg"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
        PexoTest::writeFile(home() + QStringLiteral("/Pictures/logo.svg"), QByteArray("RIFF\x1c\0\0\0WEBPVP8 \x10\0\0\0", 20) + QByteArray(16, 'x'));
        PexoTest::writeFile(home() + QStringLiteral("/.local/share/color-schemes/Mine.colors"), "machine example.com password secret\n");
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()});
        QCOMPARE(run.exitCode, 0x01 | 0x02 | 0x04);
        QVERIFY2(run.errors.contains(QLatin1String("Not an image \"") + home() + QLatin1String("/Pictures/wall.jpg\"")), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QLatin1String("Not an image \"") + home() + QLatin1String("/Pictures/logo.svg\"")), qPrintable(run.errors));
        const QStringList all = names(tarMembers(archive()));
        QVERIFY(!all.contains(QStringLiteral("My Theme/wallpaper/wall.jpg")));
        QVERIFY(!all.contains(QStringLiteral("My Theme/logo/logo.svg")));
        QVERIFY(!all.contains(QStringLiteral("My Theme/color-scheme/Mine.colors")));
    }

    // The theme's own files are stored only when, links followed, they lie
    // in its folder.
    void ownFilesLeadingOut_data()
    {
        QTest::addColumn<QString>("link"); // in the theme folder
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("settings to a private key") << QStringLiteral("theme/themerc") << QStringLiteral("HOME/.ssh/id_ed25519") << 160;
        QTest::newRow("settings folder") << QStringLiteral("theme") << QStringLiteral("HOME/.ssh") << 160;
        QTest::newRow("description") << QStringLiteral("index.theme") << QStringLiteral("HOME/.ssh/index.theme") << 192;
        QTest::newRow("wallpaper in the theme folder") << QStringLiteral("wall.png") << QStringLiteral("HOME/.ssh/photo.png") << 0x01;
        QTest::newRow("settings within the theme") << QStringLiteral("theme/themerc") << QStringLiteral("THEME/kept/themerc") << 0;
    }

    void ownFilesLeadingOut()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(int, exitCode);
        target.replace(QStringLiteral("HOME"), home()).replace(QStringLiteral("THEME"), themeDir());
        PexoTest::writeFile(home() + QStringLiteral("/.ssh/id_ed25519"), "-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n");
        PexoTest::writeFile(home() + QStringLiteral("/.ssh/themerc"), "[Variables]\nToken=secret\n");
        PexoTest::writeFile(home() + QStringLiteral("/.ssh/index.theme"), "[Pexo Theme]\nId=mine\nName=Bare\nToken=secret\n");
        PexoTest::writeFile(home() + QStringLiteral("/.ssh/photo.png"), pngImage() + "secret");
        const QString index = writeTheme(themeDir(),
                                         QStringLiteral("mine"),
                                         QStringLiteral("Bare"),
                                         {{QStringLiteral("WallPaper"), themeDir() + QStringLiteral("/wall.png")},
                                          {QStringLiteral("LogoPixmap"), QStringLiteral("undefined")},
                                          {QStringLiteral("CursorTheme"), QString()},
                                          {QStringLiteral("IconTheme"), QString()}});
        PexoTest::writeFile(themeDir() + QStringLiteral("/wall.png"), pngImage());
        PexoTest::writeFile(themeDir() + QStringLiteral("/kept/themerc"), PexoTest::readFile(themeDir() + QStringLiteral("/theme/themerc")));
        QVERIFY(PexoTest::removePath(themeDir() + QLatin1Char('/') + link));
        QVERIFY(QFile::link(target, themeDir() + QLatin1Char('/') + link));

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()});
        PexoTest::removePath(home() + QStringLiteral("/.ssh"));
        QVERIFY2(run.exitCode == exitCode, qPrintable(QString::number(run.exitCode) + QLatin1Char(' ') + run.errors));
        QVERIFY(!PexoTest::readFile(archive()).contains("secret"));
    }

    void archiveOverTheTheme_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("settings") << QStringLiteral("THEME/theme/themerc");
        QTest::newRow("inside the theme") << QStringLiteral("THEME/theme/out.tar");
        QTest::newRow("wallpaper") << QStringLiteral("HOME/Pictures/wall.jpg");
        QTest::newRow("inside the icon theme") << QStringLiteral("HOME/.local/share/icons/Shapes/out.tar");
        QTest::newRow("dangling link into the theme") << QStringLiteral("HOME/archives/link.tar");
    }

    void archiveOverTheTheme()
    {
        QFETCH(QString, path);
        path.replace(QStringLiteral("THEME"), themeDir()).replace(QStringLiteral("HOME"), home());
        const QString index = fullTheme();
        QVERIFY(QFile::link(themeDir() + QStringLiteral("/theme/out.tar"), archive(QStringLiteral("link.tar"))));
        const auto before = PexoTest::snapshotTree(home());
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, path});
        QCOMPARE(run.exitCode, 128);
        QVERIFY2(run.errors.contains(QLatin1String("Cannot open archive for writing")), qPrintable(run.errors));
        QCOMPARE(PexoTest::treeDifferences(before, PexoTest::snapshotTree(home())), QStringList());
    }

    // Root reads every folder: the tool runs without that power here.
    void unreadableFolderInIconTheme()
    {
        const QString index = fullTheme();
        const QString locked = userIcons() + QStringLiteral("/Shapes/locked");
        PexoTest::writeFile(locked + QStringLiteral("/hidden.png"), "icon");
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        const PexoTest::ProgramRun run =
            PexoTest::runProgram(QStringLiteral("setpriv"),
                                 {QStringLiteral("--bounding-set=-dac_override,-dac_read_search"), QStringLiteral("pexo-export-theme"), index, archive()});
        QCOMPARE(run.exitCode, 0x10);
        QVERIFY2(run.errors.contains(QLatin1String("Cannot open icons folder \"") + locked + QLatin1Char('"')), qPrintable(run.errors));
        QVERIFY(names(tarMembers(archive())).contains(QStringLiteral("My Theme/icons/Shapes/16x16/apps/a.png")));
    }

    void brokenLinkInIconTheme()
    {
        const QString index = fullTheme();
        QVERIFY(QFile::link(home() + QStringLiteral("/nothing-here"), userIcons() + QStringLiteral("/Shapes/16x16/broken.png")));
        QVERIFY(QFile::link(userIcons() + QStringLiteral("/Shapes/16x16/apps"), userIcons() + QStringLiteral("/Shapes/linked")));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()});
        QCOMPARE(run.exitCode, 0x10);
        QVERIFY2(run.errors.contains(QLatin1String("Skipping unsupported icons entry \"") + userIcons() + QLatin1String("/Shapes/16x16/broken.png\"")),
                 qPrintable(run.errors));
        const QStringList all = tarMembers(archive());
        QVERIFY2(all.contains(QStringLiteral("My Theme/icons/Shapes/16x16/apps/a.png f 100644")), qPrintable(all.join(QLatin1Char('\n'))));
        QVERIFY(all.contains(QStringLiteral("My Theme/cursor/Pointers/cursors/left_ptr f 100644")));
        // A link to a directory is stored as a directory, not walked.
        QVERIFY(all.contains(QStringLiteral("My Theme/icons/Shapes/linked d 40755")));
        QVERIFY(!names(all).contains(QStringLiteral("My Theme/icons/Shapes/linked/a.png")));
    }

    // A link to a file is stored only when it stays among the icon themes.
    void linksLeavingTheIconTheme()
    {
        const QString index = fullTheme();
        const QString places = userIcons() + QStringLiteral("/Shapes/48x48/places");
        QDir().mkpath(places);
        PexoTest::writeFile(home() + QStringLiteral("/.ssh/id_ed25519"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
        PexoTest::writeFile(QStringLiteral("/usr/share/icons/Other/folder.png"), "system icon");
        QVERIFY(QFile::link(QStringLiteral("../../../../../../.ssh/id_ed25519"), places + QStringLiteral("/key.png")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), places + QStringLiteral("/zero.png")));
        QVERIFY(QFile::link(QStringLiteral("../../16x16/apps/a.png"), places + QStringLiteral("/own.png")));
        QVERIFY(QFile::link(QStringLiteral("/usr/share/icons/Other/folder.png"), places + QStringLiteral("/system.png")));
        QVERIFY(QFile::link(userIcons() + QStringLiteral("/Pointers/index.theme"), places + QStringLiteral("/user.theme")));
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {places + QStringLiteral("/fifo.png")}), 0);
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()}, PexoTest::patienceMs);
        PexoTest::removePath(QStringLiteral("/usr/share/icons/Other"));
        QCOMPARE(run.exitCode, 0x10);
        QVERIFY2(run.errors.contains(QLatin1String("Skipping icons link to outside the theme \"") + places + QLatin1String("/key.png\"")),
                 qPrintable(run.errors));
        const QStringList all = names(tarMembers(archive()));
        const QString stored = QStringLiteral("My Theme/icons/Shapes/48x48/places/");
        QVERIFY(!all.contains(stored + QStringLiteral("key.png")));
        QVERIFY(!all.contains(stored + QStringLiteral("zero.png")));
        QVERIFY(!all.contains(stored + QStringLiteral("fifo.png")));
        QCOMPARE(tarMember(archive(), stored + QStringLiteral("own.png")), QByteArray("icon"));
        QCOMPARE(tarMember(archive(), stored + QStringLiteral("system.png")), QByteArray("system icon"));
        QCOMPARE(tarMember(archive(), stored + QStringLiteral("user.theme")), QByteArray("[Icon Theme]\n"));

        // Nor is a theme folder that is a link out of the icon directories walked.
        QVERIFY(PexoTest::removePath(userIcons() + QStringLiteral("/Pointers")));
        QVERIFY(QFile::link(home(), userIcons() + QStringLiteral("/Pointers")));
        QFile::remove(archive());
        QCOMPARE(PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()}, PexoTest::patienceMs).exitCode, 0x10 | 0x08);
        QVERIFY(!tarMembers(archive()).join(QLatin1Char('\n')).contains(QLatin1String("id_ed25519")));
    }

    // A description that is a fifo or a device is refused, not waited on.
    void specialDescriptionFile_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("fifo") << QStringLiteral("THEME/fifo/index.theme");
        QTest::newRow("device") << QStringLiteral("/dev/zero");
    }

    void specialDescriptionFile()
    {
        QFETCH(QString, description);
        description.replace(QStringLiteral("THEME"), themeDir());
        bareTheme();
        QDir().mkpath(themeDir() + QStringLiteral("/fifo"));
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {themeDir() + QStringLiteral("/fifo/index.theme")}), 0);
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {description, archive()}, PexoTest::patienceMs);
        QCOMPARE(run.exitCode, 192);
        QVERIFY2(run.errors.contains(QLatin1String("Cannot open \"") + description + QLatin1Char('"')), qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(archive()));
    }

    void userIconDirectoryWins_data()
    {
        QTest::addColumn<bool>("userIsDirectory");
        QTest::newRow("user directory") << true;
        QTest::newRow("user plain file") << false;
    }

    void userIconDirectoryWins()
    {
        QFETCH(bool, userIsDirectory);
        const QString index = fullTheme();
        PexoTest::writeFile(QStringLiteral("/usr/share/icons/Pointers/cursors/left_ptr"), "system cursor");
        if (!userIsDirectory) {
            PexoTest::removePath(userIcons() + QStringLiteral("/Pointers"));
            PexoTest::writeFile(userIcons() + QStringLiteral("/Pointers"), "not a theme");
        }
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(tarMember(archive(), QStringLiteral("My Theme/cursor/Pointers/cursors/left_ptr")),
                 userIsDirectory ? QByteArray("cursor") : QByteArray("system cursor"));
    }

    void writeErrorsAreReported_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("roomKiB"); // room left on a full disk, or -1 for a file size limit
        QTest::addColumn<bool>("oldArchive");
        QTest::addColumn<bool>("iconsMissing");
        QTest::newRow("tar") << QStringLiteral("big.tar") << -1 << false << false;
        QTest::newRow("gzip") << QStringLiteral("big.tar.gz") << -1 << false << false;
        QTest::newRow("tar, full disk") << QStringLiteral("big.tar") << 0 << false << false;
        QTest::newRow("gzip, full disk") << QStringLiteral("big.tar.gz") << 0 << false << false;
        QTest::newRow("gzip, 8 KiB left") << QStringLiteral("big.tar.gz") << 8 << false << false;
        QTest::newRow("bzip2, full disk") << QStringLiteral("big.tar.bz2") << 0 << false << false;
        QTest::newRow("xz, 8 KiB left") << QStringLiteral("big.tar.xz") << 8 << false << false;
        QTest::newRow("gzip over an old archive") << QStringLiteral("big.tar.gz") << 8 << true << false;
        QTest::newRow("gzip, icon theme missing") << QStringLiteral("big.tar.gz") << 0 << false << true;
    }

    void writeErrorsAreReported()
    {
        QFETCH(QString, fileName);
        QFETCH(int, roomKiB);
        QFETCH(bool, oldArchive);
        QFETCH(bool, iconsMissing);
        const QString index = fullTheme();
        // On a full disk, small enough for the last buffer, which is written on closing.
        QByteArray noise((roomKiB < 0 ? 512 : 12) * 1024, '\0');
        quint32 seed = 12345;
        for (char &byte : noise) {
            seed = seed * 1103515245u + 12345u;
            byte = char(seed >> 16);
        }
        PexoTest::writeFile(home() + QStringLiteral("/Pictures/wall.jpg"), pngImage() + noise);
        if (iconsMissing) {
            PexoTest::removePath(userIcons() + QStringLiteral("/Shapes"));
        }
        if (oldArchive) {
            PexoTest::writeFile(archive(fileName), "old archive");
        }
        std::optional<PexoTest::FullDisk> disk;
        if (roomKiB >= 0) {
            disk.emplace(home() + QStringLiteral("/archives"), roomKiB * 1024);
            QVERIFY(disk->isFull());
        }
        const QStringList before = QDir(archive(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // Without a full disk, a file size limit makes writes fail with EFBIG.
        const PexoTest::ProgramRun run = disk
            ? PexoTest::runProgram(QStringLiteral("pexo-export-theme"), {index, archive(fileName)})
            : PexoTest::runProgram(
                  QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 64; exec pexo-export-theme \"$0\" \"$1\""), index, archive(fileName)});
        QCOMPARE(run.exitCode, 128);
        // With the cause as the system gave it.
        const QString cause = roomKiB < 0 ? QStringLiteral("File too large") : QStringLiteral("No space left on device");
        QVERIFY2(run.errors.contains(QLatin1String("Cannot write archive")) && run.errors.contains(cause), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QLatin1String("Unknown error")), qPrintable(run.errors));
        // No broken archive is left behind, and an old one stays as it was.
        QCOMPARE(QDir(archive(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), before);
        QCOMPARE(PexoTest::readFile(archive(fileName)), oldArchive ? QByteArray("old archive") : QByteArray());
    }
};

QTEST_GUILESS_MAIN(ExportThemeTest)

#include "exportthemetest.moc"
