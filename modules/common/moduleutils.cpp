/*
 * Holds the file helpers of the wallpaper and colour pages: turning a given text into a path,
 * naming new wallpaper files, measuring a screen, and finding, generating and installing a colour
 * scheme for a wallpaper. wallpaperScheme() calls findWallpaperScheme(), which tries the user's
 * copy, then generateSchemeForWallpaper(), then the system copy; the result then goes to
 * installWallpaperScheme(), with a FailedWrites around it for the error text. schemeColors() reads
 * the accent and background that a scheme gives, and the is… and getColor functions pass straight
 * through to ColorUtils.
 */
#include "moduleutils.h"

#include "colorutils.h"
#include "configfiles.h"
#include "failedwrites.h"
#include "localfile.h"
#include "settingsreplace.h"
#include "themedefaults.h"

#include <pexodirs.h>

#include <KColorScheme>
#include <KConfigGroup>
#include <KLocalizedString>
#include <KSharedConfig>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <QUuid>
#include <QWindow>

namespace Kcm {
const QString Utils::darkSchemeFileName = ThemeDefaults::darkColorSchemeName;
const QString Utils::darkSchemePath = ThemeDefaults::darkColorSchemePath;
const QString Utils::lightSchemeFileName = ThemeDefaults::lightColorSchemeName;
const QString Utils::lightSchemePath = ThemeDefaults::lightColorSchemePath;
const QString Utils::adminSchemeFileName = ThemeDefaults::adminColorSchemeName;
const QString Utils::adminSchemePath = ThemeDefaults::adminColorSchemePath;
// The script is run with -d or -l and the wallpaper path; a good run prints a line that starts
// with generatorResultPrefix.
const QString Utils::generatorScript = QStringLiteral("/usr/bin/pexo-colorscheme-gen.sh");
const QString Utils::generatorResultPrefix = QStringLiteral("RESULT=");

namespace {
// Each wait is one second: a script slower than that makes generateSchemeForWallpaper() give a
// null string instead of holding up the page.
constexpr int generatorStartTimeoutMs = 1000;
constexpr int generatorFinishTimeoutMs = 1000;

// The user directories are appended to QDir::homePath(), hence their leading slash; userSchemesDir
// has no trailing slash, so installWallpaperScheme() adds one.
const QString userGeneratedSchemesDir = QStringLiteral("/.local/share/color-schemes-generated/");
const QString systemGeneratedSchemesDir = QStringLiteral("/usr/share/color-schemes-generated/");
const QString userSchemesDir = QStringLiteral("/.local/share/color-schemes");
const QString wmGroup = QStringLiteral("WM");

// The wallpaper's file name with the suffix of a generated scheme.
QString generatedSchemeName(const QString &wallpaper, bool dark)
{
    // Example: "/pics/sea.jpg" with dark gives "sea.jpg-generated-dark.colors"; the same name is
    // looked up in both generated directories and used for the installed copy.
    return QFileInfo(wallpaper).fileName() + (dark ? QStringLiteral("-generated-dark.colors") : QStringLiteral("-generated-light.colors"));
}

// Up to the first NUL byte, as the script's texts are C strings.
QString fromUtf8Text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.constData());
}
} // namespace

QString Utils::spelledPath(const QString &text)
{
    // An invalid or non-local URL is returned as typed.
    if (text.startsWith(QLatin1String("file:"))) {
        const QUrl url(text);
        return url.isValid() && url.isLocalFile() ? url.toLocalFile() : text;
    }
    // "~/a" becomes the home path plus "/a"; "~name" forms do not match and stay as they are.
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/"))) {
        return QDir::homePath() + text.mid(1);
    }
    // Relative text becomes absolute only when a file by that name exists from the working
    // directory, so colour or theme names pass through untouched.
    if (!text.isEmpty() && QDir::isRelativePath(text) && QFileInfo::exists(text)) {
        return LocalFile::absolutePath(text);
    }
    return text;
}

QString Utils::generateNameForWallpaper()
{
    // The user data directory comes back as a std::string and is read as UTF-8; mkpath creates the
    // Wallpapers directory when needed.
    const QString directory = QString::fromUtf8(GetPexoDir(PexoUserDataDir).c_str()) + QDir::separator() + QStringLiteral("Wallpapers");
    QDir().mkpath(directory);
    // A random UUID makes a name that does not collide with earlier wallpapers.
    return directory + QDir::separator() + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
}

QRect Utils::screenGeometry(bool currentScreen)
{
    QScreen *screen = nullptr;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (currentScreen && !windows.isEmpty()) {
        screen = windows.first()->screen();
    }
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return QRect();
    }
    const QRect geometry = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    // Example: a 1920×1080 screen at ratio 1.5 gives 2880×1620; the top-left corner keeps Qt's
    // device-independent coordinates.
    return QRect(geometry.topLeft(), QSize(qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
}

QString Utils::generateSchemeForWallpaper(const QString &wallpaper, bool dark)
{
    if (!QFile::exists(generatorScript)) {
        return QString();
    }
    QProcess process;
    process.start(generatorScript, {dark ? QStringLiteral("-d") : QStringLiteral("-l"), wallpaper}, QIODevice::ReadWrite);
    // Not started within a second, or still running a second later: a null string, so the caller
    // has no error text.
    if (!process.waitForStarted(generatorStartTimeoutMs) || !process.waitForFinished(generatorFinishTimeoutMs)) {
        return QString();
    }
    // A crash or a non-zero exit returns what the script printed on standard error, which
    // findWallpaperScheme() takes as the message.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return fromUtf8Text(process.readAllStandardError());
    }
    QString output = fromUtf8Text(process.readAllStandardOutput());
    if (!output.startsWith(generatorResultPrefix)) {
        return QString();
    }
    // Example: "RESULT=/tmp/a.colors\n" becomes "/tmp/a.colors"; remove() drops every copy of the
    // prefix and every newline.
    return output.remove(generatorResultPrefix).remove(QLatin1Char('\n'));
}

QString Utils::findWallpaperScheme(const QString &wallpaper, bool dark, QString *message)
{
    if (message) {
        message->clear();
    }
    const QString name = generatedSchemeName(wallpaper, dark);
    const QString cached = QDir::homePath() + userGeneratedSchemesDir + name;
    // The user's cached copy wins, so the script only runs when that copy is missing or no colour
    // scheme.
    if (ColorUtils::readColorScheme(cached)) {
        return cached;
    }
    // The generator's result, its error text, or nothing; a result that is
    // no colour scheme counts as nothing.
    const QString generated = generateSchemeForWallpaper(wallpaper, dark);
    if (!generated.isEmpty() && ColorUtils::readColorScheme(generated)) {
        return generated;
    }
    // Text that is not an existing file is taken as the script's error; an existing file that
    // failed readColorScheme() falls through to the system copy like an empty result.
    if (!generated.isEmpty() && !LocalFile::exists(generated)) {
        if (message) {
            *message = generated;
        }
        return QString();
    }
    const QString system = systemGeneratedSchemesDir + name;
    return ColorUtils::readColorScheme(system) ? system : QString();
}

QString Utils::installWallpaperScheme(const QString &scheme, const QString &wallpaper, bool dark)
{
    const QString directory = QDir::homePath() + userSchemesDir;
    const QString target = directory + QLatin1Char('/') + generatedSchemeName(wallpaper, dark);
    // The content is read first, so a source that is no colour scheme leaves the target as it was.
    const std::optional<QByteArray> content = ColorUtils::readColorScheme(scheme);
    if (!content) {
        return QString();
    }
    const QString source = QFileInfo(scheme).canonicalFilePath();
    // canonicalFilePath() is empty for a missing file, so this only holds when both files exist
    // and resolve to the same one; then nothing is copied.
    if (!source.isEmpty() && source == QFileInfo(target).canonicalFilePath()) {
        return target;
    }
    if (!QDir().mkpath(directory)) {
        return QString();
    }
    return SettingsReplace::write(target, *content) ? target : QString();
}

QString Utils::wallpaperScheme(const QString &wallpaper, bool dark, QString *error)
{
    QString message;
    // message stays empty when the generator gave no text, and the general failure text below is
    // used.
    const QString scheme = findWallpaperScheme(wallpaper, dark, &message);
    if (scheme.isEmpty()) {
        *error = message.isEmpty() ? i18n("Failed to generate a color scheme from the wallpaper") : message;
        return QString();
    }
    // Made just before the install, so only writes failed during it count; with none failed, the
    // message names the scheme instead.
    const FailedWrites failed;
    const QString installed = installWallpaperScheme(scheme, wallpaper, dark);
    if (installed.isEmpty()) {
        *error = failed.files().isEmpty() ? i18n("Cannot install the color scheme %1", scheme) : failed.message();
    }
    return installed;
}

std::optional<Utils::SchemeColors> Utils::schemeColors(const QString &path)
{
    const KSharedConfigPtr scheme = ConfigFiles::openScheme(path);
    // A missing or empty file has no groups and gives no colours, instead of KDE's built-in ones.
    if (scheme->groupList().isEmpty()) {
        return std::nullopt;
    }
    // Schemes of that kind without a WM group, and all other schemes, take their colours from the
    // palette below.
    if (isUlvarColorScheme(path) && scheme->hasGroup(wmGroup)) {
        const KConfigGroup wm(scheme, wmGroup);
        // An unusable entry gives black, as in the live theme.
        const auto colour = [&wm](const char *key) {
            return QColor(getColorName(wm.readEntry(key, QString()))).name();
        };
        // accent is the active window header and background the taskbar background.
        return SchemeColors{colour("activeWindowHeader"), colour("taskbarBackground")};
    }
    const QPalette palette = KColorScheme::createApplicationPalette(scheme);
    // The Active group's Highlight serves as accent and its Base as background.
    return SchemeColors{palette.color(QPalette::Active, QPalette::Highlight).name(), palette.color(QPalette::Active, QPalette::Base).name()};
}

// This and the checks below pass straight through to ColorUtils.
bool Utils::isUserColorScheme(const QString &path)
{
    return ColorUtils::isUserColorScheme(path);
}

bool Utils::isPexoColorScheme(const QString &path)
{
    return ColorUtils::isPexoColorScheme(path);
}

QColor Utils::getColor(const QString &text)
{
    return ColorUtils::getColor(text);
}

QString Utils::getColorName(const QString &text)
{
    return ColorUtils::getColorName(text);
}

bool Utils::isUlvarColorScheme(const QString &path)
{
    return ColorUtils::isUlvarColorScheme(path);
}

bool Utils::isGeneratedColorScheme(const QString &path)
{
    return ColorUtils::isGeneratedColorScheme(path);
}
} // namespace Kcm
