/*
    Internal: a file mapped whole for reading, for a reader that takes its
    bytes in place. Another program may cut the file shorter meanwhile (a
    copy over it, a truncation, a download rewriting it): a page beyond its
    new end then raises SIGBUS, which would end the process. While a mapping
    is guarded, a handler of that signal maps zeros over such pages and marks
    the mapping cut short, so that its reader goes on over zeros and its
    result can be refused. Any other fault ends the process as before.
*/
#ifndef GUARDEDMAPPING_H
#define GUARDEDMAPPING_H

#include <QtGlobal>

#include <memory>

class QFile;
class GuardedMappingPrivate;

class GuardedMapping
{
public:
    // The most mappings guarded at once in the process; the handler keeps
    // them in a fixed table, as a signal handler allocates nothing.
    static constexpr int maxGuarded = 64;

    // The whole file, open for reading, which must outlive this. Guarded
    // when fewer than maxGuarded mappings are, else mapped all the same.
    explicit GuardedMapping(QFile *file);
    ~GuardedMapping();

    // The bytes; null when the file is empty or cannot be mapped.
    const uchar *data() const;
    qint64 size() const;

    bool isGuarded() const;

    // Asks for the pages of the bytes from there on to be read ahead, for
    // a reader that is to pass over all of them.
    void willRead(const uchar *from, qint64 length) const;

    // False once a page of a guarded mapping was found beyond the file's
    // end: the bytes from there on read as zeros.
    bool isIntact() const;

private:
    std::unique_ptr<GuardedMappingPrivate> const d;
};

#endif
