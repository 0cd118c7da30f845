/*
 * Runs the pexo-import-theme program as a child process on tar, compressed tar and zip archives
 * that the tests build themselves, then checks its exit code, what it wrote to standard error and
 * which files it left under the home folder. The private helpers give the folders the tool is
 * expected to use, build the archive layout of one theme, make very large archives cheaply through
 * Python, and read the wallpaper back from an installed theme. init() clears those folders before
 * each test and each data row, so no run sees an earlier one's theme as installed. Data rows carry
 * placeholders such as PICTURES, HOME or SCHEMES, which each test replaces with real paths before
 * use. The mount tests skip themselves when mounting fails.
 */
#include "archivefixtures.h"

#include <KConfig>
#include <KConfigGroup>

#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace ArchiveFixtures;

// pexo-import-theme run as a process on archives built by the test.
class ImportThemeTest : public QObject
{
    Q_OBJECT

private:
    // Every other location in this test is built on this one, so the home folder of the test run
    // decides where each expected file is looked for.
    QString home() const
    {
        return QDir::homePath();
    }
    QString userThemes() const
    {
        // The per-user theme folder in which the tests expect installed themes, each in a folder
        // named after the archive's top folder.
        return home() + QStringLiteral("/.local/share/pexothemes");
    }
    QString userIcons() const
    {
        // The per-user icon folder in which the tests expect an archive's cursor themes to be
        // placed.
        return home() + QStringLiteral("/.local/share/icons");
    }
    QString pictures() const
    {
        // The user's writable pictures location as QStandardPaths reports it; the tests expect the
        // tool to place wallpapers and logos there when a theme names a folder that is not a
        // picture location.
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    QString archives() const
    {
        // The tests' own input archives live under home too, so they appear in home snapshots;
        // they are written before each snapshot and so never show up as differences.
        return home() + QStringLiteral("/archives");
    }

    // Builds a [Variables] group with LogoPixmap set to undefined and ColorScheme and IconTheme
    // left empty. For example, themerc("/h/Pictures/wall.jpg", "Arrows") yields
    // WallPaper=/h/Pictures/wall.jpg and CursorTheme=Arrows on their own lines.
    static QByteArray themerc(const QString &wallpaper, const QString &cursor = QString())
    {
        return "[Variables]\nWallPaper=" + wallpaper.toUtf8() + "\nLogoPixmap=undefined\nColorScheme=\nCursorTheme=" + cursor.toUtf8() + "\nIconTheme=\n";
    }

    // The layout of the export tool for one theme T with a wallpaper.
    static QList<Entry> themeEntries(const QString &wallpaper, const QString &cursor = QString())
    {
        // Index order matters to callers: the seven folders take positions 0 to 6, themerc is 7,
        // index.theme is 8 and the wallpaper is 9. sharedPlace rewrites entry 7 and
        // invalidThemeIsLeftAsExtracted replaces entry 8. The wallpaper is stored under the file
        // name of the full path, so a wallpaper of /h/Pictures/wall.jpg becomes
        // T/wallpaper/wall.jpg.
        QList<Entry> entries{dir(QStringLiteral("T")),
                             dir(QStringLiteral("T/theme")),
                             dir(QStringLiteral("T/color-scheme")),
                             dir(QStringLiteral("T/wallpaper")),
                             dir(QStringLiteral("T/logo")),
                             dir(QStringLiteral("T/cursor")),
                             dir(QStringLiteral("T/icons")),
                             file(QStringLiteral("T/theme/themerc"), themerc(wallpaper, cursor)),
                             file(QStringLiteral("T/index.theme"), "[Pexo Theme]\nId=t\nName=T\n"),
                             file(QStringLiteral("T/wallpaper/") + QFileInfo(wallpaper).fileName(), pngImage())};
        // With a cursor theme named, two files are added under T/cursor/<name>: its own
        // index.theme and one cursor file. These are what formats() later looks for in the user
        // icon folder.
        if (!cursor.isEmpty()) {
            entries.append(file(QStringLiteral("T/cursor/") + cursor + QStringLiteral("/index.theme"), "[Icon Theme]\n"));
            entries.append(file(QStringLiteral("T/cursor/") + cursor + QStringLiteral("/cursors/left_ptr"), "cursor"));
        }
        return entries;
    }

    // A theme T whose wallpaper big.png (or colour scheme Big.colors, for
    // part "color-scheme") holds size bytes, a picture's (a scheme's) head
    // and zeros, in a tar.gz or a zip; in a zip whose directory says the
    // file holds stated bytes when stated is given. The tar.gz repeats one
    // compressed MiB of zeros, so that any size is cheap to make.
    static bool makeLargeArchive(
        const QString &path, const QString &format, qint64 size, const QString &dir, qint64 stated = -1, const QString &part = QStringLiteral("wallpaper"))
    {
        // For "gz" the script writes the tar stream by hand. It writes GNU headers for themerc and
        // index.theme, pads each to 512 bytes, then writes the big entry's header and head. What
        // follows is all zeros: the rest of the content, padding to 512 and two 512-byte end
        // blocks. For size 2^30+1 that is 2^30+1-len(head)+511+1024 zeros. Raw deflate output
        // (wbits -15) is wrapped in a fixed ten-byte header and a trailer of CRC-32 and length mod
        // 2^32. One compressed MiB, ended by a full flush, is written again and again.
        static const QString script = QStringLiteral(R"(
import io, shutil, struct, sys, tarfile, zipfile, zlib
out, fmt, size, dir, stated, part, head = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], int(sys.argv[5]), sys.argv[6], bytes.fromhex(sys.argv[7])
name = 'T/%s/%s' % (part, 'big.png' if part == 'wallpaper' else 'Big.colors')
stored = '%s/%s' % (dir, name.split('/')[-1])
wallpaper, scheme = (stored, '') if part == 'wallpaper' else ('', stored)
files = [('T/theme/themerc', ('[Variables]\nWallPaper=%s\nLogoPixmap=undefined\nColorScheme=%s\n' % (wallpaper, scheme)).encode()),
         ('T/index.theme', b'[Pexo Theme]\nId=t\nName=T\n')]
class Zeros(io.RawIOBase):
    def __init__(self, n): self.n = n
    def readable(self): return True
    def readinto(self, b):
        k = min(len(b), self.n); b[:k] = bytes(k); self.n -= k; return k
if fmt == 'gz':
    tar = b''
    for member, content in files:
        info = tarfile.TarInfo(member); info.size = len(content)
        tar += info.tobuf(tarfile.GNU_FORMAT) + content + bytes(-len(content) % 512)
    info = tarfile.TarInfo(name); info.size = size
    tar += info.tobuf(tarfile.GNU_FORMAT) + head
    # The rest of the content, its padding and the two end blocks are all
    # zeros. After a full flush a MiB of zeros always compresses to the same bytes.
    zeros = size - len(head) + (-size % 512) + 1024
    piece = bytes(1 << 20)
    pieces, rest = divmod(zeros, len(piece))
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    crc = zlib.crc32(tar)
    with open(out, 'wb') as f:
        f.write(b'\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff')
        f.write(deflate.compress(tar) + deflate.flush(zlib.Z_FULL_FLUSH))
        block = deflate.compress(piece) + deflate.flush(zlib.Z_FULL_FLUSH) if pieces else b''
        for _ in range(pieces):
            f.write(block)
            crc = zlib.crc32(piece, crc)
        f.write(deflate.compress(bytes(rest)) + deflate.flush())
        crc = zlib.crc32(bytes(rest), crc)
        f.write(struct.pack('<II', crc, (len(tar) + zeros) & 0xffffffff))
else:
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        for member, content in files:
            z.writestr(member, content)
        with z.open(name, 'w') as f:
            f.write(head)
            shutil.copyfileobj(Zeros(size - len(head)), f, 1 << 20)
if stated >= 0:
    data = bytearray(open(out, 'rb').read())
    at = data.find(b'PK\x03\x04', data.find(name.encode()) - 30)
    data[at + 22:at + 26] = struct.pack('<I', stated)
    at = data.find(b'PK\x01\x02')
    while data[at + 46:at + 46 + len(name)] != name.encode():
        at = data.find(b'PK\x01\x02', at + 4)
    data[at + 24:at + 28] = struct.pack('<I', stated)
    open(out, 'wb').write(data)
)");
        // The entry starts with a real picture or colour scheme, and only what follows it is
        // zeros; the script subtracts len(head) from size, so the entry still holds exactly size
        // bytes.
        const QByteArray head = part == QLatin1String("wallpaper") ? pngImage() : colorScheme();
        // The head goes as hex because a command-line argument cannot carry arbitrary bytes. A
        // stated of -1 leaves the zip's size fields untouched; otherwise the script rewrites the
        // uncompressed size in the entry's local header and in its central directory record. It
        // finds the local header by searching from 30 bytes before the name's first occurrence,
        // and finds the directory record whose name matches.
        return runPython(script, {path, format, QString::number(size), dir, QString::number(stated), part, QString::fromLatin1(head.toHex())}, {});
    }

    // Reads the installed T's themerc line by line and returns what follows the first "WallPaper="
    // (10 characters). It returns an empty string when no line starts that way.
    QString storedWallpaper() const
    {
        const QString path = userThemes() + QStringLiteral("/T/theme/themerc");
        const QList<QByteArray> lines = PexoTest::readFile(path).split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("WallPaper=")) {
                return QString::fromUtf8(line.mid(10));
            }
        }
        return QString();
    }

private Q_SLOTS:
    // QtTest calls this before every test function and before every data row, so each row starts
    // without installed themes, icons, pictures or archives.
    void init()
    {
        for (const QString &dir : QStringList{userThemes(), userIcons(), pictures(), archives(), home() + QStringLiteral("/elsewhere")}) {
            PexoTest::removePath(dir);
        }
        // The system row of alreadyInstalled writes this folder; it is outside home, so it is
        // removed by name here.
        PexoTest::removePath(QStringLiteral("/usr/share/icons/SysCursor"));
        // The archives folder was just removed with the rest and must exist before any test writes
        // an archive into it.
        QDir().mkpath(archives());
    }

    // The exit codes the tests expect: 1 for a wrong argument count, 2 for a path that is not a
    // usable file, 3 for an unsupported format, 4 for an archive that cannot be read and 5 when no
    // theme folder is found. An empty message means the trimmed standard error must be empty as
    // well.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no argument") << QStringList() << 1 << QString();
        QTest::newRow("two arguments") << QStringList{QStringLiteral("a.tar"), QStringLiteral("b.tar")} << 1 << QString();
        QTest::newRow("empty path") << QStringList{QString()} << 2 << QString();
        QTest::newRow("missing file") << QStringList{QStringLiteral("/nowhere/a.tar")} << 2 << QString();
        // Placeholders are swapped for real paths in exitCodes, so the expected message names the
        // actual fifo path.
        QTest::newRow("fifo") << QStringList{QStringLiteral("FIFO")} << 2 << QStringLiteral("Not an archive file: \"FIFO\"");
        QTest::newRow("text file") << QStringList{QStringLiteral("TEXT")} << 3
                                   << QStringLiteral("Could not open package file, unsupported archive format: \"TEXT\" \"text/plain\"");
        // The file begins with a zip signature but is nothing else of one, so the row expects code
        // 4, not the unsupported-format code 3.
        QTest::newRow("broken zip") << QStringList{QStringLiteral("BROKEN")} << 4 << QString();
        QTest::newRow("no theme directory") << QStringList{QStringLiteral("NOTHEME")} << 5 << QString();
    }

    // Every fixture is rebuilt in every row, because init() removed the archives folder; each row
    // then uses only the one its arguments name.
    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString text = archives() + QStringLiteral("/notes.txt");
        PexoTest::writeFile(text, "just some words\n");
        const QString broken = archives() + QStringLiteral("/broken.zip");
        // The file opens with the bytes of a zip header, so that its content is taken for a zip
        // and only reading it fails.
        PexoTest::writeFile(broken, "PK\x03\x04 this is not really a zip archive at all");
        // "theme" and "index.theme" in different directories: neither qualifies.
        const QString noTheme = archives() + QStringLiteral("/notheme.tar");
        // A tar in which A has index.theme but no theme/themerc, while B has theme/themerc but no
        // index.theme.
        QVERIFY(makeArchive(noTheme,
                            QStringLiteral("tar"),
                            {dir(QStringLiteral("A")),
                             file(QStringLiteral("A/index.theme"), "[Pexo Theme]\nId=a\nName=A\n"),
                             file(QStringLiteral("B/theme/themerc"), "[Variables]\n")}));
        const QString fifo = archives() + QStringLiteral("/pipe.tar");
        // A fifo with a .tar name. The row expects exit code 2 and the "Not an archive file"
        // message, so the tool must refuse it rather than wait on it for data.
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
        // Only the FIFO and TEXT rows have messages naming a path, so those are the only
        // placeholders replaced in the message.
        arguments.replaceInStrings(QStringLiteral("FIFO"), fifo);
        message.replace(QStringLiteral("FIFO"), fifo);
        arguments.replaceInStrings(QStringLiteral("TEXT"), text);
        arguments.replaceInStrings(QStringLiteral("BROKEN"), broken);
        arguments.replaceInStrings(QStringLiteral("NOTHEME"), noTheme);
        message.replace(QStringLiteral("TEXT"), text);

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.errors.trimmed(), message);
        // Only the NOTHEME row could install anything, and its folder A must not turn up as a
        // theme.
        QVERIFY(!QFileInfo::exists(userThemes() + QStringLiteral("/A")));
    }

    // The format column goes to makeArchive as is; fileName sets the archive's name, and the last
    // row gives xz data a name with no archive suffix.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("zip") << QStringLiteral("zip") << QStringLiteral("t.zip");
        QTest::newRow("tar") << QStringLiteral("tar") << QStringLiteral("t.tar");
        QTest::newRow("tar.gz") << QStringLiteral("gz") << QStringLiteral("t.tar.gz");
        QTest::newRow("tar.bz2") << QStringLiteral("bz2") << QStringLiteral("t.tar.bz2");
        QTest::newRow("tar.xz") << QStringLiteral("xz") << QStringLiteral("t.tar.xz");
        // The format comes from the content, not only the name.
        QTest::newRow("xz named .bin") << QStringLiteral("xz") << QStringLiteral("t.bin");
    }

    void formats()
    {
        QFETCH(QString, format);
        QFETCH(QString, fileName);
        const QString wallpaper = pictures() + QStringLiteral("/wall.jpg");
        const QString path = archives() + QLatin1Char('/') + fileName;
        // The wallpaper is named inside the pictures location, so the theme is expected to keep
        // that very path; Arrows adds a cursor theme to the archive.
        QVERIFY(makeArchive(path, format, themeEntries(wallpaper, QStringLiteral("Arrows"))));

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(PexoTest::readFile(userThemes() + QStringLiteral("/T/index.theme")), QByteArray("[Pexo Theme]\nId=t\nName=T\n"));
        QVERIFY(PexoTest::readFile(userThemes() + QStringLiteral("/T/theme/themerc")).contains("CursorTheme=Arrows"));
        // The archive keeps pngImage() bytes under the name wall.jpg, so content, not the suffix,
        // is what is compared.
        QCOMPARE(PexoTest::readFile(wallpaper), pngImage());
        QCOMPARE(storedWallpaper(), wallpaper);
        // The cursor theme's own index.theme lies at the top of its directory.
        QCOMPARE(PexoTest::readFile(userIcons() + QStringLiteral("/Arrows/index.theme")), QByteArray("[Icon Theme]\n"));
        QCOMPARE(PexoTest::readFile(userIcons() + QStringLiteral("/Arrows/cursors/left_ptr")), QByteArray("cursor"));
    }

    // The first run installs T. themerc is then overwritten, so a second install that replaced the
    // theme would show up in the snapshot.
    void secondImportIsSkipped()
    {
        const QString path = archives() + QStringLiteral("/t.tar.gz");
        QVERIFY(makeArchive(path, QStringLiteral("gz"), themeEntries(pictures() + QStringLiteral("/wall.jpg"))));
        QCOMPARE(PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path}).exitCode, 0);
        PexoTest::writeFile(userThemes() + QStringLiteral("/T/theme/themerc"), "[Variables]\nEdited=true\n");
        const auto before = PexoTest::snapshotTree(home());

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        QCOMPARE(run.exitCode, 0);
        // A skipped second import still exits with 0 and reports the folder that is already there.
        QCOMPARE(run.errors.trimmed(), QStringLiteral("Theme \"T\" is already installed: \"%1/T\"").arg(userThemes()));
        // The comparison covers all of home, so a staging folder left behind would fail here too.
        QCOMPARE(PexoTest::treeDifferences(before, PexoTest::snapshotTree(home())), QStringList());
    }

    // Killed half way through a cursor theme by the signal of a file size
    // limit: as with kill -9, nothing is cleaned up.
    void killedImportIsRedone()
    {
        const QString wallpaper = pictures() + QStringLiteral("/wall.jpg");
        QList<Entry> entries = themeEntries(wallpaper, QStringLiteral("Arrows"));
        // A 256 KiB cursor file is larger than the 128 KiB file size limit set below. Writing it
        // sends SIGXFSZ, and that signal ends the tool part way through the cursor theme.
        entries.append(file(QStringLiteral("T/cursor/Arrows/cursors/wait"), QByteArray(256 * 1024, 'w')));
        const QString path = archives() + QStringLiteral("/t.tar");
        QVERIFY(makeArchive(path, QStringLiteral("tar"), entries));
        QByteArray output;
        // The preexec function runs in the child before exec, so only the tool gets both limits. A
        // zero core limit keeps the killed process from writing a core file into the test tree.
        QVERIFY(runPython(QStringLiteral("import resource, subprocess, sys\n"
                                         "def limit():\n"
                                         "    resource.setrlimit(resource.RLIMIT_FSIZE, (128 * 1024, 128 * 1024))\n"
                                         "    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))\n"
                                         "print(subprocess.run(sys.argv[1:], preexec_fn=limit).returncode)\n"),
                          {QStringLiteral("pexo-import-theme"), path},
                          {},
                          &output));
        // Python's returncode is minus the signal number when a signal ends the child.
        QCOMPARE(output.trimmed(), QByteArray("-25")); // SIGXFSZ
        // The killed run must not have moved the theme or the cursor theme to their final places.
        QVERIFY(!QFileInfo::exists(userThemes() + QStringLiteral("/T")));
        QVERIFY(!QFileInfo::exists(userIcons() + QStringLiteral("/Arrows")));
        const auto staging = [this] {
            QStringList found;
            // Searches every folder under home, hidden ones included, for staging folders by name.
            QDirIterator it(home(), {QStringLiteral(".pexo-import-*")}, QDir::Dirs | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                found.append(it.next());
            }
            return found;
        };
        // The killed run left one staging folder in each of the three destinations it was writing
        // to.
        QCOMPARE(staging().size(), 3); // beside the themes, the pictures and the icons
        // Names that only look like those folders' are left.
        QStringList lookalikes;
        // These share the staging prefix, and the second run must still leave all three.
        for (const char *name : {".pexo-import-Ab1", ".pexo-import-Abc1234", ".pexo-import-Ab_c12"}) {
            lookalikes.append(userThemes() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(QDir().mkpath(lookalikes.last()));
        }
        // The folder of an import still running stays.
        const QString live = userThemes() + QStringLiteral("/.pexo-import-Live01");
        QVERIFY(QDir().mkpath(live));
        // O_CLOEXEC keeps the descriptor out of the tool's process. The exclusive lock is held by
        // the test alone, as a running import would hold one, for as long as the tool runs.
        const int fd = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        ::close(fd);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(PexoTest::readFile(userThemes() + QStringLiteral("/T/theme/themerc")).contains("CursorTheme=Arrows"));
        QCOMPARE(storedWallpaper(), wallpaper);
        QCOMPARE(PexoTest::readFile(wallpaper), pngImage());
        // The full 256 KiB cursor file proves the interrupted import was done again from the
        // start.
        QCOMPARE(PexoTest::readFile(userIcons() + QStringLiteral("/Arrows/cursors/wait")), QByteArray(256 * 1024, 'w'));
        QStringList left = staging();
        // The expected leftovers are exactly the lookalikes and the locked folder. So the three
        // stale staging folders are gone, and the new run left none of its own.
        QStringList kept = lookalikes << live;
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
    }

    // The wallpaper and the logo go where the other one goes: the very same
    // picture is placed once for both, another one under a free name.
    void sharedPlace_data()
    {
        // logo is the path the theme gives as LogoPixmap; content is the archived logo's bytes;
        // placed is where the installed theme must name the logo afterwards.
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("linked"); // the pictures folder is a link to another
        QTest::addColumn<QString>("placed");
        const QString same = QStringLiteral("PICTURES/same.png");
        const QString other = QStringLiteral("PICTURES/same-2.png");
        // The logo is named at the same path as the wallpaper but holds other bytes, so the logo
        // gets the free name same-2.png.
        QTest::newRow("named where the wallpaper is placed") << same << svgImage() << false << other;
        QTest::newRow("same picture named there") << same << pngImage() << false << same;
        // A logo named in a missing folder is placed in pictures, where same.png is already the
        // wallpaper, so differing bytes give same-2.png.
        QTest::newRow("same file name in another folder") << QStringLiteral("HOME/gone/same.png") << svgImage() << false << other;
        QTest::newRow("same picture in another folder") << QStringLiteral("HOME/gone/same.png") << pngImage() << false << same;
        // With pictures a link to another folder, the clash with the wallpaper must still be seen
        // through the link.
        QTest::newRow("same file name in another folder, pictures through a link") << QStringLiteral("HOME/gone/same.png") << svgImage() << true << other;
    }

    void sharedPlace()
    {
        QFETCH(QString, logo);
        QFETCH(QByteArray, content);
        QFETCH(bool, linked);
        QFETCH(QString, placed);
        logo.replace(QStringLiteral("PICTURES"), pictures()).replace(QStringLiteral("HOME"), home());
        placed.replace(QStringLiteral("PICTURES"), pictures());
        // init() removed pictures, so the link can be created at its path, pointing into a folder
        // under elsewhere.
        if (linked) {
            QVERIFY(QDir().mkpath(home() + QStringLiteral("/elsewhere/pictures")));
            QVERIFY(QFile::link(home() + QStringLiteral("/elsewhere/pictures"), pictures()));
        }
        const QString same = pictures() + QStringLiteral("/same.png");
        QList<Entry> entries = themeEntries(same);
        // Entry 7 is themerc in themeEntries; it is rewritten so the logo path is named alongside
        // the wallpaper.
        entries[7].content = "[Variables]\nWallPaper=" + same.toUtf8() + "\nLogoPixmap=" + logo.toUtf8() + "\nColorScheme=\nCursorTheme=\nIconTheme=\n";
        entries.append(file(QStringLiteral("T/logo/same.png"), content));
        const QString path = archives() + QStringLiteral("/t.tar");
        QVERIFY(makeArchive(path, QStringLiteral("tar"), entries));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        QCOMPARE(run.exitCode, 0);
        // Standard error must be empty: sharing or renaming a picture is not something to warn
        // about.
        QCOMPARE(run.errors, QString());
        QCOMPARE(PexoTest::readFile(same), pngImage());
        QCOMPARE(PexoTest::readFile(placed), content);
        const QByteArray themerc = PexoTest::readFile(userThemes() + QStringLiteral("/T/theme/themerc"));
        // The themerc text is printed on failure so the wrong path can be seen.
        QVERIFY2(themerc.contains("LogoPixmap=" + placed.toUtf8() + '\n') && themerc.contains("WallPaper=" + same.toUtf8() + '\n'), themerc.constData());
    }

    void wallpaperPlacement_data()
    {
        // stored is the wallpaper path the archive names; exists writes the same picture there
        // first; expected is where the installed theme must name it.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("expected");
        // Placed where the theme names it: one of the user's picture locations.
        QTest::newRow("pictures") << QStringLiteral("PICTURES/wall.jpg") << false << QStringLiteral("PICTURES/wall.jpg");
        QTest::newRow("user wallpapers") << QStringLiteral("DATA/wallpapers/wall.jpg") << false << QStringLiteral("DATA/wallpapers/wall.jpg");
        // Anywhere else it goes to the pictures location and the theme follows.
        QTest::newRow("other directory") << QStringLiteral("HOME/elsewhere/wall.jpg") << false << QStringLiteral("PICTURES/wall.jpg");
        QTest::newRow("missing directory") << QStringLiteral("HOME/gone/wall.jpg") << false << QStringLiteral("PICTURES/wall.jpg");
        QTest::newRow("system directory") << QStringLiteral("/usr/share/wallpapers/wall.jpg") << false << QStringLiteral("PICTURES/wall.jpg");
        // The very same picture among the user's pictures is used.
        QTest::newRow("file exists") << QStringLiteral("DATA/wallpapers/wall.jpg") << true << QStringLiteral("DATA/wallpapers/wall.jpg");
    }

    void wallpaperPlacement()
    {
        QFETCH(QString, stored);
        QFETCH(bool, exists);
        QFETCH(QString, expected);
        // The user data folder, whose wallpapers subfolder counts as a picture location in these
        // rows.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        for (QString *path : {&stored, &expected}) {
            path->replace(QStringLiteral("PICTURES"), pictures());
            path->replace(QStringLiteral("DATA"), data);
            path->replace(QStringLiteral("HOME"), home());
        }
        // elsewhere exists but is not a picture location, so the "other directory" row tests that
        // an existing folder alone is not enough.
        QDir().mkpath(home() + QStringLiteral("/elsewhere"));
        QDir().mkpath(data + QStringLiteral("/wallpapers"));
        if (exists) {
            // With the same bytes already at the named path, the theme keeps that path and no
            // second copy is expected.
            PexoTest::writeFile(stored, pngImage());
        }
        const QString path = archives() + QStringLiteral("/t.tar");
        QVERIFY(makeArchive(path, QStringLiteral("tar"), themeEntries(stored)));

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(storedWallpaper(), expected);
        QCOMPARE(PexoTest::readFile(expected), pngImage());
        // A wallpaper sent to pictures must not also be written at the path the archive named.
        if (expected != stored) {
            QVERIFY(!QFileInfo::exists(stored));
        }
        // Neither path is in init's list, so they are removed here so that later rows start clean.
        PexoTest::removePath(data + QStringLiteral("/wallpapers"));
        PexoTest::removePath(QStringLiteral("/usr/share/wallpapers/wall.jpg"));
    }

    // What the user has at the path the theme names stays. The very same
    // file, through a link too, is used; the archive's other file is placed
    // under a free name (a hidden one without its dots), within the bytes a
    // name may hold, that the theme then names.
    void userFileAtTheNamedPath_data()
    {
        // key is the themerc variable under test; named is the path the theme gives; placed is
        // where the installed theme names the file after import.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("named");
        // Of what is there: 'f' file, 's' link to a file, 'o' link to a file
        // beside it named of dots alone, 'p' fifo, 'd' folder, 'u' file in a
        // folder that can be written but not listed.
        QTest::addColumn<char>("kind");
        QTest::addColumn<QByteArray>("content"); // of the file there
        QTest::addColumn<int>("numbered"); // names NAME-2... taken as well
        QTest::addColumn<QString>("placed"); // what the theme names after
        const QString beach = QStringLiteral("PICTURES/beach.png");
        // Same length as pngImage() with its last byte set to zero, so the row needs a comparison
        // beyond the size to tell the files apart.
        QByteArray sameSize = pngImage();
        sameSize[sameSize.size() - 1] = '\0';
        // Different bytes at the named path: the archive's file takes the first free numbered
        // name.
        QTest::newRow("another picture") << "WallPaper" << beach << 'f' << svgImage() << 0 << QStringLiteral("PICTURES/beach-2.png");
        QTest::newRow("same size, other bytes") << "WallPaper" << beach << 'f' << sameSize << 0 << QStringLiteral("PICTURES/beach-2.png");
        QTest::newRow("the very same picture") << "WallPaper" << beach << 'f' << pngImage() << 0 << beach;
        const QString mine = QStringLiteral("SCHEMES/Mine.colors");
        QTest::newRow("a link to the very same colour scheme") << "ColorScheme" << mine << 's' << colorScheme() << 0 << mine;
        QTest::newRow("a link to another colour scheme")
            << "ColorScheme" << mine << 's' << QByteArray("[Colors:View]\n") << 0 << QStringLiteral("SCHEMES/Mine-2.colors");
        // A link named beach.png pointing to a file called "..." beside it.
        QTest::newRow("a link to a picture named of dots") << "WallPaper" << beach << 'o' << svgImage() << 0 << QStringLiteral("PICTURES/beach-2.png");
        QTest::newRow("a fifo") << "WallPaper" << beach << 'p' << QByteArray() << 0 << QStringLiteral("PICTURES/beach-2.png");
        QTest::newRow("a folder") << "WallPaper" << beach << 'd' << QByteArray() << 0 << QStringLiteral("PICTURES/beach-2.png");
        QTest::newRow("another logo") << "LogoPixmap" << QStringLiteral("PICTURES/logo.png") << 'f' << svgImage() << 0 << QStringLiteral("PICTURES/logo-2.png");
        QTest::newRow("another colour scheme") << "ColorScheme" << mine << 'f' << QByteArray("[Colors:View]\n") << 0 << QStringLiteral("SCHEMES/Mine-2.colors");
        // The loop in userFileAtTheNamedPath writes beach-2 to beach-121 (n runs from 2 to 121),
        // so the first free name is beach-122.png.
        QTest::newRow("a hundred and twenty numbered names taken")
            << "WallPaper" << beach << 'f' << svgImage() << 120 << QStringLiteral("PICTURES/beach-122.png");
        // 251 letters plus ".png" make 255 bytes. Adding "-2" would make 257, so the base is cut
        // to 249 letters: 249+2+4 = 255.
        QTest::newRow("a name of 255 bytes") << "WallPaper" << QStringLiteral("PICTURES/%1.png").arg(QString(251, QLatin1Char('a'))) << 'f' << svgImage() << 0
                                             << QStringLiteral("PICTURES/%1-2.png").arg(QString(249, QLatin1Char('a')));
        // 125 letters of two UTF-8 bytes plus "x" make a 251-byte base, and it must shrink to 249.
        // Dropping "x" leaves 250, still too many, and half a letter cannot be cut, so one é goes
        // too: 124 é is 248 bytes.
        QTest::newRow("a name of 255 bytes in two-byte letters") << "WallPaper" << QStringLiteral("PICTURES/%1x.png").arg(QString(125, QChar(0xe9))) << 'f'
                                                                 << svgImage() << 0 << QStringLiteral("PICTURES/%1-2.png").arg(QString(124, QChar(0xe9)));
        // A 255-byte name already ending in -2 gives -3 with the same 249 letters, so the existing
        // suffix is read as a number, not extended.
        QTest::newRow("a name of 255 bytes ending as a numbered name")
            << "WallPaper" << QStringLiteral("PICTURES/%1-2.png").arg(QString(249, QLatin1Char('a'))) << 'f' << svgImage() << 0
            << QStringLiteral("PICTURES/%1-3.png").arg(QString(249, QLatin1Char('a')));
        const QString hidden = QStringLiteral("PICTURES/.beach.png");
        // A hidden name with other bytes is placed under the name without its leading dot.
        QTest::newRow("a hidden name") << "WallPaper" << hidden << 'f' << svgImage() << 0 << beach;
        QTest::newRow("a hidden name, the very same picture") << "WallPaper" << hidden << 'f' << pngImage() << 0 << hidden;
        // The folder keeps write and search permission but loses read, so the tool cannot list it
        // when picking a name.
        QTest::newRow("another picture in a folder that cannot be listed")
            << "WallPaper" << beach << 'u' << svgImage() << 0 << QStringLiteral("PICTURES/beach-2.png");
    }

    void userFileAtTheNamedPath()
    {
        QFETCH(QString, key);
        QFETCH(QString, named);
        QFETCH(char, kind);
        QFETCH(QByteArray, content);
        QFETCH(int, numbered);
        QFETCH(QString, placed);
        // Colour schemes are expected under the user data folder in color-schemes; init does not
        // remove it, so this test removes it at the end.
        const QString schemes = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/color-schemes");
        for (QString *path : {&named, &placed}) {
            path->replace(QStringLiteral("PICTURES"), pictures()).replace(QStringLiteral("SCHEMES"), schemes);
        }
        const QFileInfo info(named);
        QDir().mkpath(info.path());
        // The target for the 's' kind: a file in a subfolder, reached through a link at the named
        // path.
        const QString elsewhere = info.path() + QStringLiteral("/elsewhere/picture");
        switch (kind) {
        case 'f':
        case 'u':
            PexoTest::writeFile(named, content);
            break;
        case 's':
            PexoTest::writeFile(elsewhere, content);
            QVERIFY(QFile::link(elsewhere, named));
            break;
        case 'o':
            PexoTest::writeFile(info.path() + QStringLiteral("/..."), content);
            // The link target is relative, so it resolves to the file named "..." in the same
            // folder.
            QVERIFY(QFile::link(QStringLiteral("..."), named));
            break;
        case 'p':
            QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {named}), 0);
            break;
        default:
            // The 'd' kind: a folder, with something inside it, stands at the named path.
            QVERIFY(QDir().mkpath(named + QStringLiteral("/inside")));
        }
        for (int n = 2; n <= numbered + 1; ++n) {
            // The first arg fills %1 and %2 with the folder and the base name, then %3 takes n and
            // %4 the suffix. Numbered files hold svgImage(), so none of them matches the archived
            // file.
            PexoTest::writeFile(QStringLiteral("%1/%2-%3.%4").arg(info.path(), info.completeBaseName()).arg(n).arg(info.suffix()), svgImage());
        }
        // The archive holds what the theme names, and no other file.
        const QByteArray archived = key == QLatin1String("ColorScheme") ? colorScheme() : pngImage();
        const QString part = key == QLatin1String("ColorScheme") ? QStringLiteral("color-scheme")
            : key == QLatin1String("LogoPixmap")                 ? QStringLiteral("logo")
                                                                 : QStringLiteral("wallpaper");
        // QMap iterates in key order, so themerc lists ColorScheme, LogoPixmap and WallPaper in
        // that order; the key under test is then set to the named path.
        QMap<QString, QString> variables{
            {QStringLiteral("WallPaper"), QString()}, {QStringLiteral("LogoPixmap"), QStringLiteral("undefined")}, {QStringLiteral("ColorScheme"), QString()}};
        variables[key] = named;
        QByteArray settings = "[Variables]\n";
        for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
            settings += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
        }
        const QString path = archives() + QStringLiteral("/t.tar");
        QVERIFY(makeArchive(path,
                            QStringLiteral("tar"),
                            {file(QStringLiteral("T/theme/themerc"), settings),
                             file(QStringLiteral("T/index.theme"), "[Pexo Theme]\nId=t\nName=T\n"),
                             file(QStringLiteral("T/%1/%2").arg(part, info.fileName()), archived)}));
        // Only the folder holding the named path is snapshotted; the difference check below is
        // limited to that folder.
        const auto before = PexoTest::snapshotTree(info.path());

        // Root lists every folder: the tool runs without that power there.
        const QFile::Permissions permissions = QFileInfo(info.path()).permissions();
        if (kind == 'u') {
            // Read permission is removed from the folder, leaving write and search, so its entries
            // cannot be listed.
            QVERIFY(QFile::setPermissions(info.path(), QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        // Dropping these two capabilities from the bounding set makes the folder's permissions
        // apply even when the tests run as root.
        const PexoTest::ProgramRun run = kind == 'u'
            ? PexoTest::runProgram(QStringLiteral("setpriv"),
                                   {QStringLiteral("--bounding-set=-dac_override,-dac_read_search"), QStringLiteral("pexo-import-theme"), path})
            : PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        // Permissions are restored before any check, so a failing check does not leave a folder
        // that cannot be listed or removed.
        QFile::setPermissions(info.path(), permissions);
        QCOMPARE(run.exitCode, 0);
        // SimpleConfig reads just this file, with no global or cascading configuration mixed in.
        const KConfig themerc(userThemes() + QStringLiteral("/T/theme/themerc"), KConfig::SimpleConfig);
        QCOMPARE(themerc.group("Variables").readEntry(key.toUtf8().constData(), QString()), placed);
        QCOMPARE(PexoTest::readFile(placed), archived);
        // Nothing there changed, nothing was doubled.
        const QStringList added = placed == named ? QStringList() : QStringList{QStringLiteral("added ") + QFileInfo(placed).fileName()};
        QCOMPARE(PexoTest::treeDifferences(before, PexoTest::snapshotTree(info.path())), added);
        PexoTest::removePath(schemes);
    }

    // A theme whose file or cursor theme cannot be placed is skipped, and
    // what was placed for it goes again; the archive's other themes are
    // imported.
    void skippedThemeLeavesNothing_data()
    {
        // blocked is the path made unusable; readOnly mounts a read-only file system there instead
        // of writing a file; reason is the text expected after the theme name.
        QTest::addColumn<QString>("blocked"); // a file where a folder is to be, or a folder mounted read-only
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        QTest::newRow("colour-schemes folder is a file")
            << QStringLiteral("SCHEMES") << false << QStringLiteral("its colour scheme \"Sea.colors\" could not be placed in \"SCHEMES\": Not a directory");
        QTest::newRow("colour-schemes folder is read-only")
            << QStringLiteral("SCHEMES") << true
            << QStringLiteral("its colour scheme \"Sea.colors\" could not be placed in \"SCHEMES\": Read-only file system");
        QTest::newRow("icons folder is a file") << QStringLiteral("ICONS") << false
                                                << QStringLiteral("its cursor theme \"SeaCursor\" could not be placed in \"ICONS\": Not a directory");
    }

    void skippedThemeLeavesNothing()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString schemes = data + QStringLiteral("/color-schemes");
        for (QString *text : {&blocked, &reason}) {
            text->replace(QStringLiteral("SCHEMES"), schemes).replace(QStringLiteral("ICONS"), userIcons());
        }
        // The scheme folder is removed first so the blocked file or mount point can be created at
        // its path.
        PexoTest::removePath(schemes);
        // Alpha's wallpaper is named in this folder, which must exist so that Alpha places nothing
        // in pictures.
        QDir().mkpath(data + QStringLiteral("/wallpapers"));
        if (!readOnly) {
            PexoTest::writeFile(blocked, "not a folder");
        } else if (!QDir().mkpath(blocked) ||
                   QProcess::execute(
                       QStringLiteral("mount"),
                       {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("ro"), QStringLiteral("pexo-test"), blocked}) !=
                       0) {
            QSKIP("cannot mount a read-only file system here");
        }
        // Alpha places nothing in the pictures folder, Sea makes it, Zed makes it again.
        const auto theme = [](const QString &name, const QByteArray &variables) {
            // Each theme gets a themerc with LogoPixmap=undefined plus the given variables, and an
            // index.theme whose Id and Name are the folder name.
            return QList<Entry>{file(name + QStringLiteral("/theme/themerc"), "[Variables]\nLogoPixmap=undefined\n" + variables),
                                file(name + QStringLiteral("/index.theme"), "[Pexo Theme]\nId=" + name.toUtf8() + "\nName=" + name.toUtf8() + '\n')};
        };
        const QString path = archives() + QStringLiteral("/t.tar");
        // The archive holds Alpha, Sea and Zed in that order. Sea fails on its colour scheme or
        // cursor theme after its wallpaper has made pictures, and Zed must make pictures again.
        QVERIFY(makeArchive(
            path,
            QStringLiteral("tar"),
            theme(QStringLiteral("Alpha"), "WallPaper=" + data.toUtf8() + "/wallpapers/alpha.png\n")
                << file(QStringLiteral("Alpha/wallpaper/alpha.png"), pngImage())
                << theme(QStringLiteral("Sea"),
                         "WallPaper=" + pictures().toUtf8() + "/beach.png\nColorScheme=" + schemes.toUtf8() + "/Sea.colors\nCursorTheme=SeaCursor\n")
                << file(QStringLiteral("Sea/wallpaper/beach.png"), pngImage()) << file(QStringLiteral("Sea/color-scheme/Sea.colors"), colorScheme())
                << file(QStringLiteral("Sea/cursor/SeaCursor/index.theme"), "[Icon Theme]\n")
                << theme(QStringLiteral("Zed"), "WallPaper=" + pictures().toUtf8() + "/zed.png\n")
                << file(QStringLiteral("Zed/wallpaper/zed.png"), pngImage())));
        const auto before = PexoTest::snapshotTree(home());

        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        // Changes are taken before unmounting and cleanup, so they show only what the tool did.
        const QStringList changes = PexoTest::treeDifferences(before, PexoTest::snapshotTree(home()));
        // The unmount and removals run before any check, so a failed check does not leave a mount
        // or a blocking file behind.
        if (readOnly) {
            QProcess::execute(QStringLiteral("umount"), {blocked});
        }
        PexoTest::removePath(blocked);
        PexoTest::removePath(data + QStringLiteral("/wallpapers"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY(changes.contains(QStringLiteral("added .local/share/pexothemes/Alpha/index.theme")));
        QVERIFY(changes.contains(QStringLiteral("added .local/share/pexothemes/Zed/index.theme")));
        // Every change must be an addition, with nothing of Sea, of its beach.png or of a staging
        // folder left.
        for (const QString &change : changes) {
            QVERIFY2(change.startsWith(QLatin1String("added ")) && !change.contains(QLatin1String("Sea")) && !change.contains(QLatin1String("beach")) &&
                         !change.contains(QLatin1String(".pexo-import-")),
                     qPrintable(change));
        }
        // The reason ends the line, so the trailing newline makes the check exact at the end of
        // the message.
        QVERIFY2(run.errors.contains(QStringLiteral("Theme \"Sea\" was not imported: ") + reason + QLatin1Char('\n')), qPrintable(run.errors));
        // Zed's wallpaper is in pictures although Sea's failure took back the folder Sea had made.
        QCOMPARE(PexoTest::readFile(pictures() + QStringLiteral("/zed.png")), pngImage());
    }

    // An entry whose data cannot be unpacked (a deflated zip entry of
    // spoilt bytes) skips its theme, wherever it lies in it.
    void brokenEntrySkipsTheTheme_data()
    {
        // Each row spoils one of Rotten's entries.
        QTest::addColumn<QString>("broken");
        QTest::newRow("settings") << QStringLiteral("Rotten/theme/themerc");
        QTest::newRow("wallpaper kept in the theme's folder") << QStringLiteral("Rotten/theme/wall.svg");
        QTest::newRow("cursor theme") << QStringLiteral("Rotten/cursor/RottenCursor/cursors/left_ptr");
        QTest::newRow("icon theme") << QStringLiteral("Rotten/icons/RottenIcons/index.theme");
    }

    void brokenEntrySkipsTheTheme()
    {
        QFETCH(QString, broken);
        // Rotten names its wallpaper inside its own installed theme folder.
        const QString rotten = userThemes() + QStringLiteral("/Rotten/theme");
        const QMap<QString, QByteArray> files{
            {QStringLiteral("Good/theme/themerc"), "[Variables]\nLogoPixmap=undefined\n"},
            {QStringLiteral("Good/index.theme"), "[Pexo Theme]\nId=Good\nName=Good\n"},
            {QStringLiteral("Rotten/theme/themerc"),
             "[Variables]\nWallPaper=" + rotten.toUtf8() + "/wall.svg\nLogoPixmap=" + pictures().toUtf8() +
                 "/rotten.png\nCursorTheme=RottenCursor\nIconTheme=RottenIcons\n"},
            {QStringLiteral("Rotten/theme/wall.svg"), svgImage()},
            {QStringLiteral("Rotten/logo/rotten.png"), pngImage()},
            {QStringLiteral("Rotten/index.theme"), "[Pexo Theme]\nId=Rotten\nName=Rotten\n"},
            {QStringLiteral("Rotten/cursor/RottenCursor/index.theme"), "[Icon Theme]\n"},
            {QStringLiteral("Rotten/cursor/RottenCursor/cursors/left_ptr"), "cursor"},
            {QStringLiteral("Rotten/icons/RottenIcons/index.theme"), "[Icon Theme]\n"},
        };
        // The script takes the output path, the entry to spoil, then name and hex-content pairs.
        // QMap iterates by key, so entries are zipped in alphabetical order: all of Good comes
        // first, and Rotten's cursor, icons and logo come before its themerc.
        QStringList arguments{archives() + QStringLiteral("/t.zip"), broken};
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            arguments << it.key() << QString::fromLatin1(it.value().toHex());
        }
        // The spoilt entry is padded with 12000 bytes before deflating. Its compressed data starts
        // 30 bytes after its local header, plus its name and extra field, and each of those bytes
        // is XORed with 0x5a.
        QVERIFY(runPython(QStringLiteral(R"(
import sys, zipfile
out, broken, files = sys.argv[1], sys.argv[2], sys.argv[3:]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, content in zip(files[::2], files[1::2]):
        z.writestr(name, bytes.fromhex(content) + (b'#' * 12000 if name == broken else b''))
    info = z.getinfo(broken)
data = bytearray(open(out, 'rb').read())
start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
data[start:start + info.compress_size] = bytes(b ^ 0x5a for b in data[start:start + info.compress_size])
open(out, 'wb').write(data)
)"),
                          arguments,
                          {}));
        const auto before = PexoTest::snapshotTree(home());
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {arguments.first()});
        // A spoilt entry skips one theme; the run still exits with 0.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(QStringLiteral("Theme \"Rotten\" was not imported: its file \"%1\" could not be unpacked: ").arg(broken)),
                 qPrintable(run.errors));
        const QStringList changes = PexoTest::treeDifferences(before, PexoTest::snapshotTree(home()));
        // Good is installed from the same archive, although it lies before the spoilt entry in
        // every row.
        QVERIFY(changes.contains(QStringLiteral("added .local/share/pexothemes/Good/theme/themerc")));
        for (const QString &change : changes) {
            // Every change is an addition under the theme folder, with nothing of Rotten and no
            // staging folder left.
            QVERIFY2(change.startsWith(QLatin1String("added .local/share/pexothemes")) && !change.contains(QLatin1String("Rotten")) &&
                         !change.contains(QLatin1String(".pexo-import-")),
                     qPrintable(change));
        }
    }

    // A skipped theme takes back only what the import made: what another
    // program wrote meanwhile into a folder it made stays. The import is
    // held at its first warning, before it takes the theme back, by a full
    // pipe on its standard error.
    void otherProgramsFilesStay()
    {
        const QString beach = pictures() + QStringLiteral("/beach.png");
        const QStringList theirs{pictures() + QStringLiteral("/theirs.png"), userThemes() + QStringLiteral("/theirs.txt")};
        // A file where the icon folder should be makes Sea's cursor theme fail after its wallpaper
        // is placed.
        PexoTest::writeFile(userIcons(), "not a folder");
        const QString path = archives() + QStringLiteral("/t.tar");
        QVERIFY(makeArchive(
            path,
            QStringLiteral("tar"),
            {file(QStringLiteral("Sea/theme/themerc"), "[Variables]\nLogoPixmap=undefined\nWallPaper=" + beach.toUtf8() + "\nCursorTheme=SeaCursor\n"),
             file(QStringLiteral("Sea/index.theme"), "[Pexo Theme]\nId=Sea\nName=Sea\n"),
             file(QStringLiteral("Sea/wallpaper/beach.png"), pngImage()),
             file(QStringLiteral("Sea/cursor/SeaCursor/index.theme"), "[Icon Theme]\n")}));
        QByteArray output;
        // The pipe is filled while non-blocking, first in 4096-byte writes and then byte by byte,
        // until it takes no more. With that full pipe as its standard error, the tool blocks at
        // its first warning. Once beach.png exists, or the tool has ended, or 120 seconds have
        // passed, the script writes the other program's files, then drains the pipe, which lets
        // the tool go on. It prints the exit code and the error text without the filler dots.
        QVERIFY(runPython(QStringLiteral(R"(
import os, subprocess, sys, time
placed, theirs, command = sys.argv[1], sys.argv[2:4], sys.argv[4:]
read, write = os.pipe()
os.set_blocking(write, False)
for size in (4096, 1):
    try:
        while True:
            os.write(write, b'.' * size)
    except BlockingIOError:
        pass
os.set_blocking(write, True)
run = subprocess.Popen(command, stderr=write)
os.close(write)
deadline = time.monotonic() + 120
while not os.path.exists(placed) and run.poll() is None and time.monotonic() < deadline:
    time.sleep(0.01)
for path in theirs:
    open(path, 'w').write('theirs')
errors = b''
while True:
    chunk = os.read(read, 65536)
    if not chunk:
        break
    errors += chunk
print(run.wait())
sys.stdout.buffer.write(errors.lstrip(b'.'))
)"),
                          QStringList{beach} + theirs + QStringList{QStringLiteral("pexo-import-theme"), path},
                          {},
                          &output));
        // The blocking file is removed here, since init does not clear it as a file.
        PexoTest::removePath(userIcons());
        QVERIFY2(output.startsWith("0\n") && output.contains("Theme \"Sea\" was not imported: its cursor theme"), output.constData());
        for (const QString &file : theirs) {
            QCOMPARE(PexoTest::readFile(file), QByteArray("theirs"));
        }
        // beach.png is gone, but pictures, made by the import, stays because it holds the other
        // program's file.
        QCOMPARE(QDir(pictures()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("theirs.png")});
        QCOMPARE(QDir(userThemes()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("theirs.txt")});
    }

    // A wallpaper and a colour scheme that the theme keeps in its own
    // folder come with it, where it names them, without a word.
    void filesKeptInTheThemesFolder()
    {
        // The theme names its wallpaper and colour scheme inside its own installed folder, and the
        // archive keeps them in T/theme.
        const QString kept = userThemes() + QStringLiteral("/T/theme");
        const QString path = archives() + QStringLiteral("/t.tar");
        QVERIFY(makeArchive(path,
                            QStringLiteral("tar"),
                            {dir(QStringLiteral("T")),
                             dir(QStringLiteral("T/theme")),
                             file(QStringLiteral("T/theme/themerc"),
                                  "[Variables]\nWallPaper=" + kept.toUtf8() + "/wall.png\nLogoPixmap=undefined\nColorScheme=" + kept.toUtf8() +
                                      "/T.colors\nCursorTheme=\nIconTheme=\n"),
                             file(QStringLiteral("T/theme/wall.png"), pngImage()),
                             file(QStringLiteral("T/theme/T.colors"), colorScheme()),
                             file(QStringLiteral("T/index.theme"), "[Pexo Theme]\nId=t\nName=T\n")}));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        QCOMPARE(run.exitCode, 0);
        // Files kept in the theme's folder must be installed without any warning.
        QCOMPARE(run.errors, QString());
        QCOMPARE(storedWallpaper(), kept + QStringLiteral("/wall.png"));
        QCOMPARE(PexoTest::readFile(kept + QStringLiteral("/wall.png")), pngImage());
        QCOMPARE(PexoTest::readFile(kept + QStringLiteral("/T.colors")), colorScheme());
    }

    void oversizedArchiveIsRefused_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("tar.gz") << QStringLiteral("gz") << QStringLiteral("bomb.tar.gz");
        QTest::newRow("zip") << QStringLiteral("zip") << QStringLiteral("bomb.zip");
    }

    void oversizedArchiveIsRefused()
    {
        QFETCH(QString, format);
        QFETCH(QString, fileName);
        // Both rows leave the uncompressed size one byte over 1 GiB.
        const QString path = archives() + QLatin1Char('/') + fileName;
        // A zip is refused by the sizes its directory states.
        const qint64 size = (qint64(1) << 30) + 1;
        // The zip really holds 1 MiB, but its headers state 1 GiB and one byte. The tar.gz really
        // holds that much, made of repeated compressed zeros.
        QVERIFY(format == QLatin1String("zip") ? makeLargeArchive(path, format, 1 << 20, pictures(), size) : makeLargeArchive(path, format, size, pictures()));
        const auto before = PexoTest::snapshotTree(home());
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        // Refusing the whole archive exits with 4, as an archive that cannot be read does.
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.errors.contains(QLatin1String("Refusing archive that unpacks to more than 1 GiB")), qPrintable(run.errors));
        QCOMPARE(PexoTest::treeDifferences(before, PexoTest::snapshotTree(home())), QStringList());
        // Nothing of the refused archive may be left in the temporary folder either.
        QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A file its reader would refuse for its size makes the theme skipped
    // before anything is written; one just within is placed, copied in
    // pieces, never held whole in memory.
    void readerSizeLimits_data()
    {
        // part picks a wallpaper or colour scheme entry; size is its byte count; an empty refusal
        // means the file must be placed.
        QTest::addColumn<QString>("part");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal");
        // 256 << 20 is 268435456 bytes, exactly 256 MiB.
        QTest::newRow("picture at the limit") << QStringLiteral("wallpaper") << (qint64(256) << 20) << QString();
        QTest::newRow("picture a byte over") << QStringLiteral("wallpaper") << (qint64(256) << 20) + 1
                                             << QStringLiteral("\"T/wallpaper/big.png\" is larger than 256 MiB");
        QTest::newRow("colour scheme at the limit") << QStringLiteral("color-scheme") << (qint64(1) << 20) << QString();
        QTest::newRow("colour scheme a byte over") << QStringLiteral("color-scheme") << (qint64(1) << 20) + 1
                                                   << QStringLiteral("\"T/color-scheme/Big.colors\" is larger than 1 MiB");
    }

    void readerSizeLimits()
    {
        QFETCH(QString, part);
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        const bool picture = part == QLatin1String("wallpaper");
        // The folder named in themerc: pictures for a wallpaper, the user colour-scheme folder for
        // a scheme, whose placement is expected at that path.
        const QString dir = picture ? pictures() : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/color-schemes");
        const QString placed = dir + (picture ? QStringLiteral("/big.png") : QStringLiteral("/Big.colors"));
        const QString path = archives() + QStringLiteral("/large.tar.gz");
        QVERIFY(makeLargeArchive(path, QStringLiteral("gz"), size, dir, -1, part));
        // The scheme folder is not cleared by init, so any file from an earlier row is removed
        // first.
        PexoTest::removePath(placed);
        QByteArray output;
        // ru_maxrss for children is the tool's peak resident size, in KiB on Linux; the exit code
        // and that size are printed on the first line, the error text after it.
        QVERIFY(runPython(QStringLiteral("import resource, subprocess, sys\n"
                                         "run = subprocess.run(sys.argv[1:], stderr=subprocess.PIPE)\n"
                                         "print(run.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
                                         "print(run.stderr.decode())\n"),
                          {QStringLiteral("pexo-import-theme"), path},
                          {},
                          &output));
        const QList<QByteArray> results = output.left(output.indexOf('\n')).split(' ');
        QCOMPARE(results.value(0), QByteArray("0"));
        // A peak below 128 MiB is half the 256 MiB picture, so the file cannot have been held
        // whole in memory.
        QVERIFY2(results.value(1).toLongLong() < 128 * 1024, output.constData()); // KiB
        if (refusal.isEmpty()) {
            QCOMPARE(QFileInfo(placed).size(), size);
            QVERIFY(QFileInfo::exists(userThemes() + QStringLiteral("/T/index.theme")));
        } else {
            // A refused file skips the theme, yet the run still exits with 0.
            QVERIFY2(output.contains("Theme \"T\" was not imported: its file " + refusal.toUtf8()), output.constData());
            QVERIFY(!QFileInfo::exists(placed));
            QVERIFY(!QFileInfo::exists(userThemes() + QStringLiteral("/T")));
        }
        PexoTest::removePath(placed);
    }

    void zipEntryLargerThanStated()
    {
        const QString path = archives() + QStringLiteral("/lying.zip");
        // The entry holds 2 MiB (2 << 20 = 2097152 bytes), but both its headers state 1000.
        QVERIFY(makeLargeArchive(path, QStringLiteral("zip"), 2 << 20, pictures(), 1000));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(QStringLiteral("Theme \"T\" was not imported: its wallpaper \"big.png\" could not be placed in \"%1\": the archive's "
                                                    "copy does not hold its stated size")
                                         .arg(pictures())),
                 qPrintable(run.errors));
        // The part of the file written before the mismatch was found must be gone.
        QVERIFY(!QFileInfo::exists(pictures() + QStringLiteral("/big.png")));
    }

    void noRoomForTheArchive()
    {
        // The mount point must exist before the 1 MiB tmpfs is mounted over it.
        QDir().mkpath(userThemes());
        QProcess mount;
        mount.start(
            QStringLiteral("mount"),
            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=1m"), QStringLiteral("pexo-test"), userThemes()});
        if (!PexoTest::waitForExit(mount) || mount.exitCode() != 0) {
            QSKIP("cannot mount a small file system here");
        }
        const QString path = archives() + QStringLiteral("/t.tar.gz");
        // The archive unpacks to more than 2 MiB, which cannot fit in the 1 MiB file system.
        QVERIFY(makeLargeArchive(path, QStringLiteral("gz"), 2 << 20, pictures()));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        // Listed before unmounting, since after umount the folder shows what lies beneath the
        // mount.
        const QStringList left = QDir(userThemes()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QProcess::execute(QStringLiteral("umount"), {userThemes()});
        // Lack of room refuses the whole archive with 4, as an oversized one is.
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.errors.contains(QLatin1String("Not enough free space to unpack")), qPrintable(run.errors));
        QCOMPARE(left, QStringList());
        QVERIFY(!QFileInfo::exists(pictures() + QStringLiteral("/big.png")));
    }

    // What is in a place the import moves a theme to stays, a dangling link
    // too: it is neither replaced nor followed.
    void alreadyInstalled_data()
    {
        // existing is what stands in the way before import; link makes it a link to a folder that
        // does not exist; message is the expected notice.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("link"); // to a missing folder
        QTest::addColumn<QString>("message");
        QTest::newRow("system cursor theme") << QStringLiteral("/usr/share/icons/SysCursor/index.theme") << false
                                             << QStringLiteral("Cursor theme found in system icons; skipping copy: \"/usr/share/icons/SysCursor\"");
        QTest::newRow("user cursor theme") << QStringLiteral("ICONS/SysCursor/index.theme") << false
                                           << QStringLiteral("Cursor theme \"SysCursor\" is already installed: \"ICONS/SysCursor\"");
        QTest::newRow("dangling link at the cursor theme")
            << QStringLiteral("ICONS/SysCursor") << true << QStringLiteral("Cursor theme \"SysCursor\" is already installed: \"ICONS/SysCursor\"");
        QTest::newRow("dangling link at the theme") << QStringLiteral("THEMES/T") << true << QStringLiteral("Theme \"T\" is already installed: \"THEMES/T\"");
    }

    void alreadyInstalled()
    {
        QFETCH(QString, existing);
        QFETCH(bool, link);
        QFETCH(QString, message);
        for (QString *text : {&existing, &message}) {
            text->replace(QStringLiteral("ICONS"), userIcons()).replace(QStringLiteral("THEMES"), userThemes());
        }
        // This folder is never created, so each link made to it dangles.
        const QString gone = home() + QStringLiteral("/elsewhere/gone");
        if (link) {
            QVERIFY(QDir().mkpath(QFileInfo(existing).path()) && QFile::link(gone, existing));
        } else {
            PexoTest::writeFile(existing, "installed");
        }
        const QString path = archives() + QStringLiteral("/t.tar");
        // The archive's cursor theme is SysCursor, matching each row's existing path.
        QVERIFY(makeArchive(path, QStringLiteral("tar"), themeEntries(pictures() + QStringLiteral("/wall.jpg"), QStringLiteral("SysCursor"))));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        if (link) {
            // The link still points where it did and its target was not created, so the tool
            // neither replaced nor followed it.
            QCOMPARE(QFileInfo(existing).symLinkTarget(), gone);
            QVERIFY(!QFileInfo::exists(gone));
        } else {
            QCOMPARE(PexoTest::readFile(existing), QByteArray("installed"));
        }
        // In no row may the archive's cursor file end up in the user icon folder.
        QVERIFY(!QFileInfo::exists(userIcons() + QStringLiteral("/SysCursor/cursors/left_ptr")));
    }

    void invalidThemeIsLeftAsExtracted()
    {
        QList<Entry> entries = themeEntries(home() + QStringLiteral("/elsewhere/wall.jpg"));
        // Entry 8 is index.theme; the replacement has no Id line.
        entries.replace(8, file(QStringLiteral("T/index.theme"), "[Pexo Theme]\nName=No id\n"));
        const QString path = archives() + QStringLiteral("/t.tar");
        QVERIFY(makeArchive(path, QStringLiteral("tar"), entries));
        const PexoTest::ProgramRun run = PexoTest::runProgram(QStringLiteral("pexo-import-theme"), {path});
        QCOMPARE(run.exitCode, 0);
        // The tab-led line is expected among the errors for the theme left in place.
        QVERIFY2(run.errors.contains(QStringLiteral("\tInvalid \"%1/T/index.theme\"").arg(userThemes())), qPrintable(run.errors));
        QVERIFY(QFileInfo::exists(userThemes() + QStringLiteral("/T/theme/themerc")));
        // The wallpaper named outside picture locations would go to pictures, and for this invalid
        // theme nothing is placed there.
        QVERIFY(!QFileInfo::exists(pictures() + QStringLiteral("/wall.jpg")));
    }
};

// Expands to a main() that builds a QCoreApplication, with no GUI, and runs every test slot.
QTEST_GUILESS_MAIN(ImportThemeTest)

#include "importthemetest.moc"
