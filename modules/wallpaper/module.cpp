/*
 * Backs the wallpaper settings page: its properties read and write the wallpaper part of the
 * system theme, and each change also goes to a preview builder whose pixmap the page shows. A path
 * the user picks is checked before it is stored: a link entry is followed to its target, an SVG
 * drawing is converted to a PNG, and the result must pass takesPicture. The private object holds
 * the preview builder, the personalization settings, the last preview pixmap, a wallpaper handed
 * over through an environment variable, and the wallpaper recorded while a save runs. load reads
 * the themes and primes the preview, then applies any pending wallpaper. save records the current
 * theme's wallpaper so that apply can tell whether a new one was chosen and, when the colour
 * scheme follows the wallpaper, generate a scheme from it.
 */
#include "module.h"

#include "moduleutils.h"
#include "previewbuilder.h"
#include "svgdrawing.h"
#include "thumbnail.h"

#include "modulelog.h"

#include <appearanceframe.h>
#include <basepersonalizationsettingsprovider.h>
#include <colorsthemepart.h>
#include <colorutils.h>
#include <enumgadget.h>
#include <localfile.h>
#include <localimage.h>
#include <personalization.h>
#include <processwait.h>
#include <taskbarthemepart.h>
#include <themecontroller.h>
#include <themedefaults.h>
#include <wallpaperpaths.h>
#include <wallpaperthemepart.h>
#include <x11support.h>

#include <pexodesktopentry.h>
#include <pexodirs.h>
#include <pexowallpaper.h>

#include <KLocalizedString>
#include <KPluginFactory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <SimpleIni.h>

#include <memory>
#include <optional>

// Registers Module as the plugin this factory creates, with its metadata taken from the JSON file.
K_PLUGIN_FACTORY_WITH_JSON(kcm_pexo_wallpaper_factory, "kcm_pexo_wallpaper.json", registerPlugin<Module>();)

namespace {
const char qmlUri[] = "ru.ulvarlinux.kcm.wallpaper.private";
const QString svgConverter = QStringLiteral("/usr/bin/pexo-svg2png.sh");
const QString defaultWallpaperMarker = QStringLiteral("pexo-default");
const QString wallpaperSchemeType = QStringLiteral("Wallpaper");
const QString customSchemeType = QStringLiteral("Custom");
const QString systemSchemeType = QStringLiteral("System");
const QString darkWallpaperScheme = QStringLiteral("dark");
const char pendingWallpaperVariable[] = "PEXO_ADMIN_THEME_SET_WALLPAPER";
// Shortens the converter's time limit (for tests); it is never lengthened.
const char converterTimeoutVariable[] = "PEXO_SVG2PNG_TIMEOUT_MS";
// Upper limit, in milliseconds, for one SVG conversion, whether by the script or in process.
const int converterTimeoutMs = 30000;
// Delay before the need-save state is worked out again after load applied a pending wallpaper.
const int pendingWallpaperDelayMs = 50;
// Built once at static initialisation from the desktop directory, so a later change of that
// directory is not seen.
const QString directoryFile = QString::fromUtf8(GetPexoDir(PexoDesktopDir).c_str()) + QStringLiteral("/.directory");
// Key read in the "Desktop Entry" section and in each per-monitor section of the desktop folder's
// settings.
const char recordKey[] = "X-PEXO-WallPaper";

int converterTimeout()
{
    bool ok = false;
    const int shortened = qEnvironmentVariableIntValue(converterTimeoutVariable, &ok);
    // With the variable at 5000 the limit is 5000; at 0, -1, 60000 or a non-number it stays 30000.
    return ok && shortened > 0 && shortened < converterTimeoutMs ? shortened : converterTimeoutMs;
}

// A colour is recorded in double quotes; the page shows the colour itself.
QString unquoted(const QString &value)
{
    // "\"#ff0000\"" becomes "#ff0000"; a lone quote is kept, because the size check asks for two
    // characters.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

// The screen of the page's window; null without one.
QScreen *pageScreen()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    // Only the first top-level window is used, taken to be the page's own.
    return windows.isEmpty() ? nullptr : windows.first()->screen();
}

// The trimmed, unquoted record of the section, or an empty text.
QString recordOf(const CSimpleIniA &ini, const QByteArray &section)
{
    // The null check still yields an empty text if the library returns no pointer.
    const char *value = ini.GetValue(section.constData(), recordKey, "");
    return unquoted(QString::fromUtf8(value ? value : "").trimmed());
}

// The wallpaper the current desktop folder records for itself or, on the
// page's screen, for that screen; empty when there is none.
QString desktopFolderWallpaper()
{
    const std::optional<QByteArray> bytes = LocalFile::read(directoryFile, LocalFile::Kind::Settings);
    if (!bytes) {
        return QString();
    }
    CSimpleIniA ini;
    ini.SetUnicode(true);
    // A negative result is a parse error, which is treated like a missing file.
    if (ini.LoadData(bytes->constData(), size_t(bytes->size())) < 0) {
        return QString();
    }
    // A monitor's section overrides the general one: on screen "HDMI-1" a non-empty value in
    // "Monitor::HDMI-1" wins over "Desktop Entry".
    QString candidate = recordOf(ini, "Desktop Entry");
    if (const QScreen *screen = pageScreen()) {
        const QString record = recordOf(ini, "Monitor::" + screen->name().toLocal8Bit());
        if (!record.isEmpty()) {
            candidate = record;
        }
    }
    return candidate;
}

// Runs the converter script. Only a normal exit with code 0 that left a
// non-empty target counts.
bool convertWithScript(const QString &source, const QString &target)
{
    const QRect screen = Kcm::Utils::screenGeometry(false);
    QProcess process;
    // The script takes width, height, source and target, in that order.
    process.start(svgConverter, {QString::number(screen.width()), QString::number(screen.height()), source, target});
    // The page's window keeps repainting meanwhile.
    if (!waitForFinishedRepainting(process, converterTimeout())) {
        // A process that stopped without a clean wait, for example one that never started, is just
        // a failure; a running one is killed and then waited for so it does not linger.
        if (process.state() != QProcess::NotRunning) {
            qCWarning(MODULE_LOG) << "The SVG converter did not finish in time:" << source;
            process.kill();
            process.waitForFinished();
        }
        return false;
    }
    // A clean exit that left an empty or missing target still fails, because size() is 0 for both.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && QFileInfo(target).size() > 0;
}

// Renders the SVG picture stretched over white at the screen's size, within
// the converter's time.
bool convertInProcess(const QString &source, const QString &target)
{
    const std::optional<QByteArray> drawing = LocalFile::read(source, LocalFile::Kind::Svg);
    if (!drawing) {
        return false;
    }
    // A null image covers a broken drawing, one too large to draw and one that runs past the time
    // limit.
    const QImage image = SvgDrawing::render(*drawing, Kcm::Utils::screenGeometry(false).size(), converterTimeout());
    if (image.isNull()) {
        qCWarning(MODULE_LOG) << "The SVG picture is broken, too large or too slow to draw:" << source;
        return false;
    }
    return image.save(target);
}

// Whether the page takes the value of a wallpaper or logo, as the export
// and the import take it: one that names no file, a default as it is, any
// other only as the absolute path of a picture; never a line break, which
// would cut the window manager's command.
bool takesPicture(const QString &value, bool isDefault)
{
    // The text check comes first, so a value with a line break is refused before any file is
    // opened.
    if (!PexoWm::isSafeText(value)) {
        return false;
    }
    // A default path skips the image size check, so it is taken even if it cannot be read as a
    // picture; a non-default path must have a valid size.
    return WallpaperPaths::namesNoFile(value) || (WallpaperPaths::namesFile(value) && (isDefault || LocalImage::size(value).isValid()));
}

// True when the file holds what may be a drawing, told by its first bytes
// as every picture is, whatever its name.
bool holdsDrawing(const QString &path)
{
    const std::unique_ptr<QFile> file = LocalFile::open(path, LocalFile::Kind::Image);
    // peek reads the first bytes without moving the file position, so an SVG named "a.png" is
    // still found.
    return file && LocalImage::format(file->peek(LocalImage::headLength)) == "svg";
}

// The path of a PNG made from the SVG picture, or the failure message.
QString convertToPng(const QString &source)
{
    // The source is checked before a target name is made, so an unusable file never leads to a
    // conversion.
    if (!LocalFile::isUsable(source, LocalFile::Kind::Svg)) {
        return i18n("Failed to convert image");
    }
    const QString target = Kcm::Utils::generateNameForWallpaper();
    // The script is used when it is installed; otherwise the drawing is rendered in this process.
    const bool converted = QFile::exists(svgConverter) ? convertWithScript(source, target) : convertInProcess(source, target);
    if (!converted) {
        // A cut or empty picture must not become the wallpaper.
        QFile::remove(target);
        return i18n("Failed to convert image");
    }
    // Callers tell success from failure by checking whether the returned text names an existing
    // file.
    return target;
}
} // namespace

class ModulePrivate
{
public:
    // The builder and the personalization settings are created once per module and kept for its
    // lifetime.
    explicit ModulePrivate(Module *module)
        : q(module)
        , builder(new PreviewBuilder(module))
        , personalization(new Personalization(std::make_shared<BasePersonalizationSettingsProvider>(), module))
    {
    }

    // Fetched from the controller's system theme on every call rather than cached.
    std::shared_ptr<WallpaperThemePart> wallpaperPart() const
    {
        return q->controller->systemTheme()->wallpaperThemePart();
    }

    std::shared_ptr<ColorsThemePart> colorsPart() const
    {
        return q->controller->systemTheme()->colorsThemePart();
    }

    void setWallpaper(const QString &wallpaper);
    void generateColorScheme();
    QString generateDefaultWallpaper() const;

    Module *const q;
    PreviewBuilder *const builder;
    Personalization *const personalization;
    // Last preview the builder produced; the page reads it through Module::pixmap.
    QPixmap pixmap;
    // Filled from the environment at construction and cleared by every later setWallpaper, so load
    // applies it at most once.
    QString pendingWallpaper;
    // The current theme's wallpaper as stored before a save began: saving
    // from a read-only theme replaces the current theme first.
    std::optional<QString> storedWallpaper;
};

Module::Module(QObject *parent, const KPluginMetaData &data, const QVariantList &args)
    : KQuickAddons::ConfigModule(parent, data, args)
    , d(new ModulePrivate(this))
{
    // The variable is read and then removed, so processes started later do not inherit it and a
    // later read finds nothing.
    AppearanceFrame::markWindowThread();
    if (qEnvironmentVariableIsSet(pendingWallpaperVariable)) {
        d->pendingWallpaper = QString::fromLocal8Bit(qgetenv(pendingWallpaperVariable));
    }
    qunsetenv(pendingWallpaperVariable);

    qRegisterMetaType<QPixmap>("QPixmap");
    qmlRegisterType<Thumbnail>(qmlUri, 1, 0, "Thumbnail");
    EnumGadget::registerType<WallpaperStyle>(qmlUri);
    EnumGadget::registerType<LogoPosition>(qmlUri);

    registerProperty(QStringLiteral("wallpaper"), ThemeDefaults::WallPaper.key);
    registerProperty(QStringLiteral("logo"), ThemeDefaults::LogoPixmap.key);
    registerProperty(QStringLiteral("wallpaperStyle"), ThemeDefaults::WallPaperPos.key);
    registerProperty(QStringLiteral("logoPosition"), ThemeDefaults::LogoPosition.key);
    registerProperty(QStringLiteral("slideShowPeriod"), ThemeDefaults::WallPaperPeriod.key);

    // The theme keeps the part alive; the raw pointer only serves the connections below.
    const WallpaperThemePart *part = d->wallpaperPart().get();
    connect(part, &WallpaperThemePart::logoChanged, this, &Module::logoChanged);
    connect(part, &WallpaperThemePart::logoPositionChanged, this, &Module::logoPositionChanged);
    connect(part, &WallpaperThemePart::wallpaperChanged, this, &Module::wallpaperChanged);
    connect(part, &WallpaperThemePart::wallpaperStyleChanged, this, &Module::wallpaperStyleChanged);
    connect(d->personalization->taskbarThemePart().get(), &TaskbarThemePart::usePagerChanged, this, &Module::usePagerChanged);
    connect(part, &WallpaperThemePart::forCurrentScreenChanged, this, &Module::forCurrentScreenChanged);
    connect(part, &WallpaperThemePart::slideShowPeriodChanged, this, &Module::slideShowPeriodChanged);
    connect(part, &WallpaperThemePart::forCurrentDesktopChanged, this, &Module::forCurrentDesktopChanged);
    // Any change to the system theme makes the page work out again whether there is something to
    // save.
    connect(controller->systemTheme().get(), &Theme::changed, this, &Module::updateNeedSave);
    connect(controller, &ThemeController::error, this, &Module::error);
    // Each preview the builder makes is stored and announced to the page through setPixmap.
    connect(d->builder, &PreviewBuilder::pixmapChanged, this, &Module::setPixmap);
    connect(d->colorsPart().get(), &ColorsThemePart::colorSchemePathChanged, this, &Module::onColorSchemePathChanged);
}

Module::~Module() = default;

void ModulePrivate::setWallpaper(const QString &wallpaper)
{
    // The part is updated first because the builder is then given q->wallpaper(), which may be the
    // desktop folder's record rather than the value just set.
    wallpaperPart()->setWallpaper(wallpaper);
    builder->setWallpaper(q->wallpaper());
    pendingWallpaper.clear();
}

QString Module::wallpaper() const
{
    const auto part = d->wallpaperPart();
    // The desktop folder's record is looked at only in per-screen or per-desktop mode and only
    // when the property is not locked; an empty record falls back to the theme.
    if (!isImmutable(QStringLiteral("wallpaper")) && (part->forCurrentScreen() || part->forCurrentDesktop())) {
        const QString recorded = desktopFolderWallpaper();
        if (!recorded.isEmpty()) {
            return recorded;
        }
    }
    return part->wallpaper();
}

void Module::setWallpaper(const QString &path)
{
    QString wallpaper = Kcm::Utils::spelledPath(path);
    // A link entry stands for its target, so it is read as a desktop entry and its URL is used
    // instead.
    if (wallpaper.endsWith(QLatin1String(".desktop"))) {
        if (!LocalFile::isUsable(wallpaper, LocalFile::Kind::Settings)) {
            Q_EMIT error(i18n("Faild to load wallpaper image"));
            return;
        }
        PexoDesktopEntry entry(wallpaper);
        if (entry.type() != QLatin1String("Link")) {
            Q_EMIT error(i18n("Faild to load wallpaper image"));
            return;
        }
        wallpaper = entry.url();
        // Only "file:" URLs are turned into paths; any other URL is kept as it is and must then
        // pass takesPicture.
        if (wallpaper.startsWith(QLatin1String("file:"))) {
            wallpaper = Kcm::Utils::spelledPath(wallpaper);
        }
        if (wallpaper.isEmpty()) {
            Q_EMIT error(i18n("Faild to load wallpaper image"));
            return;
        }
    }
    // Detection goes by content, so an SVG under any name is converted before it is checked.
    if (holdsDrawing(wallpaper)) {
        const QString converted = convertToPng(wallpaper);
        // convertToPng returns either a path or a message; anything that is not a file is shown as
        // the error.
        if (!QFileInfo(converted).isFile()) {
            Q_EMIT error(converted);
            return;
        }
        wallpaper = converted;
    }
    // A known default wallpaper may skip the image size check inside takesPicture.
    if (!takesPicture(wallpaper, ColorUtils::isDefaultWallpaper(wallpaper))) {
        Q_EMIT error(i18n("Faild to load wallpaper image"));
        return;
    }
    d->setWallpaper(wallpaper);
}

QString Module::logo() const
{
    return d->wallpaperPart()->logo();
}

void Module::setLogo(const QString &path)
{
    const QString logo = Kcm::Utils::spelledPath(path);
    // A colour is a wallpaper, never a logo.
    if (WallpaperPaths::isColor(logo) || !takesPicture(logo, logo == ThemeDefaults::LogoPixmap.defaultValue)) {
        Q_EMIT error(i18n("Failed to load logo image"));
        return;
    }
    d->wallpaperPart()->setLogo(logo);
    d->builder->setLogo(logo);
}

WallpaperStyle::Value Module::wallpaperStyle() const
{
    // The theme stores the style as text; an enum is what the page uses.
    return WallpaperStyle::fromString(d->wallpaperPart()->wallpaperStyle());
}

void Module::setWallpaperStyle(WallpaperStyle::Value style)
{
    d->wallpaperPart()->setWallpaperStyle(WallpaperStyle::toString(style));
    d->builder->setWallpaperStyle(style);
}

LogoPosition::Value Module::logoPosition() const
{
    return LogoPosition::fromString(d->wallpaperPart()->logoPosition());
}

void Module::setLogoPosition(LogoPosition::Value position)
{
    d->wallpaperPart()->setLogoPosition(LogoPosition::toString(position));
    d->builder->setLogoPosition(position);
}

QPixmap Module::pixmap() const
{
    return d->pixmap;
}

void Module::setPixmap(const QPixmap &pixmap)
{
    d->pixmap = pixmap;
    // Emitted on every call, even if the pixmap is unchanged.
    Q_EMIT pixmapChanged();
}

bool Module::usePager() const
{
    return d->personalization->taskbarThemePart()->usePager();
}

bool Module::forCurrentScreen() const
{
    return d->wallpaperPart()->forCurrentScreen();
}

void Module::setForCurrentScreen(bool forCurrentScreen)
{
    d->wallpaperPart()->setForCurrentScreen(forCurrentScreen);
    // wallpaper() depends on this flag through the desktop folder's record, so the preview is
    // refreshed.
    d->builder->setWallpaper(wallpaper());
}

bool Module::forCurrentDesktop() const
{
    return d->wallpaperPart()->forCurrentDesktop();
}

void Module::setForCurrentDesktop(bool forCurrentDesktop)
{
    d->wallpaperPart()->setForCurrentDesktop(forCurrentDesktop);
    // Same reason as for the screen flag: the shown wallpaper may now come from another source.
    d->builder->setWallpaper(wallpaper());
}

int Module::slideShowPeriod() const
{
    return d->wallpaperPart()->slideShowPeriod();
}

void Module::setSlideShowPeriod(int period)
{
    d->wallpaperPart()->setSlideShowPeriod(period);
}

bool Module::isImmutable(const QString &property) const
{
    // Lookup goes by the names registered in the constructor, such as "wallpaper".
    return isPropertyImmutable(property);
}

QString Module::screenName() const
{
    const QScreen *screen = pageScreen();
    // Empty while the page has no window.
    return screen ? screen->name() : QString();
}

void Module::load()
{
    // Both themes and the personalization settings are read before the preview is primed, so it
    // starts from stored values.
    controller->currentTheme()->read();
    controller->systemTheme()->read();
    d->personalization->read();

    d->builder->setWallpaper(wallpaper());
    d->builder->setLogo(logo());
    d->builder->setLogoPosition(logoPosition());
    d->builder->setWallpaperStyle(wallpaperStyle());

    // A pending wallpaper whose file is gone is ignored; setWallpaper still validates it and
    // clears it.
    if (!d->pendingWallpaper.isEmpty() && QFile::exists(d->pendingWallpaper)) {
        setWallpaper(d->pendingWallpaper);
        // The need-save state is worked out again 50 ms later, once loading has finished.
        QTimer::singleShot(pendingWallpaperDelayMs, this, &Module::updateNeedSave);
    }
}

void Module::save()
{
    // Anything run during the save, apply included, compares against this value; it is reset
    // afterwards so a later apply reads the current theme again.
    d->storedWallpaper = controller->currentTheme()->wallpaperThemePart()->wallpaper();
    AppearanceFrame::save(this, controller);
    d->storedWallpaper.reset();
}

void Module::apply()
{
    const QString stored = d->storedWallpaper.value_or(controller->currentTheme()->wallpaperThemePart()->wallpaper());
    const QString live = wallpaper();
    // Regenerates only when the scheme follows the wallpaper, the shown wallpaper differs from the
    // stored one, and its path lacks "pexo-default"; choosing the same picture again makes no new
    // scheme.
    if (d->colorsPart()->colorSchemeType() == wallpaperSchemeType && live != stored && !live.contains(defaultWallpaperMarker)) {
        d->generateColorScheme();
    }
    // The theme is applied after the scheme is made, so the new scheme path is included.
    ThemeDecorator::apply();
}

void ModulePrivate::generateColorScheme()
{
    // Uses the theme part's own value, not wallpaper(), which may return the desktop folder's
    // record.
    const QString wallpaper = wallpaperPart()->wallpaper();
    const bool dark = colorsPart()->wallpaperColorSchemeType() == darkWallpaperScheme;
    QString message;
    const QString installed = Kcm::Utils::wallpaperScheme(wallpaper, dark, &message);
    // An empty path means nothing was installed; the helper's message is passed on and the scheme
    // stays as it was.
    if (installed.isEmpty()) {
        Q_EMIT q->error(message);
        return;
    }
    colorsPart()->setColorSchemePath(installed);
    AppearanceFrame::activateColorScheme(installed);
}

void Module::onColorSchemePathChanged()
{
    // A scheme whose colours cannot be read leaves the primary and background colours unchanged.
    const auto colours = Kcm::Utils::schemeColors(d->colorsPart()->colorSchemePath());
    if (!colours) {
        return;
    }
    d->colorsPart()->setPrimaryColor(colours->accent);
    d->colorsPart()->setBackgroundColor(colours->background);
}

void Module::defaults()
{
    // The system's own wallpapers, taken as they are.
    d->wallpaperPart()->defaults();
    const auto colors = d->colorsPart();
    const QString type = colors->colorSchemeType();
    // A wallpaper-driven scheme gets a wallpaper generated in the primary colour, and the type
    // turns to System so apply does not derive a scheme from it again.
    if (type == wallpaperSchemeType) {
        const QString generated = d->generateDefaultWallpaper();
        // Without an answer the light default, never an empty wallpaper.
        d->setWallpaper(generated.isEmpty() ? ThemeDefaults::lightWallpaperPath : generated);
        colors->setColorSchemeType(systemSchemeType);
    } else if (type == customSchemeType) {
        // A custom scheme picks the dark or light default by its own darkness.
        d->setWallpaper(colors->isCustomColorSchemeDark() ? ThemeDefaults::darkWallpaperPath : ThemeDefaults::lightWallpaperPath);
    } else {
        // Any other scheme type gets the dark wallpaper only when the dark default scheme is in
        // use.
        d->setWallpaper(colors->colorSchemePath() == ThemeDefaults::darkColorSchemePath ? ThemeDefaults::darkWallpaperPath : ThemeDefaults::lightWallpaperPath);
    }
}

QString ModulePrivate::generateDefaultWallpaper() const
{
    // Uses the current screen's size in per-screen mode.
    const QRect screen = Kcm::Utils::screenGeometry(wallpaperPart()->forCurrentScreen());
    // Looks up a wallpaper by the light default's name at that size, with the primary colour
    // passed in; an empty result means none was found.
    const std::string found = FindWallPaperByName(ThemeDefaults::lightWallpaperPath.toLocal8Bit().constData(),
                                                  screen.width(),
                                                  screen.height(),
                                                  nullptr,
                                                  colorsPart()->primaryColor().toLocal8Bit().constData());
    return QString::fromUtf8(found.c_str());
}

void Module::updateNeedSave()
{
    // Whether the page may save is decided by comparing the module's state with the controller's.
    AppearanceFrame::updateNeedSave(this, controller);
}

#include "module.moc"
