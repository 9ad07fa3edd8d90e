// Brings a lost link back: while it runs, it tries to open the port under the name it had again,
// with the same settings, about once a second, until that works or the port is given another
// name (the user confirmed a different port in Connect). Each try is a non-blocking open on the
// event loop; between tries nothing runs.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

namespace talvix {
class ComPort;
}

namespace talvix::viewer {

class Reconnector : public QObject {
    Q_OBJECT
public:
    explicit Reconnector(ComPort& port, QObject* parent = nullptr);

    // The port's link was lost: from now on, try its name again.
    void start();
    void stop();
    bool active() const { return m_timer.isActive(); }
    // The name being tried and when the link was lost (valid while active).
    QString portName() const { return m_name; }
    QDateTime lostAt() const { return m_lostAt; }
    void setInterval(int ms) { m_timer.setInterval(ms); }
    // Tries that failed since the link was lost.
    int failedTries() const { return m_failedTries; }

signals:
    // The port was given another name: the tries ended without it.
    void gaveUp();

private:
    void attempt();

    ComPort& m_port;
    QTimer m_timer;
    QString m_name;
    QDateTime m_lostAt;
    int m_failedTries = 0;
};

}  // namespace talvix::viewer
