/*
 * Implements the colour settings page as a config module, keeping no colour state of its own:
 * every property reads and writes the colours part of the controller's system theme. The
 * constructor relays that part's change signals to the page and then connects the module's own
 * reactions. Choosing the custom type copies or reuses the user's scheme, choosing the wallpaper
 * type builds a scheme from the wallpaper, and any new scheme path pulls its accent and background
 * into the theme. load() raises the loading flag so these reactions skip while stored values come
 * in. save() and apply() hand off to AppearanceFrame.
 */
#include "module.h"

#include "moduleutils.h"
#include "previewitem.h"
#include "schemeproxymodel.h"

#include <appearanceframe.h>
#include <colorsthemepart.h>
#include <colorutils.h>
#include <configfiles.h>
#include <enumgadget.h>
#include <failedwrites.h>
#include <localfile.h>
#include <themecontroller.h>
#include <themedefaults.h>
#include <wallpaperthemepart.h>
#include <x11support.h>

#include <pexocolors.h>

#include <KConfigGroup>
#include <KLocalizedString>
#include <KPluginFactory>
#include <KSharedConfig>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>

// Exposes Module as the plugin described by kcm_pexo_color.json.
K_PLUGIN_FACTORY_WITH_JSON(kcm_pexo_color_factory, "kcm_pexo_color.json", registerPlugin<Module>();)

namespace {
// QML import URI under which the two enum types and PreviewItem are registered in the constructor.
const char qmlUri[] = "ru.ulvarlinux.kcm.color.private";
const QString darkBackground = QStringLiteral("#262626");
const QString lightBackground = QStringLiteral("#FFFFFF");
// Appended to GenericDataLocation, which carries no trailing slash, so the leading slash is
// needed: "$HOME/.local/share" becomes "$HOME/.local/share/color-schemes/User.colors".
const QString userSchemeFile = QStringLiteral("/color-schemes/User.colors");
const QString wmGroup = QStringLiteral("WM");
// Anchored, so "#1a2B3c" matches while "#abc", "#aabbccdd" and "red" do not.
const QRegularExpression hexColor(QStringLiteral("^#[0-9a-fA-F]{6}$"));

// The colours part of the live theme, asked for anew at every use.
ColorsThemePart *colorsPart(const ThemeController *controller)
{
    return controller->systemTheme()->colorsThemePart().get();
}

// Hands the background name to textColorFor as a local 8-bit C string and turns the std::string it
// returns back into a QString.
QString textColorName(const QString &background)
{
    return QString::fromUtf8(textColorFor(background.toLocal8Bit().constData()).c_str());
}
} // namespace

// Holds the scheme proxy model and the loading flag shared by every reaction slot.
class ModulePrivate
{
public:
    explicit ModulePrivate(Module *module)
        : model(new SchemeProxyModel(module))
    {
    }

    SchemeProxyModel *const model;
    // While load() reads the stored values, the module's reactions keep still.
    bool loading = false;
};

Module::Module(QObject *parent, const KPluginMetaData &data, const QVariantList &args)
    : KQuickAddons::ConfigModule(parent, data, args)
    , d(new ModulePrivate(this))
{
    AppearanceFrame::markWindowThread();
    // Ties the page property "wallpaperColorScheme" to its stored key, so isImmutable can answer
    // for it.
    registerProperty(QStringLiteral("wallpaperColorScheme"), ThemeDefaults::WallPaperColorScheme.key);

    EnumGadget::registerType<SchemeType>(qmlUri);
    EnumGadget::registerType<WallpaperScheme>(qmlUri);
    qmlRegisterType<PreviewItem>(qmlUri, 1, 0, "PreviewItem");

    // Relayed signals first, so the page hears of a change before the
    // module reacts to it.
    connect(colorsPart(controller), &ColorsThemePart::colorSchemeTypeChanged, this, &Module::schemeTypeChanged);
    connect(colorsPart(controller), &ColorsThemePart::colorSchemePathChanged, this, &Module::currentColorSchemeChanged);
    connect(colorsPart(controller), &ColorsThemePart::wallpaperColorSchemeTypeChanged, this, &Module::wallpaperColorSchemeChanged);
    connect(colorsPart(controller), &ColorsThemePart::primaryColorChanged, this, &Module::accentColorChanged);
    connect(colorsPart(controller), &ColorsThemePart::isCustomColorSchemeDarkChanged, this, &Module::isDarkThemeChanged);
    // Qt calls slots in the order they were connected, so these reactions run after the relays
    // above.
    connect(colorsPart(controller), &ColorsThemePart::colorSchemeTypeChanged, this, &Module::onSchemeTypeChanged);
    connect(colorsPart(controller), &ColorsThemePart::colorSchemePathChanged, this, &Module::onColorSchemePathChanged);
    // A new accent or a dark/light switch both reset the background to the plain colour for that
    // mode.
    connect(colorsPart(controller), &ColorsThemePart::primaryColorChanged, this, &Module::fixBackgroundColor);
    connect(colorsPart(controller), &ColorsThemePart::isCustomColorSchemeDarkChanged, this, &Module::fixBackgroundColor);
    // The controller also tells what the live theme could not write.
    connect(controller, &ThemeController::error, this, &Module::error);
    // Any theme change re-checks whether there is something to save and refreshes the preview.
    connect(controller->systemTheme().get(), &Theme::changed, this, &Module::updateNeedSave);
    connect(controller->systemTheme().get(), &Theme::changed, this, &Module::previewChanged);
    connect(controller->systemTheme()->wallpaperThemePart().get(), &WallpaperThemePart::wallpaperChanged, this, &Module::wallpaperSchemeChanged);
}

Module::~Module() = default;

QAbstractProxyModel *Module::schemeModel() const
{
    return d->model;
}

SchemeType::Value Module::schemeType() const
{
    return SchemeType::fromString(colorsPart(controller)->colorSchemeType());
}

void Module::setSchemeType(SchemeType::Value type)
{
    // The part's colorSchemeTypeChanged signal then runs onSchemeTypeChanged.
    colorsPart(controller)->setColorSchemeType(SchemeType::toString(type));
}

QString Module::currentColorScheme() const
{
    return colorsPart(controller)->colorSchemePath();
}

void Module::setCurrentColorScheme(const QString &given)
{
    // The spelled-out path is the one checked, stored and named in the error.
    const QString path = Kcm::Utils::spelledPath(given);
    // The window manager's command could not carry it; a file that is
    // there but no scheme file (a fifo, a device, a huge or a /proc file)
    // would be read by every page and tool that takes the colours.
    if (!PexoWm::isSafeText(path) || !LocalFile::isMissingOrUsable(path, LocalFile::Kind::Settings)) {
        Q_EMIT error(i18n("Invalid color scheme: %1", path));
        return;
    }
    colorsPart(controller)->setColorSchemePath(path);
}

WallpaperScheme::Value Module::wallpaperColorScheme() const
{
    return WallpaperScheme::fromString(colorsPart(controller)->wallpaperColorSchemeType());
}

void Module::setWallpaperColorScheme(WallpaperScheme::Value scheme)
{
    colorsPart(controller)->setWallpaperColorSchemeType(WallpaperScheme::toString(scheme));
    // A wallpaper-built scheme depends on the dark/light choice, so it is rebuilt when that scheme
    // type is active.
    if (schemeType() == SchemeType::Wallpaper) {
        generateSchemeIfNeeded();
    }
}

QString Module::accentColor() const
{
    return colorsPart(controller)->primaryColor();
}

void Module::setAccentColor(const QString &color)
{
    // Colours are stored as "#" and six hexadecimal digits: another opaque
    // colour is written so, one that is not opaque is no accent.
    const QColor parsed(color);
    if (!parsed.isValid() || parsed.alpha() != 255) {
        Q_EMIT error(i18n("Invalid color: %1", color));
        return;
    }
    // For example, "red" is valid and opaque but fails the pattern, so "#ff0000" is stored;
    // "#80ff0000" has alpha 128 and is rejected.
    colorsPart(controller)->setPrimaryColor(hexColor.match(color).hasMatch() ? color : parsed.name());
}

bool Module::isDarkTheme() const
{
    return colorsPart(controller)->isCustomColorSchemeDark();
}

void Module::setIsDarkTheme(bool dark)
{
    colorsPart(controller)->setIsCustomColorSchemeDark(dark);
}

bool Module::isWallpaperSchemeAvailable() const
{
    const QString wallpaper = controller->systemTheme()->wallpaperThemePart()->wallpaper();
    // Offered only for a wallpaper file that exists and is none of the default wallpapers.
    return QFile::exists(wallpaper) && wallpaper != ThemeDefaults::lightWallpaperPath && wallpaper != ThemeDefaults::darkWallpaperPath &&
        !wallpaper.contains(QLatin1String("pexo-default"));
}

namespace {
// The window-manager colour under key in the "WM" group of a scheme of the
// system's own kind, when that scheme is in use and names one; it is empty
// for an entry that is no colour.
std::optional<QString> schemeWmColor(const Module *module, const char *key)
{
    // Custom schemes and schemes not of the system's kind give nullopt, so callers fall back to
    // the theme colours.
    if (module->schemeType() == SchemeType::Custom || !Kcm::Utils::isUlvarColorScheme(module->currentColorScheme())) {
        return std::nullopt;
    }
    const QString entry = KConfigGroup(ConfigFiles::openScheme(module->currentColorScheme()), wmGroup).readEntry(key, QString());
    if (entry.isEmpty()) {
        return std::nullopt;
    }
    return Kcm::Utils::getColorName(entry);
}
} // namespace

QString Module::activeWindowTitleColor() const
{
    // Active title and both frames fall back to the accent; only the inactive title falls back to
    // the background.
    return schemeWmColor(this, "activeWindowHeader").value_or(accentColor());
}

QString Module::inactiveWindowTitleColor() const
{
    return schemeWmColor(this, "inactiveWindowHeader").value_or(colorsPart(controller)->backgroundColor());
}

QString Module::activeWindowFrameColor() const
{
    return schemeWmColor(this, "activeWindowFrame").value_or(accentColor());
}

QString Module::inactiveWindowFrameColor() const
{
    return schemeWmColor(this, "inactiveWindowFrame").value_or(accentColor());
}

QString Module::activeWindowTitleTextColor() const
{
    // Text colour is derived from whichever title colour is in effect, scheme or fallback.
    return textColorName(activeWindowTitleColor());
}

QString Module::inactiveWindowTitleTextColor() const
{
    return textColorName(inactiveWindowTitleColor());
}

QPalette Module::currentPalette() const
{
    return colorsPart(controller)->currentPalette();
}

bool Module::isImmutable(const QString &property) const
{
    return isPropertyImmutable(property);
}

void Module::load()
{
    d->loading = true;
    // Both themes are read while the flag is raised, so the signals they cause change nothing
    // else.
    controller->currentTheme()->read();
    controller->systemTheme()->read();
    d->loading = false;
    // Run once after loading, because the calls made during it were skipped.
    updateNeedSave();
}

void Module::save()
{
    AppearanceFrame::save(this, controller);
}

void Module::defaults()
{
    // Resetting the part emits its change signals, so the usual reactions follow.
    colorsPart(controller)->defaults();
}

void Module::apply()
{
    ThemeDecorator::apply();
    // Runs after the base apply, activating the scheme path now in the theme.
    AppearanceFrame::activateColorScheme(currentColorScheme());
}

void Module::updateNeedSave()
{
    if (!d->loading) {
        AppearanceFrame::updateNeedSave(this, controller);
    }
}

void Module::fixBackgroundColor()
{
    if (d->loading) {
        return;
    }
    // For example, a dark theme gets "#262626" and a light one "#FFFFFF".
    colorsPart(controller)->setBackgroundColor(isDarkTheme() ? darkBackground : lightBackground);
}

void Module::onSchemeTypeChanged()
{
    if (d->loading) {
        return;
    }
    switch (schemeType()) {
    case SchemeType::Custom: {
        const QString userScheme = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + userSchemeFile;
        // Copies the template, creating the user's scheme directory.
        const FailedWrites failed;
        // An existing user scheme is reused as it is; the template is copied only when it is
        // absent.
        if (QFile::exists(userScheme) || ColorUtils::copyUserScheme()) {
            // Goes through setCurrentColorScheme, so the path is checked and its colours pulled in
            // by onColorSchemePathChanged.
            setCurrentColorScheme(userScheme);
        } else {
            // Reports the failed writes when any were recorded, else a bare "Error".
            Q_EMIT error(failed.files().isEmpty() ? i18n("Error") : failed.message());
        }
        break;
    }
    case SchemeType::Wallpaper:
        generateSchemeIfNeeded();
        break;
    // Keeps whatever scheme path is set.
    case SchemeType::System:
        break;
    }
}

void Module::onColorSchemePathChanged()
{
    if (d->loading) {
        return;
    }
    // A missing scheme leaves the colours as they are.
    const auto colours = Kcm::Utils::schemeColors(currentColorScheme());
    if (!colours) {
        return;
    }
    // Goes through the accent check, so an unusable accent in the scheme raises an error and
    // leaves the old one.
    setAccentColor(colours->accent);
    // Set after the accent: the accent change runs fixBackgroundColor, which would otherwise
    // replace the scheme's background with the plain one.
    colorsPart(controller)->setBackgroundColor(colours->background);
}

void Module::generateSchemeIfNeeded()
{
    if (d->loading) {
        return;
    }
    const QString wallpaper = controller->systemTheme()->wallpaperThemePart()->wallpaper();
    // Only the dark choice asks for a dark scheme; every other wallpaper choice builds a light
    // one.
    const bool dark = wallpaperColorScheme() == WallpaperScheme::Dark;
    QString message;
    const QString installed = Kcm::Utils::wallpaperScheme(wallpaper, dark, &message);
    // An empty path means nothing was installed; the error shown is the message filled in by the
    // call.
    if (installed.isEmpty()) {
        Q_EMIT error(message);
        return;
    }
    setCurrentColorScheme(installed);
}

#include "module.moc"
