/*
 * Retries a lost port on a timer. start() records the port's current name and starts the timer,
 * and each tick runs attempt(), which stops the timer once the port is open or its name has
 * changed.
 */
#include "reconnect.h"

#include "comport.h"
#include "errors.h"

namespace talvix::viewer {

Reconnector::Reconnector(ComPort& port, QObject* parent) : QObject(parent), m_port(port) {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Reconnector::attempt);
}

void Reconnector::start() {
    m_name = m_port.port();
    m_lostAt = QDateTime::currentDateTime();
    m_failedTries = 0;
    m_timer.start();
}

void Reconnector::stop() { m_timer.stop(); }

void Reconnector::attempt() {
    // A different name means another port was chosen, so the tries end and gaveUp() is emitted.
    if (m_port.port() != m_name) {
        stop();
        emit gaveUp();
        return;
    }
    // A port that is already connected counts as back, and the timer stops.
    if (!m_port.connected()) {
        try {
            m_port.setConnected(true);
        } catch (const EComPort&) {
            ++m_failedTries;
            return;  // not back yet
        }
    }
    stop();
}

}  // namespace talvix::viewer
