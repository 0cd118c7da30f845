// The wallpaper page, loaded as a settings host loads it.

#include <picturetestsupport.h>

#include <moduletestsupport.h>

#include <themedefaults.h>

#include <KConfig>
#include <KConfigGroup>

#include <pexodirs.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <sys/stat.h>

namespace {
// The plugin id passed to ModuleTest::create and to the metadata check in every case.
const QString id = QStringLiteral("kcm_pexo_wallpaper");
// The converter script path that svgConversion fills or replaces; init removes it before each
// case.
const QString converter = QStringLiteral("/usr/bin/pexo-svg2png.sh");
// The colour scheme generator path that applyWallpaperScheme fills with small scripts that log
// their arguments, print a result or fail; init removes it before each case.
const QString generator = QStringLiteral("/usr/bin/pexo-colorscheme-gen.sh");
// A 10 x 10 drawing filled red, so any picture converted from it must be red at pixel (5, 5).
const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='#ff0000'/></svg>");

QString home(const QString &relative)
{
    // Every path under home is inside the sandbox that initTestCase requires.
    return QDir::homePath() + QLatin1Char('/') + relative;
}

// The current desktop folder's record file.
QString directoryFile()
{
    // The desktop directory as GetPexoDir reports it, followed by its .directory record file.
    return QString::fromStdString(GetPexoDir(PexoDesktopDir)) + QStringLiteral("/.directory");
}

QString wallpapersDir()
{
    // Converted and dropped pictures land here; it sits under XDG_DATA_HOME, which stays inside
    // the sandbox.
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/pexo/Wallpapers");
}

void writeScript(const QString &path, const QByteArray &body)
{
    // Removing first lets a script be written over a converter left read-and-execute only by
    // svgConversion, whose file has no write permission.
    QFile::remove(path);
    QVERIFY(PexoTest::writeFile(path, "#!/bin/sh\n" + body));
    // Owner-only read, write and execute, so the page can run the script.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

QString writePicture(const QString &path, const QColor &colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    // Parent directories such as pics are created on demand.
    QDir().mkpath(QFileInfo(path).path());
    // Returns an empty string when saving fails, so callers can check the path before using it.
    return image.save(path) ? path : QString();
}

// A scheme whose selection and view colours become the accent and background.
QByteArray scheme(const QByteArray &name, const QByteArray &selection, const QByteArray &view)
{
    // For example, selection "1,2,3" and view "4,5,6" later appear as PrimaryColor #010203 and
    // BackgroundColor #040506.
    return "[General]\nName=" + name + "\n\n[Colors:Selection]\nBackgroundNormal=" + selection + "\n\n[Colors:View]\nBackgroundNormal=" + view + "\n";
}

// A user theme recorded as the current one, with its themerc variables.
void makeCurrent(const QString &themeId, bool readOnly, const QByteArray &variables = QByteArray())
{
    // The theme lives in the user themes directory under its own id.
    const QString dir = ThemeDefaults::userThemesDir + QLatin1Char('/') + themeId;
    QByteArray index = "[Pexo Theme]\nId=" + themeId.toUtf8() + "\nName=" + themeId.toUtf8() + "\n";
    if (readOnly) {
        // This flag marks the theme as read-only, as firstSaveFromReadOnlyTheme needs.
        index += "X-Ulvar-System-Theme=true\n";
    }
    QVERIFY(PexoTest::writeFile(dir + QStringLiteral("/index.theme"), index));
    QVERIFY(PexoTest::writeFile(dir + QStringLiteral("/theme/themerc"), "[Variables]\n" + variables));
    const QString record = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/pexo-admin-themerc");
    // The record names both the id and the index file path, so the page reads this theme as
    // current.
    QVERIFY(PexoTest::writeFile(record, "[Theme]\nCurrentTheme=" + themeId.toUtf8() + "\nCurrentThemePath=" + dir.toUtf8() + "/index.theme\n"));
}

QString themeValue(const QString &themeId, const QString &key)
{
    KConfig config(ThemeDefaults::userThemesDir + QLatin1Char('/') + themeId + QStringLiteral("/theme/themerc"), KConfig::SimpleConfig);
    // Gives an empty string when the file, the group or the key is missing.
    return KConfigGroup(&config, ThemeDefaults::themeVariablesGroup).readEntry(key, QString());
}

// The live colour values, kept in the palette variables file.
QString paletteValue(const QString &key)
{
    KConfig config(ThemeDefaults::paletteConfigPath, KConfig::SimpleConfig);
    return KConfigGroup(&config, ThemeDefaults::themeVariablesGroup).readEntry(key, QString());
}

void writePalette(const QByteArray &variables)
{
    // Replaces the whole palette file, so only the given variables remain.
    QVERIFY(PexoTest::writeFile(ThemeDefaults::paletteConfigPath, "[Variables]\n" + variables));
}

QStringList wallpaperFiles()
{
    // Only files are listed, so each case can compare the exact set the page left behind.
    return QDir(wallpapersDir()).entryList(QDir::Files);
}

std::unique_ptr<QObject> loaded()
{
    auto module = ModuleTest::create(id);
    if (module) {
        // Called as a settings host would call it; the module is only loaded when creation
        // succeeded.
        QMetaObject::invokeMethod(module.get(), "load");
    }
    return module;
}
} // namespace

class WallpaperModuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Every case writes into home and config paths, so nothing runs outside the sandbox.
        QVERIFY(PexoTest::inSandbox());
    }

    void init()
    {
        // Live values are reset to none, and the palette and desktop record are removed. Then Mine
        // is written again as the current writable theme, both scripts are removed, and the
        // wallpaper and scheme directories are wiped, so no case sees files left by another.
        BehaviourTest::resetFiles(QByteArray(""));
        QFile::remove(ThemeDefaults::paletteConfigPath);
        QFile::remove(directoryFile());
        makeCurrent(QStringLiteral("Mine"), false);
        QFile::remove(converter);
        QFile::remove(generator);
        PexoTest::removePath(wallpapersDir());
        PexoTest::removePath(home(QStringLiteral(".local/share/color-schemes")));
        PexoTest::removePath(home(QStringLiteral(".local/share/color-schemes-generated")));
    }

    void metaData()
    {
        // Expected names, descriptions, icon and the value "10", in the order MetaDataRow takes
        // them.
        ModuleTest::MetaDataRow row{QStringLiteral("Wallpaper"),
                                    QStringLiteral("Обои рабочего стола"),
                                    QStringLiteral("Choose wallpaper for desktop"),
                                    QStringLiteral("Выбор обоев рабочего стола"),
                                    QStringLiteral("preferences-system-wallpapers"),
                                    QStringLiteral("10")};
        row.parentCategory = QStringLiteral("appearance");
        ModuleTest::verifyMetaData(id, row);
    }

    void properties()
    {
        const auto module = ModuleTest::create(id);
        QVERIFY(module);
        // The last one is constant and has no change signal.
        const QStringList names = ModuleTest::propertyNames(module.get());
        // Ten properties in all: nine with change signals, then one constant at propertyOffset() +
        // 9.
        QCOMPARE(names.size(), 10);
        QVERIFY(module->metaObject()->property(module->metaObject()->propertyOffset() + 9).isConstant());
        QCOMPARE(names.mid(0, 9),
                 QStringList({QStringLiteral("wallpaper"),
                              QStringLiteral("logo"),
                              QStringLiteral("wallpaperStyle"),
                              QStringLiteral("logoPosition"),
                              QStringLiteral("pixmap"),
                              QStringLiteral("usePager"),
                              QStringLiteral("forCurrentScreen"),
                              QStringLiteral("forCurrentDesktop"),
                              QStringLiteral("slideShowPeriod")}));
        QCOMPARE(QString::fromLatin1(module->metaObject()->property(module->metaObject()->propertyOffset() + 9).name()),
                 QStringLiteral("mandatoryIntegrityControl"));
        // ModuleTest's generic property checks run before any value is changed here.
        ModuleTest::verifyProperties(module.get());

        // The preview follows the inputs: a colour wallpaper fills the screen.
        QVERIFY(module->setProperty("wallpaper", QStringLiteral("#204060")));
        const QImage preview = module->property("pixmap").value<QPixmap>().toImage();
        // The preview is the size of the primary screen, and pixel (3, 3) takes the colour 0x20,
        // 0x40, 0x60.
        QCOMPARE(preview.size(), QGuiApplication::primaryScreen()->size());
        QCOMPARE(preview.pixelColor(3, 3), QColor(0x20, 0x40, 0x60));

        QQmlEngine engine;
        // Exposing the module as kcm lets the QML binding kcm.usePager read it.
        engine.rootContext()->setContextProperty(QStringLiteral("kcm"), module.get());
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.0\nimport ru.ulvarlinux.kcm.wallpaper.private 1.0\n"
                          "Thumbnail { property int style: WallpaperStyle.Fit; property int place: LogoPosition.NotShow;"
                          " property bool pager: kcm.usePager }",
                          QUrl());
        const std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        // The enums map Fit to 3 and NotShow to 9, and usePager reads true on a module that was
        // created but not loaded.
        QCOMPARE(item->property("style").toInt(), 3);
        QCOMPARE(item->property("place").toInt(), 9);
        QCOMPARE(item->property("pager").toBool(), true);
        QQmlComponent uncreatable(&engine);
        uncreatable.setData("import ru.ulvarlinux.kcm.wallpaper.private 1.0\nLogoPosition {}", QUrl());
        // LogoPosition is registered only for its enum, so creating it as an object fails with
        // this message.
        QVERIFY(uncreatable.errorString().contains(QLatin1String("enum class for LogoPosition")));
    }

    void desktopFolderRecords()
    {
        const QString own = writePicture(home(QStringLiteral("own.png")), Qt::red);
        const QString desk = writePicture(home(QStringLiteral("desk.png")), Qt::green);
        const QString screen = writePicture(home(QStringLiteral("screen.png")), Qt::blue);
        // The own picture becomes the live wallpaper; desk and screen appear only in the desktop
        // records.
        BehaviourTest::resetFiles("WallPaper=" + own.toUtf8() + "\n");
        auto window = std::make_unique<QWindow>();
        window->create();
        // Per-screen records use a group named after the window's screen.
        const QByteArray monitor = "Monitor::" + window->screen()->name().toLocal8Bit();
        // The desktop group and key are written in lower case and the value is padded with spaces,
        // yet desk is found below. So group and key match regardless of case, and the value is
        // trimmed.
        const QByteArray records =
            "[desktop entry]\nx-pexo-wallpaper= " + desk.toUtf8() + " \n\n\n[" + monitor + "]\nX-PEXO-WallPaper=" + screen.toUtf8() + "\n";

        {
            // Both flags off: the file is not consulted.
            const auto module = loaded();
            // Written after loading; with both flags off the page still reports own.
            QVERIFY(PexoTest::writeFile(directoryFile(), records));
            QCOMPARE(module->property("wallpaper").toString(), own);
            // On: the screen's record wins over the desktop's.
            QVERIFY(module->setProperty("forCurrentDesktop", true));
            QCOMPARE(module->property("wallpaper").toString(), screen);
            QString name;
            // screenName reports the screen of the window that exists while this page is open.
            QVERIFY(QMetaObject::invokeMethod(module.get(), "screenName", Q_RETURN_ARG(QString, name)));
            QCOMPARE(name, window->screen()->name());
        }
        // The window is gone before the next page is created.
        window.reset();
        {
            // Without a window only the desktop's own record counts; a colour loses its quotes.
            const auto module = loaded();
            // A fresh load reads the flag as true here, with the record file present.
            QVERIFY(module->property("forCurrentDesktop").toBool());
            // Without a window no screen group applies, so the desktop's record gives desk.
            QCOMPARE(module->property("wallpaper").toString(), desk);
            QVERIFY(PexoTest::writeFile(directoryFile(), "[Desktop Entry]\nX-PEXO-WallPaper=\"#118bcc\"\n"));
            // The quoted colour is read without its quotes and rereading happens on access, with
            // no reload needed.
            QCOMPARE(module->property("wallpaper").toString(), QStringLiteral("#118bcc"));
        }
        {
            // A fifo in place of the record file is not waited on.
            QVERIFY(QFile::remove(directoryFile()));
            // A fifo stands where the record file should be; reading it must not block, or the
            // case would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(directoryFile()).constData(), 0600), 0);
            const auto module = ModuleTest::create(id);
            QVERIFY(module->setProperty("forCurrentDesktop", true));
            // The module is only created, not loaded; the wallpaper must simply not come from the
            // earlier records.
            QVERIFY(module->property("wallpaper").toString() != desk);
            QVERIFY(QFile::remove(directoryFile()));
        }
        // A wallpaper fixed by the administrator ignores the records.
        QVERIFY(PexoTest::writeFile(directoryFile(), records));
        // The second argument carries the administrator's fixed WallPaper. Records are written
        // again and the flag reads true, yet own is kept.
        BehaviourTest::resetFiles(QByteArray(""), "WallPaper=" + own.toUtf8() + "\n");
        const auto module = loaded();
        QVERIFY(module->property("forCurrentDesktop").toBool());
        QCOMPARE(module->property("wallpaper").toString(), own);
    }

    void setWallpaper()
    {
        const auto module = loaded();
        // A string-based SIGNAL is used because the module is known here only as a QObject.
        QSignalSpy errors(module.get(), SIGNAL(error(QString)));
        // Saved in the format its suffix names; an empty result fails the check before the
        // property is set.
        const QString picture = writePicture(home(QStringLiteral("pics/a.webp")), Qt::red);
        QVERIFY(!picture.isEmpty() && module->setProperty("wallpaper", picture));
        QCOMPARE(module->property("wallpaper").toString(), picture);

        // A link is followed; any other desktop entry is refused.
        const QString other = writePicture(home(QStringLiteral("pics/b.png")), Qt::green);
        QVERIFY(PexoTest::writeFile(home(QStringLiteral("link.desktop")), "[Desktop Entry]\nType=Link\nURL=" + other.toUtf8() + "\n"));
        QVERIFY(PexoTest::writeFile(home(QStringLiteral("app.desktop")), "[Desktop Entry]\nType=Application\nExec=true\n"));
        // The link's URL replaces the desktop file path as the wallpaper.
        QVERIFY(module->setProperty("wallpaper", home(QStringLiteral("link.desktop"))));
        QCOMPARE(module->property("wallpaper").toString(), other);
        // An application entry keeps the previous wallpaper and raises one error.
        QVERIFY(module->setProperty("wallpaper", home(QStringLiteral("app.desktop"))));
        QCOMPARE(module->property("wallpaper").toString(), other);
        QCOMPARE(errors.takeFirst().at(0).toString(), QStringLiteral("Faild to load wallpaper image"));
        // A link with no URL is refused in the same way.
        QVERIFY(PexoTest::writeFile(home(QStringLiteral("nowhere.desktop")), "[Desktop Entry]\nType=Link\n"));
        QVERIFY(module->setProperty("wallpaper", home(QStringLiteral("nowhere.desktop"))));
        QCOMPARE(module->property("wallpaper").toString(), other);
        QCOMPARE(errors.takeFirst().at(0).toString(), QStringLiteral("Faild to load wallpaper image"));

        // A drawing is told by its content, whatever its name: one named as a
        // PNG is converted, a PNG named as a drawing is taken as it is.
        QVERIFY(PexoTest::writeFile(home(QStringLiteral("drawing.png")), svg.toUtf8()));
        // The .png name holds drawing text, so the page converts it into a new PNG in the
        // wallpapers directory.
        QVERIFY(module->setProperty("wallpaper", home(QStringLiteral("drawing.png"))));
        const QString converted = module->property("wallpaper").toString();
        QCOMPARE(QFileInfo(converted).path(), wallpapersDir());
        QCOMPARE(QImage(converted, "PNG").pixelColor(5, 5), QColor(Qt::red));
        const QString photo = home(QStringLiteral("photo.svg"));
        QVERIFY(QImage(home(QStringLiteral("pics/b.png"))).save(photo, "PNG"));
        // A real PNG named .svg is taken as it is, with no conversion and no error.
        QVERIFY(module->setProperty("wallpaper", photo));
        QCOMPARE(module->property("wallpaper").toString(), photo);
        QVERIFY(errors.isEmpty());
        // Only the one converted file was written to the wallpapers directory.
        QCOMPARE(wallpaperFiles(), QStringList{QFileInfo(converted).fileName()});

        // What is no picture file is refused, as the wallpaper and as the
        // logo, and so is a line break, which the window manager's command
        // cannot carry; so is a relative path of no file or a bare name,
        // which no program reads alike.
        QCOMPARE(::mkfifo(QFile::encodeName(home(QStringLiteral("fifo.desktop"))).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(home(QStringLiteral("fifo.png"))).constData(), 0600), 0);
        // A symlink to /dev/zero has no end; it must be refused without being read in full.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), home(QStringLiteral("zero.jpg"))));
        QVERIFY(PexoTest::writeFile(home(QStringLiteral("notes.jpg")), "just text"));
        QVERIFY(PexoTest::writeFile(home(QStringLiteral("empty.png")), QByteArray()));
        QVERIFY(PexoTest::writeFile(home(QStringLiteral("broken.webp")), QByteArray("RIFF\x1c\0\0\0WEBPVP8 \x10\0\0\0", 20) + QByteArray(16, 'x')));
        // TIFF is outside the formats the page accepts, though Qt may read it.
        QVERIFY(QImage(home(QStringLiteral("pics/b.png"))).save(home(QStringLiteral("picture.tif")), "TIFF"));
        // A real picture whose path contains a line break.
        const QString twoLines = writePicture(home(QStringLiteral("pics/two\nlines.png")), Qt::blue);
        const QStringList refused = {home(QStringLiteral("fifo.desktop")),
                                     home(QStringLiteral("fifo.png")),
                                     home(QStringLiteral("pics")),
                                     home(QStringLiteral("zero.jpg")),
                                     home(QStringLiteral("notes.jpg")),
                                     home(QStringLiteral("empty.png")),
                                     home(QStringLiteral("broken.webp")),
                                     home(QStringLiteral("picture.tif")),
                                     twoLines,
                                     QStringLiteral("#118bcc\n"),
                                     QStringLiteral("pexo-default"),
                                     QStringLiteral("missing/picture.png")};
        // Kept so each refusal can be checked to leave the logo unchanged.
        const QString logo = module->property("logo").toString();
        for (const QString &path : refused) {
            // The property write itself succeeds even when the value is refused; only the read
            // back shows the refusal.
            QVERIFY(module->setProperty("wallpaper", path));
            QCOMPARE(module->property("wallpaper").toString(), photo);
            QVERIFY(module->setProperty("logo", path));
            QCOMPARE(module->property("logo").toString(), logo);
        }
        // Each refused path costs exactly two errors, one for the wallpaper and one for the logo.
        QCOMPARE(errors.count(), 2 * refused.size());
        QCOMPARE(errors.first().at(0).toString(), QStringLiteral("Faild to load wallpaper image"));
        QCOMPARE(errors.last().at(0).toString(), QStringLiteral("Failed to load logo image"));
        // Colours are no files, nor is no logo; a colour is no logo.
        QVERIFY(module->setProperty("wallpaper", QStringLiteral("#118bcc")));
        QCOMPARE(module->property("wallpaper").toString(), QStringLiteral("#118bcc"));
        QVERIFY(module->setProperty("logo", other));
        // As a logo the colour is refused, so the logo stays other and one logo error is taken off
        // the list.
        QVERIFY(module->setProperty("logo", QStringLiteral("#118bcc")));
        QCOMPARE(module->property("logo").toString(), other);
        QCOMPARE(errors.takeLast().at(0).toString(), QStringLiteral("Failed to load logo image"));
        // An empty logo clears it without an error, so the count stays at two per refused path.
        QVERIFY(module->setProperty("logo", QString()));
        QCOMPARE(module->property("logo").toString(), QString());
        QCOMPARE(errors.count(), 2 * refused.size());
    }

    void svgConversion_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("drawing");
        QTest::addColumn<bool>("converted");
        // Writes part of a picture first, as an interrupted converter would.
        const QByteArray partial = "printf '\\211PNG' > \"$4\"\n";
        // Some seconds of painting, read in a moment.
        QByteArray slow = "<svg xmlns='http://www.w3.org/2000/svg' width='1280' height='800'><defs><radialGradient id='g'><stop offset='0' stop-color='#f00' "
                          "stop-opacity='0.5'/><stop offset='1' stop-color='#00f' stop-opacity='0.01'/></radialGradient></defs>";
        // 20000 ellipses, each rotated one more degree and filled with a half-transparent
        // gradient, make painting take seconds while parsing stays quick.
        for (int i = 0; i < 20000; ++i) {
            slow += "<ellipse cx='640' cy='400' rx='1500' ry='1400' fill='url(#g)' transform='rotate(" + QByteArray::number(i) + " 640 400)'/>";
        }
        slow += "</svg>";
        // Larger, once inflated, than a drawing file may be.
        const QByteArray padded = svg.toUtf8().replace("<rect", "<!--" + QByteArray(17 << 20, ' ') + "--><rect");
        // An empty script installs the converter file named by a build-time macro; "none" leaves
        // no converter, so conversion happens in the page's own process.
        QTest::newRow("stand-in") << QByteArray() << QByteArray() << true;
        QTest::newRow("in process") << QByteArray("none") << QByteArray() << true;
        // Converter failures: an error exit, a crash and a hang each leave a partial file, and the
        // last row writes nothing but exits 0; none may become the wallpaper.
        QTest::newRow("error exit") << partial + "exit 3\n" << QByteArray() << false;
        QTest::newRow("crash") << partial + "kill -SEGV $$\n" << QByteArray() << false;
        QTest::newRow("hang") << partial + "exec sleep 60\n" << QByteArray() << false;
        QTest::newRow("writes nothing") << QByteArray("exit 0\n") << QByteArray() << false;
        // In-process failures: a truncated drawing, a slow one, one that inflates too far, and a
        // fifo.
        QTest::newRow("broken picture, in process") << QByteArray("none") << QByteArray("<svg") << false;
        QTest::newRow("slow picture, in process") << QByteArray("none") << slow << false;
        QTest::newRow("inflates too far, in process") << QByteArray("none") << PexoTest::gzipped(padded) << false;
        QTest::newRow("fifo, in process") << QByteArray("none") << QByteArray("fifo") << false;
    }

    void svgConversion()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, drawing);
        QFETCH(bool, converted);
        if (script.isEmpty()) {
            // Read and execute only, so writeScript must remove this file before writing another.
            QVERIFY(PexoTest::writeFile(converter, PexoTest::readFile(QStringLiteral(PEXO_SVG2PNG_STANDIN))));
            QVERIFY(QFile::setPermissions(converter, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (script != "none") {
            writeScript(converter, script);
        }
        // Only the converters that never finish are given less time than a busy machine may need.
        if (script.contains("sleep") || QByteArray(QTest::currentDataTag()).startsWith("slow")) {
            qputenv("PEXO_SVG2PNG_TIMEOUT_MS", "1000");
        } else {
            qunsetenv("PEXO_SVG2PNG_TIMEOUT_MS");
        }
        // Drawings starting with the gzip magic bytes get the .svgz suffix, so they are read as
        // compressed.
        const QString source = home(drawing.startsWith("\x1f\x8b") ? QStringLiteral("picture.svgz") : QStringLiteral("picture.svg"));
        QFile::remove(source);
        if (drawing == "fifo") {
            // The fifo row replaces the drawing file with a fifo of the same name.
            QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        } else {
            QVERIFY(PexoTest::writeFile(source, drawing.isEmpty() ? svg.toUtf8() : drawing));
        }

        const auto module = loaded();
        // Kept so a refused conversion can be checked to leave the wallpaper unchanged.
        const QString before = module->property("wallpaper").toString();
        QSignalSpy errors(module.get(), SIGNAL(error(QString)));
        QVERIFY(module->setProperty("wallpaper", source));
        if (!converted) {
            // A fifo holds no drawing that the page could tell.
            QCOMPARE(errors.count(), 1);
            // The fifo is refused as an unreadable picture, and every other failure as a failed
            // conversion.
            QCOMPARE(errors.first().at(0).toString(),
                     drawing == "fifo" ? QStringLiteral("Faild to load wallpaper image") : QStringLiteral("Failed to convert image"));
            QCOMPARE(module->property("wallpaper").toString(), before);
            // A failed conversion leaves no file, partial or complete, in the wallpapers
            // directory.
            QCOMPARE(wallpaperFiles(), QStringList());
            return;
        }
        QVERIFY(errors.isEmpty());
        const QString png = module->property("wallpaper").toString();
        QCOMPARE(QFileInfo(png).path(), wallpapersDir());
        const QImage image(png);
        // A conversion is rendered at the primary screen's size, not at the drawing's 10 x 10.
        QCOMPARE(image.size(), QGuiApplication::primaryScreen()->size());
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
    }

    void applyWallpaperScheme()
    {
        const QString sea = writePicture(home(QStringLiteral("pics/sea.png")), Qt::blue);
        const QString installed = home(QStringLiteral(".local/share/color-schemes/sea.png-generated-light.colors"));
        const QByteArray variables = "SchemeType=Wallpaper\nWallPaper=" + home(QStringLiteral("pics/old.png")).toUtf8() + "\n";
        const QString generatorLog = home(QStringLiteral("generator.log"));
        // The generator appends its arguments to the log and prints a RESULT line naming
        // fresh.colors.
        writeScript(generator, "echo \"$@\" >> " + generatorLog.toUtf8() + "\necho RESULT=" + home(QStringLiteral("fresh.colors")).toUtf8() + "\n");
        QVERIFY(PexoTest::writeFile(home(QStringLiteral("fresh.colors")), scheme("Fresh", "10,20,30", "200,210,220")));
        // Each call resets live values, the palette and the current theme Mine to the same
        // variables, then loads a page, sets the wallpaper and saves. It returns the first error,
        // or an empty string when there was none.
        const auto saveWith = [&](const QString &wallpaper) {
            BehaviourTest::resetFiles(variables);
            QFile::remove(ThemeDefaults::paletteConfigPath);
            makeCurrent(QStringLiteral("Mine"), false, variables);
            const auto module = loaded();
            QSignalSpy errors(module.get(), SIGNAL(error(QString)));
            module->setProperty("wallpaper", wallpaper);
            // Saved twice: the unchanged wallpaper makes no second scheme.
            QMetaObject::invokeMethod(module.get(), "save");
            QMetaObject::invokeMethod(module.get(), "save");
            return errors.isEmpty() ? QString() : errors.first().at(0).toString();
        };

        // A cached scheme comes first, without running the generator.
        QVERIFY(PexoTest::writeFile(home(QStringLiteral(".local/share/color-schemes-generated/sea.png-generated-light.colors")),
                                    scheme("Cached", "1,2,3", "4,5,6")));
        QCOMPARE(saveWith(sea), QString());
        // The cached scheme is copied into the user's color-schemes directory, and both the
        // palette and Mine's themerc point at the copy.
        QCOMPARE(paletteValue(QStringLiteral("ColorScheme")), installed);
        QCOMPARE(themeValue(QStringLiteral("Mine"), QStringLiteral("ColorScheme")), installed);
        QCOMPARE(PexoTest::readFile(installed), scheme("Cached", "1,2,3", "4,5,6"));
        // Selection 1,2,3 becomes #010203 and view 4,5,6 becomes #040506.
        QCOMPARE(paletteValue(QStringLiteral("PrimaryColor")), QStringLiteral("#010203"));
        QCOMPARE(paletteValue(QStringLiteral("BackgroundColor")), QStringLiteral("#040506"));
        QVERIFY(!QFile::exists(generatorLog));

        // Then a fresh one from the generator.
        PexoTest::removePath(home(QStringLiteral(".local/share/color-schemes-generated")));
        QCOMPARE(saveWith(sea), QString());
        // With the cache gone the generator ran once, with -l and the picture path.
        QCOMPARE(PexoTest::readFile(generatorLog), "-l " + sea.toUtf8() + "\n");
        QCOMPARE(PexoTest::readFile(installed), scheme("Fresh", "10,20,30", "200,210,220"));
        // Selection 10,20,30 gives #0a141e.
        QCOMPARE(paletteValue(QStringLiteral("PrimaryColor")), QStringLiteral("#0a141e"));

        // The generator's message is shown; the wallpaper is saved all the same.
        writeScript(generator, "echo 'no colours in it' >&2\nexit 3\n");
        QFile::remove(installed);
        // The generator's standard error, trailing newline included, becomes the error text.
        QCOMPARE(saveWith(sea), QStringLiteral("no colours in it\n"));
        QVERIFY(!QFile::exists(installed));
        // The wallpaper is recorded even though no scheme could be made.
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("WallPaper")), sea);

        // Without a generator, the system's generated scheme.
        QFile::remove(generator);
        // WallPaperColorScheme=dark picks the -dark file instead of -light.
        const QByteArray dark = "SchemeType=Wallpaper\nWallPaperColorScheme=dark\n";
        BehaviourTest::resetFiles(dark);
        makeCurrent(QStringLiteral("Mine"), false, dark);
        // With no generator, the dark scheme comes from the system's generated-schemes directory.
        QVERIFY(PexoTest::writeFile(QStringLiteral("/usr/share/color-schemes-generated/sea.png-generated-dark.colors"), scheme("System", "7,8,9", "0,0,0")));
        {
            const auto module = loaded();
            module->setProperty("wallpaper", sea);
            QMetaObject::invokeMethod(module.get(), "save");
        }
        // The system scheme is installed into the user's color-schemes directory under its dark
        // name.
        QCOMPARE(paletteValue(QStringLiteral("ColorScheme")), home(QStringLiteral(".local/share/color-schemes/sea.png-generated-dark.colors")));

        // A result that is no colour scheme is not installed, and the failure is told.
        writeScript(generator, "echo RESULT=/etc/passwd\n");
        // A RESULT naming a file that is not a colour scheme is not installed, and the save
        // reports it.
        QCOMPARE(saveWith(sea), QStringLiteral("Failed to generate a color scheme from the wallpaper"));
        QVERIFY(!QFile::exists(installed));
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("WallPaper")), sea);

        // A default wallpaper generates nothing.
        writeScript(generator, "echo \"$@\" >> " + generatorLog.toUtf8() + "\nexit 1\n");
        QFile::remove(generatorLog);
        // A picture whose name begins with the default-wallpaper prefix.
        const QString defaultOne = writePicture(home(QStringLiteral("pics/pexo-default-sea.png")), Qt::blue);
        QCOMPARE(saveWith(defaultOne), QString());
        // The generator never ran for it, though it would have logged its arguments and failed.
        QVERIFY(!QFile::exists(generatorLog));
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("WallPaper")), defaultOne);
    }

    void installFailureKeepsScheme()
    {
        const QString sea = writePicture(home(QStringLiteral("pics/sea.png")), Qt::blue);
        const QString old = home(QStringLiteral("old.colors"));
        QVERIFY(PexoTest::writeFile(old, scheme("Old", "1,1,1", "2,2,2")));
        QVERIFY(PexoTest::writeFile(home(QStringLiteral(".local/share/color-schemes-generated/sea.png-generated-light.colors")),
                                    scheme("Cached", "1,2,3", "4,5,6")));
        // A file where the schemes directory should be.
        QVERIFY(PexoTest::writeFile(home(QStringLiteral(".local/share/color-schemes")), "in the way"));
        const QByteArray variables = "SchemeType=Wallpaper\n";
        BehaviourTest::resetFiles(variables);
        // The palette already points at old.colors before the save.
        writePalette("ColorScheme=" + old.toUtf8() + "\n");
        makeCurrent(QStringLiteral("Mine"), false, variables);
        const auto module = loaded();
        QSignalSpy errors(module.get(), SIGNAL(error(QString)));
        module->setProperty("wallpaper", sea);
        QMetaObject::invokeMethod(module.get(), "save");
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.first().at(0).toString().startsWith(QLatin1String("Cannot install the color scheme")));
        // The failed install leaves the palette's scheme untouched, while the wallpaper is still
        // saved.
        QCOMPARE(paletteValue(QStringLiteral("ColorScheme")), old);
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("WallPaper")), sea);
    }

    // The generated scheme carries window-manager colours that differ from its
    // palette; the new theme stores the colours the live theme takes from them.
    void firstSaveFromReadOnlyTheme()
    {
        const QString sea = writePicture(home(QStringLiteral("pics/sea.png")), Qt::blue);
        // taskbarBackground is given as 64,80,96, which reads back below as #405060, while
        // activeWindowHeader keeps #102030.
        QByteArray wm = "\n[WM]\nactiveWindowHeader=#102030\ntaskbarBackground=64,80,96\n";
        for (const char *key :
             {"inactiveWindowHeader", "activeWindowFrame", "inactiveWindowFrame", "taskbarBackgroundHover", "buttonOutlineHover", "lineSeparator"}) {
            wm += QByteArray(key) + "=#777777\n";
        }
        QVERIFY(PexoTest::writeFile(home(QStringLiteral(".local/share/color-schemes-generated/sea.png-generated-light.colors")),
                                    scheme("Cached", "1,2,3", "4,5,6") + wm));
        const QByteArray variables = "SchemeType=Wallpaper\n";
        BehaviourTest::resetFiles(variables);
        // Shipped is read-only, so saving has to create a new theme.
        makeCurrent(QStringLiteral("Shipped"), true, variables);
        // The dialog program answers "Ours", which becomes the new theme's id.
        writeScript(QStringLiteral("/usr/bin/pexo-dialog"), "echo Ours\n");

        const auto module = loaded();
        module->setProperty("wallpaper", sea);
        QMetaObject::invokeMethod(module.get(), "save");
        const QString installed = home(QStringLiteral(".local/share/color-schemes/sea.png-generated-light.colors"));
        // The wallpaper and scheme go into the new theme Ours; Shipped's themerc gets no
        // wallpaper.
        QCOMPARE(themeValue(QStringLiteral("Ours"), QStringLiteral("WallPaper")), sea);
        QCOMPARE(themeValue(QStringLiteral("Ours"), QStringLiteral("ColorScheme")), installed);
        QCOMPARE(paletteValue(QStringLiteral("ColorScheme")), installed);
        QCOMPARE(themeValue(QStringLiteral("Shipped"), QStringLiteral("WallPaper")), QString());
        // The new theme and the palette store the window-manager colours, not the scheme's
        // selection and view colours 1,2,3 and 4,5,6.
        QCOMPARE(themeValue(QStringLiteral("Ours"), QStringLiteral("PrimaryColor")) + themeValue(QStringLiteral("Ours"), QStringLiteral("BackgroundColor")),
                 QStringLiteral("#102030#405060"));
        QCOMPARE(paletteValue(QStringLiteral("PrimaryColor")) + paletteValue(QStringLiteral("BackgroundColor")), QStringLiteral("#102030#405060"));
        QMetaObject::invokeMethod(module.get(), "updateNeedSave");
        // After saving, the page records Ours as current, so nothing is left to save.
        QVERIFY(!module->property("needsSave").toBool());
    }

    void defaults_data()
    {
        QTest::addColumn<QByteArray>("colours");
        QTest::addColumn<QString>("wallpaper");
        QTest::addColumn<QString>("schemeType");
        // No default wallpaper is installed: the light default path all the same.
        QTest::newRow("wallpaper") << QByteArray("SchemeType=Wallpaper\n") << ThemeDefaults::lightWallpaperPath << QStringLiteral("System");
        // A custom dark scheme pairs with the dark default wallpaper.
        QTest::newRow("custom, dark") << QByteArray("SchemeType=Custom\nCustomSchemeDark=true\n") << ThemeDefaults::darkWallpaperPath
                                      << QStringLiteral("Custom");
        QTest::newRow("custom, light") << QByteArray("SchemeType=Custom\n") << ThemeDefaults::lightWallpaperPath << QStringLiteral("Custom");
        // The dark row differs only through the palette written in defaults below.
        QTest::newRow("system, dark") << QByteArray("SchemeType=System\n") << ThemeDefaults::darkWallpaperPath << QStringLiteral("System");
        QTest::newRow("system") << QByteArray("SchemeType=System\n") << ThemeDefaults::lightWallpaperPath << QStringLiteral("System");
    }

    void defaults()
    {
        QFETCH(QByteArray, colours);
        QFETCH(QString, wallpaper);
        QFETCH(QString, schemeType);
        const QString picture = writePicture(home(QStringLiteral("pics/a.png")), Qt::red);
        // Only this row points the palette at the dark default scheme, which selects the dark
        // default wallpaper.
        if (QByteArray(QTest::currentDataTag()) == "system, dark") {
            writePalette("ColorScheme=" + ThemeDefaults::darkColorSchemePath.toUtf8() + "\n");
        }
        // Live values set non-default style, logo position and period, so defaults can be seen to
        // change them.
        BehaviourTest::resetFiles(colours + "WallPaper=" + picture.toUtf8() + "\nWallPaperPos=Tile\nLogoPosition=Top\nWallPaperPeriod=7\n");
        const auto module = loaded();
        QCOMPARE(module->property("wallpaper").toString(), picture);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "defaults"));
        // The wallpaper becomes the default path for the light or dark case, even though no such
        // file exists.
        QCOMPARE(module->property("wallpaper").toString(), wallpaper);
        // The defaults are style 4 and logo position 8, while the slide show period stays at 7.
        QCOMPARE(module->property("wallpaperStyle").toInt(), 4);
        QCOMPARE(module->property("logoPosition").toInt(), 8);
        QCOMPARE(module->property("slideShowPeriod").toInt(), 7);
        QVERIFY(module->property("needsSave").toBool());
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        // On save, a Wallpaper scheme type becomes System, and Custom and System stay as they
        // were.
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("SchemeType")), schemeType);
    }

    void pendingWallpaper()
    {
        const QString picture = writePicture(home(QStringLiteral("pics/handed.png")), Qt::red);
        // The environment hands a wallpaper to the next page that is created.
        qputenv("PEXO_ADMIN_THEME_SET_WALLPAPER", QFile::encodeName(picture));
        const auto module = ModuleTest::create(id);
        QVERIFY(module);
        // Creating the page consumes the variable, removing it from the environment.
        QVERIFY(!qEnvironmentVariableIsSet("PEXO_ADMIN_THEME_SET_WALLPAPER"));
        QSignalSpy announced(module.get(), SIGNAL(needsSaveChanged()));
        QVERIFY(QMetaObject::invokeMethod(module.get(), "load"));
        QCOMPARE(module->property("wallpaper").toString(), picture);
        // needsSaveChanged arrives later, so the spy waits for it within the test's patience.
        QVERIFY(announced.wait(PexoTest::patienceMs));
        QVERIFY(module->property("needsSave").toBool());

        // Used once: a second page of the process does not see it.
        const auto second = loaded();
        // The second page gets the light default, because the handed wallpaper was already used.
        QCOMPARE(second->property("wallpaper").toString(), ThemeDefaults::lightWallpaperPath);
    }
};

// Builds the application object that the screen and QML checks need, then runs every case.
QTEST_MAIN(WallpaperModuleTest)

#include "wallpapermoduletest.moc"
