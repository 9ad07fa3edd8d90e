// Platform file (POSIX; for root the read-only folder is a Linux mount). Faults for tests: a
// disk that takes no more bytes, a folder that cannot be written, a folder in which files can
// be written but none created.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>

namespace talvix::test {

// While it lives, every write of a byte to a file fails, as on a full disk.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = m_saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_saved;
    void (*m_handler)(int);
};

// A folder whose files can be read but in which nothing can be written or created. For root,
// whom permissions do not stop, it is a small file system mounted read-only.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() { QDir().mkpath(m_dir.path() + "/ro"); }
    ~ReadOnlyFolder() {
        if (m_mounted) QProcess::execute("umount", {path()});
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_dir.path() + "/ro"; }
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(path() + "/" + name);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    // Makes the folder read-only; false when that cannot be done here.
    bool seal() {
        if (geteuid() != 0) {
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::ExeOwner);
        } else {
            // Move the files onto a small file system, then mount it read-only.
            const QString staging = m_dir.path() + "/staging";
            QDir().rename(path(), staging);
            QDir().mkpath(path());
            if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=4m", "tmpfs", path()}) != 0)
                return false;
            m_mounted = true;
            for (const QString& f : QDir(staging).entryList(QDir::Files))
                QFile::copy(staging + "/" + f, path() + "/" + f);
            if (QProcess::execute("mount", {"-o", "remount,ro", path()}) != 0) return false;
        }
        QFile probe(path() + "/probe");
        return !probe.open(QIODevice::WriteOnly);
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// A folder in which the user who runs a body cannot create a file, holding files that the user
// may or may not write. Root, whom permissions do not stop, runs the body in a child process
// that has become the user "nobody"; another user runs it here with the folder made read-only.
class FolderNotWritable {
public:
    static constexpr uid_t kNobody = 65534;
    FolderNotWritable() {
        QDir().mkpath(path());
        // Others may pass through the scratch folder to this one.
        QFile::setPermissions(
            m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    }
    ~FolderNotWritable() {
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_dir.path() + "/shared"; }
    QString file(const QString& name) const { return path() + "/" + name; }
    void put(const QString& name, const QByteArray& bytes, bool writable) {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(bytes);
        f.close();
        if (geteuid() == 0 && writable && chown(qPrintable(file(name)), kNobody, kNobody) != 0)
            qWarning("chown failed");
        QFile::setPermissions(file(name),
                              QFile::ReadOwner | QFile::ReadOther |
                                  (writable ? QFile::WriteOwner : QFile::Permissions()));
    }
    // Runs body with this folder as the working folder; returns what body returned.
    int run(const std::function<int()>& body) {
        QFile::setPermissions(
            path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        const QString old = QDir::currentPath();
        QDir::setCurrent(path());
        int result = -1;
        if (geteuid() != 0) {
            result = body();
        } else if (const pid_t child = fork(); child == 0) {
            _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 ? body() : 99);
        } else if (int status = 0; child > 0 && waitpid(child, &status, 0) == child) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        QDir::setCurrent(old);
        return result;
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace talvix::test
