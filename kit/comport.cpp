/*
 * Wraps a serial port, opening it on demand at 38400 baud, 8 data bits, no parity and one stop
 * bit, and turns its events into the rxChar, opened, closed and linkLost signals. Reads and writes
 * on a closed port return zero instead of failing.
 */
#include "comport.h"

#include <climits>

#include "errors.h"
#include "texts.h"

namespace talvix {

ComPort::ComPort(Handshake handshake, QObject* parent) : QObject(parent), m_handshake(handshake) {
    connect(&m_serial, &QSerialPort::readyRead, this, &ComPort::onReadyRead);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &ComPort::onError);
}

ComPort::~ComPort() {
    if (m_serial.isOpen()) m_serial.close();
}

bool ComPort::connected() const { return m_serial.isOpen(); }

// Closing emits closed only when the port was open; opening a port that is already open does
// nothing.
void ComPort::setConnected(bool open) {
    if (!open) {
        if (m_serial.isOpen()) {
            m_serial.close();
            emit closed();
        }
        return;
    }
    if (m_serial.isOpen()) return;
    m_serial.setPortName(m_port);
    m_serial.setBaudRate(38400);
    m_serial.setDataBits(QSerialPort::Data8);
    m_serial.setParity(QSerialPort::NoParity);
    m_serial.setStopBits(QSerialPort::OneStop);
    m_serial.setFlowControl(m_handshake == Handshake::RtsReceive ? QSerialPort::HardwareControl
                                                                 : QSerialPort::NoFlowControl);
    if (!m_serial.open(QIODevice::ReadWrite)) {
        // The error text is taken before clearError wipes it, then thrown as EComPort.
        const QString why = m_serial.errorString();
        m_serial.clearError();
        throw EComPort(uiText(Text::CannotOpenPort, {m_port, why}));
    }
    // Modem lines: not every port has them (pseudo-terminals, some Bluetooth drivers); a port
    // that refuses is still a good port.
    m_serial.setDataTerminalReady(false);
    // Under hardware flow control the driver handles RTS, so it is lowered only without handshake;
    // clearError then drops any error these line calls left.
    if (m_handshake == Handshake::None) m_serial.setRequestToSend(false);
    m_serial.clearError();
    emit opened();
}

qint64 ComPort::read(char* buffer, qint64 count) {
    if (!m_serial.isOpen()) return 0;
    const qint64 n = m_serial.read(buffer, count);
    // A failed read of -1 becomes 0, as in write, so callers never see negative counts.
    return n < 0 ? 0 : n;
}

QByteArray ComPort::readAll() { return m_serial.isOpen() ? m_serial.readAll() : QByteArray(); }

qint64 ComPort::bytesAvailable() const { return m_serial.isOpen() ? m_serial.bytesAvailable() : 0; }

qint64 ComPort::write(const char* data, qint64 count) {
    if (!m_serial.isOpen()) return 0;
    const qint64 n = m_serial.write(data, count);
    return n < 0 ? 0 : n;
}

void ComPort::onReadyRead() {
    const qint64 n = m_serial.bytesAvailable();
    // The signal carries an int, so a larger backlog is reported as INT_MAX.
    if (n > 0) emit rxChar(int(qMin<qint64>(n, INT_MAX)));
}

void ComPort::onError(QSerialPort::SerialPortError error) {
    // Only read, write and resource errors count as a lost link; this path closes the port without
    // emitting closed.
    switch (error) {
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
        case QSerialPort::ResourceError: {
            // The first failure closes the port: a vanished device otherwise reports the same
            // error again on every pass of the event loop.
            if (!m_serial.isOpen()) return;
            const QString why = m_serial.errorString();
            m_serial.clearError();
            m_serial.close();
            emit linkLost(why);
            break;
        }
        default:
            break;
    }
}

}  // namespace talvix
