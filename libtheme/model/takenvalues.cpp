/*
 * Keeps the values last read or written as one flat list, and makes an edit again on newer values:
 * a position whose edited value differs from the taken one gets the edited value, every other
 * position keeps the value it has now. The part overloads flatten each part's values in the parts'
 * order. After each redo the values now become the taken ones.
 */
#include "takenvalues.h"
#include "ithemepart.h"
#include "valuechanges.h"

#include <QSignalBlocker>

#include <vector>

namespace {
QVariantList valuesOf(const QVector<IThemePart *> &parts)
{
    QVariantList values;
    for (const IThemePart *part : parts) {
        values += ValueChanges::values(*part);
    }
    return values;
}
} // namespace

class TakenValuesPrivate
{
public:
    QVariantList taken;
};

TakenValues::TakenValues()
    : d(new TakenValuesPrivate)
{
}

TakenValues::~TakenValues() = default;

void TakenValues::take(const QVariantList &values)
{
    d->taken = values;
}

void TakenValues::take(const QVector<IThemePart *> &parts)
{
    take(valuesOf(parts));
}

bool TakenValues::isEmpty() const
{
    return d->taken.isEmpty();
}

QVariantList TakenValues::redo(const QVariantList &edited, const QVariantList &now)
{
    QVariantList values = now;
    // Only positions that all three lists hold are compared; e.g. taken [1,2], edited [1,5] and
    // now [3,4] give [3,5].
    for (int i = 0; i < values.size() && i < edited.size() && i < d->taken.size(); ++i) {
        if (edited.at(i) != d->taken.at(i)) {
            values[i] = edited.at(i);
        }
    }
    d->taken = now;
    return values;
}

void TakenValues::redo(const QVector<IThemePart *> &parts, const std::function<void()> &readNow)
{
    const QVariantList edited = valuesOf(parts);
    std::vector<QSignalBlocker> still;
    still.reserve(parts.size());
    for (IThemePart *part : parts) {
        still.emplace_back(part);
    }
    readNow();
    QVariantList now;
    for (IThemePart *part : parts) {
        const QVariantList read = ValueChanges::values(*part);
        // A part's slice starts after the values already gathered, so each part's edits are
        // compared with its own taken values.
        ValueChanges::carry(d->taken.mid(now.size(), read.size()), edited.mid(now.size(), read.size()), *part);
        now += read;
    }
    d->taken = now;
}
