// The serial port as the programs use it: a port name, Connected, Read, Write and a receive
// event that carries the number of waiting bytes.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

namespace talvix {

class ComPort : public QObject {
    Q_OBJECT
public:
    // Line settings: 38400 8N1 in both programs. The viewer raises RTS as a receive handshake and
    // holds DTR off; the editor holds both lines off and uses no flow control.
    enum class Handshake { RtsReceive, None };

    explicit ComPort(Handshake handshake, QObject* parent = nullptr);
    ~ComPort() override;

    QString port() const { return m_port; }
    // Takes effect at the next open. A bare name ("rfcomm0") means /dev/<name> outside Windows.
    void setPort(const QString& name) { m_port = name; }

    bool connected() const;
    // Opening throws EComPort when the port cannot be opened; closing a closed port does nothing.
    void setConnected(bool open);

    // Reads up to count bytes that have arrived; returns the number read.
    qint64 read(char* buffer, qint64 count);
    QByteArray readAll();
    qint64 bytesAvailable() const;
    // Queues bytes for sending; returns the number accepted.
    qint64 write(const char* data, qint64 count);

    QSerialPort& device() { return m_serial; }

signals:
    // Bytes are waiting: count >= 1 is the number waiting when the event is raised.
    void rxChar(int count);
    // The link failed while open (device gone, adapter unplugged). The port is already closed.
    void linkLost(const QString& reason);
    // setConnected() opened the port, or closed an open one.
    void opened();
    void closed();

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_serial;
    QString m_port;
    Handshake m_handshake;
};

}  // namespace talvix
