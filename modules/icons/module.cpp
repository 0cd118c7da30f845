/*
 * Icon-theme page as a Qt Quick configuration module: each QML property forwards to the icon part
 * of the controller's system theme, and that part's change signals are relayed as the page's own.
 * The theme list is a proxy model, sorted on load after both themes are read. Saving and the
 * need-to-save state are handed to AppearanceFrame.
 */
#include "module.h"
#include "iconthemethumbnail.h"
#include "proxymodel.h"

#include <appearanceframe.h>
#include <iconthemepart.h>
#include <theme.h>
#include <themedefaults.h>

#include <KPluginFactory>

#include <QtQml>

K_PLUGIN_FACTORY_WITH_JSON(kcm_pexo_icons_factory, "kcm_pexo_icons.json", registerPlugin<Module>();)

namespace {
// Looked up on each call rather than cached, so the getters and setters reach the part of whatever
// system theme the controller holds at that moment.
std::shared_ptr<IconThemePart> iconPart(const ThemeController *controller)
{
    return controller->systemTheme()->iconThemePart();
}
} // namespace

Module::Module(QObject *parent, const KPluginMetaData &data, const QVariantList &args)
    : KQuickAddons::ConfigModule(parent, data, args)
    , m_themes(new ProxyModel(this))
{
    AppearanceFrame::markWindowThread();
    // Makes IconThemeThumbnail creatable from QML under this private module URI, version 1.0.
    qmlRegisterType<IconThemeThumbnail>("ru.ulvarlinux.kcm.icons.private", 1, 0, "IconThemeThumbnail");

    // Links each QML property name to its settings key; isImmutable passes these same names on to
    // isPropertyImmutable.
    registerProperty(QStringLiteral("currentTheme"), ThemeDefaults::IconTheme.key);
    registerProperty(QStringLiteral("isToolbarMonochrome"), ThemeDefaults::useSymbolicIconsForToolBar.key);
    registerProperty(QStringLiteral("isTaskbarMonochrome"), ThemeDefaults::UseTrayIconTheme.key);

    const std::shared_ptr<IconThemePart> part = iconPart(controller);
    connect(part.get(), &IconThemePart::currentThemeChanged, this, &Module::currentThemeChanged);
    connect(part.get(), &IconThemePart::isToolbarMonochromeChanged, this, &Module::isToolbarMonochromeChanged);
    connect(part.get(), &IconThemePart::isTaskbarMonochromeChanged, this, &Module::isTaskbarMonochromeChanged);
    // Any change to the system theme, not only to its icon part, re-evaluates whether the page has
    // something to save.
    connect(controller->systemTheme().get(), &Theme::changed, this, &Module::updateNeedSave);
    connect(controller, &ThemeController::error, this, &Module::error);
}

Module::~Module() = default;

QAbstractProxyModel *Module::themes() const
{
    return m_themes;
}

QString Module::currentTheme() const
{
    return iconPart(controller)->currentTheme();
}

void Module::setCurrentTheme(const QString &theme)
{
    iconPart(controller)->setCurrentTheme(theme);
}

bool Module::isToolbarMonochrome() const
{
    return iconPart(controller)->isToolbarMonochrome();
}

void Module::setIsToolbarMonochrome(bool monochrome)
{
    iconPart(controller)->setIsToolbarMonochrome(monochrome);
}

bool Module::isTaskbarMonochrome() const
{
    return iconPart(controller)->isTaskbarMonochrome();
}

void Module::setIsTaskbarMonochrome(bool monochrome)
{
    iconPart(controller)->setIsTaskbarMonochrome(monochrome);
}

bool Module::isImmutable(const QString &property) const
{
    return isPropertyImmutable(property);
}

void Module::load()
{
    controller->currentTheme()->read();
    controller->systemTheme()->read();
    m_themes->sort(0, Qt::AscendingOrder);
}

void Module::save()
{
    AppearanceFrame::save(this, controller);
}

void Module::defaults()
{
    // Only the icon part returns to its defaults; the other parts of the system theme keep their
    // values.
    iconPart(controller)->defaults();
}

void Module::updateNeedSave()
{
    AppearanceFrame::updateNeedSave(this, controller);
}

#include "module.moc"
