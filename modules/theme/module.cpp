/*
 * Backs a settings page for desktop themes. A ThemeModel built on the shared controller is shown
 * through a sorted ThemeProxyModel. The page's chosen theme id is kept in selectedTheme, apart
 * from the id the controller records, until save. load rebuilds the rows and takes the recorded id
 * as the selection. setCurrentTheme and defaults change only the selection and recompute
 * needs-save, and save records the selection under a session lock before applying the colour
 * scheme. Import and export run external tools in parentless QProcess objects that delete
 * themselves when done.
 */
#include "module.h"

#include "modulelog.h"
#include "thememodel.h"
#include "themeproxymodel.h"
#include "themethumbnail.h"

#include <appearanceframe.h>
#include <colorsthemepart.h>
#include <installedtheme.h>
#include <needssave.h>
#include <sessionlock.h>
#include <themedefaults.h>

#include <KPluginFactory>

#include <QFileInfo>
#include <QProcess>
#include <QQmlEngine>

K_PLUGIN_FACTORY_WITH_JSON(kcm_pexo_theme_factory, "kcm_pexo_theme.json", registerPlugin<Module>();)

Module::Module(QObject *parent, const KPluginMetaData &data, const QVariantList &args)
    : KQuickAddons::ConfigModule(parent, data, args)
    , model(new ThemeModel(controller, this))
    , proxy(new ThemeProxyModel(model, this))
{
    AppearanceFrame::markWindowThread();
    // Lets QML create ThemeThumbnail items under the private import URI, version 1.0.
    qmlRegisterType<ThemeThumbnail>("ru.ulvarlinux.kcm.theme.private", 1, 0, "ThemeThumbnail");
}

Module::~Module() = default;

QSortFilterProxyModel *Module::themes() const
{
    return proxy;
}

QString Module::currentTheme() const
{
    return selectedTheme;
}

void Module::setCurrentTheme(const QString &id)
{
    // Repeated writes of the same id emit no change signal and make no needs-save report.
    if (id == selectedTheme) {
        return;
    }
    selectedTheme = id;
    Q_EMIT currentThemeChanged();
    updateNeedSave();
}

int Module::currentIndex(QString themeName)
{
    // An invalid QModelIndex from findIndex gives row -1, so an unknown name yields -1.
    return proxy->findIndex(themeName).row();
}

void Module::deleteTheme(QString id)
{
    // Fetched before removal so the theme's desktop path is still known afterwards.
    const std::shared_ptr<Theme> theme = controller->theme(id);
    controller->removeTheme(id);
    // The registry refuses read-only and unknown themes: their rows stay.
    if (theme && !QFileInfo(theme->desktopPath()).absoluteDir().exists()) {
        model->removeTheme(id);
    }
}

void Module::exportTheme(QString id, QString path)
{
    const std::shared_ptr<Theme> theme = controller->theme(id);
    if (!theme) {
        qCWarning(MODULE_LOG) << "Can't export theme" << id;
        return;
    }
    // No completion handler is passed, so an export that fails is not reported by the page.
    startTool(QStringLiteral("pexo-export-theme"), {theme->desktopPath(), path});
}

void Module::importTheme(QUrl url)
{
    // Non-local URLs are ignored without any message.
    if (url.isLocalFile()) {
        importThemeFromFile(url.toLocalFile());
    }
}

void Module::addTheme(QString themeName, QString from)
{
    // Of the ids, only installed themes take theirs: the record may still
    // name a deleted theme. The registry refuses a directory that is there.
    const std::shared_ptr<Theme> installed = controller->theme(themeName);
    const bool taken = installed && isInstalledTheme(*installed);
    // When the id is taken, createTheme is never called and the null result takes the warning path
    // below.
    const std::shared_ptr<Theme> theme = taken ? nullptr : controller->createTheme(themeName, from);
    if (!theme) {
        qCWarning(MODULE_LOG) << "Error";
        return;
    }
    model->addTheme(theme);
}

void Module::importThemeFromFile(const QString &path)
{
    // The controller's list is refreshed before the model rereads it, so the new rows come from
    // the updated list; a nonzero exit leaves both lists as they were.
    startTool(QStringLiteral("pexo-import-theme"), {path}, [this](int exitCode) {
        if (exitCode == 0) {
            controller->updateAvailableThemes();
            model->readThemes();
        }
    });
}

void Module::load()
{
    model->resetThemes();
    model->readThemes();
    // Sorted on column 0, ascending, after each reread so the rows keep their order.
    proxy->sort(0, Qt::AscendingOrder);
    // If the selection already equals the recorded id, setCurrentTheme returns early and
    // needs-save is not reported again.
    setCurrentTheme(controller->currentThemeId());
}

void Module::save()
{
    // Messages from waiting on the lock are passed on to the page as errors.
    const SessionLock lock(SessionLock::Wait::Page, [this](const QString &message) {
        Q_EMIT error(message);
    });
    // Without the lock nothing is recorded, and needs-save is recomputed so the page stays marked
    // as changed.
    if (!lock.isLocked()) {
        Q_EMIT error(lock.message());
        updateNeedSave();
        return;
    }
    bool failed = false;
    // Only errors emitted during the setCurrentTheme call below are caught, because the connection
    // is removed right after it. Because of this, the lambda's reference to failed is never used
    // after save returns.
    const QMetaObject::Connection connection = connect(controller, &ThemeController::error, this, [this, &failed](const QString &message) {
        failed = true;
        Q_EMIT error(message);
    });
    controller->setCurrentTheme(selectedTheme);
    disconnect(connection);
    if (failed) {
        // A selection that was not recorded still needs saving.
        updateNeedSave();
        return;
    }
    // Runs only after a successful record, and applies the colour scheme of the controller's
    // systemTheme.
    AppearanceFrame::activateColorScheme(controller->systemTheme()->colorsThemePart()->colorSchemePath());
}

void Module::defaults()
{
    // Changes only the selection; nothing is recorded until save.
    setCurrentTheme(ThemeDefaults::defaultThemeId);
}

void Module::updateNeedSave()
{
    // Saving is needed exactly when the selection differs from the recorded id.
    reportNeedsSave(this, selectedTheme != controller->currentThemeId());
}

void Module::startTool(const QString &program, const QStringList &arguments, const std::function<void(int)> &finished)
{
    auto *process = new QProcess;
    if (finished) {
        // With this as the context object, the callback is dropped if the module is destroyed
        // before the tool finishes.
        connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, finished);
    }
    // Also when the module has gone before the tool.
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process, &QObject::deleteLater);
    // A process that fails to start never emits finished, so it is deleted here instead.
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
        }
    });
    // Opened read-write, but nothing here reads the tool's output or writes to its input.
    process->start(program, arguments, QIODevice::ReadWrite);
}

#include "module.moc"
