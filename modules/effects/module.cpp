/*
 * Backs the effects settings page, which has three groups of values: compositor switches delegated
 * to the frame's EffectsThemePart, window-manager values in wmValues, and Qt's interface effects
 * in uiEffects. Window-manager values are read and written through the frame's theme settings,
 * with the window map style stored by name and the rest as numbers. load, save and defaults change
 * the page's values only through the setters, so change signals fire, and each own change signal
 * re-runs updateNeedSave against the stored settings. taken records the page's own values as last
 * loaded or saved, so save writes only what the page changed and keeps what other programs wrote
 * meanwhile.
 */
#include "module.h"

#include <configfiles.h>
#include <effectsthemepart.h>
#include <enumgadget.h>
#include <failedwrites.h>
#include <ithemesettings.h>
#include <kconfigstorage.h>
#include <needssave.h>
#include <personalization.h>
#include <sessionlock.h>
#include <settingsreplace.h>
#include <takenvalues.h>
#include <themedefaults.h>
#include <utils.h>

#include <pexodirs.h>

#include <KPluginFactory>

K_PLUGIN_FACTORY_WITH_JSON(kcm_pexo_effects_factory, "kcm_pexo_effects.json", registerPlugin<Module>();)

namespace {
// Indexes of the window manager's values.
enum {
    // Each index selects the same row of wmKeys and slot of wmValues, so this order and the order
    // of wmKeys must match.
    StartMenuMapSpeedIndex,
    ArrangeWindowSpeedIndex,
    GradWindowMapSpeedIndex,
    WindowMapStyleIndex,
    MenuShowDelayIndex,
    MenuHideDelayIndex,
    GradMenuMapSpeedIndex,
    GradTaskbarMotionSpeedIndex,
    TaskbarShowDelayIndex,
    TaskbarHideDelayIndex,
};

// Ties one window-manager value to its settings entry (key and default text), the property name it
// is registered under, and the signal setWmValue emits.
struct WmKey
{
    const ThemeDefaults::Entry &entry;
    const char *property;
    void (Module::*changed)();
};

// Loops index this array from 0 to wmValueCount, so it needs at least that many rows, in the order
// of the index enum.
const WmKey wmKeys[] = {
    {ThemeDefaults::StartMenuMapSpeed, "startMenuMapSpeed", &Module::startMenuMapSpeedChanged},
    {ThemeDefaults::ArrangeWindowSpeed, "arrangeWindowSpeed", &Module::arrangeWindowSpeedChanged},
    {ThemeDefaults::GradWindowMapSpeed, "gradWindowMapSpeed", &Module::gradWindowMapSpeedChanged},
    {ThemeDefaults::GradWindowMapStyle, "windowMapStyle", &Module::windowMapStyleChanged},
    {ThemeDefaults::MenuDelayTime, "menuShowDelay", &Module::menuShowDelayChanged},
    {ThemeDefaults::MenuDelayTime2, "menuHideDelay", &Module::menuHideDelayChanged},
    {ThemeDefaults::GradMenuMapSpeed, "gradMenuMapSpeed", &Module::gradMenuMapSpeedChanged},
    {ThemeDefaults::GradTaskbarMotionSpeed, "gradTaskbarMotionSpeed", &Module::gradTaskbarMotionSpeedChanged},
    {ThemeDefaults::TaskbarShowDelay, "taskbarShowDelay", &Module::taskbarShowDelayChanged},
    {ThemeDefaults::TaskbarHideDelay, "taskbarHideDelay", &Module::taskbarHideDelayChanged},
};

// A stored text as the module holds it: the style by name, the others as
// numbers (0 for a text that is none).
int wmValueFromText(int index, const QVariant &text)
{
    return index == WindowMapStyleIndex ? WindowMapStyle::fromString(text.toString()) : text.toInt();
}

QVariant wmValueToStore(int index, int value)
{
    // The inverse of wmValueFromText: the style goes back to the settings as its name, and every
    // other value as an int.
    return index == WindowMapStyleIndex ? QVariant(WindowMapStyle::toString(static_cast<WindowMapStyle::Value>(value))) : QVariant(value);
}

// The page's own values in one list: the window manager's, then the
// interface effects.
template<typename WmValues>
QVariantList ownValues(const WmValues &wm, const GuiEffectsList &effects)
{
    // With the ten rows of wmKeys the list has fifteen entries: 0–9 for the window manager, 10 for
    // enabled, and 11–14 for menu, combo, tooltip and toolBox. This is why save reads the effects
    // with fromValues at wmValueCount.
    QVariantList values;
    for (const int value : wm) {
        values << value;
    }
    return values + effects.values();
}
} // namespace

Module::Module(QObject *parent, const KPluginMetaData &data, const QVariantList &args)
    : KQuickAddons::ConfigModule(parent, data, args)
    , frame(this, BehaviourFrame::Effects)
{
    // Values start from the entries' defaults so they are defined before any load, and taken
    // records them as the first baseline.
    for (int i = 0; i < wmValueCount; ++i) {
        wmValues[i] = wmValueFromText(i, wmKeys[i].entry.defaultValue);
    }
    taken.take(ownValues(wmValues, uiEffects));

    // Each property name is tied to its settings key; isImmutable asks the base class about these
    // names.
    registerProperty(QStringLiteral("preview"), ThemeDefaults::ThumbSize.key);
    registerProperty(QStringLiteral("effectsEnabled"), ThemeDefaults::UseComposite.key);
    registerProperty(QStringLiteral("transparencyEnabled"), ThemeDefaults::CompositorTransparencyEnabled.key);
    registerProperty(QStringLiteral("shadowEnabled"), ThemeDefaults::CompositorShadowsEnabled.key);
    registerProperty(QStringLiteral("shadowsForActiveEnabled"), ThemeDefaults::FocusShadow.key);
    registerProperty(QStringLiteral("roundedCornersEnabled"), ThemeDefaults::CompositorRoundedCornersEnabled.key);
    registerProperty(QStringLiteral("verticalSyncronizationEnabled"), ThemeDefaults::CompositorVerticalSyncronizationEnabled.key);

    frame.forward(&EffectsThemePart::previewChanged, this, &Module::previewChanged);
    frame.forward(&EffectsThemePart::effectsEnabledChanged, this, &Module::effectsEnabledChanged);
    frame.forward(&EffectsThemePart::transparencyEnabledChanged, this, &Module::transparencyEnabledChanged);
    frame.forward(&EffectsThemePart::shadowEnabledChanged, this, &Module::shadowEnabledChanged);
    frame.forward(&EffectsThemePart::shadowsForActiveEnabledChanged, this, &Module::shadowsForActiveEnabledChanged);
    frame.forward(&EffectsThemePart::roundedCornersEnabledChanged, this, &Module::roundedCornersEnabledChanged);
    frame.forward(&EffectsThemePart::verticalSyncronizationEnabledChanged, this, &Module::verticalSyncronizationEnabledChanged);
    // compositeEnabled is derived from the manager's name, so a manager change is forwarded as its
    // change signal.
    frame.forward(&EffectsThemePart::compositeManagerChanged, this, &Module::compositeEnabledChanged);
    frame.forward(&EffectsThemePart::windowAnimationsEnabledChanged, this, &Module::windowAnimationsEnabledChanged);
    frame.forward(&EffectsThemePart::windowFadingEnabledChanged, this, &Module::windowFadingEnabledChanged);
    // Changes in the personalization also re-check whether the page needs saving, and its errors
    // reach the page's error signal.
    connect(frame.personalization(), &Personalization::changed, this, &Module::updateNeedSave);
    connect(frame.personalization(), &Personalization::error, this, &Module::error);

    for (const WmKey &key : wmKeys) {
        registerProperty(QLatin1String(key.property), key.entry.key);
    }

    // Registers both enums under the page's private module name so the page's QML can use their
    // values.
    EnumGadget::registerType<WindowMapStyle>("ru.ulvarlinux.kcm.effects.private");
    EnumGadget::registerType<UiEffect>("ru.ulvarlinux.kcm.effects.private");

    // Every change to one of the page's own values re-runs updateNeedSave.
    for (const WmKey &key : wmKeys) {
        connect(this, key.changed, this, &Module::updateNeedSave);
    }
    connect(this, &Module::uiEffectsEnabledChanged, this, &Module::updateNeedSave);
    connect(this, &Module::menuEffectChanged, this, &Module::updateNeedSave);
    connect(this, &Module::comboEffectChanged, this, &Module::updateNeedSave);
    connect(this, &Module::tooltipEffectChanged, this, &Module::updateNeedSave);
    connect(this, &Module::toolBoxEffectChanged, this, &Module::updateNeedSave);
}

Module::~Module() = default;

template<typename T>
void Module::setOwn(T &field, const T &value, void (Module::*changed)())
{
    if (field == value) {
        return;
    }
    field = value;
    Q_EMIT(this->*changed)();
}

void Module::setWmValue(int index, int value)
{
    // index must lie within wmKeys and wmValues; it is not checked.
    setOwn(wmValues[index], value, wmKeys[index].changed);
}

int Module::storedWmValue(int index) const
{
    const ThemeDefaults::Entry &entry = wmKeys[index].entry;
    // Reads the text for the entry's key, falling back to the entry's default text, and converts
    // it as the page holds it.
    return wmValueFromText(index, frame.settings()->read(entry.key, entry.defaultValue));
}

bool Module::preview() const
{
    return frame.get(&EffectsThemePart::preview);
}

void Module::setPreview(bool enabled)
{
    frame.set(&EffectsThemePart::setPreview, enabled);
}

bool Module::effectsEnabled() const
{
    return frame.get(&EffectsThemePart::effectsEnabled);
}

void Module::setEffectsEnabled(bool enabled)
{
    frame.set(&EffectsThemePart::setEffectsEnabled, enabled);
}

bool Module::compositeEnabled() const
{
    // The environment variable forces false without any lookup.
    if (qEnvironmentVariableIsSet("PEXO_NO_REAL_COMPOSITE")) {
        return false;
    }
    // True only when the manager's program name is found on PATH; the search runs on every call.
    return !FindFileInPATH(frame.get(&EffectsThemePart::compositeManager).toLocal8Bit().constData()).empty();
}

bool Module::transparencyEnabled() const
{
    return frame.get(&EffectsThemePart::transparencyEnabled);
}

void Module::setTransparencyEnabled(bool enabled)
{
    frame.set(&EffectsThemePart::setTransparencyEnabled, enabled);
}

bool Module::shadowEnabled() const
{
    return frame.get(&EffectsThemePart::shadowEnabled);
}

void Module::setShadowEnabled(bool enabled)
{
    frame.set(&EffectsThemePart::setShadowEnabled, enabled);
}

bool Module::shadowsForActiveEnabled() const
{
    return frame.get(&EffectsThemePart::shadowsForActiveEnabled);
}

void Module::setShadowsForActiveEnabled(bool enabled)
{
    frame.set(&EffectsThemePart::setShadowsForActiveEnabled, enabled);
}

bool Module::roundedCornersEnabled() const
{
    return frame.get(&EffectsThemePart::roundedCornersEnabled);
}

void Module::setRoundedCornersEnabled(bool enabled)
{
    frame.set(&EffectsThemePart::setRoundedCornersEnabled, enabled);
}

bool Module::verticalSyncronizationEnabled() const
{
    return frame.get(&EffectsThemePart::verticalSyncronizationEnabled);
}

void Module::setVerticalSyncronizationEnabled(bool enabled)
{
    frame.set(&EffectsThemePart::setVerticalSyncronizationEnabled, enabled);
}

bool Module::windowAnimationsEnabled() const
{
    return frame.get(&EffectsThemePart::windowAnimationsEnabled);
}

void Module::setWindowAnimationsEnabled(bool enabled)
{
    frame.set(&EffectsThemePart::setWindowAnimationsEnabled, enabled);
}

bool Module::windowFadingEnabled() const
{
    return frame.get(&EffectsThemePart::windowFadingEnabled);
}

void Module::setWindowFadingEnabled(bool enabled)
{
    frame.set(&EffectsThemePart::setWindowFadingEnabled, enabled);
}

int Module::startMenuMapSpeed() const
{
    return wmValues[StartMenuMapSpeedIndex];
}

void Module::setStartMenuMapSpeed(int speed)
{
    setWmValue(StartMenuMapSpeedIndex, speed);
}

int Module::arrangeWindowSpeed() const
{
    return wmValues[ArrangeWindowSpeedIndex];
}

void Module::setArrangeWindowSpeed(int speed)
{
    setWmValue(ArrangeWindowSpeedIndex, speed);
}

int Module::gradWindowMapSpeed() const
{
    return wmValues[GradWindowMapSpeedIndex];
}

void Module::setGradWindowMapSpeed(int speed)
{
    setWmValue(GradWindowMapSpeedIndex, speed);
}

WindowMapStyle::Value Module::windowMapStyle() const
{
    // The style is held as an int in wmValues alongside the numeric values and is cast back here.
    return static_cast<WindowMapStyle::Value>(wmValues[WindowMapStyleIndex]);
}

void Module::setWindowMapStyle(const WindowMapStyle::Value &style)
{
    setWmValue(WindowMapStyleIndex, style);
}

int Module::menuShowDelay() const
{
    return wmValues[MenuShowDelayIndex];
}

void Module::setMenuShowDelay(int delay)
{
    setWmValue(MenuShowDelayIndex, delay);
}

int Module::menuHideDelay() const
{
    return wmValues[MenuHideDelayIndex];
}

void Module::setMenuHideDelay(int delay)
{
    setWmValue(MenuHideDelayIndex, delay);
}

int Module::gradMenuMapSpeed() const
{
    return wmValues[GradMenuMapSpeedIndex];
}

void Module::setGradMenuMapSpeed(int speed)
{
    setWmValue(GradMenuMapSpeedIndex, speed);
}

int Module::gradTaskbarMotionSpeed() const
{
    return wmValues[GradTaskbarMotionSpeedIndex];
}

void Module::setGradTaskbarMotionSpeed(int speed)
{
    setWmValue(GradTaskbarMotionSpeedIndex, speed);
}

int Module::taskbarShowDelay() const
{
    return wmValues[TaskbarShowDelayIndex];
}

void Module::setTaskbarShowDelay(int delay)
{
    setWmValue(TaskbarShowDelayIndex, delay);
}

int Module::taskbarHideDelay() const
{
    return wmValues[TaskbarHideDelayIndex];
}

void Module::setTaskbarHideDelay(int delay)
{
    setWmValue(TaskbarHideDelayIndex, delay);
}

bool Module::uiEffectsEnabled() const
{
    return uiEffects.enabled;
}

void Module::setUiEffectsEnabled(bool enabled)
{
    setOwn(uiEffects.enabled, enabled, &Module::uiEffectsEnabledChanged);
}

UiEffect::Value Module::menuEffect() const
{
    return uiEffects.menu;
}

void Module::setMenuEffect(const UiEffect::Value &effect)
{
    setOwn(uiEffects.menu, effect, &Module::menuEffectChanged);
}

UiEffect::Value Module::comboEffect() const
{
    return uiEffects.combo;
}

void Module::setComboEffect(const UiEffect::Value &effect)
{
    setOwn(uiEffects.combo, effect, &Module::comboEffectChanged);
}

UiEffect::Value Module::tooltipEffect() const
{
    return uiEffects.tooltip;
}

void Module::setTooltipEffect(const UiEffect::Value &effect)
{
    setOwn(uiEffects.tooltip, effect, &Module::tooltipEffectChanged);
}

UiEffect::Value Module::toolBoxEffect() const
{
    return uiEffects.toolBox;
}

void Module::setToolBoxEffect(const UiEffect::Value &effect)
{
    setOwn(uiEffects.toolBox, effect, &Module::toolBoxEffectChanged);
}

void Module::setUiEffects(const GuiEffectsList &effects)
{
    // Field by field through the setters, so each changed field emits its own signal and unchanged
    // fields stay silent.
    setUiEffectsEnabled(effects.enabled);
    setMenuEffect(effects.menu);
    setComboEffect(effects.combo);
    setTooltipEffect(effects.tooltip);
    setToolBoxEffect(effects.toolBox);
}

bool Module::isImmutable(const QString &property) const
{
    return isPropertyImmutable(property);
}

void Module::load()
{
    // The frame loads its part first. Each value is then read and set, and taken records the
    // loaded values as the baseline that save compares against.
    frame.load();
    for (int i = 0; i < wmValueCount; ++i) {
        setWmValue(i, storedWmValue(i));
    }
    setUiEffects(GuiEffectsList::stored());
    taken.take(ownValues(wmValues, uiEffects));
}

void Module::save()
{
    // Held over the part's save and the values written here.
    const SessionLock lock(SessionLock::Wait::Page, [this](const QString &message) {
        // Messages the lock reports while it is taken reach the page as errors.
        Q_EMIT error(message);
    });
    // Without the lock nothing is written and taken keeps its baseline, so the page still shows
    // changes to save.
    if (!lock.isLocked()) {
        Q_EMIT error(lock.message());
        return;
    }
    // Files that cannot be written fail the save before anything is written:
    // the live settings, and Qt's settings, where the interface effects go.
    const QStringList unwritable =
        SettingsReplace::unreplaceable({ThemeDefaults::currentThemeConfigPath, ConfigFiles::userFile(QStringLiteral("Trolltech.conf"))});
    // For example, if only Qt's settings file cannot be replaced, the message names that one file
    // and neither the part nor the window-manager values are written.
    if (!unwritable.isEmpty()) {
        Q_EMIT error(QStringLiteral("Could not write ") + unwritable.join(QStringLiteral(", ")));
        return;
    }
    // The part is saved while the lock is held. Its result only decides below whether the page
    // reports its own failed writes.
    const bool partSaved = frame.saveHeld();
    // The values as the settings hold them now, with those that the page
    // changed since it read them: a value that another program changed
    // meanwhile is not written back.
    KConfigStorage::readFilesAgain();
    // stored holds the window-manager values as the freshly re-read files hold them.
    std::array<int, wmValueCount> stored;
    for (int i = 0; i < wmValueCount; ++i) {
        stored[i] = storedWmValue(i);
    }
    const GuiEffectsList storedEffects = GuiEffectsList::stored();
    // For example, the page loaded a menu show delay of 100 and the user set 200 while another
    // program wrote 300: 200 is kept. Had the user left it at 100, the page takes 300 instead.
    const QVariantList values = taken.redo(ownValues(wmValues, uiEffects), ownValues(stored, storedEffects));
    for (int i = 0; i < wmValueCount; ++i) {
        // Merged values go through the setters so the page shows them and their signals fire
        // before anything is written.
        setWmValue(i, values.at(i).toInt());
    }
    setUiEffects(GuiEffectsList::fromValues(values, wmValueCount));
    IThemeSettings *settings = frame.settings();
    const FailedWrites failed;
    for (int i = 0; i < wmValueCount; ++i) {
        const QString &key = wmKeys[i].entry.key;
        const QVariant value = wmValueToStore(i, wmValues[i]);
        // Only a value the settings report as Written is passed on to the running window manager.
        if (settings->write(key, value) == IThemeSettings::Written) {
            Utils::updatePexoWmVariable(key, value);
        }
    }
    // Running applications re-read the file when told: it must be written
    // first. Effects the page did not change are not written back over
    // what another session wrote since they were read, also while the
    // page writes.
    if (!(uiEffects == storedEffects)) {
        // storedEffects is the baseline, so store writes only the effects that differ from it. On
        // success the page takes what the file then holds; on failure uiEffects stay as they were.
        if (const std::optional<GuiEffectsList> written = uiEffects.store(storedEffects)) {
            setUiEffects(*written);
        }
    }
    Utils::updateQtSettingsStamp();
    // The baseline moves only when no write failed, so after a failure the page's values still
    // differ from taken and the next save tries them again.
    if (failed.files().isEmpty()) {
        taken.take(ownValues(wmValues, uiEffects));
    }
    // One message a save: the frame has told of its own.
    if (partSaved && !failed.files().isEmpty()) {
        Q_EMIT error(failed.message());
    }
}

void Module::defaults()
{
    // Defaults are only set on the page, not written. taken is left alone, so updateNeedSave
    // compares them with the stored values.
    frame.defaults();
    for (int i = 0; i < wmValueCount; ++i) {
        setWmValue(i, wmValueFromText(i, wmKeys[i].entry.defaultValue));
    }
    // A default-constructed list is disabled with every effect None.
    setUiEffects(GuiEffectsList());
}

void Module::updateNeedSave()
{
    // Every term is evaluated.
    bool changed = frame.hasChanges();
    for (int i = 0; i < wmValueCount; ++i) {
        // Each window-manager value is read again from the settings on every call.
        changed = (storedWmValue(i) != wmValues[i]) || changed;
    }
    // This reads Qt's settings file on every change signal of the page.
    changed = !(GuiEffectsList::stored() == uiEffects) || changed;
    reportNeedsSave(this, changed);
}

#include "module.moc"
