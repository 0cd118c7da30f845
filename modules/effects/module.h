/*
 * Declares the effects page as a Qt Quick configuration module whose QML properties fall into
 * three groups: compositor switches, ten window-manager speeds and delays, and the interface
 * effects of Qt applications. Each writable property pairs a getter, a setter and a change signal
 * that QML binds to. The window-manager values sit together in one fixed array indexed by property
 * order, and the interface effects sit in one list. taken keeps the last read or saved copy of
 * both, so that updateNeedSave can tell an edit from the stored state. load, save and defaults
 * come from the configuration-module base and are overridden here.
 */
#ifndef MODULE_H
#define MODULE_H

#include "guieffectslist.h"
#include "uieffect.h"
#include "windowmapstyle.h"

#include <behaviourframe.h>
#include <takenvalues.h>
#include <themedecorator.h>

#include <KQuickAddons/ConfigModule>

#include <array>

// The effects page: the compositor and its options, the window manager's
// animation speeds and delays, and the interface effects of Qt applications.
class Module
    : public KQuickAddons::ConfigModule
    , public ThemeDecorator
{
    Q_OBJECT
    Q_PROPERTY(bool preview READ preview WRITE setPreview NOTIFY previewChanged)
    Q_PROPERTY(bool effectsEnabled READ effectsEnabled WRITE setEffectsEnabled NOTIFY effectsEnabledChanged)
    Q_PROPERTY(bool compositeEnabled READ compositeEnabled NOTIFY compositeEnabledChanged)
    Q_PROPERTY(bool transparencyEnabled READ transparencyEnabled WRITE setTransparencyEnabled NOTIFY transparencyEnabledChanged)
    Q_PROPERTY(bool shadowEnabled READ shadowEnabled WRITE setShadowEnabled NOTIFY shadowEnabledChanged)
    Q_PROPERTY(bool shadowsForActiveEnabled READ shadowsForActiveEnabled WRITE setShadowsForActiveEnabled NOTIFY shadowsForActiveEnabledChanged)
    Q_PROPERTY(bool roundedCornersEnabled READ roundedCornersEnabled WRITE setRoundedCornersEnabled NOTIFY roundedCornersEnabledChanged)
    Q_PROPERTY(bool verticalSyncronizationEnabled READ verticalSyncronizationEnabled WRITE setVerticalSyncronizationEnabled NOTIFY
                   verticalSyncronizationEnabledChanged)
    Q_PROPERTY(bool windowAnimationsEnabled READ windowAnimationsEnabled WRITE setWindowAnimationsEnabled NOTIFY windowAnimationsEnabledChanged)
    Q_PROPERTY(bool windowFadingEnabled READ windowFadingEnabled WRITE setWindowFadingEnabled NOTIFY windowFadingEnabledChanged)
    Q_PROPERTY(int startMenuMapSpeed READ startMenuMapSpeed WRITE setStartMenuMapSpeed NOTIFY startMenuMapSpeedChanged FINAL)
    Q_PROPERTY(int arrangeWindowSpeed READ arrangeWindowSpeed WRITE setArrangeWindowSpeed NOTIFY arrangeWindowSpeedChanged FINAL)
    Q_PROPERTY(int gradWindowMapSpeed READ gradWindowMapSpeed WRITE setGradWindowMapSpeed NOTIFY gradWindowMapSpeedChanged FINAL)
    Q_PROPERTY(WindowMapStyle::Value windowMapStyle READ windowMapStyle WRITE setWindowMapStyle NOTIFY windowMapStyleChanged FINAL)
    Q_PROPERTY(int menuShowDelay READ menuShowDelay WRITE setMenuShowDelay NOTIFY menuShowDelayChanged FINAL)
    Q_PROPERTY(int menuHideDelay READ menuHideDelay WRITE setMenuHideDelay NOTIFY menuHideDelayChanged FINAL)
    Q_PROPERTY(int gradMenuMapSpeed READ gradMenuMapSpeed WRITE setGradMenuMapSpeed NOTIFY gradMenuMapSpeedChanged FINAL)
    Q_PROPERTY(int gradTaskbarMotionSpeed READ gradTaskbarMotionSpeed WRITE setGradTaskbarMotionSpeed NOTIFY gradTaskbarMotionSpeedChanged FINAL)
    Q_PROPERTY(int taskbarShowDelay READ taskbarShowDelay WRITE setTaskbarShowDelay NOTIFY taskbarShowDelayChanged FINAL)
    Q_PROPERTY(int taskbarHideDelay READ taskbarHideDelay WRITE setTaskbarHideDelay NOTIFY taskbarHideDelayChanged FINAL)
    Q_PROPERTY(bool uiEffectsEnabled READ uiEffectsEnabled WRITE setUiEffectsEnabled NOTIFY uiEffectsEnabledChanged FINAL)
    Q_PROPERTY(UiEffect::Value menuEffect READ menuEffect WRITE setMenuEffect NOTIFY menuEffectChanged FINAL)
    Q_PROPERTY(UiEffect::Value comboEffect READ comboEffect WRITE setComboEffect NOTIFY comboEffectChanged FINAL)
    Q_PROPERTY(UiEffect::Value tooltipEffect READ tooltipEffect WRITE setTooltipEffect NOTIFY tooltipEffectChanged FINAL)
    Q_PROPERTY(UiEffect::Value toolBoxEffect READ toolBoxEffect WRITE setToolBoxEffect NOTIFY toolBoxEffectChanged FINAL)

public:
    // Signature a Qt Quick configuration module's plug-in factory expects: parent, plug-in
    // metadata and arguments.
    Module(QObject *parent, const KPluginMetaData &data, const QVariantList &args);
    ~Module() override;

    bool preview() const;
    void setPreview(bool enabled);
    bool effectsEnabled() const;
    void setEffectsEnabled(bool enabled);
    // False when PEXO_NO_REAL_COMPOSITE is set, else whether the compositor
    // program is found.
    bool compositeEnabled() const;
    bool transparencyEnabled() const;
    void setTransparencyEnabled(bool enabled);
    bool shadowEnabled() const;
    void setShadowEnabled(bool enabled);
    bool shadowsForActiveEnabled() const;
    void setShadowsForActiveEnabled(bool enabled);
    bool roundedCornersEnabled() const;
    void setRoundedCornersEnabled(bool enabled);
    bool verticalSyncronizationEnabled() const;
    void setVerticalSyncronizationEnabled(bool enabled);
    bool windowAnimationsEnabled() const;
    void setWindowAnimationsEnabled(bool enabled);
    bool windowFadingEnabled() const;
    void setWindowFadingEnabled(bool enabled);

    // From startMenuMapSpeed down to taskbarHideDelay are the ten window-manager properties, the
    // group that wmValues holds in this same order.
    int startMenuMapSpeed() const;
    void setStartMenuMapSpeed(int speed);
    int arrangeWindowSpeed() const;
    void setArrangeWindowSpeed(int speed);
    int gradWindowMapSpeed() const;
    void setGradWindowMapSpeed(int speed);
    WindowMapStyle::Value windowMapStyle() const;
    // The style arrives as an enumerator but is kept by its number in the integer array, so it
    // goes through setWmValue like the speeds and delays.
    void setWindowMapStyle(const WindowMapStyle::Value &style);
    int menuShowDelay() const;
    void setMenuShowDelay(int delay);
    int menuHideDelay() const;
    void setMenuHideDelay(int delay);
    int gradMenuMapSpeed() const;
    void setGradMenuMapSpeed(int speed);
    int gradTaskbarMotionSpeed() const;
    void setGradTaskbarMotionSpeed(int speed);
    int taskbarShowDelay() const;
    void setTaskbarShowDelay(int delay);
    int taskbarHideDelay() const;
    void setTaskbarHideDelay(int delay);

    // uiEffectsEnabled and the four per-widget effects after it form the interface-effect group
    // that setUiEffects applies as a whole.
    bool uiEffectsEnabled() const;
    void setUiEffectsEnabled(bool enabled);
    UiEffect::Value menuEffect() const;
    void setMenuEffect(const UiEffect::Value &effect);
    UiEffect::Value comboEffect() const;
    void setComboEffect(const UiEffect::Value &effect);
    UiEffect::Value tooltipEffect() const;
    void setTooltipEffect(const UiEffect::Value &effect);
    UiEffect::Value toolBoxEffect() const;
    void setToolBoxEffect(const UiEffect::Value &effect);

    // True when the administrator's master file fixes the property's key.
    Q_INVOKABLE bool isImmutable(const QString &property) const;

public:
    // Slots of the configuration-module base, kept out of this meta-object.
    void load() override;
    void save() override;
    void defaults() override;

Q_SIGNALS:
    void previewChanged();
    void effectsEnabledChanged();
    void compositeEnabledChanged();
    void transparencyEnabledChanged();
    void shadowEnabledChanged();
    void shadowsForActiveEnabledChanged();
    void roundedCornersEnabledChanged();
    void verticalSyncronizationEnabledChanged();
    void windowAnimationsEnabledChanged();
    void windowFadingEnabledChanged();
    void startMenuMapSpeedChanged();
    void arrangeWindowSpeedChanged();
    void gradWindowMapSpeedChanged();
    void windowMapStyleChanged();
    void menuShowDelayChanged();
    void menuHideDelayChanged();
    void gradMenuMapSpeedChanged();
    void gradTaskbarMotionSpeedChanged();
    void taskbarShowDelayChanged();
    void taskbarHideDelayChanged();
    void uiEffectsEnabledChanged();
    void menuEffectChanged();
    void comboEffectChanged();
    void tooltipEffectChanged();
    void toolBoxEffectChanged();
    // Carries a message for the page to show; unlike the other signals here it is no property's
    // notify signal.
    void error(const QString &error);

private Q_SLOTS:
    // Overrides a base hook as a private slot; following the comment on taken, its test is whether
    // the current values differ from that snapshot.
    void updateNeedSave() override;

private:
    // The window manager's ten values, in the order of the properties; the
    // map style by its number.
    static constexpr int wmValueCount = 10;
    // index must lie in 0 to wmValueCount - 1 and follows the property order; for example, index 4
    // is menuShowDelay.
    void setWmValue(int index, int value);
    // The value in the settings, or its default.
    int storedWmValue(int index) const;
    // Through the setters, in the order of the properties.
    void setUiEffects(const GuiEffectsList &effects);
    // Shared shape of the setters: field is the member to change, and changed points to one of the
    // argument-less signals above, such as &Module::previewChanged.
    template<typename T>
    void setOwn(T &field, const T &value, void (Module::*changed)());

    BehaviourFrame frame;
    // Sized by wmValueCount, one slot per window-manager property: index 0 is startMenuMapSpeed,
    // index 3 the map style stored as an int, index 9 taskbarHideDelay.
    std::array<int, wmValueCount> wmValues;
    // The interface-effect group held as one value and applied back through setUiEffects.
    GuiEffectsList uiEffects;
    // The window manager's values and the interface effects as last read
    // or saved: what differs from them is the page's edit.
    TakenValues taken;
};

#endif
