/*
    Internal: how the writers know an entry of a KDE configuration file: by
    its group (the names of nested ones joined by "\x1d", as KConfig joins
    them; KConfig's "<default>" for the entries before the first group) and
    its key.
*/
#ifndef CONFIGENTRY_H
#define CONFIGENTRY_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

namespace ConfigEntry {
using Key = std::pair<QByteArray, QByteArray>;

// KConfig's name for the group of the entries before the first group.
inline QString topGroup()
{
    return QStringLiteral("<default>");
}

// The entry of the key in the group named by groups, outermost first.
inline Key key(const QStringList &groups, const QString &key)
{
    return {groups.join(QChar(0x1d)).toUtf8(), key.toUtf8()};
}
} // namespace ConfigEntry

#endif
