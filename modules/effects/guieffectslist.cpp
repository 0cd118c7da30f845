/*
 * Converts Qt's interface effects between three forms: the "GUIEffects" string list, a flat list
 * of values, and the user's Qt settings file. fromList and toList map list entries to the five
 * fields and back. stored reads the list from the file. store lays the changes made since a read
 * snapshot over what the file holds at write time, passing both through TakenValues in the flat
 * form that values and fromValues share.
 */
#include "guieffectslist.h"

#include <configfiles.h>
#include <settingsreplace.h>
#include <takenvalues.h>

#include <QSettings>

namespace {
const QString organisation = QStringLiteral("Trolltech");
const QString fileName = QStringLiteral("Trolltech.conf");
const QString group = QStringLiteral("Qt");
const QString key = QStringLiteral("GUIEffects");

const QString general = QStringLiteral("general");
const QString none = QStringLiteral("none");
const QString animateMenu = QStringLiteral("animatemenu");
const QString fadeMenu = QStringLiteral("fademenu");
const QString animateCombo = QStringLiteral("animatecombo");
const QString animateTooltip = QStringLiteral("animatetooltip");
const QString fadeTooltip = QStringLiteral("fadetooltip");
const QString animateToolBox = QStringLiteral("animatetoolbox");

// Fade is checked first, so a list holding both "animatemenu" and "fademenu" reads as Fade. An
// empty fade name skips that check, so combo boxes and tool boxes read only as Animate or None.
UiEffect::Value effectIn(const QStringList &list, const QString &animate, const QString &fade)
{
    if (!fade.isEmpty() && list.contains(fade)) {
        return UiEffect::Fade;
    }
    return list.contains(animate) ? UiEffect::Animate : UiEffect::None;
}

// An effect without a fade entry cannot fade.
void appendEntry(QStringList &list, UiEffect::Value effect, const QString &animate, const QString &fade)
{
    // None adds nothing. Fade with no fade entry also adds nothing, so a combo set to Fade reads
    // back as None.
    if (effect == UiEffect::Animate) {
        list << animate;
    } else if (effect == UiEffect::Fade && !fade.isEmpty()) {
        list << fade;
    }
}
} // namespace

GuiEffectsList GuiEffectsList::fromList(const QStringList &list)
{
    GuiEffectsList effects;
    // enabled follows only "general". A list of just "none", or an empty list, reads as disabled
    // with every effect None.
    effects.enabled = list.contains(general);
    effects.menu = effectIn(list, animateMenu, fadeMenu);
    effects.combo = effectIn(list, animateCombo, QString());
    effects.tooltip = effectIn(list, animateTooltip, fadeTooltip);
    effects.toolBox = effectIn(list, animateToolBox, QString());
    return effects;
}

QStringList GuiEffectsList::toList() const
{
    // A disabled object drops its effects: with menu Fade it writes just "none", which reads back
    // with menu None.
    if (!enabled) {
        return {none};
    }
    QStringList list{general};
    appendEntry(list, menu, animateMenu, fadeMenu);
    appendEntry(list, combo, animateCombo, QString());
    appendEntry(list, tooltip, animateTooltip, fadeTooltip);
    appendEntry(list, toolBox, animateToolBox, QString());
    return list;
}

GuiEffectsList GuiEffectsList::stored()
{
    // Qt's settings class would block on a fifo and read a device for ever.
    if (!ConfigFiles::isUsable(fileName)) {
        // An unusable file reads like an absent key: the empty list gives disabled with every
        // effect None.
        return fromList(QStringList());
    }
    QSettings settings(organisation);
    settings.beginGroup(group);
    const QStringList list = settings.value(key).toStringList();
    settings.endGroup();
    return fromList(list);
}

std::optional<GuiEffectsList> GuiEffectsList::store(const GuiEffectsList &read) const
{
    GuiEffectsList written;
    // The callback receives what the file's group holds once the lock is taken. The merged list it
    // returns is what gets written, and it is also the result.
    const bool stored = SettingsReplace::store(ConfigFiles::userFile(fileName), group, [&](const QVariantMap &held) {
        TakenValues taken;
        taken.take(read.values());
        // read is the baseline. Fields that differ between read and this object come from this
        // object, and the others come from the file as it is now.
        written = fromValues(taken.redo(values(), fromList(held.value(key).toStringList()).values()));
        return QVariantMap{{key, written.toList()}};
    });
    return stored ? std::optional(written) : std::nullopt;
}

QVariantList GuiEffectsList::values() const
{
    // This order fixes the indexes fromValues reads: enabled at first, then menu, combo, tooltip
    // and toolBox at first+1 to first+4.
    return {enabled, int(menu), int(combo), int(tooltip), int(toolBox)};
}

GuiEffectsList GuiEffectsList::fromValues(const QVariantList &values, int first)
{
    const auto effect = [&values, first](int index) {
        return static_cast<UiEffect::Value>(values.at(first + index).toInt());
    };
    GuiEffectsList effects;
    effects.enabled = values.at(first).toBool();
    effects.menu = effect(1);
    effects.combo = effect(2);
    effects.tooltip = effect(3);
    effects.toolBox = effect(4);
    return effects;
}

bool GuiEffectsList::operator==(const GuiEffectsList &other) const
{
    return enabled == other.enabled && menu == other.menu && combo == other.combo && tooltip == other.tooltip && toolBox == other.toolBox;
}
