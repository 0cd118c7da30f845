/*
 * Gives tests helpers that act only inside the sandbox, which inSandbox recognises by overlay
 * mounts on /usr/share, /etc/xdg and /usr/bin plus an existing PEXO_SANDBOX directory: writing and
 * removing files, installing sample data, replacing programs by scripts that record their calls,
 * and running programs with time limits. The window-manager listener is started, probed by
 * connecting to its socket and stopped through a pid file, and its log is read up to a numbered
 * marker sent to it. runProgramWithWmSnapshots can also stand in for that listener, recording
 * chosen files as each command arrives. Scoped classes set up one condition each for their
 * lifetime: a file-size limit, an alarm watchdog, a lock held by the lockholder process, a full
 * tmpfs laid over a directory, an inotify write counter, a D-Bus signal recorder and a counter of
 * kf.config.core messages. wmLogOffset and wmMarkers persist between calls, so each takeWmCommands
 * call returns only what was logged since the previous one.
 */
#include "pexotestsupport.h"

#include "pexowm.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace PexoTest {
namespace {
// The sync signal that sync() broadcasts and onSignal() keeps out of the recorded arrivals.
const QString SyncPath = QStringLiteral("/PexoTest");
const QString SyncInterface = QStringLiteral("org.pexo.Test");
const QString SyncMember = QStringLiteral("Sync");
// Prefix of the marker lines takeWmCommands sends through the listener; wmCommands drops every log
// line that starts with it.
const QByteArray WmMarker = QByteArrayLiteral("PEXOTEST_SYNC ");

// Byte offset in the window-manager log up to which commands have been handed out; wmMarkers
// numbers the markers so each call waits for a marker of its own.
qint64 wmLogOffset = 0;
int wmMarkers = 0;

// An empty result when PEXO_SANDBOX is unset, instead of "/name" at the file system root.
QString sandboxFile(const QString &name)
{
    const QString dir = sandboxDir();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

// Guard for the helpers that write, mount or start processes; the warning names the helper that
// refused.
bool checkSandbox(const char *what)
{
    if (inSandbox()) {
        return true;
    }
    qWarning("PexoTest::%s: refused, not running inside pexo-sandbox", what);
    return false;
}

// Signal 0 only probes: a pid that is not positive or that no process has counts as gone, while a
// process that exists but may not be signalled (EPERM) counts as present unless /proc shows it as
// a zombie.
bool processGone(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)) {
        return true;
    }
    // An exited child of the sandbox script stays a zombie until it is reaped.
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name in parentheses may itself hold spaces or ')', so the state is read two bytes past
    // the last ')'; e.g. "123 (sh) Z 1" has ')' at 7 and the state "Z" at 9.
    const int paren = stat.lastIndexOf(')');
    return paren > 0 && stat.mid(paren + 2, 1) == "Z";
}

QString wmSocketPath()
{
    return QString::fromStdString(pexoWmSocketPath(nullptr));
}

// The socket file appears at bind(), before listen(): only a connection shows
// that the listener accepts. It sees an empty command, which it ignores.
bool wmListening()
{
    const std::string path = pexoWmSocketPath(nullptr);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating null; a longer path cannot be addressed and
    // counts as no listener.
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // Nothing is sent, and the connection is closed at once.
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

// Splits log bytes into commands, dropping the sync markers.
QStringList wmCommands(const QByteArray &log)
{
    // Each command keeps its trailing line feed, and a last line without one is kept as it is;
    // e.g. "a\nPEXOTEST_SYNC 9 1\nb" gives "a\n" and "b".
    QStringList commands;
    int start = 0;
    while (start < log.size()) {
        int end = log.indexOf('\n', start);
        end = end < 0 ? log.size() : end + 1;
        const QByteArray line = log.mid(start, end - start);
        if (!line.startsWith(WmMarker)) {
            commands.append(QString::fromLocal8Bit(line));
        }
        start = end;
    }
    return commands;
}
} // namespace

QString sandboxDir()
{
    return qEnvironmentVariable("PEXO_SANDBOX");
}

bool inSandbox()
{
    // The mount check runs once and is cached for the process; the directory check below is redone
    // on each call.
    static const bool mounted = [] {
        QList<QByteArray> missing = {"/usr/share", "/etc/xdg", "/usr/bin"};
        const QList<QByteArray> lines = readFile(QStringLiteral("/proc/self/mountinfo")).split('\n');
        for (const QByteArray &line : lines) {
            // "<id> <parent> <dev> <root> <mount point> <options...> - <type> ..."
            const QList<QByteArray> fields = line.split(' ');
            const int dash = fields.indexOf("-");
            // The filesystem type follows a lone "-" field, and requiring dash > 4 ensures field
            // 4, the mount point, comes before it; all three paths must be overlay mount points
            // for the set to empty.
            if (fields.size() > 4 && dash > 4 && dash + 1 < fields.size() && fields.at(dash + 1) == "overlay") {
                missing.removeAll(fields.at(4));
            }
        }
        return missing.isEmpty();
    }();
    return mounted && !sandboxDir().isEmpty() && QFileInfo(sandboxDir()).isDir();
}

// Maps each path relative to root, hidden entries included, to a fingerprint: "link:" and the
// target for a symbolic link (not followed), "dir", "special:" and the modification time in ms for
// other non-regular files, or the hex SHA-1 of a regular file's contents.
TreeSnapshot snapshotTree(const QString &root)
{
    TreeSnapshot result;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = base.relativeFilePath(path);
        if (info.isSymLink()) {
            result.insert(relative, "link:" + info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            result.insert(relative, "dir");
        } else if (!info.isFile()) {
            // A fifo or a device is never read.
            result.insert(relative, "special:" + QByteArray::number(qulonglong(info.lastModified().toMSecsSinceEpoch())));
        } else {
            result.insert(relative, QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1).toHex());
        }
    }
    return result;
}

// Removed and changed keys come in the iteration order of before, then added keys in that of
// after; e.g. before {a, b} and after {b changed, c} give "removed a", "changed b", "added c".
// Equal snapshots give an empty list.
QStringList treeDifferences(const TreeSnapshot &before, const TreeSnapshot &after)
{
    QStringList result;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key())) {
            result.append(QStringLiteral("removed ") + it.key());
        } else if (after.value(it.key()) != it.value()) {
            result.append(QStringLiteral("changed ") + it.key());
        }
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key())) {
            result.append(QStringLiteral("added ") + it.key());
        }
    }
    return result;
}

namespace {
void startProgram(QProcess &process, const QString &program, const QStringList &arguments)
{
    // Every program started here runs in the directory cwd under the home directory, created first
    // if it is missing.
    const QString cwd = QDir::homePath() + QStringLiteral("/cwd");
    QDir().mkpath(cwd);
    process.setWorkingDirectory(cwd);
    process.start(program, arguments);
}

// Stops a program still running after the given time, and says so.
void stopProgram(QProcess &process, int waitedMs)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    qWarning("PexoTest: %s still running after %d ms: killed", qPrintable(process.program()), waitedMs);
    process.kill();
    // The wait after kill() is bounded by patienceMs as well.
    process.waitForFinished(patienceMs);
}

// Fills in the run of a program that has finished, or stops one that has not.
void finishRun(QProcess &process, bool finished, int timeoutMs, ProgramRun &run)
{
    // A run that timed out or crashed keeps ProgramRun's default exit code and errors; only a
    // normal exit fills them in.
    if (!finished || process.exitStatus() != QProcess::NormalExit) {
        stopProgram(process, timeoutMs);
        return;
    }
    run.exitCode = process.exitCode();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
}
} // namespace

// Blocks for at most timeoutMs; standard error is captured, standard output is not.
ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    startProgram(process, program, arguments);
    ProgramRun run;
    finishRun(process, process.waitForFinished(timeoutMs), timeoutMs, run);
    return run;
}

bool waitForExit(QProcess &process)
{
    // When the process never started, Qt's error text is logged; stopProgram then returns at once,
    // since nothing is running.
    if (process.waitForFinished(patienceMs)) {
        return true;
    }
    if (process.state() == QProcess::NotRunning) {
        qWarning("PexoTest: %s did not run: %s", qPrintable(process.program()), qPrintable(process.errorString()));
    }
    stopProgram(process, patienceMs);
    return false;
}

// Stands in for the window-manager listener: the program sees XDG_RUNTIME_DIR set to a fresh
// directory in which a socket of the listener's file name is bound, so the commands it sends
// arrive here. On each accepted connection the given files are read before the command, so every
// arrival holds those files as they were at that moment. Connections that carry no bytes are not
// recorded.
WmSnapshotRun runProgramWithWmSnapshots(const QString &program, const QStringList &arguments, const QStringList &files, int timeoutMs)
{
    WmSnapshotRun run;
    if (!checkSandbox("runProgramWithWmSnapshots")) {
        return run;
    }
    // Removed with its contents when runtime goes out of scope, after the server socket has been
    // closed.
    const QTemporaryDir runtime(sandboxFile(QStringLiteral("wm-XXXXXX")));
    // The socket's name as senders derive it, in the other runtime directory.
    const QByteArray path = QFile::encodeName(runtime.path() + QLatin1Char('/') + QFileInfo(wmSocketPath()).fileName());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (!runtime.isValid() || size_t(path.size()) >= sizeof(address.sun_path)) {
        return run;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A backlog of 64 lets many senders' connections queue while one connection is being read.
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(server, 64) != 0) {
        qWarning("PexoTest::runProgramWithWmSnapshots: cannot listen on %s: %s", path.constData(), std::strerror(errno));
        if (server >= 0) {
            ::close(server);
        }
        return run;
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(environment);
    startProgram(process, program, arguments);
    const QDeadlineTimer deadline(timeoutMs);
    bool finished = false;
    // The loop polls the socket every 10 ms; an exit seen after an empty poll is copied into ended
    // only at the next turn, so one more poll drains connections queued before the program ended,
    // and the next empty poll ends the loop.
    while (!deadline.hasExpired()) {
        // Once the program has ended, every command it sent is queued.
        const bool ended = finished;
        pollfd ready{server, POLLIN, 0};
        if (::poll(&ready, 1, 10) != 1) {
            if (ended) {
                break;
            }
            finished = process.state() == QProcess::NotRunning || process.waitForFinished(0);
            continue;
        }
        const int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        WmArrival arrival;
        for (const QString &file : files) {
            arrival.files.append(readFile(file));
        }
        // Reading stops when the sender closes, a read fails, or no byte arrives for patienceMs,
        // counted in whole seconds; EINTR only retries the read.
        const timeval limit{patienceMs / 1000, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(client, buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0) {
                arrival.command.append(buffer, int(n));
            }
        }
        ::close(client);
        if (!arrival.command.isEmpty()) {
            run.arrivals.append(arrival);
        }
    }
    ::close(server);
    // finished stays false when the deadline passed before the program ended, and finishRun then
    // kills it.
    finishRun(process, finished, timeoutMs, run);
    return run;
}

// Copies each file under PEXO_SAMPLE_ROOT to the path it has below that root, e.g. root "/s" and
// "/s/etc/xdg/a" go to "/etc/xdg/a". Targets are removed first because QFile::copy does not
// overwrite. Copying goes on after a failure; the result is false when any copy failed or the root
// holds no files.
bool installSampleData()
{
    if (!checkSandbox("installSampleData")) {
        return false;
    }
    const QString root = QStringLiteral(PEXO_SAMPLE_ROOT);
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    bool ok = it.hasNext();
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = source.mid(root.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ok = QFile::copy(source, target) && ok;
    }
    return ok;
}

// Missing parent directories are created; true only when every byte was written and flushed.
bool writeFile(const QString &path, const QByteArray &content)
{
    if (!checkSandbox("writeFile")) {
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size() && file.flush();
}

// Builds Name and Comment lines for 150 locales, "aa" to "ft" (i = 149 gives 'a' + 5 and 'a' +
// 19). Each script supplies 20 consecutive code points from its first letter, e.g. locale "ab" (i
// = 1) starts at U+0431. Han text takes a third as many characters, 8 and 66 with no spaces (66 of
// them fill 198 UTF-8 bytes); the other scripts put a space in every seventh position.
QByteArray translatedDescriptionLines()
{
    // The first letters of the Latin, Cyrillic, Greek, Arabic, Devanagari, Thai and Han scripts.
    const char32_t scripts[] = {0x61, 0x430, 0x3b1, 0x627, 0x915, 0xe01, 0x4e00};
    QByteArray lines;
    for (int i = 0; i < 150; ++i) {
        const char32_t first = scripts[i % 7];
        const int scale = first == 0x4e00 ? 3 : 1;
        const QByteArray locale = QByteArray(1, char('a' + i / 26)) + char('a' + i % 26);
        for (const auto &[key, letters] : {std::pair<QByteArray, int>("Name", 24), std::pair<QByteArray, int>("Comment", 200)}) {
            QString text;
            for (int n = 0; n < letters / scale; ++n) {
                const char32_t letter = scale == 1 && n % 7 == 6 ? U' ' : first + (n * 5 + i) % 20;
                text += QString::fromUcs4(&letter, 1);
            }
            lines += key + '[' + locale + "]=" + text.toUtf8() + '\n';
        }
    }
    return lines;
}

QByteArray readFile(const QString &path)
{
    // A null result means the file could not be opened, a non-null one, possibly empty, that it
    // was read, so callers can tell a missing file from an empty one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    QByteArray content = file.readAll();
    if (content.isNull()) {
        content = QByteArray(""); // an empty file still reads as non-null
    }
    return content;
}

bool removePath(const QString &path)
{
    if (!checkSandbox("removePath")) {
        return false;
    }
    const QFileInfo info(path);
    // A symbolic link to a directory is removed as a link, never recursed into.
    if (info.isDir() && !info.isSymLink()) {
        QDir(path).removeRecursively();
    } else {
        QFile::remove(path);
    }
    // exists() follows links, so a dangling link left behind is checked for separately; a path
    // that was already absent also counts as success.
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

QStringList takeWmCommands()
{
    // Sends a marker carrying the pid and a new count, e.g. "PEXOTEST_SYNC 4711 3\n", through
    // pexoSendCommandToWM, then rereads the log from wmLogOffset until the marker shows up,
    // returning the commands logged before it.
    const QString logPath = qEnvironmentVariable("PEXO_TEST_WM_LOG");
    QFile log(logPath);
    if (logPath.isEmpty() || !log.open(QIODevice::ReadOnly)) {
        qWarning("PexoTest::takeWmCommands: no window-manager log (not inside pexo-sandbox?)");
        return {};
    }
    const QByteArray marker = WmMarker + QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(++wmMarkers) + '\n';
    const bool sent = pexoSendCommandToWM(nullptr, marker.constData());

    QByteArray data;
    int end = -1;
    int skipped = 0;
    const QDeadlineTimer deadline(patienceMs);
    while (true) {
        // Each pass reads only the bytes appended since the previous pass.
        log.seek(wmLogOffset + data.size());
        data += log.readAll();
        if (!sent) {
            // No listener: what the log holds is all there is.
            end = data.size();
            break;
        }
        // A command sent without its line feed runs into the marker.
        const int at = data.indexOf(marker);
        if (at >= 0) {
            end = at;
            // The marker is skipped too, so the next call starts right after it.
            skipped = marker.size();
            break;
        }
        if (deadline.hasExpired()) {
            qWarning("PexoTest::takeWmCommands: the marker did not reach the log within %d ms", patienceMs);
            // Only whole lines are taken on timeout; e.g. "a\nb" yields "a\n" and leaves "b" for
            // the next call.
            end = data.lastIndexOf('\n') + 1;
            break;
        }
        QThread::msleep(2);
    }
    wmLogOffset += end + skipped;
    return wmCommands(data.left(end));
}

bool stopWmListener()
{
    // Without a pid file the pid is 0, processGone() reports it gone at once, and only the socket
    // is removed.
    const qint64 pid = readFile(sandboxFile(QStringLiteral("wm.pid"))).trimmed().toLongLong();
    if (pid > 0) {
        ::kill(pid_t(pid), SIGTERM);
    }
    const QDeadlineTimer deadline(patienceMs);
    // A zombie child counts as stopped, as processGone() reports it gone.
    while (!processGone(pid)) {
        if (deadline.hasExpired()) {
            qWarning("PexoTest::stopWmListener: the listener (pid %lld) does not stop", pid);
            return false;
        }
        QThread::msleep(2);
    }
    // The listener removes its socket on exit; one killed hard leaves it behind.
    QFile::remove(wmSocketPath());
    return true;
}

bool startWmListener()
{
    if (!checkSandbox("startWmListener")) {
        return false;
    }
    // The listener program is named in the file wm.listener; its output is appended to the log
    // that takeWmCommands reads.
    const QString program = QString::fromLocal8Bit(readFile(sandboxFile(QStringLiteral("wm.listener"))).trimmed());
    QProcess process;
    process.setProgram(program);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(qEnvironmentVariable("PEXO_TEST_WM_LOG"), QIODevice::Append);
    process.setStandardErrorFile(sandboxFile(QStringLiteral("wm.err")), QIODevice::Append);
    qint64 pid = 0;
    if (program.isEmpty() || !process.startDetached(&pid)) {
        qWarning("PexoTest::startWmListener: cannot start '%s'", qPrintable(program));
        return false;
    }
    // The pid is recorded for stopWmListener.
    writeFile(sandboxFile(QStringLiteral("wm.pid")), QByteArray::number(pid) + '\n');
    const QDeadlineTimer deadline(patienceMs);
    while (!wmListening()) {
        // A listener that has exited or turned zombie ends the wait before the deadline.
        if (deadline.hasExpired() || processGone(pid)) {
            qWarning("PexoTest::startWmListener: nobody listens on %s", qPrintable(wmSocketPath()));
            return false;
        }
        QThread::msleep(2);
    }
    return true;
}

// Reads a property of the default root window over a fresh connection to the default display. The
// result is null when there is no display, the atom does not exist or the property is absent, and
// empty but non-null for a property with no items. 16- and 32-bit items are packed as native-order
// values of that width.
QByteArray rootWindowProperty(const QByteArray &name, QByteArray *typeName, int *format)
{
    // typeName and format are reset first, so they read empty and 0 whenever no property is found.
    if (typeName) {
        typeName->clear();
    }
    if (format) {
        *format = 0;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        return QByteArray();
    }
    QByteArray value;
    // True looks the atom up without creating it; a name never interned cannot be a property, and
    // None is returned.
    const Atom atom = XInternAtom(display, name.constData(), True);
    Atom type = None;
    int itemFormat = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    // 0x7fffffff is a length in 32-bit units, asking for the whole property in one call.
    if (atom != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 0x7fffffff, False, AnyPropertyType, &type, &itemFormat, &items, &remaining, &data) ==
            Success &&
        type != None) {
        value = QByteArray("");
        if (itemFormat == 8) {
            value.append(reinterpret_cast<const char *>(data), int(items));
        } else if (itemFormat == 16) {
            for (unsigned long i = 0; i < items; ++i) {
                const quint16 item = quint16(reinterpret_cast<const unsigned short *>(data)[i]);
                value.append(reinterpret_cast<const char *>(&item), sizeof(item));
            }
        } else if (itemFormat == 32) {
            // Xlib hands out 32-bit items as longs.
            for (unsigned long i = 0; i < items; ++i) {
                const quint32 item = quint32(reinterpret_cast<const unsigned long *>(data)[i]);
                value.append(reinterpret_cast<const char *>(&item), sizeof(item));
            }
        }
        if (typeName) {
            char *atomName = XGetAtomName(display, type);
            *typeName = atomName;
            XFree(atomName);
        }
        if (format) {
            *format = itemFormat;
        }
    }
    if (data) {
        XFree(data);
    }
    XCloseDisplay(display);
    return value;
}

// Replaces programPath by a sh script that appends one line to $PEXO_TEST_COMMAND_LOG, the path
// and then each argument after a single space, prints the stored output when one was given, and
// exits with exitCode. ${PEXO_TEST_COMMAND_LOG:?} makes the script fail when that variable is
// unset or empty.
bool installCommandRecorder(const QString &programPath, const QByteArray &output, int exitCode)
{
    if (!checkSandbox("installCommandRecorder")) {
        return false;
    }
    // Single-quotes text for sh: each embedded quote becomes '\'' so that it's becomes 'it'\''s'.
    const auto quoted = [](const QString &text) -> QString {
        QString result = text;
        result.replace(QLatin1Char('\''), QLatin1String("'\\''"));
        return QLatin1Char('\'') + result + QLatin1Char('\'');
    };
    QString outputFile;
    if (!output.isEmpty()) {
        // The output file mirrors the program's path under the recorders directory, e.g.
        // /usr/bin/foo gives recorders/usr/bin/foo.out in the sandbox.
        outputFile = sandboxFile(QStringLiteral("recorders")) + programPath + QStringLiteral(".out");
        if (!writeFile(outputFile, output)) {
            return false;
        }
    }
    // One printf per call keeps lines of concurrent calls whole.
    QString script = QStringLiteral("#!/bin/sh\n"
                                    "# Command recorder of the test sandbox.\n"
                                    "line=%1\n"
                                    "for arg in \"$@\"; do line=\"$line $arg\"; done\n"
                                    "printf '%s\\n' \"$line\" >>\"${PEXO_TEST_COMMAND_LOG:?}\"\n")
                         .arg(quoted(programPath));
    if (!outputFile.isEmpty()) {
        script += QStringLiteral("cat %1\n").arg(quoted(outputFile));
    }
    script += QStringLiteral("exit %1\n").arg(exitCode);

    // Replace rather than write through: the old file may be a symbolic link or busy.
    QFile::remove(programPath);
    if (!writeFile(programPath, script.toLocal8Bit())) {
        return false;
    }
    // The mode comes to rwxr-xr-x.
    return QFile::setPermissions(programPath,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                     QFileDevice::ReadOther | QFileDevice::ExeOther);
}

QStringList recordedCommands()
{
    const QString text = QString::fromLocal8Bit(readFile(qEnvironmentVariable("PEXO_TEST_COMMAND_LOG")));
    // Empty lines are dropped, and a missing log gives an empty list.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void clearRecordedCommands()
{
    QFile log(qEnvironmentVariable("PEXO_TEST_COMMAND_LOG"));
    // Opening for writing also creates the log when it is missing.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning("PexoTest::clearRecordedCommands: cannot truncate the command log");
    }
}

// Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process; the
// previous handler and soft limit are kept for the destructor. Only the soft limit changes, and a
// value above the hard limit makes setrlimit fail, which is logged.
FileSizeLimit::FileSizeLimit(quint64 bytes)
    : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_previousLimit = limit.rlim_cur;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        qWarning("PexoTest::FileSizeLimit: cannot set the limit: %s", std::strerror(errno));
    }
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_previousLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}

// Starts lockholder from PATH with the flag for the kind (none for QtLock; any kind other than
// QtLock, Flock or Posix gets --unlocked) and waits up to patienceMs for its first line. With a
// name, bash's exec -a runs it under that name as argv[0]. The lock counts as held only when that
// line is "locked".
HeldLock::HeldLock(const QString &path, Kind kind, const QString &name)
    : m_process(std::make_unique<QProcess>())
{
    QStringList arguments{path};
    if (kind != QtLock) {
        arguments.prepend(kind == Flock ? QStringLiteral("--flock") : kind == Posix ? QStringLiteral("--posix") : QStringLiteral("--unlocked"));
    }
    if (name.isEmpty()) {
        m_process->start(QStringLiteral("lockholder"), arguments);
    } else {
        // Its first argument is the name it runs under.
        m_process->start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" lockholder \"$@\""), name} + arguments);
    }
    const QDeadlineTimer deadline(patienceMs);
    while (!m_process->canReadLine() && m_process->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // The wait gets the deadline's remaining time, never less than 0.
        m_process->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0)));
    }
    m_held = m_process->canReadLine() && m_process->readLine() == "locked\n";
    if (!m_held) {
        qWarning("PexoTest::HeldLock: the lock of %s was not taken", qPrintable(path));
    }
}

HeldLock::~HeldLock()
{
    release();
}

bool HeldLock::isHeld() const
{
    return m_held;
}

qint64 HeldLock::pid() const
{
    return m_process->processId();
}

// Closing lockholder's standard input ends it; true only when it printed "kept", i.e. the file it
// locked was still at the path. A second call, or one after lockholder has exited, returns false.
bool HeldLock::release()
{
    if (m_process->state() == QProcess::NotRunning) {
        return false;
    }
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(patienceMs)) {
        stopProgram(*m_process, patienceMs);
        return false;
    }
    return m_process->readAllStandardOutput() == "kept\n";
}

namespace {
void watchdogExpired(int)
{
    // Only write() and _exit() run in the handler, both async-signal-safe; exit status 124 marks
    // the timeout.
    static const char message[] = "PexoTest::Watchdog: still running, the test is ended\n";
    if (::write(STDERR_FILENO, message, sizeof(message) - 1) < 0) {
        // Nothing more can be done on the way out.
    }
    ::_exit(124);
}
} // namespace

// A process has a single alarm, so a new Watchdog replaces any pending one, and the destructor
// cancels whichever is pending.
Watchdog::Watchdog(unsigned seconds)
    : m_previousHandler(std::signal(SIGALRM, watchdogExpired))
{
    ::alarm(seconds);
}

Watchdog::~Watchdog()
{
    ::alarm(0);
    std::signal(SIGALRM, m_previousHandler);
}

namespace {
const char fillerName[] = "/.full";

bool mount(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("mount"), arguments) == 0;
}
} // namespace

// Lays a tmpfs holding a copy of the directory over it, then fills that tmpfs until ENOSPC,
// leaving room bytes free. The size is 1 MiB plus each file's size and 4096; files of 100 and 5000
// bytes give 1048576 + 4196 + 9096 = 1061868. The staging mount is copied into with cp -a,
// bind-mounted onto the directory and then unmounted, the bind mount keeping the file system.
// isFull() is false whenever a step fails.
FullDisk::FullDisk(const QString &directory, qint64 room)
    : m_directory(QDir(directory).absolutePath())
{
    if (!checkSandbox("FullDisk") || !QDir().mkpath(m_directory)) {
        return;
    }
    qint64 size = 1 << 20;
    QDirIterator it(m_directory, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += it.fileInfo().size() + 4096;
    }
    // Copied in beside the directory, then laid over it.
    QTemporaryDir staging(sandboxDir() + QStringLiteral("/full-XXXXXX"));
    const QString stagingPath = staging.path();
    if (!staging.isValid() ||
        !mount(
            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=%1").arg(size), QStringLiteral("tmpfs"), stagingPath})) {
        qWarning("PexoTest::FullDisk: cannot mount a file system for %s", qPrintable(m_directory));
        return;
    }
    const bool copied = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), m_directory + QStringLiteral("/."), stagingPath}) == 0;
    m_mounted = copied && mount({QStringLiteral("--bind"), stagingPath, m_directory});
    QProcess::execute(QStringLiteral("umount"), {stagingPath});
    if (!m_mounted) {
        qWarning("PexoTest::FullDisk: cannot lay a file system over %s", qPrintable(m_directory));
        return;
    }
    QFile filler(m_directory + QLatin1String(fillerName));
    if (!filler.open(QIODevice::WriteOnly)) {
        return;
    }
    const QByteArray block(65536, '\0');
    // 64 KiB blocks go first, then single bytes to use up the last partial block, so errno comes
    // from the write that found no space.
    while (::write(filler.handle(), block.constData(), size_t(block.size())) > 0) { }
    while (::write(filler.handle(), "", 1) > 0) { }
    m_full = errno == ENOSPC;
    if (m_full && room > 0) {
        const off_t filled = ::lseek(filler.handle(), 0, SEEK_END);
        // The filler is shortened by room bytes, e.g. 2000000 filled and room 4096 leave 1995904;
        // a filler smaller than room leaves the disk not counted as full.
        m_full = filled >= room && ::ftruncate(filler.handle(), filled - room) == 0;
    }
}

FullDisk::~FullDisk()
{
    if (m_mounted && QProcess::execute(QStringLiteral("umount"), {m_directory}) != 0) {
        // A busy mount falls back to a lazy unmount.
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_directory});
    }
}

bool FullDisk::isFull() const
{
    return m_full;
}

void FullDisk::makeRoom()
{
    // The whole filler is removed; the mount stays until destruction.
    QFile::remove(m_directory + QLatin1String(fillerName));
    m_full = false;
}

// Watches a single directory, not its subdirectories, for files closed after writing and files
// moved into it.
FileWriteCounter::FileWriteCounter(const QString &directory)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(directory).constData(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        qWarning("PexoTest::FileWriteCounter: cannot watch %s: %s", qPrintable(directory), std::strerror(errno));
    }
}

FileWriteCounter::~FileWriteCounter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// Drains every queued event from the non-blocking descriptor into per-name counts and returns the
// total for fileName since construction. Each event is a header followed by len bytes of name;
// events about the directory itself have no name and are skipped.
int FileWriteCounter::count(const QString &fileName)
{
    // The kernel queues an event as the write happens: what is queued now is
    // everything written so far.
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    while (m_fd >= 0 && (length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
        for (char *at = buffer; at < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->len > 0) {
                ++m_counts[QFile::decodeName(event->name)];
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    return m_counts.value(fileName);
}

DBusSignalWatcher::DBusSignalWatcher(QObject *parent)
    : QObject(parent)
    , m_connection([] {
        // A private connection per watcher, named by the pid and a counter, so the destructor can
        // disconnect exactly it by name.
        static int watchers = 0;
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("pexotest-watcher-%1-%2").arg(QCoreApplication::applicationPid()).arg(++watchers));
    }())
{
    if (!m_connection.isConnected()) {
        qWarning("PexoTest::DBusSignalWatcher: no session bus: %s", qPrintable(m_connection.lastError().message()));
    }
}

DBusSignalWatcher::~DBusSignalWatcher()
{
    QDBusConnection::disconnectFromBus(m_connection.name());
}

bool DBusSignalWatcher::watch(const QString &path, const QString &interface, const QString &member)
{
    // An empty service matches signals from any sender.
    if (!m_connection.connect(QString(), path, interface, member, this, SLOT(onSignal(QDBusMessage)))) {
        qWarning("PexoTest::DBusSignalWatcher: cannot watch %s %s.%s", qPrintable(path), qPrintable(interface), qPrintable(member));
        return false;
    }
    // connect() returns before the bus has the match rule; a call answered
    // after it proves the rule is in place.
    const QDBusMessage reply = m_connection.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    return reply.type() == QDBusMessage::ReplyMessage;
}

QList<QDBusMessage> DBusSignalWatcher::arrivals() const
{
    return m_arrivals;
}

QStringList DBusSignalWatcher::members() const
{
    QStringList names;
    for (const QDBusMessage &message : m_arrivals) {
        names.append(message.member());
    }
    return names;
}

int DBusSignalWatcher::count() const
{
    return m_arrivals.size();
}

void DBusSignalWatcher::clear()
{
    m_arrivals.clear();
}

bool DBusSignalWatcher::waitForCount(int n, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            return m_arrivals.size() >= n;
        },
        timeoutMs);
}

// Works as a barrier: the first call subscribes to the sync signal, then each call broadcasts one
// with this connection's name and a new token over the shared session connection and runs the
// event loop until onSignal has seen that token or timeoutMs passes.
bool DBusSignalWatcher::sync(int timeoutMs)
{
    if (m_syncsSent == 0 && !watch(SyncPath, SyncInterface, SyncMember)) {
        return false;
    }
    const int token = ++m_syncsSent;
    QDBusMessage marker = QDBusMessage::createSignal(SyncPath, SyncInterface, SyncMember);
    marker << m_connection.name() << token;
    if (!QDBusConnection::sessionBus().send(marker)) {
        return false;
    }
    return QTest::qWaitFor(
        [&] {
            return m_syncsSeen >= token;
        },
        timeoutMs);
}

void DBusSignalWatcher::onSignal(const QDBusMessage &message)
{
    // Sync signals, including other watchers' ones, are never recorded as arrivals; m_syncsSeen
    // only grows.
    if (message.path() == SyncPath && message.interface() == SyncInterface && message.member() == SyncMember) {
        const QVariantList arguments = message.arguments();
        if (arguments.size() == 2 && arguments.at(0).toString() == m_connection.name()) {
            m_syncsSeen = qMax(m_syncsSeen, arguments.at(1).toInt());
        }
        return;
    }
    m_arrivals.append(message);
}
namespace {
// Process-wide, as the message handler is a capture-less lambda; it is atomic because the handler
// may run on any thread.
std::atomic<int> readerWarnings{0};
} // namespace

ReaderWarnings::ReaderWarnings()
{
    readerWarnings = 0;
    // Every message of category kf.config.core, of any type, is counted; all messages are
    // swallowed rather than printed while an instance lives, and a new instance resets the shared
    // count.
    m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &) {
        readerWarnings += qstrcmp(context.category, "kf.config.core") == 0;
    });
}

ReaderWarnings::~ReaderWarnings()
{
    qInstallMessageHandler(m_previous);
}

int ReaderWarnings::count() const
{
    return readerWarnings;
}
} // namespace PexoTest
