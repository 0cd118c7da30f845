/*
    Internal: the values that a page or a tool edits, as it last read or
    wrote them. What differs from them is its edit, which a change makes
    again on the values as they are once it holds the session lock: a value
    that another writer changed meanwhile and that was not edited here is
    not written back. The values are a list, or the properties of parts
    (ValueChanges::values()).
*/
#ifndef TAKENVALUES_H
#define TAKENVALUES_H

#include "pexotheme_export.h"

#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

class IThemePart;
class TakenValuesPrivate;

class PEXOTHEME_EXPORT TakenValues
{
public:
    TakenValues();
    ~TakenValues();
    TakenValues(const TakenValues &) = delete;
    TakenValues &operator=(const TakenValues &) = delete;

    // The values as read or written: nothing is edited.
    void take(const QVariantList &values);
    void take(const QVector<IThemePart *> &parts);
    // Whether nothing was taken yet: there is no edit to make again.
    bool isEmpty() const;

    // The values now, each one that edited changed since they were taken
    // replaced by edited's. The values now are taken.
    QVariantList redo(const QVariantList &edited, const QVariantList &now);
    // The same on the parts: readNow() gives them the values as they are
    // now, on which their edits are made again. The parts say nothing
    // meanwhile: the values that another writer changed are taken as a
    // read takes them, without the reactions of a page to an edit.
    void redo(const QVector<IThemePart *> &parts, const std::function<void()> &readNow);

private:
    std::unique_ptr<TakenValuesPrivate> const d;
};

#endif
