/*
 * Carries edits from one theme onto another. values() reads, in declaration order, the properties
 * that a part class adds beyond IThemePart's own. carry() writes to the target only those
 * properties that differ between a before snapshot and an edited one. The theme overload pairs the
 * three themes' parts by their position in parts().
 */
#include "valuechanges.h"
#include "ithemepart.h"
#include "theme.h"

#include <QMetaProperty>

QVariantList ValueChanges::values(const IThemePart &part)
{
    const QMetaObject *type = part.metaObject();
    QVariantList values;
    for (int i = IThemePart::staticMetaObject.propertyCount(); i < type->propertyCount(); ++i) {
        values << type->property(i).read(&part);
    }
    return values;
}

void ValueChanges::carry(const QVariantList &before, const QVariantList &edited, IThemePart &target)
{
    const QMetaObject *type = target.metaObject();
    const int first = IThemePart::staticMetaObject.propertyCount();
    Q_ASSERT(before.size() == type->propertyCount() - first && edited.size() == before.size());
    for (int i = 0; i < edited.size() && i < before.size(); ++i) {
        // Values the edit left equal are skipped, so the target keeps whatever it holds for them.
        if (edited.at(i) != before.at(i)) {
            type->property(first + i).write(&target, edited.at(i));
        }
    }
}

void ValueChanges::carry(const Theme &before, const Theme &edited, Theme &target)
{
    const auto befores = before.parts();
    const auto edits = edited.parts();
    const auto targets = target.parts();
    for (int i = 0; i < targets.size(); ++i) {
        carry(values(*befores.at(i)), values(*edits.at(i)), *targets.at(i));
    }
}
